// UIManager: scene set-up, the start panel and the in-run HUD, the countdown, and the buttons that leave
// the scene. The settings panel and the win flow are in UIManagerSettings.cpp and UIManagerWinFlow.cpp.
#include "game/ui/UIManager.h"

#include <cmath>
#include <string>

#include "game/audio/AudioSystem.h"
#include "game/save/DataManager.h"
#include "game/ui/ControlsCheck.h"
#include "game/ui/DragHint.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/UIManagerHelpers.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace snackline {

using namespace ui_detail;
using platform::WaitFrame;
using platform::WaitSeconds;

// ---- Shared helpers ----

GameData* UIManager::Record() const {
    return DataManager::Record();
}

// Null when there is no data manager or it holds no catalogue; SetStartPanel then leaves the
// pictures beside the level bar as they are.
const InGameData* UIManager::Catalogue() const {
    DataManager* dm = DataManager::Instance();
    return dm ? dm->dataSO.get() : nullptr;
}

void UIManager::ClickSound(bool withHaptic) {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayUISingle(audio->buttonClick);
    if (withHaptic)
        if (VibrationSystem* vibration = VibrationSystem::Instance()) vibration->ButtonClickVibrate();
}

// Everything is checked before anything is kept: controls_ is assigned only once RequireControls
// has returned. The methods here use controls_ without testing for null, so this must run before
// SetUI and the handlers. A control newly added to MainControls needs its own entry in the list,
// or its absence shows only when it is first used.
void UIManager::TakeControls(MainControls controls) {
    const MainControls& c = controls;
    std::vector<NamedControl> named = {{"startPanel", c.startPanel},
                                       {"gamePanel", c.gamePanel},
                                       {"winPanel", c.winPanel},
                                       {"rewardPanel", c.rewardPanel},
                                       {"settingsPanel", c.settingsPanel},
                                       {"watchVideoConfirmationPanel", c.watchVideoConfirmationPanel},
                                       {"loadingAdPanel", c.loadingAdPanel},
                                       {"startPanelCurrentLevelNo", c.startPanelCurrentLevelNo},
                                       {"levelBarFill", c.levelBarFill},
                                       {"levelBarLeftRender", c.levelBarLeftRender},
                                       {"levelBarRightRender", c.levelBarRightRender},
                                       {"gamePlayCurrentLevelNo", c.gamePlayCurrentLevelNo},
                                       {"plusDollar_txt", c.plusDollar_txt},
                                       {"minusDollar_txt", c.minusDollar_txt},
                                       {"coinsValue_txt", c.coinsValue_txt},
                                       {"coinsSpreadAnimation", c.coinsSpreadAnimation},
                                       {"dragHint", c.dragHint},
                                       {"pauseMenu", c.pauseMenu},
                                       {"three21TXT", c.three21TXT},
                                       {"musicToggle", c.musicToggle},
                                       {"soundToggle", c.soundToggle},
                                       {"vibrationToggle", c.vibrationToggle},
                                       {"winLevelNo", c.winLevelNo},
                                       {"spinner", c.spinner},
                                       {"spinnerMotion", c.spinnerMotion},
                                       {"claim5xButton", c.claim5xButton},
                                       {"claim5xValue", c.claim5xValue},
                                       {"claimMultiplierValue", c.claimMultiplierValue},
                                       {"getButton", c.getButton},
                                       {"getCoinsValue", c.getCoinsValue},
                                       {"winRewardFill", c.winRewardFill},
                                       {"winRewardRender", c.winRewardRender},
                                       {"rewardPercent", c.rewardPercent},
                                       {"videoQuestionText", c.videoQuestionText},
                                       {"rewardNAImg", c.rewardNAImg},
                                       {"linkNoticeImg", c.linkNoticeImg},
                                       {"rewardRender", c.rewardRender}};
    // These go in under one shared name, so that name alone does not tell which setting's toggle
    // is missing.
    for (const auto& [setting, toggle] : c.accessToggles) named.emplace_back("accessToggles", toggle);
    RequireControls("UIManager", named);
    // Moved last, because c refers to the parameter and is read until here.
    controls_ = std::move(controls);
}

// ---- Called by the game flow ----

bool UIManager::ReducedMotion() {
    return IsOn(world().device, AccessSetting::ReducedMotion);
}

// Fills the interface from the record. Without a record the counter and level number keep the
// layout's text and the drag hint is not armed; the three steps at the end test for the record
// themselves.
void UIManager::SetUI() {
    // Hidden until OnGameStartClickedHandler shows it with the HUD.
    Show(playerOverheadCanvas.Get(), false);
    // The engine's part comes first, then the layout's callback if one is set; the accessibility
    // toggles follow the same order.
    ApplyAccessSettings(world());
    if (onAccessChanged) onAccessChanged();
    if (const GameData* d = Record()) {
        SetText(*controls_.coinsValue_txt, d->coins);
        SetText(*controls_.gamePlayCurrentLevelNo, d->level);
        controls_.dragHint->Arm(d->level);
    }
    SetSettings();
    SetStartPanel();
    SetWinPanel();
}

