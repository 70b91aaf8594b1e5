// The main scene's controls: every panel, text, picture, switch and button of its interface that UIManager
// shows, fills or reads. The scene's layout builds them under the canvas that holds the manager (so they go
// together with it) and hands them over whole, once, where UIManager checks that none is missing.
#pragma once

#include <utility>
#include <vector>

#include "game/save/AccessSettings.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace snackline {

class DragHint;
class NeedleSpinner;
class PauseMenu;

struct MainControls {
    // The panels, one shown at a time over the level (the countdown's over them all).
    platform::GameObject* startPanel = nullptr;
    platform::GameObject* gamePanel = nullptr;  // the in-run HUD
    platform::GameObject* winPanel = nullptr;
    platform::GameObject* rewardPanel = nullptr;
    platform::GameObject* settingsPanel = nullptr;
    platform::GameObject* watchVideoConfirmationPanel = nullptr;
    platform::GameObject* loadingAdPanel = nullptr;  // the 3-2-1 before an interstitial

    // The start panel: the level and the bar of the ten levels of one food, between its food and the next.
    platform::Text* startPanelCurrentLevelNo = nullptr;
    platform::Image* levelBarFill = nullptr;
    platform::Image* levelBarLeftRender = nullptr;
    platform::Image* levelBarRightRender = nullptr;

    // The HUD and the coin counter over every panel.
    platform::Text* gamePlayCurrentLevelNo = nullptr;
    platform::Text* plusDollar_txt = nullptr;
    platform::Text* minusDollar_txt = nullptr;
    platform::Text* coinsValue_txt = nullptr;
    platform::GameObject* coinsSpreadAnimation = nullptr;
    DragHint* dragHint = nullptr;    // armed for the level at SetUI
    PauseMenu* pauseMenu = nullptr;  // on the same canvas
    platform::Text* three21TXT = nullptr;

    // The settings panel: the switches kept in the record, and the accessibility ones kept in the
    // preference store.
    platform::Toggle* musicToggle = nullptr;
    platform::Toggle* soundToggle = nullptr;
    platform::Toggle* vibrationToggle = nullptr;
    std::vector<std::pair<AccessSetting, platform::Toggle*>> accessToggles;

    // The win panel: the needle that decides the multiplier, the two ways to collect, the next-food bar.
    platform::Text* winLevelNo = nullptr;
    platform::Transform* spinner = nullptr;  // the needle; its z angle decides the multiplier
    NeedleSpinner* spinnerMotion = nullptr;  // swings the needle while the win panel waits
    platform::Button* claim5xButton = nullptr;
    platform::Text* claim5xValue = nullptr;
    platform::Text* claimMultiplierValue = nullptr;  // the multiplier the claim pays, beside the amount
    platform::Button* getButton = nullptr;
    platform::Text* getCoinsValue = nullptr;
    platform::Image* winRewardFill = nullptr;
    platform::Image* winRewardRender = nullptr;
    platform::Text* rewardPercent = nullptr;

    // The watch-video question, the no-video notice and the reward panel's picture of the gear offered.
    platform::Text* videoQuestionText = nullptr;  // the question: what the video gives
    platform::Image* rewardNAImg = nullptr;
    platform::Image* linkNoticeImg = nullptr;  // an outside link that nothing could open says so
    platform::Image* rewardRender = nullptr;
};

}  // namespace snackline
