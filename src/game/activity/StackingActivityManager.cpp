// StackingActivityManager: dropping, spawning, the end of the game, the result panel and the payout.
#include "game/activity/StackingActivityManager.h"

#include <cstdint>
#include <string>

#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/core/Helpers.h"
#include "game/save/DataManager.h"
#include "game/ui/ControlsCheck.h"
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

// Takes a pointer to the clip member, so callers can name a clip without holding an AudioSystem;
// the member is read only once an instance is known to exist. Without one the call does nothing.
void Sfx(platform::ClipRef AudioSystem::*clip) {
    if (AudioSystem* a = AudioSystem::Instance()) a->PlaySfxSingle(a->*clip);
}

void ClickSound() {
    if (AudioSystem* a = AudioSystem::Instance()) a->PlayUISingle(a->buttonClick);
}

// The tween animation the pizza template carries: on its root or on one of its direct children.
platform::TweenAnimation* PizzaTween(platform::GameObject& pizza) {
    // The root wins over the children, and among the children the first match is taken. Deeper
    // descendants are not searched; the result is null when there is no tween, which callers must
    // check.
    if (auto* t = pizza.GetComponent<platform::TweenAnimation>()) return t;
    for (platform::Transform* c : pizza.transform().children())
        if (auto* t = c->gameObject().GetComponent<platform::TweenAnimation>()) return t;
    return nullptr;
}

}  // namespace

// Has to run before Start and any handler, because they use most controls without a null check.
// The pizza template is not among these controls; SpawnNewPizza checks it separately.
void StackingActivityManager::TakeControls(StackingControls controls) {
    const StackingControls& c = controls;
    RequireControls("StackingActivityManager", {{"topPlate", c.topPlate},
                                                {"allStackedConfeti", c.allStackedConfeti},
                                                {"gamePanel", c.gamePanel},
                                                {"stackedCount", c.stackedCount},
                                                {"handAnimation", c.handAnimation},
                                                {"winMsg", c.winMsg},
                                                {"partialWinMsg", c.partialWinMsg},
                                                {"winPanel", c.winPanel},
                                                {"winCount", c.winCount},
                                                {"spinner", c.spinner},
                                                {"spinnerMotion", c.spinnerMotion},
                                                {"claim5xButton", c.claim5xButton},
                                                {"claim5xValue", c.claim5xValue},
                                                {"claimMultiplierValue", c.claimMultiplierValue},
                                                {"getButton", c.getButton},
                                                {"getCoinsValue", c.getCoinsValue},
                                                {"coinsValue_txt", c.coinsValue_txt},
                                                {"coinsSpreadAnimation", c.coinsSpreadAnimation},
                                                {"watchVideoConfirmationPanel", c.watchVideoConfirmationPanel},
                                                {"videoQuestionText", c.videoQuestionText},
                                                {"leaveConfirmPanel", c.leaveConfirmPanel},
                                                {"rewardNAImg", c.rewardNAImg}});
    controls_ = controls;
}

// The result buttons are switched off until OnGameWinHandler has filled the result panel. The
// first pizza is hung by the same method as the later ones.
void StackingActivityManager::Start() {
    if (const GameData* d = DataManager::Record()) SetText(*controls_.coinsValue_txt, d->coins);
    SetResultButtons(false);
    xLocationTOMoveTo = plateMin;
    SpawnNewPizza();
}

// Gives "3/10" for three pizzas out of ten; both the running count and the result use it.
void StackingActivityManager::SetCountText(platform::Text& text) const {
    text.text = std::to_string(stackItems.size()) + "/" + std::to_string(maxItemsOfStack);
}

