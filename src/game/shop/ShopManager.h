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
#include "platform/Render.h"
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
    platform::Text* buyPriceText = nullptr;                   // the price on the buy button, beside the coin mark
    platform::Image* buyCoinIcon = nullptr;                   // hidden for a free variation
    std::shared_ptr<const snackline::InGameData> InGameData;  // the catalogue
    platform::GameObject* Viewer3D = nullptr;                 // carries a PreviewTurner
    // The preview's camera and the point it looks at, placed for each model so that it fits previewArea
    // (reference pixels, y down) whatever its size.
    platform::Transform* previewCamera = nullptr;
    platform::Transform* previewLookAt = nullptr;
    platform::Rect previewArea{0.0f, 0.0f, platform::kReferenceWidth, platform::kReferenceHeight};
    platform::ParticleSystem* celebrationBurst = nullptr;  // over the preview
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
    // The buy button's price: "BUY $ 300" with the coin mark; "BUY Free" for nothing.
    void SetBuyPrice(int price);
    void ShowUnlockedAtMsg(const std::string& name, const std::string& levelNo);
    // None of the three parts: a bought variation, equipped by pressing it.
    void ShowNoDetail();
    // The food page that shows (from 1, in ItemType order) is the one the detail area and the preview
    // describe: its category's tile pressed last, or its equipped one.
    void DescribeFoodPage(int page);
    // An unlock or a purchase: a burst over the preview, a sound, and the new model spun in place.
    void Celebrate();
    // Replaces the preview by a new instance of modelToShow under Viewer3D (the old one goes at the
    // end of the frame), turning about its own centre, with the camera fitted to its box; an empty
    // template only clears it.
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
    void ShowGearTab(HandPanShopManager* gear);
    void Notice(platform::Image* image, const char* name);
    void ShowCoins();
    void FramePreview(platform::GameObject& model);
    float previewSize_ = 1.0f;  // how far the model previewed reaches from its centre
};

// Turns the preview slowly about the vertical axis through the model's centre, which stays at anchor;
// a spin turns it once round quickly with a pop of its size.
class PreviewTurner : public platform::Component {
public:
    float degreesPerSecond = 40.0f;
    platform::Vector3 anchor{0.0f};  // where the model's centre stays (the turner's parent's space)
    platform::Vector3 pivot{0.0f};   // the model's centre in the turner's own space
    static constexpr float kSpinSeconds = 0.9f;
    static constexpr float kPop = 0.12f;  // the most the size grows in a spin
    void Spin() { spin_ = kSpinSeconds; }
    bool spinning() const { return spin_ > 0.0f; }
    void Update() override;
    // Puts the model at its present turn and size about the pivot (after a new pivot).
    void Place();

private:
    float angle_ = 0.0f;
    float spin_ = 0.0f;
    float scale_ = 1.0f;
};

}  // namespace snackline
