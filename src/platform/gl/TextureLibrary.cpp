// Picture and pattern textures. Model pictures are rendered at twice their size and scaled down into a
// texture of their own size with mipmaps, so they come out smooth when the UI draws them at about that size;
// the texture keeps a quarter of the pixels the twice-size one did, and the UI never draws them larger.
#include "platform/gl/TextureLibrary.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/UI.h"
#include "platform/gl/GlRenderer.h"

namespace platform {

namespace {

GLuint NewTexture(bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

// Uploads an RGBA picture with its whole mipmap chain as glGenerateMipmap makes it. Made here because
// Mesa's software GL compiles a shader for each kind of picture it makes mipmaps of (60 to 80 ms each,
// the first of them at start-up); here they cost some microseconds.
void UploadWithMipmaps(int w, int h, const uint8_t* rgba) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    std::vector<uint8_t> level(rgba, rgba + static_cast<size_t>(w) * h * 4);
    for (int i = 1; w > 1 || h > 1; ++i) {
        level = NextMipLevel(w, h, level);
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
}

GlTexture MakePattern(const std::string& name) {
    constexpr int n = 64;
    std::vector<uint8_t> px(size_t{n} * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool light = true;
            if (name == "checker") light = ((x / 32) ^ (y / 32)) == 0;
            if (name == "stripes") light = ((x + y) / 16) % 2 == 0;
            if (name == "grid") light = x % 32 > 2 && y % 32 > 2;
            if (name == "dots") {
                const float dx = (x % 32) - 15.5f, dy = (y % 32) - 15.5f;
                light = dx * dx + dy * dy > 64.0f;
            }
            const uint8_t v = light ? 255 : 205;
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    GlTexture t;
    t.id = NewTexture(true);
    t.width = t.height = n;
    t.pattern = true;
    UploadWithMipmaps(n, n, px.data());
    return t;
}

}  // namespace

std::vector<uint8_t> NextMipLevel(int w, int h, const std::vector<uint8_t>& rgba) {
    const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
    std::vector<uint8_t> out(static_cast<size_t>(nw) * nh * 4);
    if (rgba.size() < static_cast<size_t>(w) * h * 4) return out;
    for (int y = 0; y < nh; ++y) {
        const int y0 = std::min(y * 2, h - 1), y1 = std::min(y * 2 + 1, h - 1);
        for (int x = 0; x < nw; ++x) {
            const int x0 = std::min(x * 2, w - 1), x1 = std::min(x * 2 + 1, w - 1);
            const uint8_t* a = &rgba[(static_cast<size_t>(y0) * w + x0) * 4];
            const uint8_t* b = &rgba[(static_cast<size_t>(y0) * w + x1) * 4];
            const uint8_t* c = &rgba[(static_cast<size_t>(y1) * w + x0) * 4];
            const uint8_t* d = &rgba[(static_cast<size_t>(y1) * w + x1) * 4];
            uint8_t* o = &out[(static_cast<size_t>(y) * nw + x) * 4];
            for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    return out;
}

TextureLibrary::TextureLibrary() {
    for (const char* name : {"checker", "stripes", "grid", "dots"}) patterns_[name] = MakePattern(name);
}

bool TextureLibrary::WarmUpload() {
    // Mesa's software GL (llvmpipe) spends 60 to 80 ms on the first mipmaps it makes itself of a texture
    // of each kind of side (a power of two or not, across and down). Uploaded pictures get theirs made
    // here (UploadWithMipmaps); a model picture, drawn on the GL's side, gets them from the GL, and all
    // of them are square with sides of a power of two: that kind is made once ahead, in the start-up's
    // idle frames, instead of in the frame that first draws one.
    if (mipmapsWarmed_) return false;
    mipmapsWarmed_ = true;
    GLuint id = NewTexture(false);
    const std::vector<uint8_t> px(size_t{4} * 4 * 4, 255);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glDeleteTextures(1, &id);
    return true;
}

TextureLibrary::~TextureLibrary() {
    FreeScratch();
    for (auto& [name, t] : pictures_) glDeleteTextures(1, &t.id);
    for (auto& [name, t] : patterns_) glDeleteTextures(1, &t.id);
}

const GlTexture* TextureLibrary::FindPicture(const std::string& name) const {
    if (name.empty()) return nullptr;
    auto it = pictures_.find(name);
    if (it == pictures_.end() || !it->second.id) {
        wanted_.insert(name);
        return nullptr;
    }
    return &it->second;
}

const GlTexture* TextureLibrary::Find(const std::string& name) const {
    if (const GlTexture* t = FindPicture(name)) return t;
    auto it = patterns_.find(name);
    return it == patterns_.end() ? nullptr : &it->second;
}

void TextureLibrary::Sync(const PictureLibrary& pictures, GlRenderer& renderer, int areaHeight) {
    const int factor = areaHeight > 0 && areaHeight * 2 <= static_cast<int>(kReferenceHeight) ? 1 : 2;
    if (factor != modelFactor_) {
        modelFactor_ = factor;
        for (auto& [name, t] : pictures_)
            if (t.flipY) t.version = ~uint64_t{0};  // a model texture: drawn again at the new size
    }
    if (pictures.removals() != removalsSeen_) {
        removalsSeen_ = pictures.removals();
        std::erase_if(pictures_, [&pictures](const auto& entry) {
            if (pictures.Find(entry.first)) return false;
            glDeleteTextures(1, &entry.second.id);
            return true;
        });
    }
    int modelsDrawn = 0;
    for (const auto& [name, pic] : pictures.all()) {
        auto found = pictures_.find(name);
        const bool drawn = found != pictures_.end() && found->second.id;
        if (pic.isModel && !drawn && !wanted_.count(name)) continue;  // nobody looked at it yet
        GlTexture& t = pictures_[name];
        if (t.id && t.version == pic.version) continue;
        t.version = pic.version;
        if (pic.width <= 0 || pic.height <= 0) continue;
        if (pic.isModel) {
            RenderModel(t, pic, renderer);
            ++modelsDrawn;
        } else if (pic.rgba.size() >= static_cast<size_t>(pic.width) * pic.height * 4) {
            Upload(t, pic);
        }
    }
    wanted_.clear();
    // Ahead of need: the first mipmaps of each kind of picture, then one model picture, in a frame that drew none, from
    // the second second on (the first frames are the start-up's).
    constexpr uint64_t kAheadFromSync = 60;
    if (modelsDrawn == 0 && ++syncs_ > kAheadFromSync && !WarmUpload())
        for (const auto& [name, pic] : pictures.all()) {
            if (!pic.isModel || pic.width <= 0 || pic.height <= 0) continue;
            auto found = pictures_.find(name);
            if (found != pictures_.end() && found->second.id) continue;
            GlTexture& t = pictures_[name];
            t.version = pic.version;
            RenderModel(t, pic, renderer);
            ++modelsDrawn;
            break;
        }
    if (modelsDrawn == 0) FreeScratch();
}

void TextureLibrary::Upload(GlTexture& t, const Picture& p) {
    if (!t.id) t.id = NewTexture(false);
    glBindTexture(GL_TEXTURE_2D, t.id);
    UploadWithMipmaps(p.width, p.height, p.rgba.data());
    t.width = p.width;
    t.height = p.height;
    t.flipY = false;
    t.premultiplied = false;
    t.hasAlpha = false;
    for (size_t i = 3; i < p.rgba.size(); i += 4)
        if (p.rgba[i] != 255) {
            t.hasAlpha = true;
            break;
        }
}

bool TextureLibrary::Scratch(int w, int h) {
    if (scratchFbo_ && scratchW_ == w && scratchH_ == h) {
        glBindFramebuffer(GL_FRAMEBUFFER, scratchFbo_);  // the last picture left the screen's bound
        return true;
    }
    FreeScratch();
    glGenFramebuffers(1, &scratchFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, scratchFbo_);
    glGenRenderbuffers(1, &scratchColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, scratchColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scratchColor_);
    glGenRenderbuffers(1, &scratchDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, scratchDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scratchDepth_);
    glGenFramebuffers(1, &resolveFbo_);
    scratchW_ = w;
    scratchH_ = h;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void TextureLibrary::FreeScratch() {
    if (!scratchFbo_) return;
    glDeleteFramebuffers(1, &scratchFbo_);
    glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteRenderbuffers(1, &scratchColor_);
    glDeleteRenderbuffers(1, &scratchDepth_);
    scratchFbo_ = resolveFbo_ = scratchColor_ = scratchDepth_ = 0;
    scratchW_ = scratchH_ = 0;
}

void TextureLibrary::RenderModel(GlTexture& t, const Picture& p, GlRenderer& renderer) {
    const int rw = std::min(p.width * 2, 2048), rh = std::min(p.height * 2, 2048);       // drawn at
    const int w = modelFactor_ == 1 ? rw / 2 : rw, h = modelFactor_ == 1 ? rh / 2 : rh;  // kept at
    if (!t.id) t.id = NewTexture(false);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (Scratch(rw, rh)) {
        renderer.RenderModel(p.model, rw, rh, *this);
        // Halving with linear filtering averages each two-by-two block: the first mipmap level of the
        // twice-size picture, which is what the UI sampled from it at up to this size.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scratchFbo_);
        glBlitFramebuffer(0, 0, rw, rh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glGenerateMipmap(GL_TEXTURE_2D);
    t.width = p.width;
    t.height = p.height;
    t.flipY = true;
    t.premultiplied = true;
    t.hasAlpha = true;
}

}  // namespace platform
