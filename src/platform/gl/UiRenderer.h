// Draws the world labels of the 3D pass (hidden behind nearer geometry, and wherever the interface is at
// least half opaque), then the UI model over the 3D view, in VisitUIDrawOrder order, mapping the
// 1080x1920 reference space onto the game area: images as rounded boxes (with their picture, fill and
// outline), texts with outline, and the state of controls: pressed buttons darker and a little smaller,
// controls that are not interactable greyed, toggles as a switch knob (wide) or struck through when off
// (square), sliders with a knob at their value. Whatever lies under an opaque element that covers the
// whole game area is not drawn at all: neither the interface beneath it nor the 3D view.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"  // UI.h needs it complete
#include "platform/UI.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/Letterbox.h"
#include "platform/gl/TextCache.h"
#include "platform/gl/TextureLibrary.h"

namespace platform {

class World;
class GameObject;

// Needs a current GL context for its whole life.
// A text the last frame drew where it shows (not under an interface element at least half opaque): its
// words, its box in drawable pixels (y down; as wide as the line it was wrapped to), its colour, and
// whether it is a world label or an interface text; the name of its object; for an interface text the
// plain box drawn before it that it sits on (the smallest holding its centre: its button, card or plate),
// and the names of the small opaque elements drawn after it that cover part of it.
struct DrawnText {
    std::string text;
    Vector2 centre{0.0f}, half{0.0f};
    Color color;
    bool worldLabel = false;
    std::string object;
    bool onPlate = false;
    Vector2 plateCentre{0.0f}, plateHalf{0.0f};
    float plateRadius = 0.0f, plateOutline = 0.0f;
    Color plateColor;
    std::string plate;
    std::vector<std::string> coveredBy;
};

// The bounds of a radial fill's sector (clockwise from the top, fillAmount of the turn) within its box's
// quad (the box of these half sizes and a pixel more for its anti-aliased edge), in the box's own pixels
// from its centre, y down. The sector within the quad is a polygon, so its bounds are those of its
// corners: the centre, where its two edges leave the quad, and the quad's corners inside it; two pixels
// more hold the edges' anti-aliasing. The renderer holds the scissor to them.
std::pair<Vector2, Vector2> UiSectorBounds(float fillAmount, Vector2 half);

class UiRenderer {
public:
    UiRenderer() = default;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();
    bool Init(std::string* error);
    // Gathers this frame's interface; true when an opaque element of it covers the whole game area, so
    // that nothing drawn before the interface (the 3D view and its labels) would show.
    bool Prepare(World& world, const GameArea& area, const TextureLibrary& textures, TextCache& texts);
    // Draws what Prepare gathered over the 3D view, with the world labels under it (none when covered).
    void Render(int drawableW, int drawableH, const WorldLabels& labels);
    // The texts the last Render drew, for checks of the pictures.
    std::vector<DrawnText> DrawnTexts() const;
    // Draws one more of the warm-up cases (after Render, into the same framebuffer): an invisible box a
    // pixel in size for each shader variant with each kind of texture it takes, in each of the GL states
    // the interface draws in. A GL that builds its code for such a combination on its first draw
    // (Mesa's software GL: 10 to 30 ms each, per texture format, filtering and whether each side is a
    // power of two) then does so in the start-up's frames, not when a panel first shows one. False once
    // every case is drawn.
    bool WarmUpNext();

private:
    // A box to draw, in drawable pixels (y down).
    struct Box {
        Vector2 centre{0.0f}, half{0.0f};
        float angle = 0.0f;  // radians, clockwise on screen
        float radius = 0.0f;
        Color color;
        Color outlineColor{0, 0, 0, 0};
        float outlineWidth = 0.0f;
        FillMethod fill = FillMethod::None;
        float fillAmount = 1.0f;
        const GlTexture* texture = nullptr;
        const TextTexture* text = nullptr;
        float depth = 0.0f;    // normalised device depth, for world labels
        int pendingText = -1;  // index into pendingTexts_ until the text's texture is made
        const Text* source = nullptr;
        const GameObject* owner = nullptr;  // of an image's box
    };
    // How the nearest control above an element changes its look.
    struct Look {
        Vector2 pivot{0.0f};
        float scale = 1.0f;
        float darken = 1.0f;
        float grey = 0.0f;
    };
    // A text whose texture is made only once it is known not to be covered.
    struct PendingText {
        const Text* text;
        Rect rect;
        Look look;
    };
    struct Overlay {
        GameObject* owner;
        Box box;
        Box knob;
        bool hasKnob;
    };
    void CollectWorldLabels(const WorldLabels& labels);
    // Moves each text's pair (Text::rowWith) so that the two are centred together.
    void CentreRows();
    // Drops the world labels that meet an interface text or a label given way to.
    void GiveWay();
    // Marks in the depth buffer where the interface hides the world labels.
    void MarkFootprint(int drawableH);
    void DrawWorldLabels();
    void DrawElement(GameObject& go);
    Look LookOf(GameObject& go) const;
    Box PixelBox(const Rect& r, const Look& look) const;
    Color Apply(const Look& look, Color c) const;
    void DrawImage(const Image& image, const Rect& r, const Look& look, bool offToggle);
    // The track of a switch toggle that has no image of its own.
    void DrawTrack(const Rect& r, const Look& look, bool on);
    void DrawText(const Text& text, const Rect& r, const Look& look);
    bool MakeText(const PendingText& pending, Box& out) const;
    // The text's texture at its size times scale, wrapped to its rectangle.
    // The text's texture at scale times its size, wrapped to its rectangle unless `wrapped` is false.
    const TextTexture* TextAt(const PendingText& pending, float scale, bool wrapped = true) const;
    // Whether a box is opaque over the whole game area.
    bool Covers(const Box& b) const;
    void QueueControlOverlay(GameObject& go, const Rect& r, const Look& look);
    void FlushOverlays(GameObject* next);
    struct PixelRect {
        int x0, y0, x1, y1;  // drawable pixels, y down, ends excluded
    };
    static bool OpaquePixels(const Box& b, PixelRect& out);
    void DrawInArea(size_t index, int drawableH);
    void Draw(const Box& b);

