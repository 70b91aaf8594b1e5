// ShopManager: tabs, highlight, food detail area, preview, paying, notices, the shared video
// confirmation with the coin reward, and closing.
#include "game/shop/ShopManager.h"

#include <algorithm>
#include <cmath>

#include "game/ads/AdsManager.h"
#include "game/audio/AudioSystem.h"
#include "game/core/BackPolicy.h"
#include "game/core/Helpers.h"
#include "game/save/DataManager.h"
#include "game/shop/FoodShopManager.h"
#include "game/shop/HandPanShopManager.h"
#include "game/shop/ItemButton.h"
#include "game/shop/PageSwiper.h"
#include "game/ui/Rewards.h"
#include "game/ui/UIManagerHelpers.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/World.h"

namespace snackline {

using platform::WaitSeconds;

namespace {

using ui_detail::Show;

void SetTabLook(platform::Button* tab, const platform::Sprite& sprite) {
    if (!tab) return;
    if (auto* image = tab->GetComponent<platform::Image>()) image->sprite = sprite;
}

}  // namespace

void ShopManager::ClickFeedback(bool withHaptic) {
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayUISingle(audio->buttonClick);
    if (withHaptic)
        if (VibrationSystem* vibration = VibrationSystem::Instance()) vibration->ButtonClickVibrate();
}

std::array<FoodShopManager*, 5> ShopManager::FoodManagers() const {
    return {pizzaShopManager, donutShopManager, hotDogShopManager, burgerShopManager, coffeeShopManager};
}

void ShopManager::Start() {
    pizzaShopManager = GetComponent<PizzaShopManager>();
    donutShopManager = GetComponent<DonutShopManager>();
    hotDogShopManager = GetComponent<HotDogShopManager>();
    burgerShopManager = GetComponent<BurgerShopManager>();
    coffeeShopManager = GetComponent<CoffeeShopManager>();
    handShopManager = GetComponent<HandShopManager>();
    panShopManager = GetComponent<PanShopManager>();
    ShowCoins();
    OnEatableButtonClickedHandler();
    // The food tab opens on the page of the food being played, where its equipped tile is highlighted.
    if (const GameData* d = DataManager::Record(); d && foodPages)
        foodPages->ShowPage(static_cast<int>(d->currentOngoingItem) + 1);
}

void ShopManager::ShowCoins() {
    // At once, and over a count still running from a reward: a purchase meanwhile must not be counted past.
    if (const GameData* d = DataManager::Record())
        if (coinsValueText) CoinCounter::Of(*coinsValueText).Set(d->coins);
}

void ShopManager::ShowTab(platform::GameObject* panel, platform::Button* tab) {
    ClickFeedback();
    for (platform::GameObject* p : {eatablePanel, handPanel, panPanel}) Show(p, p == panel);
    for (platform::Button* b : {eatablePanelButton, handPanelButton, panPanelButton})
        SetTabLook(b, b == tab ? tabButtonSelectedSprite : tabButtonNotSelectedSprite);
}

void ShopManager::OnEatableButtonClickedHandler() {
    ShowTab(eatablePanel, eatablePanelButton);
    SetEatablesButtons();
}

void ShopManager::OnHandButtonClickedHandler() {
    ShowTab(handPanel, handPanelButton);
    if (handShopManager) handShopManager->SetButtons();
}

void ShopManager::OnPanButtonClickedHandler() {
    ShowTab(panPanel, panPanelButton);
    if (panShopManager) panShopManager->SetButtons();
}

void ShopManager::SetEatablesButtons() {
    for (FoodShopManager* m : FoodManagers())
        if (m) m->SetButtons();
}

void ShopManager::OnItemButtonClickedHandler(ItemButton* script) {
    previousSelectedScriptGlobal = currentSelectedScriptGlobal;
    currentSelectedScriptGlobal = script;
    if (previousSelectedScriptGlobal) previousSelectedScriptGlobal->UnSelect();
    if (script) script->Selected();
}

void ShopManager::CutCoins(int value) {
    DataManager* dm = DataManager::Instance();
    if (!dm) return;
    world().log.Info("Item Bought for " + std::to_string(value) + " coins");
    dm->ChangeCoins(-int64_t{std::max(0, value)});
    ShowCoins();
}

void ShopManager::Notice(platform::Image* image, const char* name) {
    FlashNotice(*this, image, name);
}

void ShopManager::NotEnoughCoinsDialogue() {
    world().events.Emit("shop_notice", {{"notice", "not_enough_coins"}});
    Notice(notEnoughCoinsImg, "NotEnoughCoinsHide");
}

void ShopManager::RewardNADialogue() {
    world().events.Emit("shop_notice", {{"notice", "reward_not_available"}});
    Notice(rewardNAImg, "RewardNAHide");
}

void ShopManager::ShowBenefit() {
    Show(unlockAtMsg, false);
    Show(unlockButtons, false);
    Show(buttonBenefit, true);
}

void ShopManager::ShowUnlockButtons() {
    Show(unlockAtMsg, false);
    Show(unlockButtons, true);
    Show(buttonBenefit, false);
}

void ShopManager::ShowUnlockedAtMsg(const std::string& name, const std::string& levelNo) {
    Show(unlockAtMsg, true);
    Show(unlockButtons, false);
    Show(buttonBenefit, false);
    if (unlockAtText) unlockAtText->text = name + " unlock at level " + levelNo;
}

void ShopManager::Load3DViewer(const TemplateRef& modelToShow) {
    if (!Viewer3D) return;
    platform::Transform& viewer = Viewer3D->transform();
    if (viewer.childCount() > 0) Helpers::DestroyChildren(viewer);
    if (modelToShow) modelToShow.build(world(), &viewer);
}

void ShopManager::AskForVideo(const std::string& question, watchVideoConfirmation onYes) {
    if (!AdsRewardAvailable()) {
        RewardNADialogue();
        return;
    }
    onConfirmationYesClicked = std::move(onYes);
    if (videoQuestionText) videoQuestionText->text = question;
    Show(watchVideoConfirmationPanel, true);
}

void ShopManager::OnEatablesBuyButtonClickedHandler() {
    ClickFeedback();
    // Only a food tile says which food manager buys; a hand or pan tile highlighted buys nothing.
    auto* tile = dynamic_cast<FoodItemButton*>(currentSelectedScriptGlobal);
    if (!tile) return;
    const size_t type = static_cast<size_t>(tile->itemType);
    const auto managers = FoodManagers();
    if (type < managers.size() && managers[type]) managers[type]->OnBuyButtonClicked();
}

void ShopManager::OnEatablesFreeClickedHandler() {
    ClickFeedback();
    AskForVideo(CoinsVideoQuestion(coinsOnRewardVideo), [this] { CoinsReward(); });
}

void ShopManager::OnWatchVideoYesClickedHandler() {
    ClickFeedback();
    // The video asked about may be gone (closed early, failed to open): the question stays to answer.
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !AdsRewardAvailable()) {
        RewardNADialogue();
        return;
    }
    // The video may end after this scene is gone; the reward then belongs to nobody.
    platform::Ref<ShopManager> self(this);
    ads->ShowRewardAd([self](const std::string&) {
        ShopManager* shop = self.Get();
        if (!shop) return;
        if (shop->onConfirmationYesClicked) {
            auto action = shop->onConfirmationYesClicked;  // a later free press may replace it
            action();
        }
        Show(shop->watchVideoConfirmationPanel, false);
    });
}

