// ShopBot: one pass through the shop a visit, a person's pause before each tap.
#include "app/ShopBot.h"

#include "game/ads/AdsManager.h"
#include "game/save/DataManager.h"
#include "game/shop/FoodShopManager.h"
#include "game/shop/HandPanShopManager.h"
#include "game/shop/ShopManager.h"

namespace snackline {

namespace {

// Plays one shop visit as a chain of steps, at most one tap a call. BeforeFrame notices a new
// shop, waits until nextAt_, then looks for the current step's button; Tapped aims at it, stores
// the next step and starts the next pause. A step whose button is missing or unusable gives way to
// a later one, so the visit works its way towards Close. WantsShop reads the level that
// BeforeFrame noted, which keeps a level from getting a second visit.
bool Usable(platform::GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    auto* button = go->GetComponent<platform::Selectable>();
    return (!button || button->interactable) && go->GetComponent<platform::RectTransform>();
}

platform::GameObject* Child(platform::GameObject* parent, const char* name) {
    platform::Transform* t = parent ? parent->transform().Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// Needs a RectTransform on the object, so callers test Usable first.
platform::Vector2 Centre(platform::GameObject& go) {
    return go.GetComponent<platform::RectTransform>()->ScreenRect().center();
}

// On screen: the tile's page is the one showing.
bool OnScreen(platform::GameObject& go) {
    // Only the horizontal centre is tested: at a width of 1080, a tile centred at 540 is showing
    // and one at 1620 is not.
    const float x = Centre(go).x;
    return x > 0.0f && x < platform::kReferenceWidth;
}
}  // namespace

// Takes one draw, so the same seed picks the same levels: a phase of 2 means levels 2, 6, 10 and
// so on.
ShopBot::ShopBot(uint64_t seed) : phase_(static_cast<int>(std::mt19937_64(seed ^ 0x5B0Bull)() % 4)) {}

bool ShopBot::WantsShop(int level) const {
    return level != visited_ && level % 4 == phase_;
}

bool ShopBot::Ready(platform::World& world) const {
    return world.time.time >= nextAt_;
}

// Where a finger lands on go: its centre, or else the nearest row of it that nothing covers (the banner
// strip hides the lower part of the detail area's buttons).
platform::Vector2 TapPoint(platform::World& world, platform::GameObject& go) {
    const platform::Rect r = go.GetComponent<platform::RectTransform>()->ScreenRect();
    const platform::Vector2 c = r.center();
    // Works outwards from the centre in steps of 10: for a height of 100 centred at 1500 it tries
    // 1500, 1490, 1510, 1480, 1520, up to 1460 and 1540. If no row hits, the centre is returned
    // all the same.
    for (float dy = 0.0f; dy < r.h / 2.0f; dy += 10.0f) {
        for (float y : {c.y - dy, c.y + dy}) {
            platform::Component* hit = world.ui.HitTest({c.x, y});
            // The hit must be on the object itself; a hit on one of its children counts as
            // covered.
            if (hit && &hit->gameObject() == &go) return {c.x, y};
        }
    }
    return c;
}

void ShopBot::Tapped(platform::World& world, platform::GameObject& go, platform::Vector2* tap, Step next) {
    *tap = TapPoint(world, go);
    step_ = next;
    nextAt_ = world.time.time + kReactionSeconds;
}

bool ShopBot::BeforeFrame(platform::World& world, platform::Vector2* tap) {
    ShopManager* shop = ShopManager::Instance();
    if (!shop || !shop->gameObject().activeInHierarchy()) {
        shop_ = nullptr;  // a later shop may well sit where this one was
        return false;
    }
    DataManager* dm = DataManager::Instance();
    // A new visit starts over at Food, whatever step the last one ended on, and pauses before its
    // first tap.
    if (shop_ != shop) {
        shop_ = shop;
        step_ = Step::Food;
        nextAt_ = world.time.time + kReactionSeconds;
        if (dm) visited_ = dm->gameDta.level;
    }
    // Still true while waiting, since the shop is showing even though there is no tap this frame.
    if (!Ready(world) || !dm) return true;
    const int coins = dm->gameDta.coins;
    switch (step_) {
        case Step::Food: {
            // The cheapest variation for sale on the page showing that the coins cover.
            FoodItemButton* best = nullptr;
            for (FoodShopManager* m : shop->FoodManagers()) {
                if (!m) continue;
                for (FoodItemButton* t : m->panelButtons) {
                    if (!t || t->state != ButtonState::UNLOCKED || t->price > coins || !Usable(&t->gameObject()) ||
                        !OnScreen(t->gameObject()))
                        continue;
                    // Strictly less, so the first of equal prices wins: with 50 coins and prices
                    // 60, 50, 30, 30 the first 30 is chosen. A price equal to the coins is
                    // affordable.
                    if (!best || t->price < best->price) best = t;
                }
            }
            // With nothing to buy, only step_ changes. nextAt_ has already passed, so the next
            // step runs on the next call without another pause.
            if (best)
                Tapped(world, best->gameObject(), tap, Step::Buy);
            else
                step_ = Step::HandTab;
            break;
        }
        case Step::Buy:
            // Looked up afresh after the pause, because the button may have gone or been disabled
            // since the tile was tapped.
            if (shop->buyButton && Usable(&shop->buyButton->gameObject()))
                Tapped(world, shop->buyButton->gameObject(), tap, Step::HandTab);
            else
                step_ = Step::HandTab;
            break;
        case Step::HandTab:
            if (shop->handPanelButton && Usable(&shop->handPanelButton->gameObject()))
                Tapped(world, shop->handPanelButton->gameObject(), tap, Step::Hand);
            else
                step_ = Step::Close;
            break;
        case Step::Hand: {
            HandPanShopManager* hands = shop->handShopManager;
            // Close is the default for each way out of this step; only a tapped hand replaces it,
            // with Free.
            step_ = Step::Close;
            if (!hands || !AdsRewardAvailable()) break;
            for (HandPanItemButton* t : hands->panelButtons) {
                if (t && t->state == ButtonState::UNLOCKED && Usable(&t->gameObject()) && OnScreen(t->gameObject())) {
                    Tapped(world, t->gameObject(), tap, Step::Free);
                    break;
                }
            }
            break;
        }
        case Step::Free: {
            HandPanShopManager* hands = shop->handShopManager;
            platform::GameObject* free = hands ? Child(hands->unlockButtons, "FreeButton") : nullptr;
            if (free && Usable(free))
                Tapped(world, *free, tap, Step::Confirm);
            else
                step_ = Step::Close;
            break;
        }
        case Step::Confirm: {
            platform::GameObject* panel = shop->watchVideoConfirmationPanel;
            platform::GameObject* yes = Child(panel, "YesButton");
            // Yes is tapped only while the question is showing; either way the visit goes on to
            // Close.
            if (panel && panel->activeInHierarchy() && yes && Usable(yes))
                Tapped(world, *yes, tap, Step::Close);
            else
                step_ = Step::Close;
            break;
        }
        case Step::Close: {
            // A video that failed to show leaves the question open: say no to it, then close.
            platform::GameObject* panel = shop->watchVideoConfirmationPanel;
            platform::GameObject* close =
                panel && panel->activeInHierarchy() ? Child(panel, "NoButton") : world.FindObject("CloseButton");
            // Close leads back to itself, so the bot taps again after each pause until the shop is
            // no longer active. With the question open, the first tap is No and a later one closes
            // the shop.
            if (close && Usable(close)) Tapped(world, *close, tap, Step::Close);
            break;
        }
    }
    return true;
}

}  // namespace snackline
