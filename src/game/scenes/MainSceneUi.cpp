// The main scene's interface layout: positions are in the 1080x1920 reference space (origin top-left,
// y down). Bright pill buttons with a dark outline, bold outlined text, a half dial of coloured sectors
// under the needle (MultiplierDial). The small components here are authored behaviours of this layout.
#include "game/scenes/MainSceneUi.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "game/ads/AdOverlay.h"
#include "game/flow/GameManager.h"
#include "game/scenes/MultiplierDial.h"
#include "game/scenes/PauseLayout.h"
#include "game/scenes/UiWidgets.h"
#include "game/ui/MultiplierBands.h"
#include "game/ui/UIManager.h"
#include "platform/GameObject.h"

namespace snackline {

using namespace widgets;
using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::RectTransform;
using platform::Text;
using platform::TextAlign;
using platform::Transform;
using platform::Vector2;
using platform::World;

namespace {

// The cream cards' own texts are dark: white or yellow on cream reads only by its outline.

// "LEVEL" and the number beside it, centred together; returns the number text.
Text* LevelLine(World& w, Transform* parent, const std::string& name, float cy, float size, Color ink = kWhite,
                Color number = kYellow) {
    // The boxes are 300 wide and their inner edges lie half a gap either side of x 540. At size 70
    // the gap is 21, so the right-aligned label ends at 529.5 and the left-aligned number starts
    // at 550.5.
    const float gap = size * 0.3f;
    Text* label = Write(w, parent,
                        {.name = name + "Label",
                         .text = "LEVEL",
                         .at = {390.0f - gap / 2, cy},
                         .size = {300.0f, size * 1.4f},
                         .fontSize = size,
                         .color = ink,
                         .align = TextAlign::Right});
    Text* value = Write(w, parent,
                        {.name = name,
                         .text = "1",
                         .at = {690.0f + gap / 2, cy},
                         .size = {300.0f, size * 1.4f},
                         .fontSize = size,
                         .color = number,
                         .align = TextAlign::Left});
    // The fixed boxes centre just the gap, and "LEVEL" is wider than a short number. Tying the
    // label to its value lets the pair be centred as one row.
    label->rowWith = value;
    return value;
}

// A float-up-and-fade state for a money text placed at `base`.
platform::AnimatorState FloatAway(Vector2 base) {
    // The motion is worked out from `base` and the elapsed time alone, so playing the state again
    // starts cleanly from the bottom at full opacity. The object it runs on must have both a
    // RectTransform and a Text, since neither is checked for null.
    platform::AnimatorState state;
    state.length = 0.8f;
    state.apply = [base, length = state.length](Transform& t, float time, const platform::Vector3&,
                                                const platform::Vector3&) {
        const float p = std::clamp(time / length, 0.0f, 1.0f);
        auto* rt = t.gameObject().GetComponent<RectTransform>();
        auto* text = t.gameObject().GetComponent<Text>();
        // Ease-out: the text climbs fast and then settles. Halfway through, rise is 0.75, so it is
        // already 105 of its 140 units up; y grows downwards, hence the negative offset.
        const float rise = 1.0f - (1.0f - p) * (1.0f - p);
        rt->anchoredPosition = base + Vector2(0.0f, -140.0f * rise);
        // Opaque for the first 55 percent (0.44 s), then a straight fade that reaches 0 exactly at
        // the end. The outline takes the same alpha, or it would stay behind as an empty shape.
        const float alpha = p < 0.55f ? 1.0f : 1.0f - (p - 0.55f) / 0.45f;
        text->color.a = alpha;
        text->outlineColor.a = alpha;
        // A short pop from 0.7 to full size during the first 0.12 s. At p = 0.15 the formula gives
        // 0.7 + 0.3 = 1, so the change to the constant causes no jump.
        const float pop = p < 0.15f ? 0.7f + 2.0f * p : 1.0f;
        t.SetLocalScale(platform::Vector3(pop, pop, 1.0f));
    };
    return state;
}

// Makes a money text that stays invisible until its animator plays `state`. The same centre goes
// to the layout and to FloatAway; if they differed, the text would jump on the first frame.
Text* MoneyText(World& w, Transform* parent, const std::string& name, float cy, Color color, const std::string& state) {
    Text* text = Write(w, parent,
                       {.name = name, .at = {540.0f, cy}, .size = {520.0f, 130.0f}, .fontSize = 96.0f, .color = color});
    text->color.a = 0.0f;
    text->outlineColor.a = 0.0f;
    text->gameObject().AddComponent<platform::Animator>()->states[state] = FloatAway({540.0f, cy});
    return text;
}

// Coins burst out from the middle of the screen and fly into the counter's coin icon (wherever the layout
// has it now), as animator `state`.
GameObject* CoinBurst(World& w, Transform* parent, const RectTransform* icon, const std::string& state) {
    // The coins are the burst object's children, and the animation walks all children by index.
    // Anything else added under this object would be counted as a coin, and it would need a
    // RectTransform and an Image.
    GameObject* burst = FullScreen(w, parent, "CoinsBurst");
    constexpr int kCoins = 10;
    for (int i = 0; i < kCoins; ++i) {
        Image* coin = Picture(w, &burst->transform(),
                              {.name = "Coin",
                               .at = {540.0f, 960.0f},
                               .size = {70.0f, 70.0f},
                               .color = kGold,
                               .radius = 35.0f,
                               .outline = 4.0f});
        // Transparent from the start, so no pile of coins shows in mid-screen before the state
        // first plays.
        coin->color.a = 0.0f;
        coin->outlineColor.a = 0.0f;
    }
    platform::AnimatorState fly;
    fly.length = 1.0f;
    // The icon is held by pointer and its position is read on every call, so it has to outlive the
    // animation. That position is used without conversion, so it must be measured in the same
    // space as the coins' own positions.
    fly.apply = [icon, length = fly.length](Transform& t, float time, const platform::Vector3&,
                                            const platform::Vector3&) {
        const Vector2 centre{540.0f, 960.0f};
        const Vector2 target = icon->anchoredPosition;
        const int n = t.childCount();
        for (int i = 0; i < n; ++i) {
            GameObject& coin = t.GetChild(i)->gameObject();
            // The coins share the full circle evenly, 36 degrees apart for ten. The radius cycles
            // through 160, 190 and 220, which keeps the burst from looking like a perfect ring.
            const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            const Vector2 spread = centre + Vector2(std::cos(angle), std::sin(angle)) * (160.0f + 30.0f * (i % 3));
            // Each coin leaves the spread a little after the previous one.
            const float leave = 0.3f + 0.03f * static_cast<float>(i);
            Vector2 at;
            if (time < leave) {
                const float p = time / leave;
                at = centre + (spread - centre) * (1.0f - (1.0f - p) * (1.0f - p));
            } else {
                // Whenever a coin leaves, its flight is timed to end at 0.9 s: the first leaves at
                // 0.3 and takes 0.6 s, the tenth leaves at 0.57 and takes 0.33 s. The 0.05 floor
                // keeps the divisor positive if a larger coin count pushed the leaving time
                // towards 0.9.
                const float p = std::min(1.0f, (time - leave) / std::max(0.05f, length - 0.1f - leave));
                at = spread + (target - spread) * (p * p);
            }
            coin.GetComponent<RectTransform>()->anchoredPosition = at;
            // All coins have reached the icon by 0.9 s, so they vanish there for the last tenth.
            // This also leaves them hidden once the state has finished.
            const float alpha = time >= length - 0.1f ? 0.0f : 1.0f;
            auto* image = coin.GetComponent<Image>();
            image->color.a = alpha;
            image->outlineColor.a = alpha;
        }
    };
    burst->AddComponent<platform::Animator>()->states[state] = fly;
    return burst;
}

// Builds the panel shown before a run and records in `c` the pieces that UIManager updates later.
// Unlike the game panel, it is not switched off at the end of its builder.
void BuildStartPanel(World& w, Transform* root, UIManager* ui, MainControls& c) {
    GameObject* panel = FullScreen(w, root, "StartPanel");
    Transform* p = &panel->transform();
    c.startPanel = panel;
    Write(w, p,
          {.name = "Title",
           .text = "SNACKLINE",
           .at = {540.0f, 330.0f},
           .size = {1000.0f, 200.0f},
           .fontSize = 140.0f,
           .color = kYellow});
    c.startPanelCurrentLevelNo = LevelLine(w, p, "StartLevelNo", 500.0f, 70.0f);

    // The bar spans x 260 to 820, and the round backs at its ends reach in to 290 and 790. They
    // are added after the bar and its fill so that they cover both ends; about the first 4 percent
    // of the fill lies under the left one.
    Picture(w, p,
            {.name = "LevelBar",
             .at = {540.0f, 640.0f},
             .size = {560.0f, 64.0f},
             .color = Color(0.1f, 0.1f, 0.2f, 0.55f),
             .radius = 32.0f,
             .outline = 6.0f});
    // Inset by 8 units on every side of LevelBar. Its amount is left for the manager to set
    // through `c.levelBarFill`.
    c.levelBarFill = Picture(
        w, p,
        {.name = "LevelBarFill", .at = {540.0f, 640.0f}, .size = {544.0f, 48.0f}, .color = kGreen, .radius = 24.0f});
    c.levelBarFill->fillMethod = platform::FillMethod::Horizontal;
    Picture(w, p,
            {.name = "LevelBarLeftBack",
             .at = {210.0f, 640.0f},
             .size = {160.0f, 160.0f},
             .radius = 80.0f,
             .outline = 6.0f});
    c.levelBarLeftRender =
        Picture(w, p, {.name = "LevelBarLeftRender", .at = {210.0f, 640.0f}, .size = {130.0f, 130.0f}});
    Picture(w, p,
            {.name = "LevelBarRightBack",
             .at = {870.0f, 640.0f},
             .size = {160.0f, 160.0f},
             .radius = 80.0f,
             .outline = 6.0f});
    c.levelBarRightRender =
        Picture(w, p, {.name = "LevelBarRightRender", .at = {870.0f, 640.0f}, .size = {130.0f, 130.0f}});

    PillButton(w, p,
               {.name = "StartButton",
                .label = "START",
                .at = {540.0f, 1400.0f},
                .size = {620.0f, 200.0f},
                .color = kGreen,
                .fontSize = 110.0f,
                .onClick = Call(ui, &UIManager::OnGameStartClickedHandler)});
    // This button and the next mirror each other around x 540 (90 to 490 and 590 to 990) and end
    // at y 1725, above the bottom banner strip.
    PillButton(w, p,
               {.name = "ShopButton",
                .label = "SHOP",
                .at = {290.0f, 1650.0f},
                .size = {400.0f, 150.0f},
                .color = kBlue,
                .fontSize = 66.0f,
                .onClick = Call(ui, &UIManager::OnShopButtonClickedHandler)});
    PillButton(w, p,
               {.name = "StackingButton",
                .label = "PIZZA STACK",
                .at = {790.0f, 1650.0f},
                .size = {400.0f, 150.0f},
                .color = kPurple,
                .fontSize = 46.0f,
                .onClick = Call(ui, &UIManager::OnStackingActivityClicked)});
    PillButton(w, p,
               {.name = "SettingsButton",
                .label = "\u2699",
                .at = {110.0f, 110.0f},
                .size = {150.0f, 130.0f},
                .color = kGrey,
                .fontSize = 84.0f,
                .onClick = Call(ui, &UIManager::OnSettingsClickedHandler)});
}

void BuildHud(World& w, Transform* root, UIManager* ui, MainControls& c) {
    GameObject* panel = FullScreen(w, root, "GamePanel");
    Transform* p = &panel->transform();
    c.gamePanel = panel;
    // The top centre and the middle of the screen show the track ahead, where the next choice lies: the
    // level sits beside the home button and the money texts float up from below the runner.
    const float top = TopBannerClearance();
    // The banner clearance is added to these positions directly, because the game panel is not
    // among those BuildMainSceneUi moves down afterwards. Adding it to that list as well would
    // shift these texts twice.
    Write(w, p,
          {.name = "HudLevelLabel",
           .text = "LEVEL",
           .at = {310.0f, 70.0f + top},
           .size = {180.0f, 60.0f},
           .fontSize = 40.0f});
    c.gamePlayCurrentLevelNo = Write(w, p,
                                     {.name = "HudLevelNo",
                                      .text = "1",
                                      .at = {310.0f, 145.0f + top},
                                      .size = {180.0f, 90.0f},
                                      .fontSize = 72.0f,
                                      .color = kYellow});
    HomeButton(w, p, Call(ui, &UIManager::OnHomeButonClickedHandler));
    // Both stay above the ad banner's strip along the bottom edge (up to y 1770).
    c.plusDollar_txt = MoneyText(w, p, "PlusDollar", 1640.0f, kGreen, ui->UIPlusDollarAnimation);
    // The lower of the two texts: its box is 130 high, so it ends at 1700 + 65 = 1765, just clear
    // of the strip. The state names come from the manager's own fields, so the two sides share one
    // spelling.
    c.minusDollar_txt = MoneyText(w, p, "MinusDollar", 1700.0f, kRed, ui->UIMinusDollarAnimation);
    // Built hidden, so the start panel is what shows first.
    panel->SetActive(false);
}

// Stays on above every panel, so the payout can be watched on the win panel.
void BuildCoinBar(World& w, Transform* root, UIManager* ui, MainControls& c) {
    GameObject* bar = FullScreen(w, root, "CoinBar");
    Transform* p = &bar->transform();
    const float y = 100.0f + TopBannerClearance();
    // The counter must exist before the burst, which needs its icon as the target. Like the HUD,
    // the bar adds the banner clearance itself and is not moved again later.
    const CoinDisplay coins = BuildCoinDisplay(w, p, y);
    c.coinsValue_txt = coins.value;
    c.coinsSpreadAnimation = CoinBurst(w, p, coins.icon->GetComponent<RectTransform>(), ui->UICoinsAnimation);
}

// Lays out the settings card, which spans y 170 to 1730. The three switches step by 120 and the
// three link buttons by 140; the space between the groups is reserved, so a new row here must not
// go into it.
void BuildSettings(World& w, Transform* root, UIManager* ui, MainControls& c) {
    GameObject* panel = Modal(w, root, "SettingsPanel");
    Transform* p = &panel->transform();
    c.settingsPanel = panel;
    // The card ends above the ad banner's strip along the bottom edge; the rows from 760 down to 1120 hold
    // the accessibility switches (built with the late layout).
    Picture(w, p,
            {.name = "Card",
             .at = {540.0f, 950.0f},
             .size = {900.0f, 1560.0f},
             .color = Color::Hex(0x3B3F8F),
             .radius = 60.0f,
             .outline = 8.0f});
    Write(w, p,
          {.name = "Title",
           .text = "SETTINGS",
           .at = {540.0f, 270.0f},
           .size = {600.0f, 130.0f},  // clear of the close button in the card's corner
           .fontSize = 90.0f,
           .color = kYellow});
    c.musicToggle = SwitchRow(w, p, "MusicToggle", "MUSIC", 400.0f, Call(ui, &UIManager::OnMusicToggleClickedHandler));
    c.soundToggle = SwitchRow(w, p, "SoundToggle", "SOUND", 520.0f, Call(ui, &UIManager::OnSoundToggleClickedHandler));
    c.vibrationToggle =
        SwitchRow(w, p, "VibrationToggle", "VIBRATION", 640.0f, Call(ui, &UIManager::OnVibrationToggleClickedHandler));
    PillButton(w, p,
               {.name = "PrivacyPolicyButton",
                .label = "PRIVACY POLICY",
                .at = {540.0f, 1290.0f},
                .size = {640.0f, 110.0f},
                .color = kBlue,
                .fontSize = 48.0f,
                .onClick = Call(ui, &UIManager::OnPrivacyPolicyHandler)});
    PillButton(w, p,
               {.name = "MoreGamesButton",
                .label = "MORE GAMES",
                .at = {540.0f, 1430.0f},
                .size = {640.0f, 110.0f},
                .color = kPurple,
                .fontSize = 48.0f,
                .onClick = Call(ui, &UIManager::OnMoreGameHandler)});
    PillButton(w, p,
               {.name = "RateUsButton",
                .label = "RATE US",
                .at = {540.0f, 1570.0f},
                .size = {640.0f, 110.0f},
                .color = kOrange,
                .fontSize = 48.0f,
                .onClick = Call(ui, &UIManager::OnRateUsHandler)});
    // Spans x 860 to 980, inside the card's right edge at 990. The title's box ends at 840, so
    // widening it by more than 20 on that side would run it under this button.
    PillButton(w, p,
               {.name = "SettingsCloseButton",
                .label = "\u2715",
                .at = {920.0f, 250.0f},
                .size = {120.0f, 120.0f},
                .color = kRed,
                .fontSize = 64.0f,
                .onClick = Call(ui, &UIManager::OnSettingsPanelClosedHandler)});
}

// Builds the level-complete card from top to bottom: level number, multiplier dial, the two payout
// buttons and the progress towards the next food. The card ends at y 1760, so there is almost no
// room to extend it downwards.
void BuildWinPanel(World& w, Transform* root, UIManager* ui, MainControls& c) {
    GameObject* panel = Modal(w, root, "WinPanel");
    Transform* p = &panel->transform();
    c.winPanel = panel;
    // The card ends above the ad banner's strip along the bottom edge.
    Picture(w, p,
            {.name = "Card",
             .at = {540.0f, 1010.0f},
             .size = {960.0f, 1500.0f},
             .color = kCard,
             .radius = 60.0f,
             .outline = 8.0f});
    Write(w, p,
          {.name = "Title",
           .text = "LEVEL COMPLETE",
           .at = {540.0f, 370.0f},
           .size = {940.0f, 130.0f},
           .fontSize = 88.0f,
           .color = kCardAccent});
    c.winLevelNo = LevelLine(w, p, "WinLevelNo", 480.0f, 56.0f, kInk, kCardAccent);
    // The dial reports back through this callback, which makes the manager recompute the claim
    // amount. It keeps the bare `ui` pointer, so the manager must live as long as the dial.
    const DialNeedle needle = BuildMultiplierDial(
        w, p, [ui] { ui->UpdateClaimCoins(); }, {540.0f, 900.0f}, 330.0f);
    c.spinner = needle.needle;
    c.spinnerMotion = needle.motion;

    // `ui->multiplier` is read while the panel is being built, so BuildMainSceneUi has to set it
    // before calling this function. Otherwise the claim button would start out with a different
    // value.
    const ClaimCollect take = ClaimAndCollect(w, p,
                                              {.claimY = 1130.0f,
                                               .collectY = 1330.0f,
                                               .multiplier = ui->multiplier,
                                               .onClaim = Call(ui, &UIManager::OnClaim5XHandler),
                                               .onCollect = Call(ui, &UIManager::OnGetClickedHandler)});
    c.claim5xButton = take.claim;
    c.claimMultiplierValue = take.multiplier;
    c.claim5xValue = take.claimValue;
    c.getButton = take.collect;
    c.getCoinsValue = take.collectValue;

    Write(w, p,
          {.name = "NextFoodLabel",
           .text = "NEXT FOOD",
           .at = {540.0f, 1480.0f},
           .size = {600.0f, 80.0f},
           .fontSize = 48.0f,
           .color = kInk});
    Picture(
        w, p,
        {.name = "NextFoodBack", .at = {380.0f, 1630.0f}, .size = {210.0f, 210.0f}, .radius = 105.0f, .outline = 6.0f});
    // Two pictures of equal size lie on the same spot: this dark-tinted one, and above it the one
    // that is uncovered vertically. Together they show the next food filling up over its own
    // shadow, so both need the same image.
    c.winRewardRender = Picture(w, p,
                                {.name = "NextFoodShadow",
                                 .at = {380.0f, 1630.0f},
                                 .size = {180.0f, 180.0f},
                                 .color = Color(0.3f, 0.3f, 0.35f, 1)});
    c.winRewardFill = Picture(w, p, {.name = "NextFoodFill", .at = {380.0f, 1630.0f}, .size = {180.0f, 180.0f}});
    c.winRewardFill->fillMethod = platform::FillMethod::Vertical;
    // Starts empty to agree with the "0%" text below; the amount and the text are separate
    // controls and have to be updated together.
    c.winRewardFill->fillAmount = 0.0f;
    c.rewardPercent = Write(w, p,
                            {.name = "NextFoodPercent",
                             .text = "0%",
                             .at = {680.0f, 1630.0f},
                             .size = {300.0f, 120.0f},
                             .fontSize = 90.0f,
                             .color = kCardAccent});
}

// VideoQuestion builds the panel and hands its text back through the pointer into `c`. The icon is
// added afterwards, so it is drawn over the pieces already there.
void BuildConfirmation(World& w, Transform* root, UIManager* ui, MainControls& c) {
    GameObject* panel = VideoQuestion(
        w, root, [ui] { ui->OnWatchVideoYesClickedHandler(); }, [ui] { ui->OnWatchVideoNoClickedHandler(); },
        &c.videoQuestionText);
    c.watchVideoConfirmationPanel = panel;
    VideoIcon(w, &panel->transform(), {540.0f, 730.0f});
}

void BuildNotice(World& w, Transform* root, MainControls& c) {
    c.rewardNAImg = Notice(w, root, "NoVideoNotice", "NO VIDEO AVAILABLE");
    // A side object: the level's items keep the serials the events stream numbers them by.
    w.BeginSideObjects();
    c.linkNoticeImg = Notice(w, root, "LinkNotice", "CAN'T OPEN THE LINK");
    // Closed right after the one notice, so objects made later count as usual again. The first
    // notice stays outside the pair: moving it in would change the serials of what follows.
    w.EndSideObjects();
}

void BuildRewardPanel(World& w, Transform* root, UIManager* ui, MainControls& c) {
    GameObject* panel = Modal(w, root, "RewardPanel");
    Transform* p = &panel->transform();
    c.rewardPanel = panel;
    Picture(w, p,
            {.name = "Card",
             .at = {540.0f, 960.0f},
             .size = {900.0f, 1200.0f},
             .color = kCard,
             .radius = 60.0f,
             .outline = 8.0f});
    Write(w, p,
          {.name = "Title",
           .text = "NEW GEAR!",
           .at = {540.0f, 470.0f},
           .size = {800.0f, 130.0f},
           .fontSize = 96.0f,
           .color = kYellow});
    Write(w, p,
          {.name = "Subtitle",
           .text = "UNLOCK IT WITH A VIDEO",
           .at = {540.0f, 570.0f},
           .size = {840.0f, 70.0f},
           .fontSize = 46.0f});
    Picture(
        w, p,
        {.name = "RewardBack", .at = {540.0f, 880.0f}, .size = {460.0f, 460.0f}, .radius = 230.0f, .outline = 8.0f});
    c.rewardRender = Picture(w, p, {.name = "RewardRender", .at = {540.0f, 880.0f}, .size = {400.0f, 400.0f}});
    // The button gets no label of its own because it shows an icon beside a word. Both are its
    // children, placed in its 600 by 170 space: y 85 is the middle, and the word's box runs from x
    // 180 to 540, right of the icon at 130.
    platform::Button* claim = PillButton(w, p,
                                         {.name = "RewardClaimButton",
                                          .at = {540.0f, 1250.0f},
                                          .size = {600.0f, 170.0f},
                                          .color = kOrange,
                                          .onClick = Call(ui, &UIManager::OnRewardClaimClickedHandler)});
    VideoIcon(w, &claim->transform(), {130.0f, 85.0f});
    Write(w, &claim->transform(),
          {.name = "ClaimLabel", .text = "CLAIM", .at = {360.0f, 85.0f}, .size = {360.0f, 120.0f}, .fontSize = 80.0f});
    PillButton(w, p,
               {.name = "RewardLooseButton",
                .label = "NO THANKS",
                .at = {540.0f, 1440.0f},
                .size = {420.0f, 110.0f},
                .color = kGrey,
                .fontSize = 46.0f,
                .onClick = Call(ui, &UIManager::OnRewardLooseClickedHandler)});
}

void BuildCountdown(World& w, Transform* root, MainControls& c) {
    GameObject* panel = FullScreen(w, root, "LoadingAdPanel");
    // Dims the whole screen and takes the taps, so nothing underneath can be pressed during the
    // countdown.
    Paint(panel, {.color = Color(0.0f, 0.0f, 0.0f, 0.7f), .blocksTaps = true});
    c.loadingAdPanel = panel;
    Text* digit = Write(w, &panel->transform(),
                        {.name = "ThreeTwoOne",
                         .text = "3",
                         .at = {540.0f, 900.0f},
                         .size = {600.0f, 420.0f},
                         .fontSize = 320.0f,
                         .color = kYellow});
    digit->outlineWidth = 12.0f;
    // Two Yoyo loops scale the digit up to 1.35 and back, so it ends at the size it began with. An
    // odd number of loops would leave it enlarged.
    auto* pop = digit->gameObject().AddComponent<platform::TweenAnimation>();
    pop->type = platform::TweenAnimation::Type::Scale;
    pop->endValue = platform::Vector3(1.35f);
    pop->duration = 0.15f;
    pop->loops = 2;
    pop->loopType = platform::LoopType::Yoyo;
    c.three21TXT = digit;
    // Digit and panel are switched off separately, so activating the panel alone does not bring up
    // the digit.
    digit->gameObject().SetActive(false);
    panel->SetActive(false);
}

}  // namespace

// Creates the canvas and its UIManager, runs the panel builders and hands their controls over. A
// null game manager is tolerated here, and a null overhead canvas is stored as it is. The
// manager's fields are filled in first because the builders read some of them, such as the
// multiplier.
UIManager* BuildMainSceneUi(World& world, GameManager* gameManager, GameObject* playerOverheadCanvas,
                            const std::string& contentDir) {
    GameObject* root = FullScreen(world, nullptr, "UICanvas");
    root->AddComponent<platform::Canvas>()->sortingOrder = 10;
    auto* ui = root->AddComponent<UIManager>();
    ui->gameManager = platform::Ref<GameManager>(gameManager);
    if (gameManager) gameManager->uiManager = ui;
    ui->playerOverheadCanvas = playerOverheadCanvas;
    ui->links = LoadLinkSettings(contentDir, world.log);
    ui->multiplier = 2;  // what the claim pays before the needle first moves

    // Sibling order is draw order: later panels lie on top.
    Transform* r = &root->transform();
    // Collects the pointers from all builders, so the manager receives a complete set in one step
    // and not panel by panel.
    MainControls c;
    BuildStartPanel(world, r, ui, c);
    BuildHud(world, r, ui, c);
    BuildWinPanel(world, r, ui, c);
    BuildRewardPanel(world, r, ui, c);
    BuildSettings(world, r, ui, c);
    BuildCoinBar(world, r, ui, c);
    // From here on the panels are built after the coin bar and so cover it: the video question,
    // then the notices that may appear over it, then the countdown.
    BuildConfirmation(world, r, ui, c);
    BuildNotice(world, r, c);
    BuildCountdown(world, r, c);
    BuildPauseLayer(world, r, ui, c, gameManager);
    // Under a banner at the top, these panels' pieces would reach into its strip (the gear, or the cards
    // under the moved coin counter): they move down whole, into the strip left free at the bottom.
    for (GameObject* panel : {c.startPanel, c.settingsPanel, c.winPanel}) MovePiecesDown(panel, TopBannerClearance());
    // Must come last: the move empties `c`, and the loop above still reads panels from it. That
    // loop in turn follows every builder, so pieces added to those panels by a later builder are
    // shifted too.
    ui->TakeControls(std::move(c));
    return ui;
}

}  // namespace snackline
