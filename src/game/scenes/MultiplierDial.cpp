// The multiplier dial. Angles a run clockwise from straight up (a = 360 - needle z); the slices come from
// the multiplier bands, drawn as layers of clockwise-from-top radial fills, widest first, so that each
// shows only its own part; the lower half is covered by the card.
#include "game/scenes/MultiplierDial.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "game/scenes/UiWidgets.h"
#include "game/ui/MultiplierBands.h"
#include "game/ui/NeedleSpinner.h"
#include "platform/GameObject.h"

namespace snackline {

using namespace widgets;
using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::RectTransform;
using platform::Text;
using platform::Transform;
using platform::Vector2;
using platform::World;

namespace {

// Room kept between a needle's dot and a pay label's box.
constexpr float kLabelClearance = 4.0f;

// Draws the needle as a row of dots along the needle transform's angle: UI rectangles are drawn upright,
// so the needle's own rectangle cannot show its rotation. Placed when built as well as after every
// frame's move, so that a panel shows its needle right in the frame it appears. Where the needle
// crosses a pay label it leaves a gap rather than cover the label's letters.
class NeedleDots : public platform::Component {
public:
    Transform* needle = nullptr;
    Vector2 centre{0.0f};
    std::vector<RectTransform*> dots;
    std::vector<float> radii;
    std::vector<const RectTransform*> labels;
    void Place() {
        // z turns anticlockwise on screen; a is the clockwise angle from straight up.
        const float a = (360.0f - needle->localEulerAngles().z) * kPi / 180.0f;
        const Vector2 dir{std::sin(a), -std::cos(a)};
        for (size_t i = 0; i < dots.size(); ++i) {
            RectTransform* dot = dots[i];
            dot->anchoredPosition = centre + dir * radii[i];
            const Vector2 half = dot->sizeDelta * 0.5f + kLabelClearance;
            const bool meets = std::any_of(labels.begin(), labels.end(), [&](const RectTransform* l) {
                const Vector2 d = l->anchoredPosition - dot->anchoredPosition;
                return std::abs(d.x) < half.x + l->sizeDelta.x * 0.5f && std::abs(d.y) < half.y + l->sizeDelta.y * 0.5f;
            });
            dot->gameObject().SetActive(!meets);
        }
    }
    void LateUpdate() override { Place(); }
};

// The dial's colour for each multiplier; a gap between bands stays neutral.
const Color kDialNone = Color::Hex(0xD9D2C5);
Color DialColor(int multiplier) {
    switch (multiplier) {
        case 2:
            return Color::Hex(0x4FC3F7);
        case 3:
            return Color::Hex(0x8BC34A);
        case 4:
            return Color::Hex(0xFFB300);
        case 5:
            return Color::Hex(0xFF5252);
        default:
            return kDialNone;
    }
}
// Slices narrower than this (the one-degree seams between bands) carry no label.
constexpr float kDialLabelMinDegrees = 10.0f;

// The layers that paint the sectors, widest first: one for a sector's part right of straight up, one for
// its part left of it.
struct Layer {
    float upTo;  // the layer covers a = 0..upTo degrees
    size_t sector;
};

std::vector<Layer> SliceLayers(const std::vector<DialSector>& sectors) {
    std::vector<Layer> layers;
    for (size_t i = 0; i < sectors.size(); ++i) {
        // Right of straight up (swing < 0) a = -swing; left of it a = 360 - swing.
        if (sectors[i].from < 0.0f) layers.push_back({-sectors[i].from, i});
        if (sectors[i].to > 0.0f) layers.push_back({360.0f - std::max(sectors[i].from, 0.0f), i});
    }
    std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.upTo > b.upTo; });
    return layers;
}