void ShopManager::OnWatchVideoNoClickedHandler() {
    ClickFeedback();
    Show(watchVideoConfirmationPanel, false);
}

void ShopManager::CoinsReward() {
    StartSequence(CoinsRewardSequence(coinsOnRewardVideo));
}

platform::Sequence ShopManager::CoinsRewardSequence(int coins) {
    GameData* d = PayCoins(coins, coinsValueText);
    if (!d) co_return;
    world().log.Info(std::to_string(d->coins));
    Show(coinsSpreadAnimation, true);
    if (coinsSpreadAnimation)
        if (auto* animator = coinsSpreadAnimation->GetComponent<platform::Animator>()) animator->Play(UICoinsAnimation);
    co_await WaitSeconds(0.6f);
    Show(coinsSpreadAnimation, false);
}

void ShopManager::OnShopClosedClickedHandler() {
    ClickFeedback();
    if (DataManager* dm = DataManager::Instance()) dm->SaveData();
    world().events.Emit("shop_close", {});
    world().LoadScene("Main");
}

bool ShopManager::OnBackRequested() {
    const bool asking = watchVideoConfirmationPanel && watchVideoConfirmationPanel->activeSelf();
    switch (BackActionFor(asking ? BackScreen::ShopVideoQuestion : BackScreen::Shop)) {
        case BackAction::AnswerNo:
            OnWatchVideoNoClickedHandler();
            break;
        case BackAction::CloseShop:
            OnShopClosedClickedHandler();
            break;
        default:
            break;
    }
    return true;
}

void PreviewTurner::Update() {
    angle_ = std::fmod(angle_ + degreesPerSecond * world().time.deltaTime, 360.0f);
    transform().SetLocalEulerAngles(platform::Vector3(0.0f, angle_, 0.0f));
}

}  // namespace snackline
