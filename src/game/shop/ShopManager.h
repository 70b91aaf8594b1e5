// The shop scene's controller: the three tabs (food, hands, pans), the highlight of the tile pressed
// last across all tabs, the food detail area, the turning 3D preview, the coin counter, the two short
// notices, the watch-video confirmation shared by every tab with the coin reward of the food tab, and
// closing with a save. The seven category managers sit on the same object and call back into it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "game/content/InGameData.h"
#include "game/core/Singleton.h"
#include "platform/Sequence.h"
#include "platform/UI.h"

namespace snackline {

class ItemButton;
class PageSwiper;
class FoodShopManager;
class HandPanShopManager;

class ShopManager : public StaticInstance<ShopManager> {
public:
    using watchVideoConfirmation = std::function<void()>;

    std::string UICoinsAnimation = "CoinsAnimation2";
    int coinsOnRewardVideo = 50;
    watchVideoConfirmation onConfirmationYesClicked;  // one action at a time: assignment replaces it
    platform::Sprite tabButtonSelectedSprite, tabButtonNotSelectedSprite;
    platform::GameObject* handPanel = nullptr;
    platform::GameObject* panPanel = nullptr;
    platform::GameObject* eatablePanel = nullptr;
    PageSwiper* foodPages = nullptr;  // one page per food type, in ItemType order
    platform::Button* handPanelButton = nullptr;
    platform::Button* panPanelButton = nullptr;
    platform::Button* eatablePanelButton = nullptr;
    platform::GameObject* unlockAtMsg = nullptr;
    platform::GameObject* unlockButtons = nullptr;
    platform::GameObject* buttonBenefit = nullptr;
    platform::Text* unlockAtText = nullptr;
    platform::Text* coinsValueText = nullptr;
    platform::Button* buyButton = nullptr;
    std::shared_ptr<const snackline::InGameData> InGameData;  // the catalogue
    platform::GameObject* Viewer3D = nullptr;
    platform::GameObject* coinsSpreadAnimation = nullptr;
    platform::Image* rewardNAImg = nullptr;
    platform::Image* notEnoughCoinsImg = nullptr;
    platform::GameObject* watchVideoConfirmationPanel = nullptr;
    platform::Text* videoQuestionText = nullptr;  // the confirmation's question: what the video gives
    FoodShopManager* pizzaShopManager = nullptr;
    FoodShopManager* donutShopManager = nullptr;
    FoodShopManager* hotDogShopManager = nullptr;
    FoodShopManager* burgerShopManager = nullptr;
    FoodShopManager* coffeeShopManager = nullptr;
    HandPanShopManager* handShopManager = nullptr;
    HandPanShopManager* panShopManager = nullptr;
    ItemButton* previousSelectedScriptGlobal = nullptr;
    ItemButton* currentSelectedScriptGlobal = nullptr;

    // Control handlers.
    void OnEatableButtonClickedHandler();
    void OnHandButtonClickedHandler();
    void OnPanButtonClickedHandler();
    void OnEatablesBuyButtonClickedHandler();
    void OnEatablesFreeClickedHandler();
    void OnWatchVideoYesClickedHandler();
    void OnWatchVideoNoClickedHandler();
    void OnShopClosedClickedHandler();

    // Services of the category managers.
    void OnItemButtonClickedHandler(ItemButton* script);
    // Pays a purchase the caller has checked the total covers; never takes the total below 0. Not saved.
    void CutCoins(int value);
    void NotEnoughCoinsDialogue();
    void RewardNADialogue();
    void ShowBenefit();
    void ShowUnlockButtons();
    void ShowUnlockedAtMsg(const std::string& name, const std::string& levelNo);
    // Replaces the preview by a new instance of modelToShow under Viewer3D (the old one goes at the
    // end of the frame); an empty template only clears it.
    void Load3DViewer(const TemplateRef& modelToShow);
    // A free button with a video ready: stores onYes and opens the confirmation asking `question` (what
    // the video gives); else the notice.
    void AskForVideo(const std::string& question, watchVideoConfirmation onYes);

    void SetEatablesButtons();
    void CoinsReward();
    // Click sound, and the soft haptic when withHaptic.
    static void ClickFeedback(bool withHaptic = true);
    // The five food managers in ItemType order (null where one is missing).
    std::array<FoodShopManager*, 5> FoodManagers() const;

protected:
    void Start() override;
    // Back (Escape, the phone's back gesture): closes the video question, or else the shop, as its close
    // button does.
    bool OnBackRequested() override;

private:
    platform::Sequence CoinsRewardSequence(int coins);
    void ShowTab(platform::GameObject* panel, platform::Button* tab);
    void Notice(platform::Image* image, const char* name);
    void ShowCoins();
};

// Turns the preview slowly about the vertical axis.
class PreviewTurner : public platform::Component {
public:
    float degreesPerSecond = 40.0f;
    void Update() override;

private:
    float angle_ = 0.0f;
};

}  // namespace snackline
