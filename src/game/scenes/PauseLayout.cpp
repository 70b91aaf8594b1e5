// The late part of the main scene's layout: positions in the 1080x1920 reference space, as the rest.
#include "game/scenes/PauseLayout.h"

#include <string>
#include <utility>
#include <vector>

#include "game/ads/AdOverlay.h"
#include "game/flow/GameManager.h"
#include "game/save/AccessSettings.h"
#include "game/scenes/UiWidgets.h"
#include "game/templates/TemplateLibrary.h"
#include "game/ui/DragHint.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/UIManager.h"

namespace snackline {

using namespace widgets;
using platform::Color;
using platform::GameObject;
using platform::RectTransform;
using platform::Transform;
using platform::World;

namespace {

// The corner pieces a left hand wants on the other side: each one's x is mirrored about the middle.
class HandedLayout : public platform::Component {
public:
    std::vector<std::pair<RectTransform*, float>> corners;  // pieces of this canvas, with their right-handed x
    void Add(GameObject* go) {
        if (auto* rt = go ? go->GetComponent<RectTransform>() : nullptr)
            corners.emplace_back(rt, rt->anchoredPosition.x);
    }
    void Apply(bool leftHanded) {
        for (auto [rt, x] : corners) rt->anchoredPosition.x = leftHanded ? platform::kReferenceWidth - x : x;
    }
};

GameObject* Find(Transform* t, const std::string& name) {
    for (Transform* c : t->children()) {
        if (c->gameObject().name == name) return &c->gameObject();
        if (GameObject* deeper = Find(c, name)) return deeper;
    }
    return nullptr;
}

using MenuHandler = void (PauseMenu::*)();

GameObject* MenuButton(World& w, Transform* p, const std::string& name, const std::string& label, float cy, Color color,
                       PauseMenu* menu, MenuHandler handler, float cx = 540.0f, float width = 600.0f) {
    return &PillButton(w, p, name, label, cx, cy, width, 150.0f, color, 64.0f, [menu, handler] {
                (menu->*handler)();
            })->gameObject();
}

void BuildPause(World& w, Transform* root, UIManager* ui, PauseMenu* menu) {
    menu->ui = ui;
    ui->pauseMenu = menu;
    Transform* hud = &ui->gamePanel->transform();
    // Under the home button (which a banner at the top moves down), clear of the level number and of the
    // track ahead.
    menu->pauseButton = MenuButton(w, hud, "PauseButton", "II", 250.0f + TopBannerClearance(), kGrey, menu,
                                   &PauseMenu::OnPauseClickedHandler, 110.0f, 160.0f);

    GameObject* panel = Modal(w, root, "PausePanel");
    Transform* p = &panel->transform();
    menu->pausePanel = panel;
    Picture(w, p, "Card", 540.0f, 960.0f, 840.0f, 1060.0f, Color::Hex(0x3B3F8F), 60.0f, 8.0f);
    Write(w, p, "Title", "PAUSED", 540.0f, 540.0f, 700.0f, 130.0f, 100.0f, kYellow);
    MenuButton(w, p, "ResumeButton", "RESUME", 720.0f, kGreen, menu, &PauseMenu::OnResumeClickedHandler);
    MenuButton(w, p, "PauseSettingsButton", "SETTINGS", 900.0f, kBlue, menu, &PauseMenu::OnPauseSettingsClickedHandler);
    MenuButton(w, p, "PauseHomeButton", "HOME", 1080.0f, kOrange, menu, &PauseMenu::OnPauseHomeClickedHandler);
    menu->quitButton = MenuButton(w, p, "QuitButton", "QUIT", 1260.0f, kRed, menu, &PauseMenu::OnQuitClickedHandler);

    menu->homeConfirmPanel = Question(
        w, root, "HomeConfirm", "LEAVE THIS RUN?", "THE FOOD AND CASH OF THIS RUN ARE LOST",
        [menu] { menu->OnHomeYesClickedHandler(); }, [menu] { menu->OnHomeNoClickedHandler(); });
    // Asked from the pause panel and, in a window, by back on the start panel: PauseMenu sets its words.
    menu->quitConfirmPanel = Question(
        w, root, "QuitConfirm", "QUIT THE GAME?", "THIS RUN IS LOST", [menu] { menu->OnQuitYesClickedHandler(); },
        [menu] { menu->OnQuitNoClickedHandler(); }, &menu->quitQuestion, &menu->quitDetail);
}

// A pointing hand of rounded pieces with arrows either side, and the words under it: below the runner and
// its chain, above the ad banner's strip along the bottom edge.
void BuildHint(World& w, UIManager* ui) {
    GameObject* hint = Node(w, &ui->gamePanel->transform(), "DragHint", 540.0f, 1640.0f, 1080.0f, 260.0f);
    Transform* h = &hint->transform();
    Write(w, h, "HintText", "DRAG TO STEER", 540.0f, 225.0f, 900.0f, 70.0f, 56.0f, kYellow);
    Write(w, h, "HintLeft", "\u25C0", 140.0f, 90.0f, 120.0f, 120.0f, 90.0f);
    Write(w, h, "HintRight", "\u25B6", 940.0f, 90.0f, 120.0f, 120.0f, 90.0f);
    GameObject* hand = Node(w, h, "HintHand", 540.0f, 90.0f, 140.0f, 180.0f);
    Transform* hd = &hand->transform();
    const Color skin = Color::Hex(0xFFE0C2);
    Picture(w, hd, "Finger", 50.0f, 45.0f, 40.0f, 90.0f, skin, 20.0f, 5.0f);
    Picture(w, hd, "Palm", 70.0f, 125.0f, 120.0f, 100.0f, skin, 36.0f, 5.0f);
    auto* drag = hint->AddComponent<DragHint>();
    drag->hand = hand->GetComponent<RectTransform>();
    ui->dragHint = drag;
    hint->SetActive(false);
}

}  // namespace

void BuildPauseLayer(World& world, Transform* root, UIManager* ui, GameManager* game) {
    world.BeginSideObjects();
    world.BeginBuild();
    Transform* settings = &ui->settingsPanel->transform();
    float row = 760.0f;
    for (const AccessSettingInfo& info : AccessSettingTable()) {
        const AccessSetting s = info.setting;
        platform::Toggle* toggle = SwitchRow(world, settings, std::string(info.name) + "-toggle", info.label, row,
                                             [ui, s] { ui->OnAccessToggleClickedHandler(s); });
        ui->accessToggles.emplace_back(s, toggle);
        row += 120.0f;
    }
    BuildPause(world, root, ui, root->gameObject().AddComponent<PauseMenu>());
    BuildHint(world, ui);

    auto* handed = root->gameObject().AddComponent<HandedLayout>();
    for (const char* name : {"SettingsButton", "HomeButton", "PauseButton", "HudLevelLabel", "HudLevelNo", "CoinPill",
                             "CoinIcon", "CoinsValue"})
        handed->Add(Find(root, name));
    world.EndBuild();
    world.EndSideObjects();

    platform::Ref<GameManager> level(game);
    ui->onAccessChanged = [&world, handed, level] {
        handed->Apply(IsOn(world.device, AccessSetting::LeftHanded));
        if (!level || !level->levelParent) return;
        world.BeginSideObjects();
        SetHurdleCues(world, &level->levelParent->transform(), IsOn(world.device, AccessSetting::ColourSafe));
        world.EndSideObjects();
    };
}

}  // namespace snackline
