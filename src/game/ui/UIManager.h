// The main scene's interface: the start panel with the level bar, the in-run HUD with the coin counter
// and floating money texts, the settings panel and outside links, the 3-2-1 countdown, and the win
// flow (win panel, multiplier spinner, payout, hand/pan reward offer) that ends every level. One class
// in three files: UIManager.cpp (set-up, HUD, countdown, scene exits), UIManagerSettings.cpp (settings
// panel and outside links) and UIManagerWinFlow.cpp (the win flow).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/save/AccessSettings.h"
#include "game/save/GearUnlock.h"
#include "game/ui/LevelFlow.h"
#include "game/ui/LinkSettings.h"
#include "game/ui/MainControls.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/TweenAnimation.h"
#include "platform/UI.h"

namespace snackline {

// The hand or pan the reward panel offers for a video: which catalogue list, and the position in it.
struct RewardOffer {
    GearKind kind;
    int index;
};

class UIManager : public StaticInstance<UIManager> {
public:
    using watchVideoConfirmation = std::function<void()>;

    // Animation state names played on the floating texts and the coin burst.
    std::string UIPlusDollarAnimation = "UIPlusDollar";
    std::string UIMinusDollarAnimation = "UIMinusDollar";
    std::string UICoinsAnimation = "CoinsAnimation2";
    // The level flow (the scene's GameManager), held by a checked handle: it is not part of this interface.
    platform::Ref<LevelFlow> gameManager;

    platform::Ref<platform::GameObject> playerOverheadCanvas;  // the runner's, not part of this interface
    // What applies the accessibility settings to the scene as authored (set by the layout; the engine's
    // part is applied here): at SetUI, and at once on a change.
    std::function<void()> onAccessChanged;

    // Win flow.
    watchVideoConfirmation onConfirmationYesClicked;
    int multiplier = 0;
    std::optional<RewardOffer> rewardOffer;  // none until SetRewardPanel offers a hand or pan

    LinkSettings links;

    // Takes the controls the layout built, once, before the scene's first frame. Throws std::logic_error
    // naming every one that is missing.
    void TakeControls(MainControls controls);
    const MainControls& controls() const { return controls_; }

    // Called by the game flow.
    void SetUI();
    void OnMoneyIncreasedHandler(int value);
    void OnMoneyDecreasedHandler(int value);
    void ItemSellInLevel();
    platform::Sequence ThreeTwoOne();
    void LevelComplete();
    platform::Sequence OnGameWinHandler();
    void SetWinPanel();
    // Refreshes the multiplier and claim text from the needle angle; the spinner calls it as it moves.
    void UpdateClaimCoins();
    // What a watched video pays now: the level's coins times the multiplier (held at the largest count).
    int ClaimCoins() const;

    // Bound to controls.
    void OnGameStartClickedHandler();
    void OnSettingsClickedHandler();
    void OnSettingsPanelClosedHandler();
    void OnMusicToggleClickedHandler();
    void OnSoundToggleClickedHandler();
    void OnVibrationToggleClickedHandler();
    void OnAccessToggleClickedHandler(AccessSetting setting);
    void OnPrivacyPolicyHandler();
    void OnMoreGameHandler();
    void OnRateUsHandler();
    void OnShopButtonClickedHandler();
    void OnStackingActivityClicked();
    // During a run it asks first (the pause menu); otherwise the level starts again at once.
    void OnHomeButonClickedHandler();
    void OnGetClickedHandler();
    void OnClaim5XHandler();
    void OnWatchVideoYesClickedHandler();
    void OnWatchVideoNoClickedHandler();
    void OnRewardClaimClickedHandler();
    void OnRewardLooseClickedHandler();

    // Shows the settings panel; closing it shows returnTo again.
    void OpenSettings(platform::GameObject* returnTo);
    // Reloads "Main" to play the level again; the record is neither advanced nor saved.
    void GoHome();
    // The level's plain amount, into the record without the panel's show, unless its payout has begun
    // (for a quit before COLLECT; the caller saves).
    void PayUnpaidLevel();
    bool levelPaid() const { return levelPaid_; }

    // Internal steps of the win flow (public for tests).
    void SetSettings();
    void SetStartPanel();
    void NextItemFill();
    platform::Sequence CoinsSequence(int coins);
    void Reward5X();
    void SetRewardPanel();
    // Offers one of `locked` (indices of `kind`), drawn uniformly, on the reward panel.
    void SetUnlockOffer(GearKind kind, const std::vector<int>& locked);
    void GiveReward();
    void RewardNADialogue();
    // Opens the watch-video confirmation asking `question`, with onYes as the action a watched video runs.
    void ShowConfirmation(const std::string& question, watchVideoConfirmation onYes);

private:
    // Click feedback: the UI click sound (which fires the button haptic), plus one more haptic if asked.
    void ClickSound(bool withHaptic);
    GameData* Record() const;
    // Opens an outside address; when nothing takes it, the player is told instead of left waiting.
    void OpenLink(const std::string& url);
    const InGameData* Catalogue() const;
    // The win panel with every value it shows set: the level's coins, the claim and the next-food bar.
    void ShowWinPanel();
    bool ReducedMotion();
    MainControls controls_;
    platform::GameObject* settingsReturn_ = nullptr;
    bool levelPaid_ = false;  // the win flow's payout has begun: the level's coins are in the record
};

}  // namespace snackline
