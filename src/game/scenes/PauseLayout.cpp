// The late part of the main scene's layout: positions in the 1080x1920 reference space, as the rest.
#include "game/scenes/PauseLayout.h"

#include <string>
#include <utility>
#include <vector>

#include "game/ads/AdOverlay.h"
#include "game/flow/GameManager.h"
#include "game/runner/PlayerController.h"
#include "game/save/AccessSettings.h"
#include "game/scenes/UiWidgets.h"
#include "game/templates/TemplateLibrary.h"
#include "game/ui/DragHint.h"
#include "game/ui/FirstSightCaptions.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/UIManager.h"

namespace snackline {

using namespace widgets;
using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::RectTransform;
using platform::Text;
using platform::Transform;
using platform::World;

namespace {

// Ties the menu to both sides first: it gets the UIManager, and the controls get the menu. The
// pause button then goes under the game panel, so it hides with the HUD, while the pause panel and
// its two questions hang from root and do not depend on the HUD being active. Each button calls a
// handler of the menu; nothing is decided here.
void BuildPause(World& w, Transform* root, UIManager* ui, MainControls& c, PauseMenu* menu) {
    menu->ui = ui;
    c.pauseMenu = menu;
    Transform* hud = &c.gamePanel->transform();
    // Under the home button (which a banner at the top moves down), clear of the level number and of the
    // track ahead.
    menu->pauseButton = &PillButton(w, hud,
                                    {.name = "PauseButton",
                                     .label = "II",
                                     .at = {110.0f, 250.0f + TopBannerClearance()},
                                     .size = {160.0f, 150.0f},
                                     .color = kGrey,
                                     .fontSize = 64.0f,
                                     .onClick = Call(menu, &PauseMenu::OnPauseClickedHandler)})
                             ->gameObject();

    GameObject* panel = Modal(w, root, "PausePanel");
    Transform* p = &panel->transform();
    menu->pausePanel = panel;
    Picture(w, p,
            {.name = "Card",
             .at = {540.0f, 960.0f},
             .size = {840.0f, 1060.0f},
             .color = Color::Hex(0x3B3F8F),
             .radius = 60.0f,
             .outline = 8.0f});
    Write(w, p,
          {.name = "Title",
           .text = "PAUSED",
           .at = {540.0f, 540.0f},
           .size = {700.0f, 130.0f},
           .fontSize = 100.0f,
           .color = kYellow});
    // The four buttons share one size and sit 180 apart; at 150 high that leaves 30 between them.
    // The last is centred at 1260 and ends at 1335, inside the card, whose lower edge is 960 + 530
    // = 1490. A fifth at the same step would end at 1515 and stick out.
    PillButton(w, p,
               {.name = "ResumeButton",
                .label = "RESUME",
                .at = {540.0f, 720.0f},
                .size = {600.0f, 150.0f},
                .color = kGreen,
                .fontSize = 64.0f,
                .onClick = Call(menu, &PauseMenu::OnResumeClickedHandler)});
    PillButton(w, p,
               {.name = "PauseSettingsButton",
                .label = "SETTINGS",
                .at = {540.0f, 900.0f},
                .size = {600.0f, 150.0f},
                .color = kBlue,
                .fontSize = 64.0f,
                .onClick = Call(menu, &PauseMenu::OnPauseSettingsClickedHandler)});
    PillButton(w, p,
               {.name = "PauseHomeButton",
                .label = "HOME",
                .at = {540.0f, 1080.0f},
                .size = {600.0f, 150.0f},
                .color = kOrange,
                .fontSize = 64.0f,
                .onClick = Call(menu, &PauseMenu::OnPauseHomeClickedHandler)});
    // Of the panel's four buttons this is the one whose object the menu keeps, so that it can be
    // reached on its own after the build.
    menu->quitButton = &PillButton(w, p,
                                   {.name = "QuitButton",
                                    .label = "QUIT",
                                    .at = {540.0f, 1260.0f},
                                    .size = {600.0f, 150.0f},
                                    .color = kRed,
                                    .fontSize = 64.0f,
                                    .onClick = Call(menu, &PauseMenu::OnQuitClickedHandler)})
                            ->gameObject();

    // Built after the pause panel under the same root, as the quit question is, so that both are
    // drawn over it.
    menu->homeConfirmPanel = Question(w, root,
                                      {.name = "HomeConfirm",
                                       .question = "LEAVE THIS RUN?",
                                       .detail = "THE FOOD AND CASH OF THIS RUN ARE LOST",
                                       .onYes = Call(menu, &PauseMenu::OnHomeYesClickedHandler),
                                       .onNo = Call(menu, &PauseMenu::OnHomeNoClickedHandler)});
    // Asked from the pause panel and, in a window, by back on the start panel: PauseMenu sets its words.
    menu->quitConfirmPanel = Question(w, root,
                                      {.name = "QuitConfirm",
                                       .question = "QUIT THE GAME?",
                                       .detail = "THIS RUN IS LOST",
                                       .onYes = Call(menu, &PauseMenu::OnQuitYesClickedHandler),
                                       .onNo = Call(menu, &PauseMenu::OnQuitNoClickedHandler),
                                       .questionText = &menu->quitQuestion,
                                       .detailText = &menu->quitDetail});
}

// A pointing hand of rounded pieces with arrows either side, and the words under it: below the runner and
// its chain, above the ad banner's strip along the bottom edge.
void BuildHint(World& w, MainControls& c) {
    GameObject* hint =
        Node(w, &c.gamePanel->transform(), {.name = "DragHint", .at = {540.0f, 1640.0f}, .size = {1080.0f, 260.0f}});
    // Children are placed from the top left corner of their parent, not of the screen. The hint
    // spans 1510 to 1770 down the screen, so the words at 225 stand at 1735.
    Transform* h = &hint->transform();
    Write(w, h,
          {.name = "HintText",
           .text = "DRAG TO STEER",
           .at = {540.0f, 225.0f},
           .size = {900.0f, 70.0f},
           .fontSize = 56.0f,
           .color = kYellow});
    Write(w, h,
          {.name = "HintLeft", .text = "\u25C0", .at = {140.0f, 90.0f}, .size = {120.0f, 120.0f}, .fontSize = 90.0f});
    Write(w, h,
          {.name = "HintRight", .text = "\u25B6", .at = {940.0f, 90.0f}, .size = {120.0f, 120.0f}, .fontSize = 90.0f});
    // A node of its own for the hand, so that moving this one rectangle carries finger and palm
    // together. The finger reaches down to 90 and the palm starts at 75; the palm is drawn later
    // and covers the overlap.
    GameObject* hand = Node(w, h, {.name = "HintHand", .at = {540.0f, 90.0f}, .size = {140.0f, 180.0f}});
    Transform* hd = &hand->transform();
    const Color skin = Color::Hex(0xFFE0C2);
    Picture(w, hd,
            {.name = "Finger",
             .at = {50.0f, 45.0f},
             .size = {40.0f, 90.0f},
             .color = skin,
             .radius = 20.0f,
             .outline = 5.0f});
    Picture(w, hd,
            {.name = "Palm",
             .at = {70.0f, 125.0f},
             .size = {120.0f, 100.0f},
             .color = skin,
             .radius = 36.0f,
             .outline = 5.0f});
    auto* drag = hint->AddComponent<DragHint>();
    drag->hand = hand->GetComponent<RectTransform>();
    c.dragHint = drag;
    // Left inactive, so the hint does not appear merely because the HUD is shown.
    hint->SetActive(false);
}

// The first-sight caption: a dark bar over the track ahead, under the HUD's top row and the pause button,
// clear of the runner and its chain.
void BuildCaption(World& w, MainControls& c, GameManager* game) {
    Image* bar = Notice(w, &c.gamePanel->transform(), "SightCaption", "");
    // The bar's upper edge is at 470 - 55 = 415 and the pause button's lower edge at 250 + 75 =
    // 325. Both add the same banner clearance, so the gap of 90 stays when a banner moves them.
    bar->GetComponent<RectTransform>()->Place(540.0f, 470.0f + TopBannerClearance(), 1000.0f, 110.0f);
    // Relies on Notice making its text the bar's first child; a change of that order there has to
    // be matched here.
    Text* words = bar->transform().GetChild(0)->gameObject().GetComponent<Text>();  // the HUD is hidden yet
    words->GetComponent<RectTransform>()->Place(500.0f, 55.0f, 980.0f, 90.0f);
    words->fontSize = 46.0f;
    words->color = kYellow;
    // Has to follow the colour assignment, which would overwrite the alpha. The words start fully
    // transparent.
    words->color.a = 0.0f;
    auto* captions = bar->gameObject().AddComponent<FirstSightCaptions>();
    captions->bar = bar;
    captions->text = words;
    platform::Ref<GameManager> level(game);
    // Looks the runner up at every call instead of once here, so one that is set or replaced after
    // the build is found. Gives null while there is no manager or no runner; the level lookup
    // below works the same way.
    captions->runner = [level]() -> Transform* {
        PlayerController* p = level ? level->playerController.Get() : nullptr;
        return p ? &p->transform() : nullptr;
    };
    captions->level = [level]() -> Transform* {
        GameObject* parent = level ? level->levelParent.Get() : nullptr;
        return parent ? &parent->transform() : nullptr;
    };
}

}  // namespace

void BuildPauseLayer(World& world, Transform* root, UIManager* ui, MainControls& c, GameManager* game) {
    world.BeginSideObjects();
    world.BeginBuild();
    Transform* settings = &c.settingsPanel->transform();
    // Each entry of the settings table takes one row, 120 below the last: 760, 880, 1000 and so
    // on. A new entry gets its switch without a change here, but needs the room on the panel.
    float row = 760.0f;
    for (const AccessSettingInfo& info : AccessSettingTable()) {
        // Copied so that the click handler, which runs long after this loop, holds its own value.
        const AccessSetting s = info.setting;
        platform::Toggle* toggle = SwitchRow(world, settings, std::string(info.name) + "-toggle", info.label, row,
                                             [ui, s] { ui->OnAccessToggleClickedHandler(s); });
        c.accessToggles.emplace_back(s, toggle);
        row += 120.0f;
    }
    // The menu sits on the canvas object itself, so hiding a panel does not switch it off.
    BuildPause(world, root, ui, c, root->gameObject().AddComponent<PauseMenu>());
    BuildHint(world, c);
    BuildCaption(world, c, game);

    // Comes after BuildPause, since PauseButton does not exist before it. The pieces are given by
    // object name, so renaming one where it is built means changing this list too.
    auto* handed = root->gameObject().AddComponent<HandedLayout>();
    handed->AddNamed(root, {"SettingsButton", "HomeButton", "PauseButton", "HudLevelLabel", "HudLevelNo", "CoinPill",
                            "CoinIcon", "CoinsValue"});
    world.EndBuild();
    world.EndSideObjects();

    platform::Ref<GameManager> level(game);
    // Runs long after the build, so the manager is held through a Ref and tested at each call. The
    // handler is not told which setting changed: it reads both again and applies them, on or off.
    ui->onAccessChanged = [&world, handed, level] {
        handed->Apply(IsOn(world.device, AccessSetting::LeftHanded));
        // Without a level only the cues are skipped; the mirroring above is already applied.
        // Leaving here, before BeginSideObjects, keeps the Begin and End calls paired.
        if (!level || !level->levelParent) return;
        // Needs its own pair, because the one around the build is closed by the time this runs.
        world.BeginSideObjects();
        SetHurdleCues(world, &level->levelParent->transform(), IsOn(world.device, AccessSetting::ColourSafe));
        world.EndSideObjects();
    };
}

}  // namespace snackline
