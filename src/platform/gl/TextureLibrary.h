// Textures by name for both renderers: the pictures of world.pictures (RGBA uploads, and model
// snapshots rendered into a texture once per version) and a few procedural patterns for materials:
// "checker", "stripes", "grid" and "dots" (white and light grey, tinted by the material colour).
#pragma once

#include "platform/gl/Gl.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/GameObject.h"  // Render.h needs it complete
#include "platform/Pictures.h"

namespace platform {

class GlRenderer;

struct GlTexture {
    GLuint id = 0;
    int width = 0, height = 0;  // of the picture (a model texture is rendered larger, for smooth edges)
    bool flipY = false;         // rows bottom-up (rendered into a framebuffer)
    bool premultiplied = false;
    bool hasAlpha = false;  // some pixel is not opaque
    bool pattern = false;   // repeats; mapped in world space on meshes
    uint64_t version = 0;
};

// Needs a current GL context for its whole life.
class TextureLibrary {
public:
    TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;
    ~TextureLibrary();

    // Uploads new and changed pictures and lets the textures of removed ones go; model pictures are drawn by the
    // renderer into their texture, each the first time after something asked for it (so start-up renders none it does
    // not show). Leaves the default framebuffer bound.
    void Sync(const PictureLibrary& pictures, GlRenderer& renderer);
    // A picture by name, else a pattern by name, else null. Valid until the next Sync.
    const GlTexture* Find(const std::string& name) const;
    const GlTexture* FindPicture(const std::string& name) const;

private:
    void Upload(GlTexture& t, const Picture& p);
    void RenderModel(GlTexture& t, const Picture& p, GlRenderer& renderer);
    std::unordered_map<std::string, GlTexture> pictures_;
    std::unordered_map<std::string, GlTexture> patterns_;
    mutable std::unordered_set<std::string> wanted_;  // model pictures asked for but not drawn yet
    uint64_t removalsSeen_ = 0;
};

}  // namespace platform
