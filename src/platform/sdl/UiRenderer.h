// Draws the world labels of the 3D pass (hidden behind nearer geometry, and wherever the interface is at
// least half opaque), then the UI model over the 3D view, in VisitUIDrawOrder order, mapping the
// 1080x1920 reference space onto the game area: images as rounded boxes (with their picture, fill and
// outline), texts with outline, and the state of controls: pressed buttons darker and a little smaller,
// controls that are not interactable greyed, toggles as a switch knob (wide) or struck through when off
// (square), sliders with a knob at their value.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"  // UI.h needs it complete
#include "platform/UI.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextureLibrary.h"

namespace platform {

class World;
class GameObject;

// Needs a current GL context for its whole life.
class UiRenderer {
public:
    bool Init(std::string* error);
    void Render(World& world, const GameArea& area, int drawableW, int drawableH, const WorldLabels& labels,
                const TextureLibrary& textures, TextCache& texts);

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
        float depth = 0.0f;  // normalised device depth, for world labels
    };
    // How the nearest control above an element changes its look.
    struct Look {
        Vector2 pivot{0.0f};
        float scale = 1.0f;
        float darken = 1.0f;
        float grey = 0.0f;
    };
    struct Overlay {
        GameObject* owner;
        Box box;
        Box knob;
        bool hasKnob;
    };
    void CollectWorldLabels(const WorldLabels& labels);
    // Marks in the depth buffer where the interface hides the world labels.
    void MarkFootprint();
    void DrawWorldLabels();
    void DrawElement(GameObject& go);
    Look LookOf(GameObject& go) const;
    Box PixelBox(const Rect& r, const Look& look) const;
    Color Apply(const Look& look, Color c) const;
    void DrawImage(const Image& image, const Rect& r, const Look& look, bool offToggle);
    // The track of a switch toggle that has no image of its own.
    void DrawTrack(const Rect& r, const Look& look, bool on);
    void DrawText(const Text& text, const Rect& r, const Look& look);
    void QueueControlOverlay(GameObject& go, const Rect& r, const Look& look);
    void FlushOverlays(GameObject* next);
    void Draw(const Box& b);

    GlProgram program_;
    GLuint vao_ = 0;
    GLint uScreen_ = -1, uCentre_ = -1, uHalf_ = -1, uRot_ = -1, uRadius_ = -1, uColor_ = -1,
          uOutlineColor_ = -1, uOutlineWidth_ = -1, uFill_ = -1, uFillAmount_ = -1, uTexMode_ = -1,
          uFlipY_ = -1, uDepth_ = -1, uFootprint_ = -1;
    GameArea area_;
    const TextureLibrary* textures_ = nullptr;
    TextCache* texts_ = nullptr;
    std::vector<Overlay> overlays_;
    std::vector<std::pair<float, Box>> labelBoxes_;  // by distance
    std::vector<Box> boxes_;                         // the interface of this frame, in draw order
};

}  // namespace platform
