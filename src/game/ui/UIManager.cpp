// UIManager: the menus, the HUD, the countdown and the win flow of the main scene, plus the reader of
// the outside links (the only JSON this module parses).
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/flow/GameManager.h"
#include "game/core/Helpers.h"
#include "game/data/DataManager.h"
#include "game/data/FileRead.h"
#include "game/ui/MultiplierBands.h"
#include "game/ui/NeedleSpinner.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace snackline {

using platform::WaitFrame;
using platform::WaitSeconds;

namespace {

void Show(platform::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

template <class C>
void ShowOwner(C* component, bool on) {
    if (component) component->gameObject().SetActive(on);
}

void PlayState(platform::GameObject* go, const std::string& state) {
    if (!go) return;
    if (auto* animator = go->GetComponent<platform::Animator>()) animator->Play(state);
}

void SetText(platform::Text* text, int value) {
    if (text) text->text = std::to_string(value);
}

template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

}  // namespace

// ---- Outside links ----

LinkSettings ReadLinkSettings(const std::string& contentDir, std::vector<ContentProblem>& problems) {
    LinkSettings links;
    const std::string path = contentDir + "/links.json";
    std::string text, error;
    switch (ReadSmallFile(path, kMaxContentFileSize, text, error)) {
        case FileReadStatus::Missing:
            problems.push_back({path, "", "is missing (the built-in addresses are used)"});
            return links;
        case FileReadStatus::Unreadable:
            problems.push_back({path, "", error + " (the built-in addresses are used)"});
            return links;
        case FileReadStatus::Ok:
            break;
    }
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) {
        problems.push_back({path, "", "is not a readable JSON object (the built-in addresses are used)"});
        return links;
    }
    const std::pair<const char*, std::string*> keys[] = {{"privacyPolicyUrl", &links.privacyPolicyUrl},
                                                         {"publisherStoreName", &links.publisherStoreName},
                                                         {"packageId", &links.packageId}};
    for (const auto& [key, value] : root.items()) {
        const auto field = std::ranges::find_if(keys, [&](const auto& k) { return key == k.first; });
        if (field == std::end(keys))
            problems.push_back({path, key, "unknown key"});
        else if (!value.is_string() || value.get_ref<const std::string&>().empty())
            problems.push_back(
                {path, key, "must be a text that is not empty (keeping " + *field->second + ")"});
        else
            *field->second = value.get<std::string>();
    }
    return links;
}

LinkSettings LoadLinkSettings(const std::string& contentDir, platform::Log& log) {
    std::vector<ContentProblem> problems;
    LinkSettings links = ReadLinkSettings(contentDir, problems);
    for (const ContentProblem& p : problems) log.Error("Links: " + p.ToString());
    return links;
}

// ---- Shared helpers ----

