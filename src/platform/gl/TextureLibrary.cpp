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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    return t;
}

}  // namespace

TextureLibrary::TextureLibrary() {
    for (const char* name : {"checker", "stripes", "grid", "dots"}) patterns_[name] = MakePattern(name);
}

bool TextureLibrary::WarmUpload() {
    // Mesa's software GL (llvmpipe) spends about 60 ms on the first mipmaps of an uploaded picture of each
    // kind of side (a power of two or not, across and down); spent ahead, in the start-up's idle frames,
    // instead of in the frame that first shows such a picture (the shop's tabs, a downloaded promotion in
    // the middle of a run).
    static constexpr int kSides[][2] = {{3, 5}, {4, 5}, {3, 4}};
    if (warmed_ >= std::size(kSides)) return false;
    Picture warm;
    warm.width = kSides[warmed_][0];
    warm.height = kSides[warmed_][1];
    warm.rgba.assign(static_cast<size_t>(warm.width) * warm.height * 4, 255);
    ++warmed_;
    GlTexture t;
    Upload(t, warm);
    glDeleteTextures(1, &t.id);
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
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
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
