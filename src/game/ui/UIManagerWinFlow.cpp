// UIManager's win flow: the countdown-announced interstitial, the win panel with its needle multiplier
// and next-food bar, the payout, and what follows it: a hand or pan offered for a video after even
// levels, the stacking activity after odd primes, or the next level.
#include <cmath>
#include <cstdint>
#include <string>

#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/core/Helpers.h"
#include "game/save/DataManager.h"
#include "game/save/GearUnlock.h"
#include "game/ui/MultiplierBands.h"
#include "game/ui/NeedleSpinner.h"
#include "game/ui/Rewards.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIManagerHelpers.h"
#include "platform/World.h"

namespace snackline {

using namespace ui_detail;
using platform::WaitSeconds;

// ---- Win panel and payout ----

void UIManager::SetWinPanel() {
    const GameData* d = Record();
    if (!d) return;
    if (const InGameData* data = Catalogue())
        if (const InGameItem* item = At(data->InGameItems, static_cast<int>(d->nextItemToGo))) {
            controls_.winRewardRender->sprite = item->generalRender;
            controls_.winRewardFill->sprite = item->generalRender;
        }
    SetText(*controls_.winLevelNo, d->level);
}

platform::Sequence UIManager::OnGameWinHandler() {
    const bool announced = AdsInterstitialLoaded();
    if (announced) co_await WaitSeconds(2.2f);
    // Counted down only to an advert that can still show now: one gone meanwhile would leave the
    // countdown leading to nothing.
    if (announced && AdsInterstitialLoaded()) {
        StartSequence(ThreeTwoOne());
        co_await WaitSeconds(2.2f);
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
        controls_.gamePanel->SetActive(false);
        co_await WaitSeconds(2.2f);
    } else {
        controls_.gamePanel->SetActive(false);
        if (!announced) co_await WaitSeconds(2.2f);
    }
    ShowWinPanel();
    co_await WaitSeconds(2.0f);
    controls_.getButton->gameObject().SetActive(true);
}

void UIManager::ShowWinPanel() {
    // Everything it shows is set before it shows: its first frame is already the true one.
    controls_.getButton->gameObject().SetActive(false);
    if (const GameData* d = Record()) SetText(*controls_.getCoinsValue, d->currentLevelCoins);
    UpdateClaimCoins();
    NextItemFill();
    controls_.winPanel->SetActive(true);
    controls_.spinnerMotion->Play();
}

void UIManager::NextItemFill() {
    const GameData* d = Record();
    if (!d || !gameManager) return;
    platform::Image& fill = *controls_.winRewardFill;
    platform::Text& percent = *controls_.rewardPercent;
    fill.fillAmount = 0.0f;
    const int period = gameManager->levelsPerFoodType();
    // A period of 0 never changes the food type (the level advance divides by it in floating point),
    // so there is no progress to show: an empty bar, and a text that says so.
    if (period == 0) {
        percent.text = "0%";
        return;
    }
    // A negative period switches the food at the multiples of its size, as the level advance does.
    const int r = static_cast<int>(int64_t{d->level} % period);
    // The bar fills up; the text says at once where it ends (a text tween would show made-up figures).
    if (d->level != 0 && r == 0) {
        world().tweens.Fill(fill, 1.0f, 0.5f);
        percent.text = "100%";
        return;
    }
    const float f = static_cast<float>(std::abs(r)) / 10.0f;
    world().tweens.Fill(fill, f, 0.5f);
    percent.text = std::to_string(static_cast<int>(f * 100.0f)) + "%";
}

void UIManager::UpdateClaimCoins() {
    if (const int m = BandMultiplier(NeedleAngle(*controls_.spinner))) multiplier = m;
    if (Record()) SetText(*controls_.claim5xValue, ClaimCoins());
    controls_.claimMultiplierValue->text = MultiplierLabel(multiplier);
}

void UIManager::OnGetClickedHandler() {
    ClickSound(true);
    controls_.spinnerMotion->Stop();
    if (const GameData* d = Record()) StartSequence(CoinsSequence(d->currentLevelCoins));
}

void UIManager::OnClaim5XHandler() {
    ClickSound(false);
    // Without a video nothing is claimed: the needle swings on and the button stays to press again.
    if (!AdsRewardAvailable()) {
        RewardNADialogue();
        return;
    }
    // Stopped at once: the multiplier the button showed is the one the video pays.
    controls_.spinnerMotion->Stop();
    ShowConfirmation(MultiplierVideoQuestion(multiplier, ClaimCoins()), [this] { Reward5X(); });
}

int UIManager::ClaimCoins() const {
    const GameData* d = Record();
    return d ? Helpers::Saturate(int64_t{d->currentLevelCoins} * multiplier) : 0;
}

void UIManager::Reward5X() {
    if (Record()) StartSequence(CoinsSequence(ClaimCoins()));
}

void UIManager::ShowConfirmation(const std::string& question, watchVideoConfirmation onYes) {
    onConfirmationYesClicked = std::move(onYes);
    controls_.videoQuestionText->text = question;
    controls_.watchVideoConfirmationPanel->SetActive(true);
}

void UIManager::OnWatchVideoYesClickedHandler() {
    ClickSound(false);
    // The video asked about may be gone (closed early, failed to open): the question stays to answer.
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !AdsRewardAvailable()) {
        RewardNADialogue();
        return;
    }
    // The video may end after this scene is gone; the reward then belongs to nobody.
    platform::Ref<UIManager> self(this);
    ads->ShowRewardAd([self](const std::string&) {
        UIManager* ui = self.Get();
        if (!ui) return;
        if (ui->onConfirmationYesClicked) ui->onConfirmationYesClicked();
        ui->controls_.watchVideoConfirmationPanel->SetActive(false);
    });
}