// Hangs a new pizza on the plate and opens the game to the next swipe by clearing isFalling. The
// count is redrawn here too, so a drop shows in it when the next pizza appears.
void StackingActivityManager::SpawnNewPizza() {
    isFalling = false;
    SetCountText(*controls_.stackedCount);
    if (!itemToSpawn) return;
    platform::GameObject* pizza = world().Instantiate(itemToSpawn, controls_.topPlate);
    if (!pizza) return;
    // These are local coordinates, so the pizza is placed relative to the top plate, wherever the
    // plate is at that moment.
    pizza->transform().SetLocalPosition(platform::Vector3(0.0f));
    pizza->transform().SetLocalRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    itemSpawned = pizza;
    // While it hangs it is carried by the plate: kinematic, so it moves exactly with it.
    if (auto* rb = pizza->GetComponent<platform::Rigidbody2D>()) {
        rb->SetBodyType(platform::BodyType2D::Kinematic);
        rb->SetGravityScale(0.0f);
    }
}

// Lets go of the hanging pizza, then either schedules the next one or ends the game. The hand hint
// is put away before the checks, so even a swipe that drops nothing dismisses it.
void StackingActivityManager::OnSwiped() {
    if (platform::TweenAnimation& hint = *controls_.handAnimation; hint.isActiveAndEnabled()) {
        hint.SetEnabled(false);
        hint.gameObject().SetActive(false);
    }
    // isFalling covers the pause until the next spawn: itemSpawned still refers to the released
    // pizza then, and a second swipe would add it to the stack twice.
    if (isGameFinished || isFalling || controls_.leaveConfirmPanel->activeSelf()) return;
    platform::GameObject* pizza = itemSpawned.Get();
    if (!pizza) return;
    Sfx(&AudioSystem::swipeClip);
    isFalling = true;
    // Detached before physics takes over, as the plate would otherwise go on carrying the falling
    // pizza.
    pizza->transform().SetParent(nullptr, true);
    if (auto* rb = pizza->GetComponent<platform::Rigidbody2D>()) {
        // Let go straight down: the plate's sideways speed stays with the plate.
        rb->SetBodyType(platform::BodyType2D::Dynamic);
        rb->SetVelocity({0.0f, 0.0f});
        rb->SetAngularVelocity(0.0f);
        rb->SetGravityScale(1.0f);
    }
    if (platform::TweenAnimation* tween = PizzaTween(*pizza)) tween->Restart();
    // A pizza counts from its release, not from its landing, so the event below already includes
    // it.
    stackItems.push_back(pizza);
    world().events.Emit("stack_drop",
                        {{"count", static_cast<int>(stackItems.size())}, {"x", pizza->transform().position().x}});
    // With a maximum of 5, drops 1 to 4 schedule another pizza and drop 5 goes on to the confetti
    // and the end of the game.
    if (static_cast<int>(stackItems.size()) < maxItemsOfStack) {
        StartSequence(NewPizzaSpawnSequence());
        return;
    }
    controls_.allStackedConfeti->Play();
    // The game ends on release of the last pizza. If a pizza touches the floor afterwards, the
    // guard in FinishGame ignores that call.
    FinishGame();
}

// Swipes are refused during the wait because isFalling is still set. If the game ends meanwhile,
// the pizza still appears, but isGameFinished keeps OnSwiped from dropping it.
platform::Sequence StackingActivityManager::NewPizzaSpawnSequence() {
    co_await WaitSeconds(0.3f);
    Sfx(&AudioSystem::newPizzaClip);
    SpawnNewPizza();
}

// Reached from a pizza's contact with the floor and from the last drop. Only the first call
// counts, so the sound, the message, the event and the payout sequence cannot start twice.
void StackingActivityManager::FinishGame() {
    if (gameFinished) return;
    gameFinished = true;
    SetCountText(*controls_.winCount);
    const bool complete = static_cast<int>(stackItems.size()) >= maxItemsOfStack;
    Sfx(complete ? &AudioSystem::winStackClip : &AudioSystem::fellClip);
    (complete ? controls_.winMsg : controls_.partialWinMsg)->SetActive(true);
    world().events.Emit("stack_end", {{"stacked", static_cast<int>(stackItems.size())}, {"max", maxItemsOfStack}});
    // Two flags record the end: OnSwiped reads this one, while the guard above, Screen and the
    // home button read gameFinished. They have to change together.
    isGameFinished = true;
    StartSequence(OnGameWinHandler());
}

