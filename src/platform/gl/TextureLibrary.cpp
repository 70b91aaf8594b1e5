// Picture and pattern textures. Model pictures are rendered at twice their size with mipmaps, so they
// come out smooth when the UI draws them at about their own size.
#include "platform/gl/TextureLibrary.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
    // Mesa's software GL (llvmpipe) spends about 60 ms on the first mipmaps of an uploaded picture whose
    // sides are not powers of two; spent here, under the title card, instead of in the frame where the first
    // downloaded picture arrives in the middle of a run.
    Picture warm;
    warm.width = 3;
    warm.height = 5;
    warm.rgba.assign(size_t{3} * 5 * 4, 255);
    GlTexture t;
    Upload(t, warm);
    glDeleteTextures(1, &t.id);
}

TextureLibrary::~TextureLibrary() {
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

void TextureLibrary::Sync(const PictureLibrary& pictures, GlRenderer& renderer) {
    if (pictures.removals() != removalsSeen_) {
        removalsSeen_ = pictures.removals();
        std::erase_if(pictures_, [&pictures](const auto& entry) {
            if (pictures.Find(entry.first)) return false;
            glDeleteTextures(1, &entry.second.id);
            return true;
        });
    }
    for (const auto& [name, pic] : pictures.all()) {
        auto found = pictures_.find(name);
        const bool drawn = found != pictures_.end() && found->second.id;
        if (pic.isModel && !drawn && !wanted_.count(name)) continue;  // nobody looked at it yet
        GlTexture& t = pictures_[name];
        if (t.id && t.version == pic.version) continue;
        t.version = pic.version;
        if (pic.width <= 0 || pic.height <= 0) continue;
        if (pic.isModel)
            RenderModel(t, pic, renderer);
        else if (pic.rgba.size() >= static_cast<size_t>(pic.width) * pic.height * 4)
            Upload(t, pic);
    }
    wanted_.clear();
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

void TextureLibrary::RenderModel(GlTexture& t, const Picture& p, GlRenderer& renderer) {
    const int w = std::min(p.width * 2, 2048), h = std::min(p.height * 2, 2048);
    if (!t.id) t.id = NewTexture(false);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLuint fbo = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) renderer.RenderModel(p.model, w, h, *this);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glGenerateMipmap(GL_TEXTURE_2D);
    t.width = p.width;
    t.height = p.height;
    t.flipY = true;
    t.premultiplied = true;
    t.hasAlpha = true;
}

}  // namespace platform
