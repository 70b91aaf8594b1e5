// The UI renderer: one shader draws every box as a signed-distance rounded rectangle, so corners,
// outlines and fill clipping stay smooth at any size without textures.
#include "platform/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace platform {

namespace {

const char* kUiVs = R"(
uniform vec2 uScreen;
uniform vec2 uCentre;
uniform vec2 uHalf;
uniform vec2 uRot;
uniform float uDepth;
out vec2 vLocal;
out vec2 vUv;
void main() {
    vec2 corner = vec2((gl_VertexID & 1) != 0 ? 1.0 : -1.0, (gl_VertexID & 2) != 0 ? 1.0 : -1.0);
    vec2 local = corner * (uHalf + 1.0);  // a pixel more for the anti-aliased edge
    vLocal = local;
    vUv = local / max(uHalf, vec2(1e-4)) * 0.5 + 0.5;
    vec2 p = uCentre + vec2(local.x * uRot.x - local.y * uRot.y, local.x * uRot.y + local.y * uRot.x);
    gl_Position = vec4(p.x / uScreen.x * 2.0 - 1.0, 1.0 - p.y / uScreen.y * 2.0, uDepth, 1.0);
}
)";

// The fragment shader comes in variants by what a box needs (UiRenderer::VariantOf): TEX 0 no texture,
// 1 a picture (uTexMode 1 straight RGBA, 2 premultiplied), 2 text (red glyphs, green outline); RADIAL 1
// with the radial fills. Fill: 0 none, 1 horizontal, 2 vertical, 3 radial 180, 4 radial 360. Output is
// premultiplied. One shader with every path behind uniform switches costs each pixel every path under
// software GL, which runs both sides of a branch; the plain boxes (most of the pixels) need neither a
// texture fetch nor an arctangent.
const char* kUiFs = R"(
in vec2 vLocal;
in vec2 vUv;
uniform vec2 uHalf;
uniform float uRadius;
uniform vec4 uColor;
uniform vec4 uOutlineColor;
uniform float uOutlineWidth;
uniform int uFill;
uniform float uFillAmount;
uniform int uTexMode;
uniform int uFlipY;
uniform int uFootprint;
uniform sampler2D uTex;
out vec4 fragColor;
const float PI = 3.14159265;
float Box(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    float d = Box(vLocal, uHalf, min(uRadius, min(uHalf.x, uHalf.y)));
    float cover = clamp(0.5 - d, 0.0, 1.0);
    if (uFill != 0 && uFillAmount < 1.0) {
        float f = max(uFillAmount, 0.0);
#if RADIAL
        if (uFill == 3) {
            vec2 q = vec2(vLocal.x, uHalf.y - vLocal.y);  // from the bottom centre, y up
            float a = PI - atan(q.y, q.x);                 // 0 at the left, PI at the right, over the top
            cover *= clamp((f * PI - a) * max(length(q), 1.0) + 0.5, 0.0, 1.0);
        } else {
            float a = atan(vLocal.x, -vLocal.y);  // clockwise from the top
            if (a < 0.0) a += 2.0 * PI;
            cover *= clamp((f * 2.0 * PI - a) * max(length(vLocal), 1.0) + 0.5, 0.0, 1.0);
        }
#else
        if (uFill == 1) {
            cover *= clamp(f * 2.0 * uHalf.x - (vLocal.x + uHalf.x) + 0.5, 0.0, 1.0);
        } else {
            cover *= clamp(f * 2.0 * uHalf.y - (uHalf.y - vLocal.y) + 0.5, 0.0, 1.0);
        }
#endif
    }
    vec4 c = vec4(uColor.rgb * uColor.a, uColor.a);
#if TEX == 1
    vec2 uv = uFlipY != 0 ? vec2(vUv.x, 1.0 - vUv.y) : vUv;
    vec4 t = texture(uTex, uv);
    c *= uTexMode == 2 ? t : vec4(t.rgb * t.a, t.a);
#elif TEX == 2
    vec2 t = texture(uTex, vUv).rg;
    vec4 o = vec4(uOutlineColor.rgb * uOutlineColor.a, uOutlineColor.a) * t.g * uColor.a;
    c = c * t.r + o * (1.0 - t.r * uColor.a);
#endif
    if (uOutlineWidth > 0.0) {
        float inner = clamp(0.5 - (d + uOutlineWidth), 0.0, 1.0);
        c = c * inner + vec4(uOutlineColor.rgb * uOutlineColor.a, uOutlineColor.a) * (1.0 - inner);
    }
    fragColor = c * cover;
    if (uFootprint != 0 && fragColor.a < 0.5) discard;
}
)";

int FillIndex(FillMethod f) {
    switch (f) {
        case FillMethod::None:
            return 0;
        case FillMethod::Horizontal:
            return 1;
        case FillMethod::Vertical:
            return 2;
        case FillMethod::Radial180:
            return 3;
        case FillMethod::Radial360:
            return 4;
    }
    return 0;
}

bool IsUnder(const GameObject& go, const GameObject& ancestor) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

const Color kKnob{1.0f, 1.0f, 1.0f, 1.0f};
const Color kKnobOutline{0.1f, 0.1f, 0.15f, 0.55f};

}  // namespace