// Hides the game panel at once, leaves three seconds for the end message, then fills and opens the
// result panel.
platform::Sequence StackingActivityManager::OnGameWinHandler() {
    controls_.gamePanel->SetActive(false);
    co_await WaitSeconds(3.0f);
    // Fetched after the wait, so no pointer to the record is held while the sequence is suspended.
    // Without a record the sequence ends before the panel opens.
    GameData* d = DataManager::Record();
    if (!d) co_return;
    // Every value is set before the panel shows, and its buttons answer from the frame it does.
    d->currentLevelCoins = Helpers::Saturate(int64_t{2} * static_cast<int64_t>(stackItems.size()));
    // The plain reward is two coins a pizza: 7 pizzas give 14.
    SetText(*controls_.getCoinsValue, d->currentLevelCoins);
    UpdateClaimCoins();
    controls_.winPanel->SetActive(true);
    SetResultButtons(true);
    controls_.spinnerMotion->Play();
}

// Both buttons switch together, so that while one payout runs the other button cannot start a
// second.
void StackingActivityManager::SetResultButtons(bool tappable) {
    for (platform::Button* b : {controls_.getButton, controls_.claim5xButton}) b->interactable = tappable;
}

void StackingActivityManager::UpdateClaimCoins() {
    // A result of 0 leaves the previous multiplier in place, so the label and the claim keep the
    // last band that was hit.
    if (const int m = BandMultiplier(NeedleAngle(*controls_.spinner))) multiplier = m;
    if (DataManager::Record()) SetText(*controls_.claim5xValue, ClaimCoins());
    controls_.claimMultiplierValue->text = MultiplierLabel(multiplier);
}

// The product is formed in 64 bits before Saturate brings it back to int: 14 coins at a multiplier
// of 3 give 42, and a product too large for int does not overflow on the way. Without a record the
// claim is 0.
int StackingActivityManager::ClaimCoins() const {
    const GameData* d = DataManager::Record();
    return d ? Helpers::Saturate(int64_t{d->currentLevelCoins} * multiplier) : 0;
}

// Pays the plain level coins; the multiplier applies only to the video claim.
void StackingActivityManager::OnGetClickedHandler() {
    ClickSound();
    controls_.spinnerMotion->Stop();
    if (const GameData* d = DataManager::Record()) StartSequence(CoinsSequence(d->currentLevelCoins));
}

// The order of the tests matters: an open question lies over the game or the result, so the
// questions are looked at first, and the result is considered only after the game has ended.
BackScreen StackingActivityManager::Screen() const {
    const StackingControls& c = controls_;
    if (c.watchVideoConfirmationPanel->activeSelf()) return BackScreen::VideoQuestion;
    if (c.leaveConfirmPanel->activeSelf()) return BackScreen::StackingLeaveQuestion;
    if (!gameFinished) return BackScreen::Stacking;
    // The result counts as ready only when its panel and button are visible and the button can be
    // tapped. During the wait before the panel, and again once a payout has switched the buttons
    // off, the screen is busy.
    const bool getReady =
        c.winPanel->activeInHierarchy() && c.getButton->gameObject().activeInHierarchy() && c.getButton->interactable;
    return getReady ? BackScreen::StackingResult : BackScreen::StackingResultBusy;
}

