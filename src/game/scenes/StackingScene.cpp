// Stacking scene layout. The game plays in the x/y plane (the 2D bodies' plane) seen from the side by a
// camera a little above the stack; the interface is in the 1080x1920 reference space. The swipe binding
// and the coin burst are authored behaviours of this layout.
#include "game/scenes/StackingScene.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "game/activity/StackingActivityManager.h"
#include "game/ads/AdOverlay.h"
#include "game/save/AccessSettings.h"
#include "game/scenes/MultiplierDial.h"
#include "game/scenes/UiWidgets.h"
#include "game/templates/Build.h"
#include "game/templates/StackingTemplates.h"
#include "game/templates/TemplateLibrary.h"
#include "game/ui/MultiplierBands.h"
#include "platform/GameObject.h"

namespace snackline {

using namespace widgets;
using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Text;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;
using platform::World;

namespace {

// The row of the stacked count, just above the swinging plate.
constexpr float kCountY = 390.0f;

// The touch library's swipe gesture, bound to the manager: one call per detected swipe.
class SwipeBinding : public platform::Component {
public:
    // Null until BuildStackingScene assigns it, so Update tests it before use.
    StackingActivityManager* manager = nullptr;
    void Update() override {
        // A zero vector means no swipe this frame. Movement on either axis is enough, and the
        // manager isn't told direction or length, so a swipe in any direction has the same effect.
        const Vector2 s = world().input.swipe();
        if (manager && (s.x != 0.0f || s.y != 0.0f)) manager->OnSwiped();
    }
};

// Coins fly from the middle of the screen into the counter's icon (wherever the layout has it now), as
// animator state "CoinsAnimation2".
GameObject* CoinBurst(World& w, Transform* parent, const platform::RectTransform* icon) {
    GameObject* burst = FullScreen(w, parent, "CoinsBurst");
    for (int i = 0; i < 8; ++i) {
        Image* coin = Picture(w, &burst->transform(),
                              {.name = "Coin",
                               .at = {540.0f, 960.0f},
                               .size = {70.0f, 70.0f},
                               .color = kGold,
                               .radius = 35.0f,
                               .outline = 4.0f});
        coin->color.a = 0.0f;
        coin->outlineColor.a = 0.0f;
    }
    platform::AnimatorState fly;
    fly.length = 0.9f;
    fly.apply = [icon](Transform& t, float time, const Vector3&, const Vector3&) {
        const Vector2 target = icon->anchoredPosition;
        const int n = t.childCount();
        for (int i = 0; i < n; ++i) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
            const Vector2 spread = Vector2(540.0f, 960.0f) + Vector2(std::cos(a), std::sin(a)) * 180.0f;
            const float p = std::min(1.0f, time / 0.9f);
            const Vector2 at = p < 0.35f ? Vector2(540.0f, 960.0f) + (spread - Vector2(540.0f, 960.0f)) * (p / 0.35f)
                                         : spread + (target - spread) * ((p - 0.35f) / 0.65f);
            GameObject& coin = t.GetChild(i)->gameObject();
            coin.GetComponent<platform::RectTransform>()->anchoredPosition = at;
            auto* image = coin.GetComponent<Image>();
            image->color.a = image->outlineColor.a = p >= 1.0f ? 0.0f : 1.0f;
        }
    };
    burst->AddComponent<platform::Animator>()->states["CoinsAnimation2"] = fly;
    return burst;
}

void BuildStage(World& w, StackingActivityManager* m, StackingControls& c, const StackingSceneValues& v) {
    using namespace build;
    Part(w, nullptr, "Wall", PrimitiveType::Cube, Color::Hex(0xFCE7C8), Vector3(0, 4.0f, 7.0f),
         Vector3(40.0f, 30.0f, 0.2f));
    Part(w, nullptr, "Tiles", PrimitiveType::Cube, Color::Hex(0xF6C89F), Vector3(0, 1.2f, 6.8f),
         Vector3(40.0f, 2.4f, 0.2f));
    w.Instantiate(TemplateLibrary::Get("StackTable"));
    w.Instantiate(TemplateLibrary::Get("StackPlate"));

    // The plate's swing is authored motion: a yoyo between -amplitude and +amplitude.
    GameObject* plate = w.Instantiate(TemplateLibrary::Get("TopPlate"));
    plate->transform().SetLocalPosition(Vector3(-v.swingAmplitude, v.plateHeight, 0.0f));
    auto* swing = plate->AddComponent<platform::TweenAnimation>();
    swing->type = platform::TweenAnimation::Type::LocalMove;
    swing->endValue = Vector3(2.0f * v.swingAmplitude, 0.0f, 0.0f);
    swing->duration = v.swingPeriod / 2.0f;
    swing->ease = platform::Ease::InOutSine;
    swing->loops = -1;
    swing->loopType = platform::LoopType::Yoyo;
    swing->autoPlay = true;
    c.topPlate = &plate->transform();
    // The rail the plate's carriage runs along, a little past either end of the swing.
    const float railY = v.plateHeight + kTopPlateRailHeight;
    const float railLength = 2.0f * v.swingAmplitude + 1.2f;
    w.BeginSideObjects();
    Part(w, nullptr, "StackRail", PrimitiveType::Cylinder, Color::Hex(0x5B6475), Vector3(0, railY, 0.0f),
         Vector3(0.1f, railLength, 0.1f), Vector3(0, 0, 90.0f));
    for (float x : {-railLength / 2, railLength / 2})
        Part(w, nullptr, "RailEnd", PrimitiveType::Sphere, Color::Hex(0x8A94A6), Vector3(x, railY, 0.0f),
             Vector3(0.2f));
    w.EndSideObjects();
    m->plateMin = -v.swingAmplitude;
    m->plateMax = v.swingAmplitude;
    m->moveTime = v.swingPeriod / 2.0f;

    c.allStackedConfeti = Burst(w, nullptr, "AllStackedConfetti", Color::Hex(0xFF5FA2), Vector3(0, 3.5f, -0.5f), 48);
    c.allStackedConfeti->duration = 1.4f;
    c.allStackedConfeti->speed = 5.0f;

    auto* camera = w.CreateObject("StackingCamera")->AddComponent<platform::VirtualCamera>();
    camera->SetFollow(&Marker(w, nullptr, "CameraSpot", Vector3(0, 5.0f, -11.5f))->transform());
    camera->SetLookAt(&Marker(w, nullptr, "CameraAim", Vector3(0, 2.7f, 0))->transform());
    camera->followOffset = Vector3(0.0f);
    camera->blendTime = 0.0f;
}

void BuildGamePanel(World& w, Transform* root, StackingActivityManager* m, StackingControls& c) {
    GameObject* panel = FullScreen(w, root, "GamePanel");
    Transform* p = &panel->transform();
    c.gamePanel = panel;
    // The main scene's way home, asking the same question back asks while the stack is being built. A side
    // object: the objects made after it keep the serials the events stream numbers them by.
    w.BeginSideObjects();
    HomeButton(w, p, Call(m, &StackingActivityManager::OnHomeButonClickedHandler));
    w.EndSideObjects();
    Write(w, p,
          {.name = "StackTitle",
           .text = "PIZZA STACK",
           .at = {540.0f, 250.0f},
           .size = {900.0f, 120.0f},
           .fontSize = 86.0f,
           .color = kYellow});
    // Beside the coin counter when a banner at the top sends the counter into this row.
    const float countX = TopBannerClearance() > 0.0f ? 490.0f : 540.0f;
    Picture(w, p,
            {.name = "CountPill",
             .at = {countX, kCountY},
             .size = {330.0f, 120.0f},
             .color = Color(0.1f, 0.1f, 0.2f, 0.55f),
             .radius = 60.0f,
             .outline = 5.0f});
    c.stackedCount = Write(
        w, p,
        {.name = "StackedCount", .text = "0/0", .at = {countX, kCountY}, .size = {320.0f, 110.0f}, .fontSize = 80.0f});

    GameObject* hint = Node(w, p, {.name = "SwipeHint", .at = {540.0f, 1560.0f}, .size = {700.0f, 300.0f}});
    Write(
        w, &hint->transform(),
        {.name = "SwipeHand", .text = "\u261D", .at = {350.0f, 110.0f}, .size = {200.0f, 200.0f}, .fontSize = 150.0f});
    Write(w, &hint->transform(),
          {.name = "SwipeText",
           .text = "SWIPE TO DROP",
           .at = {350.0f, 250.0f},
           .size = {700.0f, 90.0f},
           .fontSize = 64.0f});
    auto* pulse = hint->AddComponent<platform::TweenAnimation>();
    pulse->type = platform::TweenAnimation::Type::Scale;
    pulse->endValue = Vector3(1.12f);
    pulse->duration = 0.45f;
    pulse->loops = -1;
    pulse->loopType = platform::LoopType::Yoyo;
    pulse->autoPlay = true;
    c.handAnimation = pulse;
}

void BuildResultPanel(World& w, Transform* root, StackingActivityManager* m, StackingControls& c) {
    GameObject* panel = Modal(w, root, "StackResultPanel");
    Transform* p = &panel->transform();
    c.winPanel = panel;
    Picture(w, p,
            {.name = "Card",
             .at = {540.0f, 1000.0f},
             .size = {960.0f, 1300.0f},
             .color = kCard,
             .radius = 60.0f,
             .outline = 8.0f});
    Write(w, p,
          {.name = "StackedLabel",
           .text = "STACKED",
           .at = {540.0f, 540.0f},
           .size = {600.0f, 90.0f},
           .fontSize = 60.0f,
           .color = kInk});
    c.winCount = Write(w, p,
                       {.name = "WinCount",
                        .text = "0/0",
                        .at = {540.0f, 640.0f},
                        .size = {400.0f, 110.0f},
                        .fontSize = 90.0f,
                        .color = kCardAccent});
    const DialNeedle needle = BuildMultiplierDial(
        w, p, [m] { m->UpdateClaimCoins(); }, {540.0f, 1000.0f}, 300.0f);
    c.spinner = needle.needle;
    c.spinnerMotion = needle.motion;

    const ClaimCollect take = ClaimAndCollect(w, p,
                                              {.claimY = 1200.0f,
                                               .collectY = 1400.0f,
                                               .multiplier = m->multiplier,
                                               .onClaim = Call(m, &StackingActivityManager::OnClaim5XHandler),
                                               .onCollect = Call(m, &StackingActivityManager::OnGetClickedHandler)});
    c.claim5xButton = take.claim;
    c.claimMultiplierValue = take.multiplier;
    c.claim5xValue = take.claimValue;
    c.getButton = take.collect;
    c.getCoinsValue = take.collectValue;
}

// The headlines: over the stage when the game ends, the result panel's title once it shows.
void BuildHeadlines(World& w, Transform* root, StackingControls& c) {
    const float y = 420.0f + TopBannerClearance();  // over the result card, which moves down as far
    Text* win = Write(w, root,
                      {.name = "WinMsg",
                       .text = "PERFECT STACK!",
                       .at = {540.0f, y},
                       .size = {880.0f, 140.0f},  // inside the result card that comes under it
                       .fontSize = 96.0f,
                       .color = kYellow});
    win->gameObject().SetActive(false);
    c.winMsg = &win->gameObject();
    Text* partial = Write(w, root,
                          {.name = "PartialWinMsg",
                           .text = "IT FELL OFF!",
                           .at = {540.0f, y},
                           .size = {880.0f, 140.0f},
                           .fontSize = 96.0f,
                           .color = kOrange});
    partial->gameObject().SetActive(false);
    c.partialWinMsg = &partial->gameObject();
}

void BuildCoinBar(World& w, Transform* root, StackingControls& c) {
    GameObject* bar = FullScreen(w, root, "CoinBar");
    Transform* p = &bar->transform();
    // A banner at the top would cover the counter: it moves down into the count's row, to the right of the
    // count, rather than push the title and the count down over the swinging plate under them.
    const float y = TopBannerClearance() > 0.0f ? kCountY : 100.0f;
    const CoinDisplay coins = BuildCoinDisplay(w, p, y);
    c.coinsValue_txt = coins.value;
    c.coinsSpreadAnimation = CoinBurst(w, p, coins.icon->GetComponent<platform::RectTransform>());
}

void BuildConfirmation(World& w, Transform* root, StackingActivityManager* m, StackingControls& c) {
    c.watchVideoConfirmationPanel = VideoQuestion(
        w, root, [m] { m->OnWatchVideoYesClickedHandler(); }, [m] { m->OnWatchVideoNoClickedHandler(); },
        &c.videoQuestionText);
    c.leaveConfirmPanel = Question(w, root,
                                   {.name = "LeaveConfirm",
                                    .question = "LEAVE THE STACK?",
                                    .detail = "THIS GAME'S COINS ARE LOST",
                                    .onYes = Call(m, &StackingActivityManager::OnLeaveYesClickedHandler),
                                    .onNo = Call(m, &StackingActivityManager::OnLeaveNoClickedHandler)});
}

void BuildNotice(World& w, Transform* root, StackingControls& c) {
    c.rewardNAImg = Notice(w, root, "NoVideoNotice", "NO VIDEO AVAILABLE");
}

}  // namespace