// The coloured face: slices, rim, the card over the lower half, the base line, and the pay labels. Every
// slice keeps the colour and label it is built with while the needle moves. A band shows its multiplier.
// A gap between bands pays the multiplier of the band the needle crossed last, which depends on the way
// it came in (the wide gap left of the top pays x5 coming from the right and x3 coming from the left):
// any multiplier drawn on it would be wrong half of the time, so it is drawn neutral and unlabelled,
// and the claim button, which always names what a video pays, tells the pay there.
// Returns the pay labels' rectangles.
std::vector<const RectTransform*> BuildFace(World& w, Transform* p, Vector2 c, float radius) {
    const std::vector<DialSector>& sectors = DialSectors();
    const float d = 2.0f * radius;
    for (const Layer& layer : SliceLayers(sectors)) {
        Image* slice = Picture(w, p,
                               {.name = "DialSector",
                                .at = {c.x, c.y},
                                .size = {d, d},
                                .color = DialColor(sectors[layer.sector].multiplier),
                                .radius = radius});
        slice->fillMethod = platform::FillMethod::Radial360;
        slice->fillAmount = layer.upTo / 360.0f;
    }
    Picture(w, p,
            {.name = "DialRim",
             .at = {c.x, c.y},
             .size = {d, d},
             .color = Color(0, 0, 0, 0),
             .radius = radius,
             .outline = 8.0f});
    Picture(w, p,
            {.name = "DialCover",
             .at = {c.x, c.y + radius / 2.0f + 6.0f},
             .size = {d + 40.0f, radius + 8.0f},
             .color = kCard});
    Picture(w, p, {.name = "DialBase", .at = {c.x, c.y}, .size = {d + 20.0f, 12.0f}, .color = kInk, .radius = 6.0f});
    std::vector<const RectTransform*> labels;
    for (const DialSector& s : sectors) {
        if (s.multiplier == 0 || s.to - s.from < kDialLabelMinDegrees) continue;
        const float a = -(s.from + s.to) / 2.0f * kPi / 180.0f;
        const Vector2 pos = c + Vector2(std::sin(a), -std::cos(a)) * (radius * 0.74f);
        // The box is as tight as the letters (a larger text shrinks into it): the needle's gap follows it.
        Text* label = Write(w, p,
                            {.name = "DialLabel",
                             .text = MultiplierLabel(s.multiplier),
                             .at = {pos.x, pos.y},
                             .size = {96.0f, 60.0f},
                             .fontSize = 50.0f});
        labels.push_back(label->gameObject().GetComponent<RectTransform>());
    }
    return labels;
}

// The needle the spinner turns, the dots that draw it, and the hub over its foot.
DialNeedle BuildNeedle(World& w, Transform* p, std::function<void()> onMoved, Vector2 c, float radius,
                       std::vector<const RectTransform*> labels) {
    GameObject* needle = Node(w, p, {.name = "SpinnerNeedle", .at = {c.x, c.y}, .size = {24.0f, radius * 1.8f}});
    needle->transform().SetLocalEulerAngles({0.0f, 0.0f, 270.0f});
    DialNeedle parts{&needle->transform(), needle->AddComponent<NeedleSpinner>()};
    parts.motion->onMoved = std::move(onMoved);

    GameObject* dotsObject = FullScreen(w, p, "NeedleDots");
    auto* dots = dotsObject->AddComponent<NeedleDots>();
    dots->needle = parts.needle;
    dots->centre = c;
    dots->labels = std::move(labels);
    constexpr int kDots = 9;
    for (int i = 0; i < kDots; ++i) {
        const float size = 44.0f - 3.0f * static_cast<float>(i);
        Image* dot = Picture(
            w, &dotsObject->transform(),
            {.name = "NeedleDot", .at = {c.x, c.y}, .size = {size, size}, .color = kInk, .radius = size / 2.0f});
        dot->outlineColor = kWhite;
        dot->outlineWidth = 3.0f;
        dots->dots.push_back(dot->gameObject().GetComponent<RectTransform>());
        dots->radii.push_back(radius * (0.12f + 0.1f * static_cast<float>(i)));
    }
    dots->Place();
    Picture(w, p,
            {.name = "DialHub",
             .at = {c.x, c.y},
             .size = {80.0f, 80.0f},
             .color = kGold,
             .radius = 40.0f,
             .outline = 6.0f});
    return parts;
}

}  // namespace

DialNeedle BuildMultiplierDial(World& w, Transform* parent, std::function<void()> onMoved, Vector2 centre,
                               float radius) {
    return BuildNeedle(w, parent, std::move(onMoved), centre, radius, BuildFace(w, parent, centre, radius));
}

}  // namespace snackline
