// Textures by name for both renderers: the pictures of world.pictures (RGBA uploads, and model
// snapshots rendered into a texture once per version) and a few procedural patterns for materials:
// "checker", "stripes", "grid" and "dots" (white and light grey, tinted by the material colour).
// Model pictures are drawn when first asked for, and between times ahead of that, one a frame in frames
// that draw none, so that a screen full of them (the shop's tiles) finds them ready.
#pragma once

#include "platform/gl/Gl.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

// The next level of an RGBA picture's mipmap chain (w x h): its sides halved (down to 1), each texel the
// rounded mean of the two by two beneath it; a side of one stays one (its texels taken for both of a
// pair), an odd side's last row or column is left out, as a plain box filter has it.
std::vector<uint8_t> NextMipLevel(int w, int h, const std::vector<uint8_t>& rgba);

// Needs a current GL context for its whole life.
class TextureLibrary {
public:
    TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;
    ~TextureLibrary();

    // Uploads new and changed pictures and lets the textures of removed ones go; model pictures are drawn by the
    // renderer into their texture, each the first time after something asked for it, and ahead of that after the
    // start-up's frames. Leaves the default framebuffer bound. With the game area's height in pixels, a model
    // picture's texture is as large as the area ever shows it (at most half the reference height: its own size;
    // unknown or larger: twice that), and all of them are drawn again when that changes.
    void Sync(const PictureLibrary& pictures, GlRenderer& renderer, int areaHeight = 0);
    // A picture by name, else a pattern by name, else null. Valid until the next Sync.
    const GlTexture* Find(const std::string& name) const;
    const GlTexture* FindPicture(const std::string& name) const;

private:
    void Upload(GlTexture& t, const Picture& p);
    void RenderModel(GlTexture& t, const Picture& p, GlRenderer& renderer);
    int modelFactor_ = 2;  // a model texture's side over its picture's
    // The framebuffer a model picture is drawn into at twice its size before it is scaled down.
    bool Scratch(int w, int h);
    // Has the GL make the mipmaps of a small texture of the model pictures' kind, once; false after.
    bool WarmUpload();
    void FreeScratch();
    std::unordered_map<std::string, GlTexture> pictures_;
    std::unordered_map<std::string, GlTexture> patterns_;
    mutable std::unordered_set<std::string> wanted_;  // model pictures asked for but not drawn yet
    uint64_t removalsSeen_ = 0;
    uint64_t syncs_ = 0;
    bool mipmapsWarmed_ = false;
    GLuint scratchFbo_ = 0, scratchColor_ = 0, scratchDepth_ = 0, resolveFbo_ = 0;
    int scratchW_ = 0, scratchH_ = 0;
};

}  // namespace platform
