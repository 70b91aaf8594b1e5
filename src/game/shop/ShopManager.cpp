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
#include "game/shop/PreviewFrame.h"
#include "game/ui/Rewards.h"
#include "game/ui/UIManagerHelpers.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/World.h"

namespace snackline {

using platform::WaitSeconds;

namespace {

using ui_detail::Show;

// Runs the shop screen: it switches tabs, keeps one highlighted tile, frames the 3D preview, and
// handles coins, video offers and closing. Opening a tab refreshes its tiles, which describes the
// equipped one, and then describes the page that is showing. currentSelectedScriptGlobal is shared
// by the food, hand and pan tabs and tells the buy button which tile is meant. A video offer
// passes through AskForVideo, which stores an action, and the Yes handler, which runs it once the
// ad reports back. PreviewTurner keeps the model turning about its centre between those events.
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
    // The order is relied on elsewhere: food page n shows element n - 1, and a tile's itemType is
    // used as an index into this array.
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
    // The managers must be fetched before this call, since opening the food tab refreshes each of
    // them.
    OnEatableButtonClickedHandler();
    // The food tab opens on the page of the food being played, where its equipped tile is highlighted;
    // from then on the details follow the page that shows.
    if (foodPages) {
        foodPages->onPageShown = [this](int page) { DescribeFoodPage(page); };
        // Comes after onPageShown is set, so that this call also describes the page. Food number 2
        // opens page 3, which is element 2 of FoodManagers, the hot dogs.
        if (const GameData* d = DataManager::Record()) foodPages->ShowPage(static_cast<int>(d->currentOngoingItem) + 1);
    }
    for (HandPanShopManager* gear : {handShopManager, panShopManager})
        if (gear && gear->pages) gear->pages->onPageShown = [gear](int page) { gear->DescribePage(page); };
}

void ShopManager::ShowCoins() {
    // At once, and over a count still running from a reward: a purchase meanwhile must not be counted past.
    if (const GameData* d = DataManager::Record())
        if (coinsValueText) CoinCounter::Of(*coinsValueText).Set(d->coins);
}

void ShopManager::ShowTab(platform::GameObject* panel, platform::Button* tab) {
    ClickFeedback();
    // Panels and tab buttons are matched by pointer, so one call turns the chosen pair on and the
    // other two pairs off.
    for (platform::GameObject* p : {eatablePanel, handPanel, panPanel}) Show(p, p == panel);
    for (platform::Button* b : {eatablePanelButton, handPanelButton, panPanelButton})
        SetTabLook(b, b == tab ? tabButtonSelectedSprite : tabButtonNotSelectedSprite);
}

void ShopManager::OnEatableButtonClickedHandler() {
    ShowTab(eatablePanel, eatablePanelButton);
    SetEatablesButtons();
    // The refresh describes the food being played; the page left showing may be another's.
    if (foodPages) DescribeFoodPage(foodPages->currentPage);
}

void ShopManager::OnHandButtonClickedHandler() {
    ShowTab(handPanel, handPanelButton);
    ShowGearTab(handShopManager);
}

void ShopManager::OnPanButtonClickedHandler() {
    ShowTab(panPanel, panPanelButton);
    ShowGearTab(panShopManager);
}

void ShopManager::ShowGearTab(HandPanShopManager* gear) {
    if (!gear) return;
    gear->SetButtons();
    // The refresh ends on the equipped tile. If that is tile 7 while page 1 shows, with 3 tiles to
    // a page, the details move to tile 0; if it lies on the showing page, it stays described.
    if (gear->pages) gear->DescribePage(gear->pages->currentPage);
}

void ShopManager::SetEatablesButtons() {
    for (FoodShopManager* m : FoodManagers())
        if (m) m->SetButtons();
}

void ShopManager::OnItemButtonClickedHandler(ItemButton* script) {
    previousSelectedScriptGlobal = currentSelectedScriptGlobal;
    currentSelectedScriptGlobal = script;
    // The old tile is cleared before the new one is lit. When the same tile is pressed twice both
    // pointers are equal, and the opposite order would leave it without a highlight.
    if (previousSelectedScriptGlobal) previousSelectedScriptGlobal->UnSelect();
    if (script) script->Selected();
}

void ShopManager::CutCoins(int value) {
    DataManager* dm = DataManager::Instance();
    if (!dm) return;
    world().log.Info("Item Bought for " + std::to_string(value) + " coins");
    // A price of 250 changes the balance by -250. A negative value is raised to 0, so a purchase
    // can never add coins.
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

// ShowBenefit, ShowUnlockButtons, ShowNoDetail and ShowUnlockedAtMsg each set all three parts of
// the detail area, so at most one shows whichever was called before.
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

void ShopManager::SetBuyPrice(int price) {
    if (buyPriceText) buyPriceText->text = PriceText(price);
    // The coin icon goes away at price 0, where the text reads "Free".
    if (buyCoinIcon) Show(&buyCoinIcon->gameObject(), price > 0);
}

void ShopManager::ShowNoDetail() {
    Show(unlockAtMsg, false);
    Show(unlockButtons, false);
    Show(buttonBenefit, false);
}

void ShopManager::DescribeFoodPage(int page) {
    const auto managers = FoodManagers();
    if (page < 1 || page > static_cast<int>(managers.size())) return;
    // Each food manager remembers its own tile in currentClickedScript, so returning to a page
    // describes the tile last described there.
    if (FoodShopManager* m = managers[static_cast<size_t>(page - 1)]) m->Describe(m->currentClickedScript);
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
    // The old model is removed before the reference is checked, so an empty reference leaves the
    // viewer empty.
    if (viewer.childCount() > 0) Helpers::DestroyChildren(viewer);
    if (!modelToShow) return;
    if (platform::GameObject* model = modelToShow.build(world(), &viewer)) FramePreview(*model);
}

void ShopManager::FramePreview(platform::GameObject& model) {
    auto* turner = Viewer3D->GetComponent<PreviewTurner>();
    const PreviewBox box = ModelBox(model);
    // A model with no drawn part has nothing to fit, so the camera, the pivot and previewSize_
    // stay as the previous model left them.
    if (box.empty) return;
    if (turner) {
        // ModelBox measures in the space of the model's parent, which is the viewer, so the centre
        // can serve directly as the turner's pivot.
        turner->pivot = box.centre();
        turner->Place();  // about its centre from its first frame on
    }
    // Kept for Celebrate, which scales the confetti by it.
    previewSize_ = std::max(box.turnRadius(), box.halfHeight());
    if (celebrationBurst) celebrationBurst->transform().SetLocalPosition(turner ? turner->anchor : box.centre());
    if (!previewCamera || !previewLookAt) return;
    auto* cam = previewCamera->gameObject().GetComponent<platform::VirtualCamera>();
    // With a turner the model's centre always sits at the anchor. Without one, the box centre is
    // converted from the viewer's space.
    const platform::Vector3 centre = turner ? turner->anchor : Viewer3D->transform().TransformPoint(box.centre());
    // Seen from the front and above, as the tiles show it; the pop of a spin is allowed for.
    constexpr float kPop = 1.0f + PreviewTurner::kPop;
    // Radius and height are both enlarged by the pop, so the model still fits the area at the
    // largest moment of a spin. The direction looks forward along z and downwards.
    const PreviewShot shot = FrameTurning(centre, box.turnRadius() * kPop, box.halfHeight() * kPop, previewArea,
                                          cam ? cam->fieldOfView : 60.0f, platform::Vector3(0.0f, -0.6f, 1.0f));
    previewCamera->SetLocalPosition(shot.eye);
    previewLookAt->SetLocalPosition(shot.target);
}

void ShopManager::Celebrate() {
    if (celebrationBurst) {
        // Confetti to the model's size: small pieces flying out a little past its rim.
        celebrationBurst->size = 0.15f * previewSize_;
        // Speed times duration comes to twice previewSize_: a size of 0.5 and a duration of 0.8
        // give a speed of 1.25. Size and speed are set before Play so that they apply to this
        // burst.
        celebrationBurst->speed = 2.0f * previewSize_ / celebrationBurst->duration;
        celebrationBurst->Play();
    }
    if (AudioSystem* audio = AudioSystem::Instance()) audio->PlaySfxSingle(audio->winStackClip);
    if (Viewer3D)
        if (auto* turner = Viewer3D->GetComponent<PreviewTurner>()) turner->Spin();
    world().events.Emit("shop_celebrate", {});
}

void ShopManager::AskForVideo(const std::string& question, watchVideoConfirmation onYes) {
    // With no ad ready, only the notice appears; the stored action and the question text are left
    // as they were.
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
    // The cast type is checked against the array's size before it is used as an index, so a type
    // with no food manager buys nothing.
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
        // The reference gives null once the shop is gone, so nothing of the shop may be touched
        // before this check.
        ShopManager* shop = self.Get();
        if (!shop) return;
        if (shop->onConfirmationYesClicked) {
            auto action = shop->onConfirmationYesClicked;  // a later free press may replace it
            action();
        }
        // The panel closes only after the action has run, so the question stays up while the ad
        // plays.
        Show(shop->watchVideoConfirmationPanel, false);
    });
}