    // One program of the shader's variants (see VariantOf), built on its first box.
    struct Variant {
        GlProgram program;
        bool tried = false;
        GLint uScreen = -1, uCentre = -1, uHalf = -1, uRot = -1, uRadius = -1, uColor = -1, uOutlineColor = -1,
              uOutlineWidth = -1, uFill = -1, uFillAmount = -1, uTexMode = -1, uFlipY = -1, uDepth = -1,
              uFootprint = -1;
    };
    bool Build(int index, std::string* error);
    static int VariantOf(const Box& b);
    // Makes the variant the bound program (building it on first use); null when it does not build.
    const Variant* Use(int index);
    // Boxes drawn from now on go only into the depth buffer's footprint of the interface.
    void SetFootprint(bool on);
    // The GL states of the footprint (depth only, at the near plane) and of the world labels (depth-tested
    // against it); the warm-up draws in the same ones.
    void BeginFootprint();
    void EndFootprint();
    void BeginLabels();

    // The textures the warm-up cases sample: for text (two channels, no mipmaps), pictures (with
    // mipmaps) and patterns (repeating), of each kind of side.
    void MakeWarmTextures();
    std::vector<GLuint> warmText_, warmPicture_;
    GLuint warmPattern_ = 0;
    struct WarmCase {
        int state;  // the interface's own, the footprint's, the world labels'
        int variant;
        GLuint texture;
    };
    std::vector<WarmCase> warmCases_;
    size_t warmed_ = 0;
    bool warmMade_ = false;

    std::array<Variant, 6> variants_;
    int current_ = -1;  // the bound variant, -1 when another program may be bound
    bool footprint_ = false;
    Vector2 screen_{0.0f};
    GLuint vao_ = 0;
    GameArea area_;
    const TextureLibrary* textures_ = nullptr;
    TextCache* texts_ = nullptr;
    std::vector<Overlay> overlays_;
    std::vector<std::pair<float, Box>> labelBoxes_;  // by distance
    std::vector<Box> keep_;                          // what the labels give way to
    std::vector<Box> boxes_;                         // the interface of this frame, in draw order
    std::vector<PendingText> pendingTexts_;
    size_t coverFrom_ = 0;  // boxes_ before it are hidden under an opaque one
    bool covered_ = false;
    float textScale_ = 1.0f;  // the world's, for this frame
};

}  // namespace platform