StackingActivityManager* BuildStackingScene(World& world, const StackingSceneValues& values) {
    GameObject* managerObject = world.CreateObject("StackingActivityManager");
    auto* m = managerObject->AddComponent<StackingActivityManager>();
    m->itemToSpawn = TemplateLibrary::Get("StackPizza");
    m->maxItemsOfStack = values.maxItemsOfStack;
    m->multiplier = 2;  // what the claim pays before the needle first moves
    managerObject->AddComponent<SwipeBinding>()->manager = m;
    StackingControls c;
    BuildStage(world, m, c, values);

    GameObject* root = FullScreen(world, nullptr, "StackingCanvas");
    root->AddComponent<platform::Canvas>()->sortingOrder = 10;
    Transform* r = &root->transform();
    // Sibling order is draw order: later panels lie on top.
    BuildGamePanel(world, r, m, c);
    BuildResultPanel(world, r, m, c);
    BuildHeadlines(world, r, c);
    BuildCoinBar(world, r, c);
    BuildConfirmation(world, r, m, c);
    BuildNotice(world, r, c);
    // The counter, moved down by a banner at the top, would lie over the top of the result card: the card
    // moves down whole, into the strip left free at the bottom.
    MovePiecesDown(c.winPanel, TopBannerClearance());
    c.coinsSpreadAnimation->SetActive(true);
    // The stacking game has no settings of its own: the main scene's LEFT-HANDED is read once, here.
    auto* handed = root->AddComponent<HandedLayout>();
    handed->AddNamed(r, {"HomeButton", "CountPill", "StackedCount", "CoinPill", "CoinIcon", "CoinsValue"});
    handed->Apply(IsOn(world.device, AccessSetting::LeftHanded));
    m->TakeControls(c);
    return m;
}

}  // namespace snackline