GameData* UIManager::Record() const {
    DataManager* dm = DataManager::Instance();
    return dm ? &dm->gameDta : nullptr;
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

void UIManager::SetUI() {
    Show(playerOverheadCanvas, false);
    if (const GameData* d = Record()) {
        SetText(coinsValue_txt, d->coins);
        SetText(gamePlayCurrentLevelNo, d->level);
    }
    SetSettings();
    SetStartPanel();
    SetWinPanel();
}

void UIManager::SetSettings() {
    const GameData* d = Record();
    if (!d) return;
    // Showing the saved state is not a change by the player: the toggle handlers stay silent.
    if (musicToggle) musicToggle->SetIsOn(d->music, false);
    if (soundToggle) soundToggle->SetIsOn(d->sound, false);
    if (vibrationToggle) vibrationToggle->SetIsOn(d->vibration, false);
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

void UIManager::SetWinPanel() {
    const GameData* d = Record();
    if (!d) return;
    if (const InGameData* data = Catalogue())
        if (const InGameItem* item = At(data->InGameItems, static_cast<int>(d->nextItemToGo))) {
            if (winRewardRender) winRewardRender->sprite = item->generalRender;
            if (winRewardFill) winRewardFill->sprite = item->generalRender;
        }
    SetText(winLevelNo, d->level);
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
    PlayState(coinsSpreadAnimation, UICoinsAnimation);
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayUISingle(audio->coinClip);
    if (const GameData* d = Record()) SetText(coinsValue_txt, d->coins);
}

platform::Sequence UIManager::ThreeTwoOne() {
    Show(loadingAdPanel, true);
    ShowOwner(three21TXT, true);
    for (int counter = 3; counter > 0; --counter) {
        if (three21TXT) {
            three21TXT->text = std::to_string(counter);
            if (auto* pop = three21TXT->GetComponent<platform::TweenAnimation>()) pop->Restart();
        }
        co_await WaitSeconds(0.6f);
    }
    Show(loadingAdPanel, false);
    co_await WaitFrame();
}

void UIManager::LevelComplete() {
    StartSequence(OnGameWinHandler());
}

// ---- Menu controls ----

void UIManager::OnGameStartClickedHandler() {
    ClickSound(true);
    Show(startPanel, false);
    Show(gamePanel, true);
    Show(playerOverheadCanvas, true);
    if (gameManager) gameManager->OnGameStarted();
}

void UIManager::OnSettingsClickedHandler() {
    ClickSound(true);
    Show(startPanel, false);
    Show(settingsPanel, true);
}

void UIManager::OnSettingsPanelClosedHandler() {
    Show(settingsPanel, false);
    Show(startPanel, true);
    if (DataManager* dm = DataManager::Instance()) dm->SaveData();
}

void UIManager::OnMusicToggleClickedHandler() {
    GameData* d = Record();
    if (!d || !musicToggle) return;
    AudioSystem* audio = AudioSystem::Instance();
    d->music = musicToggle->isOn;
    if (!audio) return;
    if (d->music)
        audio->PlayMusic(audio->titleClip, true);
    else
        audio->StopBackgroundMusic();
}

void UIManager::OnSoundToggleClickedHandler() {
    if (GameData* d = Record(); d && soundToggle) d->sound = soundToggle->isOn;
}

void UIManager::OnVibrationToggleClickedHandler() {
    if (GameData* d = Record(); d && vibrationToggle) d->vibration = vibrationToggle->isOn;
}

void UIManager::OnPrivacyPolicyHandler() {
    ClickSound(true);
    world().device.OpenURL(links.privacyPolicyUrl);
}

void UIManager::OnMoreGameHandler() {
    ClickSound(true);
    world().device.OpenURL("market://search?q=pub:" + links.publisherStoreName);
}

void UIManager::OnRateUsHandler() {
    ClickSound(false);
    world().device.OpenURL("market://details?id=" + links.packageId);
}

void UIManager::OnShopButtonClickedHandler() {
    world().LoadScene("Shop");
}

void UIManager::OnStackingActivityClicked() {
    world().LoadScene("StackingActivity");
}

void UIManager::OnHomeButonClickedHandler() {
    ClickSound(false);
    world().LoadScene("Main");
}

// ---- Win flow ----

platform::Sequence UIManager::OnGameWinHandler() {
    if (AdsInterstitialLoaded()) {
        co_await WaitSeconds(2.2f);
        StartSequence(ThreeTwoOne());
        co_await WaitSeconds(2.2f);
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
        Show(gamePanel, false);
        co_await WaitSeconds(2.2f);
    } else {
        Show(gamePanel, false);
        co_await WaitSeconds(2.2f);
    }
    Show(winPanel, true);
    ShowOwner(getButton, false);
    if (const GameData* d = Record()) SetText(getCoinsValue, d->currentLevelCoins);
    if (spinnerMotion) spinnerMotion->Play();
    NextItemFill();
    co_await WaitSeconds(2.0f);
    ShowOwner(getButton, true);
}

void UIManager::NextItemFill() {
    const GameData* d = Record();
    if (!d || !winRewardFill || !rewardPercent || !gameManager) return;
    winRewardFill->fillAmount = 0.0f;
    const int period = gameManager->newItemAfterEveryNLevels;
    // A period of 0 never changes the food type (the level advance divides by it in floating point),
    // so there is no progress to show: an empty bar, and a text that says so.
    if (period == 0) {
        rewardPercent->text = "0%";
        return;
    }
    // A negative period switches the food at the multiples of its size, as the level advance does.
    const int r = static_cast<int>(int64_t{d->level} % period);
    if (d->level != 0 && r == 0) {
        world().tweens.Fill(*winRewardFill, 1.0f, 0.5f);
        world().tweens.TextTo(*rewardPercent, "100%", 0.5f);
        return;
    }
    const float f = static_cast<float>(std::abs(r)) / 10.0f;
    world().tweens.Fill(*winRewardFill, f, 0.5f);
    world().tweens.TextTo(*rewardPercent, std::to_string(static_cast<int>(f * 100.0f)) + "%", 0.5f);
}

void UIManager::UpdateClaimCoins() {
    if (!spinner) return;
    if (const int m = BandMultiplier(NeedleAngle(*spinner))) multiplier = m;
    if (const GameData* d = Record())
        SetText(claim5xValue, Helpers::Saturate(int64_t{d->currentLevelCoins} * multiplier));
    if (claimMultiplierValue) claimMultiplierValue->text = MultiplierLabel(multiplier);
}

void UIManager::OnGetClickedHandler() {
    ClickSound(true);
    if (spinnerMotion) spinnerMotion->Stop();
    if (const GameData* d = Record()) StartSequence(CoinsSequence(d->currentLevelCoins));
}

void UIManager::OnClaim5XHandler() {
    ClickSound(false);
    if (spinnerMotion) spinnerMotion->Stop();
    if (AdsRewardAvailable())
        ShowConfirmation([this] { Reward5X(); });
    else
        RewardNADialogue();
}

void UIManager::Reward5X() {
    if (const GameData* d = Record())
        StartSequence(CoinsSequence(Helpers::Saturate(int64_t{d->currentLevelCoins} * multiplier)));
}

void UIManager::ShowConfirmation(watchVideoConfirmation onYes) {
    onConfirmationYesClicked = std::move(onYes);
    Show(watchVideoConfirmationPanel, true);
}

void UIManager::OnWatchVideoYesClickedHandler() {
    ClickSound(false);
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    // The video may end after this scene is gone; the reward then belongs to nobody.
    platform::Ref<UIManager> self(this);
    ads->ShowRewardAd([self](const std::string&) {
        UIManager* ui = self.Get();
        if (!ui) return;
        if (ui->onConfirmationYesClicked) ui->onConfirmationYesClicked();
        Show(ui->watchVideoConfirmationPanel, false);
    });
}

void UIManager::OnWatchVideoNoClickedHandler() {
    ClickSound(false);
    Show(watchVideoConfirmationPanel, false);
}

void UIManager::RewardNADialogue() {
    if (!rewardNAImg) return;
    platform::Image* notice = rewardNAImg;
    // A zero-length tween applies at once whatever its delay, so the return to transparent is a timed call.
    world().tweens.Fade(*notice, 1.0f, 0.2f).OnComplete([this, notice] {
        Invoke("RewardNAHide", 0.5f, [notice] { notice->color.a = 0.0f; });
    });
}

platform::Sequence UIManager::CoinsSequence(int coins) {
    if (getButton) getButton->interactable = false;
    if (claim5xButton) claim5xButton->interactable = false;
    GameData* d = Record();
    if (!d) co_return;
    d->coins = Helpers::AddSaturated(d->coins, coins);
    world().events.Emit("coins", {{"coins", d->coins}});
    if (coinsValue_txt) world().tweens.TextTo(*coinsValue_txt, std::to_string(d->coins), 1.0f);
    PlayState(coinsSpreadAnimation, UICoinsAnimation);
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayUISingle(audio->coinClip);
    co_await WaitSeconds(1.2f);
    Show(winPanel, false);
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
    auto locked = [](size_t count, const std::vector<int32_t>& unlocked) {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(count); ++i)
            if (std::find(unlocked.begin(), unlocked.end(), i) == unlocked.end()) out.push_back(i);
        return out;
    };
    const std::vector<int> lockedPans = locked(data->inGamePans.size(), d->unlockedPans);
    const std::vector<int> lockedHands = locked(data->inGameHands.size(), d->unlockedHands);
    if (lockedPans.empty()) {
        gameManager->LoadNextLevel();
        return;
    }
    if (lockedHands.empty()) {
        SetPanUnlock(lockedPans);
        return;
    }
    const int a = world().device.RandomRange(0, 10);
    toss = a % 2;
    if (a % 2 == 1)
        SetHandUnlock(lockedHands);
    else
        SetPanUnlock(lockedPans);
}

void UIManager::SetHandUnlock(const std::vector<int>& lockedHands) {
    const InGameData* data = Catalogue();
    if (!data || lockedHands.empty()) return;
    random = lockedHands[world().device.RandomRange(0, static_cast<int>(lockedHands.size()))];
    if (const InGameHand* hand = At(data->inGameHands, random))
        if (rewardRender) rewardRender->sprite = hand->shopRender;
    toss = 1;
    Show(rewardPanel, true);
}

void UIManager::SetPanUnlock(const std::vector<int>& lockedPans) {
    const InGameData* data = Catalogue();
    if (!data || lockedPans.empty()) return;
    random = lockedPans[world().device.RandomRange(0, static_cast<int>(lockedPans.size()))];
    if (const InGameHand* pan = At(data->inGamePans, random))
        if (rewardRender) rewardRender->sprite = pan->shopRender;
    toss = 0;
    Show(rewardPanel, true);
}

void UIManager::OnRewardClaimClickedHandler() {
    if (AdsRewardAvailable())
        ShowConfirmation([this] { GiveReward(); });
    else
        RewardNADialogue();
}

void UIManager::OnRewardLooseClickedHandler() {
    if (gameManager) gameManager->LoadNextLevel();
}

void UIManager::GiveReward() {
    GameData* d = Record();
    const InGameData* data = Catalogue();
    if (d && data) {
        // Hands and pans keep their progress the same way; only the lists differ.
        auto unlock = [&](const std::vector<InGameHand>& catalogue, auto& progress,
                          std::vector<int32_t>& unlocked, int32_t& selected) {
            const InGameHand* entry = At(catalogue, random);
            if (!entry || random >= static_cast<int>(progress.size())) return;
            progress[random].watchedVideos = entry->unlockingVideos;
            unlocked.push_back(random);
            selected = random;
        };
        if (toss == 1) unlock(data->inGameHands, d->handsData, d->unlockedHands, d->currentSelectedHand);
        if (toss == 0) unlock(data->inGamePans, d->pansData, d->unlockedPans, d->currentPanSelected);
    }
    if (gameManager) gameManager->LoadNextLevel();
}

}  // namespace snackline
