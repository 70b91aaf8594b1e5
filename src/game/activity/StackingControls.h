// The stacking scene's pieces that StackingActivityManager moves, shows, fills or reads: the swinging plate
// and the confetti of the stage, and the controls of its interface. The scene's layout builds them (the
// interface under the scene's canvas) and hands them over whole, once, where the manager checks that none
// is missing.
#pragma once

#include "platform/Render.h"
#include "platform/TweenAnimation.h"
#include "platform/UI.h"

namespace snackline {

class NeedleSpinner;

struct StackingControls {
    // The stage.
    platform::Transform* topPlate = nullptr;  // new pizzas hang from it and move with it
    platform::ParticleSystem* allStackedConfeti = nullptr;

    // The game: the count over the plate and the swipe hint.
    platform::GameObject* gamePanel = nullptr;
    platform::Text* stackedCount = nullptr;             // "{dropped}/{max}"
    platform::TweenAnimation* handAnimation = nullptr;  // the swipe hint
    platform::GameObject* winMsg = nullptr;
    platform::GameObject* partialWinMsg = nullptr;

    // The result panel: the count, the needle that picks the multiplier, the two ways to collect.
    platform::GameObject* winPanel = nullptr;
    platform::Text* winCount = nullptr;      // "{dropped}/{max}"
    platform::Transform* spinner = nullptr;  // the needle; its angle picks the multiplier
    NeedleSpinner* spinnerMotion = nullptr;  // what swings it
    platform::Button* claim5xButton = nullptr;
    platform::Text* claim5xValue = nullptr;
    platform::Text* claimMultiplierValue = nullptr;  // "×3" on the claim button
    platform::Button* getButton = nullptr;
    platform::Text* getCoinsValue = nullptr;

    // The coin counter, the questions and the no-video notice.
    platform::Text* coinsValue_txt = nullptr;
    platform::GameObject* coinsSpreadAnimation = nullptr;
    platform::GameObject* watchVideoConfirmationPanel = nullptr;
    platform::Text* videoQuestionText = nullptr;        // the confirmation's question: what the video gives
    platform::GameObject* leaveConfirmPanel = nullptr;  // back during the game asks before the stack is lost
    platform::Image* rewardNAImg = nullptr;
};

}  // namespace snackline