// Sends a back request to the same handlers the buttons use, so both routes obey the same rules.
// The answer is true in every case, even when no action was taken.
bool StackingActivityManager::OnBackRequested() {
    const BackScreen screen = Screen();
    switch (BackActionFor(screen)) {
        case BackAction::AnswerNo:
            // Both questions share one action, so the screen decides which of them is being
            // answered.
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

// Opening the question and pausing the world go together; answering yes, answering no and
// OnDestroy each lift the pause again. The early return keeps a repeated request from clicking and
// pausing once more.
void StackingActivityManager::AskLeave() {
    if (controls_.leaveConfirmPanel->activeSelf()) return;
    ClickSound();
    world().SetPaused(true);
    controls_.leaveConfirmPanel->SetActive(true);
}

void StackingActivityManager::OnHomeButonClickedHandler() {
    if (!gameFinished) AskLeave();
}

void StackingActivityManager::OnLeaveYesClickedHandler() {
    ClickSound();
    // The pause belongs to the world, not the scene, so it is lifted before the main scene loads.
    // Leaving this way starts no payout.
    world().SetPaused(false);
    world().LoadScene("Main");
}

void StackingActivityManager::OnLeaveNoClickedHandler() {
    ClickSound();
    controls_.leaveConfirmPanel->SetActive(false);
    world().SetPaused(false);
}

void StackingActivityManager::OnDestroy() {
    // The world outlives the scene: a question left open must not leave it frozen.
    if (controls_.leaveConfirmPanel->activeSelf()) world().SetPaused(false);
    // This override replaces the base method, so the base still has to be called for its own
    // cleanup.
    StaticInstance<StackingActivityManager>::OnDestroy();
}

// Pays nothing itself: it freezes the multiplier and opens the question. The coins follow only
// from the reward callback in OnWatchVideoYesClickedHandler.
void StackingActivityManager::OnClaim5XHandler() {
    ClickSound();
    // Without a video nothing is claimed: the needle swings on and the button stays to press again.
    if (!AdsRewardAvailable()) {
        RewardNADialogue();
        return;
    }
    // Stopped at once: the multiplier the button showed is the one the video pays.
    controls_.spinnerMotion->Stop();
    // The text is built from the frozen multiplier: 14 coins at 3 ask about 42.
    controls_.videoQuestionText->text = MultiplierVideoQuestion(multiplier, ClaimCoins());
    controls_.watchVideoConfirmationPanel->SetActive(true);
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
    // The callback holds a Ref instead of this, so it can find out that the manager is gone and
    // return without touching it.
    ads->ShowRewardAd([self](const std::string&) {
        StackingActivityManager* m = self.Get();
        if (!m) return;
        // The amount is worked out again when the reward arrives; the needle has stood still since
        // the question opened, so it matches what was asked.
        if (DataManager::Record()) m->StartSequence(m->CoinsSequence(m->ClaimCoins()));
        m->controls_.watchVideoConfirmationPanel->SetActive(false);
    });
}

// Nothing here restarts the needle, and the result buttons stay as they were, so the player can
// collect the plain coins or ask for the same multiplier again.
void StackingActivityManager::OnWatchVideoNoClickedHandler() {
    ClickSound();
    controls_.watchVideoConfirmationPanel->SetActive(false);
}

void StackingActivityManager::RewardNADialogue() {
    FlashNotice(*this, controls_.rewardNAImg, "RewardNAHide");
}

// Both the plain and the multiplied payout end here. The buttons go off before anything is paid,
// so a second tap cannot start another payout.
platform::Sequence StackingActivityManager::CoinsSequence(int coins) {
    SetResultButtons(false);
    // When PayCoins reports failure, the sequence stops before the save, the animation and the
    // scene change.
    if (!PayCoins(coins, controls_.coinsValue_txt)) co_return;
    // Kept at once: a quit before the next level's save must not take the payout back.
    if (DataManager* dm = DataManager::Instance()) dm->SaveData();
    controls_.coinsSpreadAnimation->SetActive(true);
    PlayState(*controls_.coinsSpreadAnimation, "CoinsAnimation2");
    if (AudioSystem* a = AudioSystem::Instance()) a->PlayUISingle(a->coinClip);
    // Gives the coin animation and its sound a moment before the main scene replaces this one.
    co_await WaitSeconds(0.6f);
    world().LoadScene("Main");
}

}  // namespace snackline