void UIManager::SetStartPanel() {
    const GameData* d = Record();
    if (!d) return;
    SetText(*controls_.startPanelCurrentLevelNo, d->level);
    if (const InGameData* data = Catalogue()) {
        // At() gives null for a position outside the catalogue, so a recorded item it does not
        // hold leaves the sprite unchanged.
        if (const InGameItem* item = At(data->InGameItems, static_cast<int>(d->currentOngoingItem)))
            controls_.levelBarLeftRender->sprite = item->generalRender;
        if (const InGameItem* item = At(data->InGameItems, static_cast<int>(d->nextItemToGo)))
            controls_.levelBarRightRender->sprite = item->generalRender;
    }
    // The bar runs through blocks of ten levels. Level 13 leaves 3 and fills 0.3; level 20 leaves
    // 0, which is shown as a full bar, not an empty one.
    const float r = std::fmod(static_cast<float>(d->level), 10.0f);
    controls_.levelBarFill->fillAmount = r != 0.0f ? r / 10.0f : 1.0f;
}

// Changes only the floating text: the record is not touched, and the coin counter is refreshed in
// ItemSellInLevel.
void UIManager::OnMoneyIncreasedHandler(int value) {
    controls_.plusDollar_txt->text = " +" + std::to_string(value);
    PlayState(controls_.plusDollar_txt->gameObject(), UIPlusDollarAnimation);
}

void UIManager::OnMoneyDecreasedHandler(int value) {
    controls_.minusDollar_txt->text = " -" + std::to_string(value);
    PlayState(controls_.minusDollar_txt->gameObject(), UIMinusDollarAnimation);
}

// The sale must already be in the record when this is called, since the counter is copied from
// there and not added to. Reduced motion drops the coin burst but keeps the sound and the number.
void UIManager::ItemSellInLevel() {
    if (!ReducedMotion()) PlayState(*controls_.coinsSpreadAnimation, UICoinsAnimation);
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayUISingle(audio->coinClip);
    if (const GameData* d = Record()) SetText(*controls_.coinsValue_txt, d->coins);
}

// Runs across frames: three digits of 0.6 s keep the panel up for about 1.8 s. OnGameWinHandler
// starts it beside its own wait of 2.2 s and then asks for the interstitial, so the panel is down
// by then. Longer digits must still fit within that wait.
platform::Sequence UIManager::ThreeTwoOne() {
    platform::Text& digit = *controls_.three21TXT;
    controls_.loadingAdPanel->SetActive(true);
    digit.gameObject().SetActive(true);
    for (int counter = 3; counter > 0; --counter) {
        digit.text = std::to_string(counter);
        // Restarted for each digit, so all three pop; with reduced motion, or with no animation on
        // the text, the digits simply change.
        if (auto* pop = digit.GetComponent<platform::TweenAnimation>(); pop && !ReducedMotion()) pop->Restart();
        co_await WaitSeconds(0.6f);
    }
    controls_.loadingAdPanel->SetActive(false);
    co_await WaitFrame();
}

// Returns without waiting for the win flow, which goes on as a sequence over the next seconds.
void UIManager::LevelComplete() {
    StartSequence(OnGameWinHandler());
}

// ---- Start panel and HUD controls ----

void UIManager::OnGameStartClickedHandler() {
    ClickSound(true);
    controls_.startPanel->SetActive(false);
    controls_.gamePanel->SetActive(true);
    Show(playerOverheadCanvas.Get(), true);
    // Told last, once the start panel is gone and the HUD is up, so whatever the game flow does at
    // the start finds the panels already switched.
    if (gameManager) gameManager->OnGameStarted();
}

void UIManager::OnShopButtonClickedHandler() {
    world().LoadScene("Shop");
}

void UIManager::OnStackingActivityClicked() {
    world().LoadScene("StackingActivity");
}

void UIManager::OnHomeButonClickedHandler() {
    ClickSound(false);
    // True means the pause menu has put up its question, so nothing may load here; a yes comes
    // back through GoHome. False means there is no run to lose.
    if (controls_.pauseMenu->AskHome()) return;
    GoHome();
}

// Asks nothing itself: it is reached when no run is on, or after a yes to the home question. A new
// caller that can act during a run has to ask first.
void UIManager::GoHome() {
    world().LoadScene("Main");
}

}  // namespace snackline