void UIManager::OnWatchVideoNoClickedHandler() {
    ClickSound(false);
    controls_.watchVideoConfirmationPanel->SetActive(false);
}

void UIManager::RewardNADialogue() {
    FlashNotice(*this, controls_.rewardNAImg, "RewardNAHide");
}

void UIManager::PayUnpaidLevel() {
    if (levelPaid_) return;
    if (const GameData* d = Record()) {
        levelPaid_ = true;
        PayCoins(d->currentLevelCoins, nullptr);
    }
}

platform::Sequence UIManager::CoinsSequence(int coins) {
    controls_.getButton->interactable = false;
    controls_.claim5xButton->interactable = false;
    levelPaid_ = true;  // a quit from here on pays nothing more (the buttons are off already)
    GameData* d = PayCoins(coins, controls_.coinsValue_txt);
    if (!d) co_return;
    PlayState(*controls_.coinsSpreadAnimation, UICoinsAnimation);
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayUISingle(audio->coinClip);
    co_await WaitSeconds(1.2f);
    controls_.winPanel->SetActive(false);
    if (!gameManager) co_return;
    const int level = d->level;
    if (level % 2 == 0)
        SetRewardPanel();
    else if (level >= 3 && Helpers::IsPrime(level))
        gameManager->LoadActivity();
    else
        gameManager->LoadNextLevel();
}

// ---- Reward panel ----

void UIManager::SetRewardPanel() {
    const GameData* d = Record();
    const InGameData* data = Catalogue();
    if (!d || !data || !gameManager) return;
    const std::vector<int> lockedPans = LockedGear(*d, *data, GearKind::PAN);
    const std::vector<int> lockedHands = LockedGear(*d, *data, GearKind::HAND);
    // Once every pan is owned nothing is offered, even while hands are still locked.
    if (lockedPans.empty()) {
        gameManager->LoadNextLevel();
        return;
    }
    if (lockedHands.empty()) {
        SetUnlockOffer(GearKind::PAN, lockedPans);
        return;
    }
    const bool hand = world().device.RandomRange(0, 10) % 2 == 1;
    SetUnlockOffer(hand ? GearKind::HAND : GearKind::PAN, hand ? lockedHands : lockedPans);
}

void UIManager::SetUnlockOffer(GearKind kind, const std::vector<int>& locked) {
    const InGameData* data = Catalogue();
    if (!data || locked.empty()) return;
    rewardOffer = RewardOffer{kind, locked[world().device.RandomRange(0, static_cast<int>(locked.size()))]};
    if (const InGameHand* gear = At(GearCatalogue(*data, kind), rewardOffer->index))
        controls_.rewardRender->sprite = gear->shopRender;
    controls_.rewardPanel->SetActive(true);
}

void UIManager::OnRewardClaimClickedHandler() {
    if (!AdsRewardAvailable()) {
        RewardNADialogue();
        return;
    }
    const bool hand = rewardOffer && rewardOffer->kind == GearKind::HAND;
    ShowConfirmation(UnlockVideoQuestion(hand ? "hand" : "pan"), [this] { GiveReward(); });
}

void UIManager::OnRewardLooseClickedHandler() {
    if (gameManager) gameManager->LoadNextLevel();
}

void UIManager::GiveReward() {
    GameData* d = Record();
    const InGameData* data = Catalogue();
    if (d && data && rewardOffer) UnlockGear(*d, *data, rewardOffer->kind, rewardOffer->index);
    if (gameManager) gameManager->LoadNextLevel();
}

}  // namespace snackline
