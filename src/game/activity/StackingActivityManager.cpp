// StackingActivityManager: dropping, spawning, the end of the game, the result panel and the payout.
#include "game/activity/StackingActivityManager.h"

#include <cstdint>
#include <string>

#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/core/Helpers.h"
#include "game/save/DataManager.h"
#include "game/ui/MultiplierBands.h"
#include "game/ui/NeedleSpinner.h"
#include "game/ui/Rewards.h"
#include "game/ui/UIManagerHelpers.h"
#include "platform/Physics2D.h"
#include "platform/World.h"

namespace snackline {

using namespace ui_detail;
using platform::WaitSeconds;

namespace {

void Sfx(platform::ClipRef AudioSystem::*clip) {
    if (AudioSystem* a = AudioSystem::Instance()) a->PlaySfxSingle(a->*clip);
}

void ClickSound() {
    if (AudioSystem* a = AudioSystem::Instance()) a->PlayUISingle(a->buttonClick);
}

// The tween animation the pizza template carries: on its root or on one of its direct children.
platform::TweenAnimation* PizzaTween(platform::GameObject& pizza) {
    if (auto* t = pizza.GetComponent<platform::TweenAnimation>()) return t;
    for (platform::Transform* c : pizza.transform().children())
        if (auto* t = c->gameObject().GetComponent<platform::TweenAnimation>()) return t;
    return nullptr;
}

}  // namespace

void StackingActivityManager::Start() {
    if (const GameData* d = DataManager::Record()) SetText(coinsValue_txt, d->coins);
    SetResultButtons(false);
    xLocationTOMoveTo = plateMin;
    SpawnNewPizza();
}

void StackingActivityManager::SetCountText(platform::Text* text) const {
    if (text) text->text = std::to_string(stackItems.size()) + "/" + std::to_string(maxItemsOfStack);
}

void StackingActivityManager::SpawnNewPizza() {
    isFalling = false;
    SetCountText(stackedCount);
    if (!itemToSpawn || !topPlate) return;
    platform::GameObject* pizza = world().Instantiate(itemToSpawn, topPlate);
    if (!pizza) return;
    pizza->transform().SetLocalPosition(platform::Vector3(0.0f));
    pizza->transform().SetLocalRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    itemSpawned = pizza;
    // While it hangs it is carried by the plate: kinematic, so it moves exactly with it.
    if (auto* rb = pizza->GetComponent<platform::Rigidbody2D>()) {
        rb->SetBodyType(platform::BodyType2D::Kinematic);
        rb->SetGravityScale(0.0f);
    }
}

void StackingActivityManager::OnSwiped() {
    if (handAnimation && handAnimation->isActiveAndEnabled()) {
        handAnimation->SetEnabled(false);
        handAnimation->gameObject().SetActive(false);
    }
    if (isGameFinished || isFalling || (leaveConfirmPanel && leaveConfirmPanel->activeSelf())) return;
    platform::GameObject* pizza = itemSpawned.Get();
    if (!pizza) return;
    Sfx(&AudioSystem::swipeClip);
    isFalling = true;
    pizza->transform().SetParent(nullptr, true);
    if (auto* rb = pizza->GetComponent<platform::Rigidbody2D>()) {
        // Let go straight down: the plate's sideways speed stays with the plate.
        rb->SetBodyType(platform::BodyType2D::Dynamic);
        rb->SetVelocity({0.0f, 0.0f});
        rb->SetAngularVelocity(0.0f);
        rb->SetGravityScale(1.0f);
    }
    if (platform::TweenAnimation* tween = PizzaTween(*pizza)) tween->Restart();
    stackItems.push_back(pizza);
    world().events.Emit("stack_drop",
                        {{"count", static_cast<int>(stackItems.size())}, {"x", pizza->transform().position().x}});
    if (static_cast<int>(stackItems.size()) < maxItemsOfStack) {
        StartSequence(NewPizzaSpawnSequence());
        return;
    }
    if (allStackedConfeti) allStackedConfeti->Play();
    FinishGame();
}

platform::Sequence StackingActivityManager::NewPizzaSpawnSequence() {
    co_await WaitSeconds(0.3f);
    Sfx(&AudioSystem::newPizzaClip);
    SpawnNewPizza();
}

void StackingActivityManager::FinishGame() {
    if (gameFinished) return;
    gameFinished = true;
    SetCountText(winCount);
    const bool complete = static_cast<int>(stackItems.size()) >= maxItemsOfStack;
    Sfx(complete ? &AudioSystem::winStackClip : &AudioSystem::fellClip);
    Show(complete ? winMsg : partialWinMsg, true);
    world().events.Emit("stack_end", {{"stacked", static_cast<int>(stackItems.size())}, {"max", maxItemsOfStack}});
    isGameFinished = true;
    StartSequence(OnGameWinHandler());
}

platform::Sequence StackingActivityManager::OnGameWinHandler() {
    Show(gamePanel, false);
    co_await WaitSeconds(3.0f);
    GameData* d = DataManager::Record();
    if (!d) co_return;
    // Every value is set before the panel shows, and its buttons answer from the frame it does.
    d->currentLevelCoins = Helpers::Saturate(int64_t{2} * static_cast<int64_t>(stackItems.size()));
    SetText(getCoinsValue, d->currentLevelCoins);
    UpdateClaimCoins();
    Show(winPanel, true);
    SetResultButtons(true);
    if (spinnerMotion) spinnerMotion->Play();
}

void StackingActivityManager::SetResultButtons(bool tappable) {
    for (platform::Button* b : {getButton, claim5xButton})
        if (b) b->interactable = tappable;
}

void StackingActivityManager::UpdateClaimCoins() {
    if (spinner)
        if (const int m = BandMultiplier(NeedleAngle(*spinner))) multiplier = m;
    if (DataManager::Record()) SetText(claim5xValue, ClaimCoins());
    if (claimMultiplierValue) claimMultiplierValue->text = MultiplierLabel(multiplier);
}

int StackingActivityManager::ClaimCoins() const {
    const GameData* d = DataManager::Record();
    return d ? Helpers::Saturate(int64_t{d->currentLevelCoins} * multiplier) : 0;
}

void StackingActivityManager::OnGetClickedHandler() {
    ClickSound();
    if (spinnerMotion) spinnerMotion->Stop();
    if (const GameData* d = DataManager::Record()) StartSequence(CoinsSequence(d->currentLevelCoins));
}

BackScreen StackingActivityManager::Screen() const {
    const auto shown = [](const platform::GameObject* go) { return go && go->activeSelf(); };
    if (shown(watchVideoConfirmationPanel)) return BackScreen::VideoQuestion;
    if (shown(leaveConfirmPanel)) return BackScreen::StackingLeaveQuestion;
    if (!gameFinished) return BackScreen::Stacking;
    const bool getReady = winPanel && winPanel->activeInHierarchy() && getButton &&
                          getButton->gameObject().activeInHierarchy() && getButton->interactable;
    return getReady ? BackScreen::StackingResult : BackScreen::StackingResultBusy;
}

bool StackingActivityManager::OnBackRequested() {
    const BackScreen screen = Screen();
    switch (BackActionFor(screen)) {
        case BackAction::AnswerNo:
            if (screen == BackScreen::VideoQuestion)
                OnWatchVideoNoClickedHandler();
            else
                OnLeaveNoClickedHandler();
            break;
        case BackAction::AskLeave:
            AskLeave();
            break;
        case BackAction::Collect:
            OnGetClickedHandler();
            break;
        default:
            break;
    }
    return true;
}

void StackingActivityManager::AskLeave() {
    if (!leaveConfirmPanel || leaveConfirmPanel->activeSelf()) return;
    ClickSound();
    world().SetPaused(true);
    Show(leaveConfirmPanel, true);
}

void StackingActivityManager::OnLeaveYesClickedHandler() {
    ClickSound();
    world().SetPaused(false);
    world().LoadScene("Main");
}

void StackingActivityManager::OnLeaveNoClickedHandler() {
    ClickSound();
    Show(leaveConfirmPanel, false);
    world().SetPaused(false);
}

void StackingActivityManager::OnDestroy() {
    // The world outlives the scene: a question left open must not leave it frozen.
    if (leaveConfirmPanel && leaveConfirmPanel->activeSelf()) world().SetPaused(false);
    StaticInstance<StackingActivityManager>::OnDestroy();
}

void StackingActivityManager::OnClaim5XHandler() {
    ClickSound();
    // Without a video nothing is claimed: the needle swings on and the button stays to press again.
    if (!AdsRewardAvailable()) {
        RewardNADialogue();
        return;
    }
    // Stopped at once: the multiplier the button showed is the one the video pays.
    if (spinnerMotion) spinnerMotion->Stop();
    if (videoQuestionText) videoQuestionText->text = MultiplierVideoQuestion(multiplier, ClaimCoins());
    Show(watchVideoConfirmationPanel, true);
}

void StackingActivityManager::OnWatchVideoYesClickedHandler() {
    ClickSound();
    // The video asked about may be gone (closed early, failed to open): the question stays to answer.
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !AdsRewardAvailable()) {
        RewardNADialogue();
        return;
    }
    // The video may end after this scene is gone; the reward then belongs to nobody.
    platform::Ref<StackingActivityManager> self(this);
    ads->ShowRewardAd([self](const std::string&) {
        StackingActivityManager* m = self.Get();
        if (!m) return;
        if (DataManager::Record()) m->StartSequence(m->CoinsSequence(m->ClaimCoins()));
        Show(m->watchVideoConfirmationPanel, false);
    });
}

void StackingActivityManager::OnWatchVideoNoClickedHandler() {
    ClickSound();
    Show(watchVideoConfirmationPanel, false);
}

void StackingActivityManager::RewardNADialogue() {
    FlashNotice(*this, rewardNAImg, "RewardNAHide");
}

platform::Sequence StackingActivityManager::CoinsSequence(int coins) {
    SetResultButtons(false);
    if (!PayCoins(coins, coinsValue_txt)) co_return;
    // Kept at once: a quit before the next level's save must not take the payout back.
    if (DataManager* dm = DataManager::Instance()) dm->SaveData();
    Show(coinsSpreadAnimation, true);
    PlayState(coinsSpreadAnimation, "CoinsAnimation2");
    if (AudioSystem* a = AudioSystem::Instance()) a->PlayUISingle(a->coinClip);
    co_await WaitSeconds(0.6f);
    world().LoadScene("Main");
}

}  // namespace snackline