void ShopManager::OnWatchVideoNoClickedHandler() {
    ClickFeedback();
    // The stored action is kept but not run; the next AskForVideo that finds an ad overwrites it.
    Show(watchVideoConfirmationPanel, false);
}

void ShopManager::CoinsReward() {
    StartSequence(CoinsRewardSequence(coinsOnRewardVideo));
}

platform::Sequence ShopManager::CoinsRewardSequence(int coins) {
    // The coins are paid before the animation and its wait, so the payment does not depend on the
    // animation finishing.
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
    // Must come before the scene change: a hand or pan equipped by pressing an owned tile has so
    // far been changed only in the record in memory.
    if (DataManager* dm = DataManager::Instance()) dm->SaveData();
    world().events.Emit("shop_close", {});
    world().LoadScene("Main");
}

bool ShopManager::OnBackRequested() {
    // While the video question is open, back is looked up for the question and not for the shop,
    // so it can answer No without closing the shop.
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
    // True is returned whatever the action was, including when nothing was done.
    return true;
}

void PreviewTurner::Update() {
    const float dt = world().time.deltaTime;
    float scale = 1.0f;
    float speed = degreesPerSecond;
    if (spin_ > 0.0f) {
        // Once round over the spin on top of the slow turn, easing out; the size pops up and back.
        const float p = 1.0f - spin_ / kSpinSeconds;
        // The extra speed falls in a straight line from 720 / kSpinSeconds to 0. Its average is
        // half of that, so over the whole spin it adds 360 degrees, one full round.
        speed += 2.0f * 360.0f / kSpinSeconds * (1.0f - p);
        // Half a sine wave: the scale is 1 at both ends and 1 + kPop halfway through. Frames
        // outside a spin use 1, so no enlargement is left over.
        scale = 1.0f + kPop * std::sin(3.1415927f * std::clamp(p, 0.0f, 1.0f));
        spin_ = std::max(0.0f, spin_ - dt);
    }
    // Wrapping keeps the angle small, so it does not lose float precision as the model goes on
    // turning.
    angle_ = std::fmod(angle_ + speed * dt, 360.0f);
    scale_ = scale;
    Place();
}

void PreviewTurner::Place() {
    const platform::Quaternion turn = platform::EulerDegrees(platform::Vector3(0.0f, angle_, 0.0f));
    transform().SetLocalRotation(turn);
    transform().SetLocalScale(platform::Vector3(scale_));
    // The pivot stays at the anchor however the model turns or pops.
    transform().SetLocalPosition(anchor - turn * (pivot * scale_));
}

}  // namespace snackline
