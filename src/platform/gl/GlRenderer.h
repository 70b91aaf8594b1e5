// The 3D view: a sky gradient, then every active mesh renderer of the active and persistent scenes
// (opaque first, soft blob shadows, then transparent ones back to front), and particle bursts, seen
// from world.cameras. Objects under a Canvas are UI and left to the UI renderer. The view keeps the
// game's left-handed convention: looking along +z, +x is on the right.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"  // Render.h needs it complete
#include "platform/Pictures.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/Letterbox.h"
#include "platform/gl/Meshes.h"
#include "platform/gl/TextureLibrary.h"

namespace platform {

class World;
class GameObject;
class Text;

// Texts on scene objects outside any canvas: labels floating in the world, facing the camera, with
// 100 font units to a world unit. The 3D pass finds them; the UI renderer draws them.
struct WorldLabels {
    struct Item {
        const Text* text;
        glm::vec3 position;
        float scale;  // the object's world scale (height axis)
    };
    std::vector<Item> items;
    glm::mat4 viewProj{1.0f};
    glm::vec3 eye{0.0f};
    float pixelsPerUnit = 1.0f;  // screen pixels of one world unit at distance 1
};

// Needs a current GL context for its whole life.
class GlRenderer {
public:
    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();
    // Builds the shaders and meshes; false with the reason.
    bool Init(std::string* error);
    // Clears the drawable (black bars), then draws the sky and the scene into the game area, unless the
    // interface hides the whole area (then there is nothing more, and no world labels).
    void RenderScene(World& world, const GameArea& area, int drawableW, int drawableH, const TextureLibrary& textures,
                     bool hidden);
    // The framebuffer RenderScene draws into (and the UI after it): 0, the window's, unless set.
    void SetTarget(GLuint fbo) { target_ = fbo; }
    // The world labels of the last RenderScene.
    const WorldLabels& worldLabels() const { return labels_; }
    // Draws a model snapshot framed to fit into the bound framebuffer of w x h pixels.
    void RenderModel(const ModelSnapshot& model, int w, int h, const TextureLibrary& textures);

private:
    struct DrawItem {
        const GpuMesh* mesh;
        glm::mat4 model;
        Color color;
        const GlTexture* texture;
        int mode;  // shading mode of the mesh shader
        float depth;
    };
    void Collect(GameObject& go, const glm::mat4& parent, const TextureLibrary& textures);
    void AddRenderer(const MeshRenderer& r, const glm::mat4& m, const TextureLibrary& textures);
    void AddShadow(const glm::mat4& m, const Transform* group);
    void ShadowsFromBlobs();
    void AddParticles(const ParticleSystem& ps, const glm::vec3& origin);
    // Per-instance attributes of the mesh shader (locations 3 to 7).
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
    };
    struct Batch {
        const DrawItem* item;  // the state of the batch
        size_t start, count;   // instances
        int pass;              // 0 opaque, 1 shadows, 2 transparent
    };
    void DrawLists(const glm::mat4& view, const glm::mat4& proj, const glm::vec3& eye);

    GlProgram mesh_, sky_;
    std::unique_ptr<MeshLibrary> meshes_;
    GLuint emptyVao_ = 0;
    GLint uViewProj_ = -1, uMode_ = -1, uTexMode_ = -1, uTexFlags_ = -1, uEye_ = -1, uLightDir_ = -1, uSkyTop_ = -1,
          uSkyBottom_ = -1;
    std::vector<DrawItem> opaque_, shadows_, transparent_;
    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
    // A blob shadow in the making: overlapping parts of one model (children of one parent) share it.
    struct Blob {
        const Transform* group;
        glm::vec2 lo, hi;  // footprint on the ground (x, z)
        float bottom;
    };
    std::vector<Blob> blobs_;
    WorldLabels labels_;
    GLuint target_ = 0;
    bool particles_ = true;  // bursts are drawn (not with less motion)
    glm::vec3 eye_{0.0f};
    float pixelsPerUnit_ = 1.0f;  // at distance 1, for choosing coarse meshes
    GLuint instanceVbo_ = 0;
    GLsizeiptr instanceCapacity_ = 0;
};

}  // namespace platform
