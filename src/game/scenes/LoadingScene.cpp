// The loading scene's layout: background, title, the loading graphic with its animation, the bar.
#include "game/scenes/LoadingScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "game/scenes/GameContext.h"
#include "game/ui/LoadingPanel.h"
#include "platform/GameObject.h"
#include "platform/UiBuild.h"

namespace snackline {

using namespace platform;

namespace {

// Builds the loading screen from code: a canvas with background, title, three snacks, a caption
// and a progress bar, all owned by one root object. The snacks' hop is an animator state computed
// from time, and the bar's slider passes its value on to the fill picture. LoadingPanel is added
// last, because it is handed the finished slider and animator, and it then drives both. The
// pending replay flag moves from the shared context into that panel.
constexpr float kBarWidth = 720.0f;
constexpr float kBarY = 1320.0f;

// Three snacks hop one after another; one pass lasts as long as the panel waits before playing it again.
AnimatorState Hop(const std::vector<RectTransform*>& snacks) {
    // The resting positions are copied when the state is made, so the snacks must already be in
    // place. Computing every frame from these copies, not from the current positions, keeps the
    // row from drifting when the animation is replayed.
    AnimatorState state;
    state.length = 0.4f;
    std::vector<Vector2> base;
    base.reserve(snacks.size());
    for (RectTransform* s : snacks) base.push_back(s->anchoredPosition);
    state.apply = [snacks, base, length = state.length](Transform&, float time, const Vector3&, const Vector3&) {
        for (size_t i = 0; i < snacks.size(); ++i) {
            // A hop takes half the pass and starts 0.45 of a hop after the one before. With length
            // 0.4, the snacks move during 0 to 0.2 s, 0.09 to 0.29 s and 0.18 to 0.38 s, so the
            // last one lands before the pass ends.
            const float p = std::clamp(time / length * 2.0f - 0.45f * static_cast<float>(i), 0.0f, 1.0f);
            snacks[i]->anchoredPosition = base[i] + Vector2(0.0f, -60.0f * std::sin(std::numbers::pi_v<float> * p));
        }
    };
    return state;
}

}  // namespace

LoadingPanel* AddLoadingScene(World& world, GameContext& context) {
    GameObject* root = UiCanvas(world, "LoadingCanvas", 0);
    Transform* r = &root->transform();
    UiPaint(UiStretched(world, r, "Background"), Color::Hex(0x3B3F8F));
    UiPaint(UiNode(world, r, {.name = "BackgroundGlow", .at = {540.0f, 900.0f}, .size = {900.0f, 900.0f}}),
            Color::Hex(0x4B52B0), 450.0f);
    Text* title = UiLabel(world, r,
                          {.name = "Title",
                           .text = "SNACKLINE",
                           .at = {540.0f, 520.0f},
                           .size = {1000.0f, 200.0f},
                           .fontSize = 130.0f,
                           .color = Color::Hex(0xFFD23F)});
    title->outlineWidth = 10.0f;

    // The loading graphic: a pizza, a donut and a burger bun in a row.
    GameObject* graphic =
        UiNode(world, r, {.name = "LoadingGraphic", .at = {540.0f, 960.0f}, .size = {700.0f, 300.0f}});
    const Color colours[] = {Color::Hex(0xFFD23F), Color::Hex(0xFF7AA2), Color::Hex(0xE8A33D)};
    std::vector<RectTransform*> snacks;
    for (int i = 0; i < 3; ++i) {
        // Positions are centres inside the 700 by 300 graphic: x is 150, 350 and 550, which
        // centres the row on 350. A radius of 75 on a 150 square makes a circle.
        GameObject* snack =
            UiNode(world, &graphic->transform(),
                   {.name = "LoadingSnack", .at = {150.0f + 200.0f * i, 150.0f}, .size = {150.0f, 150.0f}});
        Image* face = UiPaint(snack, colours[i], 75.0f);
        face->outlineColor = Color::Hex(0x1B1B2F);
        face->outlineWidth = 7.0f;
        UiPaint(UiNode(world, &snack->transform(),
                       {.name = "LoadingSnackSpot", .at = {75.0f, 75.0f}, .size = {50.0f, 50.0f}}),
                i == 1 ? Color::Hex(0x3B3F8F) : Color::Hex(0xD7263D), 25.0f);
        snacks.push_back(snack->GetComponent<RectTransform>());
    }
    auto* animator = graphic->AddComponent<Animator>();
    animator->states["Loading Animation"] = Hop(snacks);

    UiLabel(world, r,
            {.name = "LoadingText",
             .text = "LOADING...",
             .at = {540.0f, 1200.0f},
             .size = {700.0f, 100.0f},
             .fontSize = 64.0f});
    GameObject* bar = UiNode(world, r, {.name = "LoadingBar", .at = {540.0f, kBarY}, .size = {kBarWidth, 56.0f}});
    Image* track = UiPaint(bar, Color(0.05f, 0.05f, 0.15f, 0.6f), 28.0f);
    track->outlineColor = Color::Hex(0x1B1B2F);
    track->outlineWidth = 6.0f;
    // The fill is 16 units smaller than the track both ways, which leaves an 8 unit rim around it.
    Image* fill =
        UiPaint(UiNode(world, &bar->transform(),
                       {.name = "LoadingBarFill", .at = {kBarWidth / 2.0f, 28.0f}, .size = {kBarWidth - 16.0f, 40.0f}}),
                Color::Hex(0x3DDC84), 20.0f);
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    // None of the bar's pictures takes taps, so the player cannot move it.
    auto* slider = bar->AddComponent<Slider>();
    // The panel holds the slider, not the picture, so this listener is what turns a slider value
    // into visible progress.
    slider->AddListener([fill](float v) { fill->fillAmount = v; });

    auto* panel = root->AddComponent<LoadingPanel>();
    panel->loadingFill = slider;
    panel->duration = kLoadingSeconds;
    panel->loadingAnimation = animator;
    panel->levelReplaying = std::exchange(context.levelReplaying, false);  // this scene is the replay's
    return panel;
}

}  // namespace snackline
