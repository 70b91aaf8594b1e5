// UIManager: scene set-up, the start panel and the in-run HUD, the countdown, and the buttons that leave
// the scene. The settings panel and the win flow are in UIManagerSettings.cpp and UIManagerWinFlow.cpp.
#include "game/ui/UIManager.h"

#include <cmath>
#include <string>

#include "game/audio/AudioSystem.h"
#include "game/save/DataManager.h"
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

const InGameData* UIManager::Catalogue() const {
    DataManager* dm = DataManager::Instance();
    return dm ? dm->dataSO.get() : nullptr;
}

void UIManager::ClickSound(bool withHaptic) {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayUISingle(audio->buttonClick);
    if (withHaptic)
        if (VibrationSystem* vibration = VibrationSystem::Instance()) vibration->ButtonClickVibrate();
}

// ---- Called by the game flow ----

bool UIManager::ReducedMotion() {
    return IsOn(world().device, AccessSetting::ReducedMotion);
}

void UIManager::SetUI() {
    Show(playerOverheadCanvas.Get(), false);
    ApplyAccessSettings(world());
    if (onAccessChanged) onAccessChanged();
    if (const GameData* d = Record()) {
        SetText(coinsValue_txt, d->coins);
        SetText(gamePlayCurrentLevelNo, d->level);
        if (dragHint) dragHint->Arm(d->level);
    }
    SetSettings();
    SetStartPanel();
    SetWinPanel();
}

void UIManager::SetStartPanel() {
    const GameData* d = Record();
    if (!d) return;
    SetText(startPanelCurrentLevelNo, d->level);
    if (const InGameData* data = Catalogue()) {
        if (const InGameItem* item = At(data->InGameItems, static_cast<int>(d->currentOngoingItem)))
            if (levelBarLeftRender) levelBarLeftRender->sprite = item->generalRender;
        if (const InGameItem* item = At(data->InGameItems, static_cast<int>(d->nextItemToGo)))
            if (levelBarRightRender) levelBarRightRender->sprite = item->generalRender;
    }
    const float r = std::fmod(static_cast<float>(d->level), 10.0f);
    if (levelBarFill) levelBarFill->fillAmount = r != 0.0f ? r / 10.0f : 1.0f;
}

void UIManager::OnMoneyIncreasedHandler(int value) {
    if (!plusDollar_txt) return;
    plusDollar_txt->text = " +" + std::to_string(value);
    PlayState(&plusDollar_txt->gameObject(), UIPlusDollarAnimation);
}

void UIManager::OnMoneyDecreasedHandler(int value) {
    if (!minusDollar_txt) return;
    minusDollar_txt->text = " -" + std::to_string(value);
    PlayState(&minusDollar_txt->gameObject(), UIMinusDollarAnimation);
}

void UIManager::ItemSellInLevel() {
    if (!ReducedMotion()) PlayState(coinsSpreadAnimation, UICoinsAnimation);
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayUISingle(audio->coinClip);
    if (const GameData* d = Record()) SetText(coinsValue_txt, d->coins);
}

platform::Sequence UIManager::ThreeTwoOne() {
    Show(loadingAdPanel, true);
    ShowOwner(three21TXT, true);
    for (int counter = 3; counter > 0; --counter) {
        if (three21TXT) {
            three21TXT->text = std::to_string(counter);
            if (auto* pop = three21TXT->GetComponent<platform::TweenAnimation>(); pop && !ReducedMotion())
                pop->Restart();
        }
        co_await WaitSeconds(0.6f);
    }
    Show(loadingAdPanel, false);
    co_await WaitFrame();
}

void UIManager::LevelComplete() {
    StartSequence(OnGameWinHandler());
}

// ---- Start panel and HUD controls ----

void UIManager::OnGameStartClickedHandler() {
    ClickSound(true);
    Show(startPanel, false);
    Show(gamePanel, true);
    Show(playerOverheadCanvas.Get(), true);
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
    if (pauseMenu && pauseMenu->AskHome()) return;
    GoHome();
}

void UIManager::GoHome() {
    world().LoadScene("Main");
}

}  // namespace snackline