std::pair<Vector2, Vector2> UiSectorBounds(float fillAmount, Vector2 half) {
    const Vector2 edge = half + 1.0f;
    constexpr float kTwoPi = 6.28318531f;
    const float sweep = std::max(fillAmount, 0.0f) * kTwoPi;  // clockwise from the top, as the shader has it
    Vector2 lo(0.0f), hi(0.0f);
    auto take = [&](Vector2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    for (const float a : {0.0f, sweep}) {
        const Vector2 dir(std::sin(a), -std::cos(a));
        const float tx = std::abs(dir.x) > 1e-6f ? edge.x / std::abs(dir.x) : 1e30f;
        const float ty = std::abs(dir.y) > 1e-6f ? edge.y / std::abs(dir.y) : 1e30f;
        take(dir * std::min(tx, ty));
    }
    for (const Vector2 c : {Vector2(-edge.x, -edge.y), Vector2(edge.x, -edge.y), Vector2(-edge.x, edge.y), edge}) {
        float a = std::atan2(c.x, -c.y);
        if (a < 0.0f) a += kTwoPi;
        if (a <= sweep) take(c);
    }
    const Vector2 pad(2.0f);
    return {glm::max(lo - pad, -edge), glm::min(hi + pad, edge)};
}

bool UiRenderer::Init(std::string* error) {
    // The plain variant now, which tells whether the shader builds here; the others on their first box.
    if (!Build(0, error)) return false;
    glGenVertexArrays(1, &vao_);
    overlays_.reserve(16);
    labelBoxes_.reserve(32);
    boxes_.reserve(256);
    return true;
}

UiRenderer::~UiRenderer() {
    if (!warmText_.empty()) glDeleteTextures(static_cast<GLsizei>(warmText_.size()), warmText_.data());
    if (!warmPicture_.empty()) glDeleteTextures(static_cast<GLsizei>(warmPicture_.size()), warmPicture_.data());
    if (warmPattern_) glDeleteTextures(1, &warmPattern_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::MakeWarmTextures() {
    static constexpr int kSides[][2] = {{4, 4}, {3, 3}, {4, 3}, {3, 4}};  // a power of two or not, across and down
    const std::vector<uint8_t> zeros(size_t{4} * 4 * 4, 0);
    auto make = [&](int w, int h, bool text, bool repeat) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, text ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int level = 0;; ++level) {
            if (text)
                glTexImage2D(GL_TEXTURE_2D, level, GL_RG8, w, h, 0, GL_RG, GL_UNSIGNED_BYTE, zeros.data());
            else
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
            if (text || (w == 1 && h == 1)) break;
            w = std::max(w / 2, 1);
            h = std::max(h / 2, 1);
        }
        return id;
    };
    for (const auto& side : kSides) {
        warmText_.push_back(make(side[0], side[1], true, false));
        warmPicture_.push_back(make(side[0], side[1], false, false));
    }
    warmPattern_ = make(4, 4, false, true);
}

bool UiRenderer::WarmUpNext() {
    enum State { kInterface, kFootprint, kLabels };
    if (!warmMade_) {
        warmMade_ = true;
        MakeWarmTextures();
        // The cases, as a session draws them: in the interface's own state the plain and the radial
        // variants, pictures and patterns, and texts; in the footprint's (depth only) the same but
        // patterns; in the world labels' (depth-tested) texts. Each case keeps some hundred kilobytes of
        // built code in such a GL, so a combination no screen draws (a textured radial fill) is left to
        // its first use.
        for (const State state : {kInterface, kFootprint, kLabels}) {
            if (state != kLabels) {
                warmCases_.push_back({state, 0, 0});
                warmCases_.push_back({state, 3, 0});
                for (GLuint t : warmPicture_) warmCases_.push_back({state, 1, t});
            }
            if (state == kInterface) warmCases_.push_back({state, 1, warmPattern_});
            for (GLuint t : warmText_) warmCases_.push_back({state, 2, t});
        }
    }
    if (warmed_ >= warmCases_.size()) return false;
    if (area_.w <= 0 || area_.h <= 0) return true;
    const WarmCase c = warmCases_[warmed_++];
    const Variant* v = Use(c.variant);
    if (!v) return true;
    glBindVertexArray(vao_);
    glEnable(GL_SCISSOR_TEST);
    glScissor(area_.x, static_cast<int>(screen_.y) - area_.y - 1, 1, 1);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (c.state == kFootprint) BeginFootprint();
    if (c.state == kLabels) BeginLabels();
    Box b;
    b.centre = Vector2(static_cast<float>(area_.x) + 0.5f, static_cast<float>(area_.y) + 0.5f);
    b.half = Vector2(1.0f);
    b.color = Color{0.0f, 0.0f, 0.0f, 0.0f};  // adds nothing where it is blended, is discarded in the footprint
    b.fill = c.variant >= 3 ? FillMethod::Radial360 : FillMethod::None;
    b.fillAmount = 0.5f;
    b.depth = c.state == kFootprint ? -1.0f : 0.0f;
    GlTexture picture;
    TextTexture text;
    if (c.variant % 3 == 1) {
        picture.id = c.texture;
        b.texture = &picture;
    } else if (c.variant % 3 == 2) {
        text.id = c.texture;
        b.text = &text;
    }
    Draw(b);
    if (c.state == kFootprint) EndFootprint();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    return warmed_ < warmCases_.size();
}

bool UiRenderer::Build(int index, std::string* error) {
    Variant& v = variants_[static_cast<size_t>(index)];
    v.tried = true;
    const std::string fs =
        "#define TEX " + std::to_string(index % 3) + "\n#define RADIAL " + std::to_string(index / 3) + "\n" + kUiFs;
    if (!v.program.Build(kUiVs, fs.c_str(), error)) return false;
    const GlProgram& p = v.program;
    v.uScreen = p.Uniform("uScreen");
    v.uCentre = p.Uniform("uCentre");
    v.uHalf = p.Uniform("uHalf");
    v.uRot = p.Uniform("uRot");
    v.uRadius = p.Uniform("uRadius");
    v.uColor = p.Uniform("uColor");
    v.uOutlineColor = p.Uniform("uOutlineColor");
    v.uOutlineWidth = p.Uniform("uOutlineWidth");
    v.uFill = p.Uniform("uFill");
    v.uFillAmount = p.Uniform("uFillAmount");
    v.uTexMode = p.Uniform("uTexMode");
    v.uFlipY = p.Uniform("uFlipY");
    v.uDepth = p.Uniform("uDepth");
    v.uFootprint = p.Uniform("uFootprint");
    glUseProgram(p.id());
    glUniform1i(p.Uniform("uTex"), 0);
    current_ = -1;
    return true;
}

int UiRenderer::VariantOf(const Box& b) {
    const int tex = b.text ? 2 : b.texture ? 1 : 0;
    const bool radial = b.fill == FillMethod::Radial180 || b.fill == FillMethod::Radial360;
    return tex + (radial ? 3 : 0);
}

const UiRenderer::Variant* UiRenderer::Use(int index) {
    Variant& v = variants_[static_cast<size_t>(index)];
    if (!v.tried) Build(index, nullptr);
    if (!v.program.id()) return nullptr;  // it would not build: such boxes are left out
    if (current_ != index) {
        current_ = index;
        glUseProgram(v.program.id());
        glUniform2f(v.uScreen, screen_.x, screen_.y);
        glUniform1i(v.uFootprint, footprint_ ? 1 : 0);
    }
    return &v;
}

bool UiRenderer::Prepare(World& world, const GameArea& area, const TextureLibrary& textures, TextCache& texts) {
    area_ = area;
    textures_ = &textures;
    texts_ = &texts;
    textScale_ = world.uiStyle.textScale;
    boxes_.clear();
    pendingTexts_.clear();
    overlays_.clear();
    coverFrom_ = 0;
    covered_ = false;
    if (area.w <= 0 || area.h <= 0) return false;
    VisitUIDrawOrder(world, [this](GameObject& go) {
        FlushOverlays(&go);
        DrawElement(go);
    });
    FlushOverlays(nullptr);
    // Texts are made only where they show: a covered one changing every frame costs nothing.
    size_t kept = 0;
    for (size_t i = coverFrom_; i < boxes_.size(); ++i) {
        Box b = boxes_[i];
        if (b.pendingText >= 0 && !MakeText(pendingTexts_[b.pendingText], b)) continue;
        boxes_[kept++] = b;
    }
    boxes_.resize(kept);
    CentreRows();
    return covered_;
}

void UiRenderer::Render(int drawableW, int drawableH, const WorldLabels& labels) {
    if (area_.w <= 0 || area_.h <= 0) return;
    glViewport(0, 0, drawableW, drawableH);
    glEnable(GL_SCISSOR_TEST);
    glScissor(area_.x, drawableH - area_.y - area_.h, area_.w, area_.h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    screen_ = Vector2(static_cast<float>(drawableW), static_cast<float>(drawableH));
    current_ = -1;  // the 3D view used programs of its own
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    labelBoxes_.clear();
    if (!covered_) {
        CollectWorldLabels(labels);
        GiveWay();
    }
    if (!labelBoxes_.empty()) {
        MarkFootprint(drawableH);
        DrawWorldLabels();
    }
    for (size_t i = 0; i < boxes_.size(); ++i) DrawInArea(i, drawableH);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

std::vector<DrawnText> UiRenderer::DrawnTexts() const {
    auto hides = [](const Box& cover, const Box& text) {
        return !cover.text && cover.color.a >= 0.5f && std::abs(cover.centre.x - text.centre.x) < cover.half.x &&
               std::abs(cover.centre.y - text.centre.y) < cover.half.y;
    };
    auto meets = [](const Box& a, const Box& b) {
        return std::abs(a.centre.x - b.centre.x) < a.half.x + b.half.x &&
               std::abs(a.centre.y - b.centre.y) < a.half.y + b.half.y;
    };
    auto record = [](std::vector<DrawnText>& out, const Box& b, bool worldLabel) {
        const float margin = static_cast<float>(b.text->margin) * b.half.x / std::max(1.0f, b.text->width * 0.5f);
        DrawnText d{b.source->text, b.centre, glm::max(b.half - margin, Vector2(0.0f)), b.color, worldLabel};
        d.object = b.source->gameObject().name;
        out.push_back(std::move(d));
    };
    std::vector<DrawnText> out;
    for (const auto& entry : labelBoxes_) {
        const Box& l = entry.second;
        if (l.source && std::none_of(boxes_.begin(), boxes_.end(), [&](const Box& b) { return hides(b, l); }))
            record(out, l, true);
    }
    const float areaSize = static_cast<float>(area_.w) * static_cast<float>(area_.h);
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const Box& t = boxes_[i];
        const auto later = boxes_.begin() + static_cast<std::ptrdiff_t>(i) + 1;
        if (!t.text || !t.source || std::any_of(later, boxes_.end(), [&](const Box& b) { return hides(b, t); }))
            continue;
        record(out, t, false);
        DrawnText& d = out.back();
        const Box* plate = nullptr;
        for (size_t j = 0; j < i; ++j) {
            const Box& b = boxes_[j];
            if (b.text || b.texture || b.angle != 0.0f || b.color.a < 0.5f || !hides(b, t)) continue;
            plate = &b;  // the topmost
        }
        if (plate) {
            d.onPlate = true;
            d.plateCentre = plate->centre;
            d.plateHalf = plate->half;
            d.plateColor = plate->color;
            d.plateRadius = std::min(plate->radius, std::min(plate->half.x, plate->half.y));
            d.plateOutline = plate->outlineWidth;
            if (plate->owner) d.plate = plate->owner->name;
        }
        Box inked = t;
        inked.half = d.half;
        for (auto b = later; b != boxes_.end(); ++b)
            if (!b->text && b->owner && b->color.a >= 0.5f && b->angle == 0.0f &&
                4.0f * b->half.x * b->half.y < areaSize / 4.0f && meets(*b, inked))
                d.coveredBy.push_back(b->owner->name);
    }
    return out;
}

void UiRenderer::CollectWorldLabels(const WorldLabels& labels) {
    // Texts are rendered at a few fixed sizes and scaled, so that a label moving in depth keeps its
    // texture.
    static constexpr int kSizes[] = {12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128, 160, 192, 256};
    for (const WorldLabels::Item& item : labels.items) {
        const Text& t = *item.text;
        const glm::vec4 clip = labels.viewProj * glm::vec4(item.position, 1.0f);
        if (clip.w < 0.2f) continue;  // behind the camera
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        // Only what stands on screen is named, and its name is kept whole inside the screen.
        if (std::abs(ndc.x) > 1.0f || std::abs(ndc.y) > 1.0f || ndc.z > 1.0f) continue;
        const float pixels = t.fontSize * textScale_ / 100.0f * item.scale * labels.pixelsPerUnit / clip.w;
        if (pixels < 4.0f) continue;
        int size = kSizes[std::size(kSizes) - 1];
        for (int s : kSizes)
            if (s >= pixels) {
                size = s;
                break;
            }
        TextStyle style;
        style.pixelSize = size;
        style.bold = t.bold;
        style.align = t.alignment;
        if (t.outlineWidth > 0.0f && t.outlineColor.a > 0.0f)
            style.outline =
                std::max(1, static_cast<int>(std::lround(t.outlineWidth * size / std::max(t.fontSize, 1.0f))));
        const TextTexture* tex = texts_->Get(t.text, style);
        if (!tex) continue;
        const float k = pixels / size;
        Box b;
        b.centre = {area_.x + (ndc.x * 0.5f + 0.5f) * area_.w, area_.y + (0.5f - ndc.y * 0.5f) * area_.h};
        b.half = {tex->width * 0.5f * k, tex->height * 0.5f * k};
        const float inkHalf = (tex->width - 2 * tex->margin) * 0.5f * k;
        if (t.alignment == TextAlign::Left) b.centre.x += inkHalf;
        if (t.alignment == TextAlign::Right) b.centre.x -= inkHalf;
        const float inset = tex->margin * k;
        b.centre.x = std::clamp(b.centre.x, area_.x + b.half.x - inset, area_.x + area_.w - b.half.x + inset);
        b.centre.y = std::clamp(b.centre.y, area_.y + b.half.y - inset, area_.y + area_.h - b.half.y + inset);
        b.color = t.color;
        b.outlineColor = t.outlineColor;
        b.text = tex;
        b.source = &t;
        // Depth-tested half a unit nearer: a label stands in front of what it names (a gate's bar).
        const glm::vec3 toEye = labels.eye - item.position;
        const float len = glm::length(toEye);
        const glm::vec4 nearer =
            labels.viewProj * glm::vec4(item.position + (len > 0.6f ? toEye * (0.5f / len) : glm::vec3(0.0f)), 1.0f);
        b.depth = nearer.z / nearer.w;
        labelBoxes_.push_back({clip.w, b});
    }
    std::sort(labelBoxes_.begin(), labelBoxes_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
}

void UiRenderer::CentreRows() {
    auto inkHalf = [](const Box& b) {
        return b.half.x - b.text->margin * b.half.x / std::max(1.0f, b.text->width * 0.5f);
    };
    for (Box& first : boxes_) {
        if (!first.text || !first.source || !first.source->rowWith) continue;
        auto second = std::find_if(boxes_.begin(), boxes_.end(),
                                   [&](const Box& b) { return b.text && b.source == first.source->rowWith; });
        if (second == boxes_.end()) continue;
        const Rect a = first.source->GetComponent<RectTransform>()->ScreenRect();
        const Rect b = second->source->GetComponent<RectTransform>()->ScreenRect();
        const float want =
            area_.ToPixels(Vector2((std::min(a.x, b.x) + std::max(a.x + a.w, b.x + b.w)) * 0.5f, 0.0f)).x;
        const float left = first.centre.x - inkHalf(first), right = second->centre.x + inkHalf(*second);
        const float shift = want - (left + right) * 0.5f;
        first.centre.x += shift;
        second->centre.x += shift;
    }
}

void UiRenderer::GiveWay() {
    // The ink of a text's box: its texture's margin is outline room, not letters.
    auto ink = [](const Box& b) {
        const float m = b.text ? b.text->margin * b.half.x / std::max(1.0f, b.text->width * 0.5f) : 0.0f;
        return glm::max(b.half - m, Vector2(0.0f));
    };
    auto meets = [&](const Box& a, const Box& b) {
        const Vector2 ha = ink(a), hb = ink(b);
        return std::abs(a.centre.x - b.centre.x) < ha.x + hb.x && std::abs(a.centre.y - b.centre.y) < ha.y + hb.y;
    };
    keep_.clear();
    for (const Box& b : boxes_)
        if (b.text && b.color.a > 0.0f) keep_.push_back(b);
    for (const auto& entry : labelBoxes_)
        if (entry.second.source && entry.second.source->givenWay) keep_.push_back(entry.second);
    std::erase_if(labelBoxes_, [&](const std::pair<float, Box>& entry) {
        const Box& l = entry.second;
        return std::any_of(keep_.begin(), keep_.end(),
                           [&](const Box& k) { return k.source != l.source && meets(k, l); });
    });
}

void UiRenderer::MarkFootprint(int drawableH) {
    // Where the interface is at least half opaque it hides the world's labels: a label seen through a
    // translucent backdrop (a counter's pill, a panel's dimming) would read as the interface's own text.
    // The footprint goes into the depth buffer at the near plane, which the labels' depth test then
    // fails. Only boxes that meet some label are drawn into it, and only over the labels they meet (a
    // full-screen panel would otherwise cost a full-screen pass).
    auto reach = [](const Box& b) { return std::hypot(b.half.x, b.half.y); };  // any rotation
    BeginFootprint();
    for (Box b : boxes_) {
        const float r = reach(b);
        Vector2 lo(1e30f), hi(-1e30f);
        for (const auto& [distance, l] : labelBoxes_) {
            if (std::abs(l.centre.x - b.centre.x) >= l.half.x + r || std::abs(l.centre.y - b.centre.y) >= l.half.y + r)
                continue;
            lo = glm::min(lo, l.centre - l.half);
            hi = glm::max(hi, l.centre + l.half);
        }
        if (lo.x > hi.x) continue;
        // The labels' quads reach a pixel beyond their boxes, for the anti-aliased edge.
        const int x0 = std::max(area_.x, static_cast<int>(std::floor(lo.x)) - 2);
        const int y0 = std::max(area_.y, static_cast<int>(std::floor(lo.y)) - 2);
        const int x1 = std::min(area_.x + area_.w, static_cast<int>(std::ceil(hi.x)) + 2);
        const int y1 = std::min(area_.y + area_.h, static_cast<int>(std::ceil(hi.y)) + 2);
        if (x0 >= x1 || y0 >= y1) continue;
        glScissor(x0, drawableH - y1, x1 - x0, y1 - y0);
        b.depth = -1.0f;
        Draw(b);
    }
    glScissor(area_.x, drawableH - area_.y - area_.h, area_.w, area_.h);
    EndFootprint();
}

void UiRenderer::BeginFootprint() {
    glEnable(GL_DEPTH_TEST);
#ifdef GL_DEPTH_CLAMP  // WebGL has none: there the near plane itself (depth -1) is inside, unclamped
    glEnable(GL_DEPTH_CLAMP);
#endif
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    SetFootprint(true);
}

void UiRenderer::EndFootprint() {
    SetFootprint(false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
#ifdef GL_DEPTH_CLAMP
    glDisable(GL_DEPTH_CLAMP);
#endif
}

void UiRenderer::BeginLabels() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
}

void UiRenderer::DrawWorldLabels() {
    BeginLabels();
    for (const auto& [distance, box] : labelBoxes_) Draw(box);
    glDisable(GL_DEPTH_TEST);
}

void UiRenderer::SetFootprint(bool on) {
    footprint_ = on;
    if (current_ >= 0) glUniform1i(variants_[static_cast<size_t>(current_)].uFootprint, on ? 1 : 0);
}

void UiRenderer::DrawElement(GameObject& go) {
    auto* rt = go.GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->ScreenRect();
    const Look look = LookOf(go);
    auto* toggle = go.GetComponent<Toggle>();
    if (auto* image = go.GetComponent<Image>(); image && image->enabled())
        DrawImage(*image, r, look, toggle && !toggle->isOn && r.w >= 1.4f * r.h);
    else if (toggle && r.w >= 1.4f * r.h)
        DrawTrack(r, look, toggle->isOn);
    if (auto* text = go.GetComponent<Text>(); text && text->enabled()) DrawText(*text, r, look);
    QueueControlOverlay(go, r, look);
}

UiRenderer::Look UiRenderer::LookOf(GameObject& go) const {
    Look look;
    for (Transform* t = &go.transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        if (o.GetComponent<Canvas>()) break;
        auto* s = o.GetComponent<Selectable>();
        if (!s || !s->enabled()) continue;
        if (auto* rt = o.GetComponent<RectTransform>()) look.pivot = rt->ScreenRect().center();
        if (!s->interactable) {
            look.grey = 0.75f;
        } else if (s->pressed()) {
            look.scale = 0.95f;
            look.darken = 0.82f;
        }
        break;
    }
    return look;
}

UiRenderer::Box UiRenderer::PixelBox(const Rect& r, const Look& look) const {
    Box b;
    const Vector2 c = look.pivot + (r.center() - look.pivot) * look.scale;
    b.centre = area_.ToPixels(c);
    b.half = Vector2(r.w, r.h) * 0.5f * look.scale * area_.scale;
    return b;
}

Color UiRenderer::Apply(const Look& look, Color c) const {
    const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    auto f = [&](float v) { return (v + (luma * 0.9f + 0.1f - v) * look.grey) * look.darken; };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

void UiRenderer::DrawImage(const Image& image, const Rect& r, const Look& look, bool offToggle) {
    if (image.color.a <= 0.0f && image.outlineWidth <= 0.0f) return;
    Box b = PixelBox(r, look);
    Look colorLook = look;
    if (offToggle) colorLook.grey = std::max(colorLook.grey, 0.8f);
    b.color = Apply(colorLook, image.color);
    b.radius = image.cornerRadius * look.scale * area_.scale;
    b.outlineColor = Apply(colorLook, image.outlineColor);
    b.outlineWidth = image.outlineColor.a > 0.0f ? image.outlineWidth * look.scale * area_.scale : 0.0f;
    b.fill = image.fillMethod;
    b.fillAmount = image.fillAmount;
    b.owner = &image.gameObject();
    if (image.fillMethod != FillMethod::None && image.fillAmount <= 0.0f) return;
    if (const GlTexture* t = textures_->FindPicture(image.sprite.name); t && t->width > 0 && t->height > 0) {
        const float pictureAspect = static_cast<float>(t->width) / t->height;
        if (b.half.x / std::max(b.half.y, 1e-4f) > pictureAspect)
            b.half.x = b.half.y * pictureAspect;
        else
            b.half.y = b.half.x / pictureAspect;
        b.texture = t;
    }
    if (Covers(b)) {
        coverFrom_ = boxes_.size();
        covered_ = true;
    }
    boxes_.push_back(b);
}

void UiRenderer::DrawTrack(const Rect& r, const Look& look, bool on) {
    Box b = PixelBox(r, look);
    b.radius = b.half.y;
    b.color = Apply(look, on ? Color(0.30f, 0.80f, 0.36f, 1.0f) : Color(0.62f, 0.64f, 0.68f, 1.0f));
    boxes_.push_back(b);
}

void UiRenderer::DrawText(const Text& text, const Rect& r, const Look& look) {
    if (text.text.empty() || text.color.a <= 0.0f) return;
    const Vector3 s = text.transform().localScale();
    if (std::abs(s.x) < 1e-3f || std::abs(s.y) < 1e-3f) return;
    Box b;
    b.pendingText = static_cast<int>(pendingTexts_.size());
    pendingTexts_.push_back({&text, r, look});
    boxes_.push_back(b);
}

const TextTexture* UiRenderer::TextAt(const PendingText& pending, float scale, bool wrapped) const {
    const Text& text = *pending.text;
    const Vector3 s = text.transform().localScale();
    TextStyle style;
    style.pixelSize = static_cast<int>(std::lround(text.fontSize * scale * area_.scale));
    style.bold = text.bold;
    style.align = text.alignment;
    if (text.outlineWidth > 0.0f && text.outlineColor.a > 0.0f)
        style.outline = std::max(1, static_cast<int>(std::lround(text.outlineWidth * scale * area_.scale)));
    style.wrapWidth = wrapped ? std::max(0, static_cast<int>(pending.rect.w / std::abs(s.x) * area_.scale)) : 0;
    return texts_->Get(text.text, style);
}

bool UiRenderer::MakeText(const PendingText& pending, Box& out) const {
    // A text whose textures wait for the next frame's budget is left out of this one whole: its fitted
    // size is not known without them.
    texts_->ClearDeferred();
    const Text& text = *pending.text;
    const Look& look = pending.look;
    const Vector3 s = text.transform().localScale();
    // Larger text keeps inside its rectangle, so that a layout that fits at the normal size still does,
    const float availW = pending.rect.w / std::abs(s.x) * area_.scale + 1.0f;
    const float availH = pending.rect.h / std::abs(s.y) * area_.scale + 1.0f;
    // and wraps into no more lines than at its own size (no word broken where it was whole); a text that
    // may shrink keeps to the lines it has unwrapped.
    const float smallest = std::clamp(text.smallestScale, 0.1f, 1.0f);
    const TextTexture* own = textScale_ > 1.0f || smallest < 1.0f ? TextAt(pending, 1.0f, smallest == 1.0f) : nullptr;
    const float ownLines = own ? static_cast<float>(own->height - 2 * own->margin) : 0.0f;
    const float scale = FittedTextScale(
        textScale_,
        [&](float k) {
            const TextTexture* t = TextAt(pending, k);
            if (!t) return false;
            const float h = static_cast<float>(t->height - 2 * t->margin);
            return static_cast<float>(t->width - 2 * t->margin) <= availW && h <= availH &&
                   h <= ownLines * k * 1.15f + 2.0f;
        },
        smallest);
    const TextTexture* tex = TextAt(pending, scale);
    if (!tex || texts_->deferred()) return false;

    Box b = PixelBox(pending.rect, look);
    const float sx = std::abs(s.x) * look.scale, sy = std::abs(s.y) * look.scale;
    const float halfW = tex->width * 0.5f * sx, halfH = tex->height * 0.5f * sy;
    const float inkHalf = (tex->width - 2 * tex->margin) * 0.5f * sx;
    if (text.alignment == TextAlign::Left) b.centre.x += -b.half.x + inkHalf;
    if (text.alignment == TextAlign::Right) b.centre.x += b.half.x - inkHalf;
    b.half = {halfW, halfH};
    if (sx == 1.0f && sy == 1.0f) {
        // Whole pixels keep the glyphs sharp.
        b.centre.x = std::round(b.centre.x - halfW) + halfW;
        b.centre.y = std::round(b.centre.y - halfH) + halfH;
    }
    b.color = Apply(look, text.color);
    b.outlineColor = Apply(look, text.outlineColor);
    b.text = tex;
    b.source = &text;
    out = b;
    return true;
}

bool UiRenderer::Covers(const Box& b) const {
    if (b.color.a < 1.0f || b.angle != 0.0f || (b.texture && b.texture->hasAlpha)) return false;
    if (b.fill != FillMethod::None && b.fillAmount < 1.0f) return false;
    if (b.outlineWidth > 0.0f && b.outlineColor.a < 1.0f) return false;
    // The pixel centres at the area's corners (and so all between them) at least half covered, as the
    // shader measures it. Where the area's size is rounded (a letterboxed window), a stretched element
    // leaves its last column or row partly uncovered; that one then blends with black, not the scene.
    const float radius = std::min(b.radius, std::min(b.half.x, b.half.y));
    for (int i = 0; i < 4; ++i) {
        const Vector2 corner(area_.x + (i & 1 ? area_.w - 0.5f : 0.5f), area_.y + (i & 2 ? area_.h - 0.5f : 0.5f));
        const Vector2 q = glm::abs(corner - b.centre) - b.half + radius;
        const float d = glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
        if (d > 0.0f) return false;
    }
    return true;
}

void UiRenderer::QueueControlOverlay(GameObject& go, const Rect& r, const Look& look) {
    Overlay o{&go, {}, {}, false};
    if (auto* toggle = go.GetComponent<Toggle>(); toggle && toggle->enabled()) {
        const Box area = PixelBox(r, look);
        if (r.w >= 1.4f * r.h) {
            // A switch: the knob sits at the right when on.
            o.knob.half = Vector2(area.half.y * 0.8f);
            o.knob.centre = area.centre + Vector2((toggle->isOn ? 1.0f : -1.0f) * (area.half.x - area.half.y), 0.0f);
            o.knob.radius = o.knob.half.x;
            o.knob.color = Apply(look, kKnob);
            o.knob.outlineColor = kKnobOutline;
            o.knob.outlineWidth = std::max(1.0f, area.half.y * 0.06f);
            o.hasKnob = true;
        } else if (!toggle->isOn) {
            // Off: struck through, corner to corner, over the toggle's content.
            o.box.centre = area.centre;
            o.box.half = {std::hypot(area.half.x, area.half.y) * 0.85f, std::max(2.0f, area.half.y * 0.09f)};
            o.box.angle = std::atan2(area.half.y, area.half.x);
            o.box.radius = o.box.half.y;
            o.box.color = Apply(look, Color(0.92f, 0.22f, 0.2f, 1.0f));
            o.box.outlineColor = Color(1, 1, 1, 1);
            o.box.outlineWidth = std::max(1.0f, o.box.half.y * 0.4f);
        }
    } else if (auto* slider = go.GetComponent<Slider>(); slider && slider->enabled()) {
        const Box area = PixelBox(r, look);
        const float range = slider->maxValue - slider->minValue;
        const float f = range > 0 ? std::clamp((slider->value() - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
        o.knob.half = Vector2(area.half.y * 1.6f);
        o.knob.centre = {area.centre.x - area.half.x + 2 * area.half.x * f, area.centre.y};
        o.knob.radius = o.knob.half.x;
        o.knob.color = Apply(look, kKnob);
        o.knob.outlineColor = kKnobOutline;
        o.knob.outlineWidth = std::max(1.0f, area.half.y * 0.12f);
        o.hasKnob = true;
    } else {
        return;
    }
    overlays_.push_back(o);
}

void UiRenderer::FlushOverlays(GameObject* next) {
    while (!overlays_.empty() && (!next || !IsUnder(*next, *overlays_.back().owner))) {
        const Overlay o = overlays_.back();
        overlays_.pop_back();
        if (o.hasKnob)
            boxes_.push_back(o.knob);
        else if (o.box.half.x > 0)
            boxes_.push_back(o.box);
    }
}

// The pixels a box leaves its own colour, fully opaque, over whatever was under them: none (false) unless
// it is unrotated, untextured, unfilled or filled whole, and opaque with its outline; then, of those, the
// band between its rounded corners: its whole height and its width less the corners' radius, both inside
// it by more than its anti-aliased edge.
bool UiRenderer::OpaquePixels(const Box& b, PixelRect& out) {
    if (b.angle != 0.0f || b.texture || b.text || b.color.a < 1.0f ||
        (b.fill != FillMethod::None && b.fillAmount < 1.0f) || (b.outlineWidth > 0.0f && b.outlineColor.a < 1.0f))
        return false;
    const float inset = std::min(b.radius, std::min(b.half.x, b.half.y)) + 1.0f;
    out = {static_cast<int>(std::ceil(b.centre.x - b.half.x + inset)),
           static_cast<int>(std::ceil(b.centre.y - b.half.y + 1.0f)),
           static_cast<int>(std::floor(b.centre.x + b.half.x - inset)),
           static_cast<int>(std::floor(b.centre.y + b.half.y - 1.0f))};
    return out.x0 < out.x1 && out.y0 < out.y1;
}

// Each box is drawn with the scissor held to the part of it that may show: a radial fill to its sector's
// bounds (each of a dial's pie slices would otherwise shade the whole dial for its sliver), and any box
// less the bands of it that a later opaque box hides whole (a dial's lower half under its cover, a
// backdrop's strip under the banner). Its quad, and so each pixel that shows, is as ever.
void UiRenderer::DrawInArea(size_t index, int drawableH) {
    const Box& b = boxes_[index];
    Vector2 lo = -(b.half + 1.0f), hi = b.half + 1.0f;  // the quad, a pixel out for the anti-aliased edge
    if (b.fill == FillMethod::Radial360 && b.fillAmount < 1.0f) std::tie(lo, hi) = UiSectorBounds(b.fillAmount, b.half);
    const float c = std::cos(b.angle), s = std::sin(b.angle);
    Vector2 onScreenLo(1e30f), onScreenHi(-1e30f);
    for (const Vector2 l : {lo, Vector2(hi.x, lo.y), Vector2(lo.x, hi.y), hi}) {
        const Vector2 p = b.centre + Vector2(l.x * c - l.y * s, l.x * s + l.y * c);
        onScreenLo = glm::min(onScreenLo, p);
        onScreenHi = glm::max(onScreenHi, p);
    }
    PixelRect r{std::max(area_.x, static_cast<int>(std::floor(onScreenLo.x))),
                std::max(area_.y, static_cast<int>(std::floor(onScreenLo.y))),
                std::min(area_.x + area_.w, static_cast<int>(std::ceil(onScreenHi.x))),
                std::min(area_.y + area_.h, static_cast<int>(std::ceil(onScreenHi.y)))};
    for (size_t j = index + 1; j < boxes_.size() && r.x0 < r.x1 && r.y0 < r.y1; ++j) {
        PixelRect cover;
        if (!OpaquePixels(boxes_[j], cover)) continue;
        if (cover.x0 <= r.x0 && cover.x1 >= r.x1) {  // across the whole width: a band off the top or bottom
            if (cover.y0 <= r.y0 && cover.y1 > r.y0)
                r.y0 = std::min(cover.y1, r.y1);
            else if (cover.y1 >= r.y1 && cover.y0 < r.y1)
                r.y1 = std::max(cover.y0, r.y0);
        } else if (cover.y0 <= r.y0 && cover.y1 >= r.y1) {  // down the whole height: off the left or right
            if (cover.x0 <= r.x0 && cover.x1 > r.x0)
                r.x0 = std::min(cover.x1, r.x1);
            else if (cover.x1 >= r.x1 && cover.x0 < r.x1)
                r.x1 = std::max(cover.x0, r.x0);
        }
    }
    if (r.x0 >= r.x1 || r.y0 >= r.y1) return;  // nothing of it shows
    glScissor(r.x0, drawableH - r.y1, r.x1 - r.x0, r.y1 - r.y0);
    Draw(b);
    glScissor(area_.x, drawableH - area_.y - area_.h, area_.w, area_.h);
}

void UiRenderer::Draw(const Box& b) {
    const Variant* v = Use(VariantOf(b));
    if (!v) return;
    glUniform2f(v->uCentre, b.centre.x, b.centre.y);
    glUniform1f(v->uDepth, b.depth);
    glUniform2f(v->uHalf, b.half.x, b.half.y);
    glUniform2f(v->uRot, std::cos(b.angle), std::sin(b.angle));
    glUniform1f(v->uRadius, b.radius);
    glUniform4f(v->uColor, b.color.r, b.color.g, b.color.b, b.color.a);
    glUniform4f(v->uOutlineColor, b.outlineColor.r, b.outlineColor.g, b.outlineColor.b, b.outlineColor.a);
    glUniform1f(v->uOutlineWidth, b.text ? 0.0f : b.outlineWidth);
    glUniform1i(v->uFill, FillIndex(b.fill));
    glUniform1f(v->uFillAmount, b.fillAmount);
    if (b.text) {
        glBindTexture(GL_TEXTURE_2D, b.text->id);
    } else if (b.texture) {
        glUniform1i(v->uTexMode, b.texture->premultiplied ? 2 : 1);
        glUniform1i(v->uFlipY, b.texture->flipY ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, b.texture->id);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace platform
