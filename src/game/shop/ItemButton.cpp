// ItemButton: the four looks of a tile and the one-time hook-up of its button. A part is shown or
// hidden with its whole object, so a mark made of several pictures goes as one; missing parts are
// skipped (a hand tile has no lock mark).
#include "game/shop/ItemButton.h"

#include <algorithm>
#include <string>

#include "game/save/DataManager.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace snackline {

namespace {

// Shows and hides the parts of a tile to match its state, and routes presses of its button to a
// replaceable handler. ReadOwnership turns the owned list and equipped number into two flags, and
// SetOwnedState turns those flags into one of three looks, so they run in that order with `index`
// already set. The locked look lies outside that path and has to be asked for directly.
void ShowObject(platform::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void ItemButton::Show(platform::Image* image, bool on) {
    if (image) image->gameObject().SetActive(on);
}

// Like the other three state setters, this one sets all four parts, so a tile can go from any
// state to any other without keeping a mark of the old one.
void ItemButton::SetNotREachedState() {
    state = ButtonState::LOCKED;
    Show(equipedIndicator, false);
    ShowObject(priceBar, false);
    Show(render, true);
    Show(lockedIndicator, true);
}

void ItemButton::SetUnlockedState() {
    state = ButtonState::UNLOCKED;
    Show(lockedIndicator, false);
    Show(equipedIndicator, false);
    ShowObject(priceBar, true);
    Show(render, true);
}

void ItemButton::SetBoughtState() {
    state = ButtonState::BOUGHT;
    Show(lockedIndicator, false);
    Show(equipedIndicator, false);
    ShowObject(priceBar, false);
    Show(render, true);
}

void ItemButton::SetEquipedState() {
    state = ButtonState::EQUIPED;
    Show(lockedIndicator, false);
    ShowObject(priceBar, false);
    Show(equipedIndicator, true);
    Show(render, true);
}

void ItemButton::Selected() {
    Show(selectedIndicator, true);
}

void ItemButton::UnSelect() {
    Show(selectedIndicator, false);
}

const GameData* ItemButton::Record() const {
    DataManager* data = DataManager::Instance();
    if (!data) world().log.Error("Shop tile " + gameObject().name + ": no progress record to show");
    return data ? &data->gameDta : nullptr;
}

void ItemButton::ReadOwnership(const std::vector<int32_t>& owned, int32_t equipped) {
    unlocked = std::find(owned.begin(), owned.end(), index) != owned.end();
    currentSelected = equipped == index;
}

void ItemButton::SetOwnedState() {
    // Ownership decides first: an item that is named as equipped but missing from the owned list
    // still shows as one to unlock.
    if (unlocked && currentSelected)
        SetEquipedState();
    else if (unlocked)
        SetBoughtState();
    else
        SetUnlockedState();
}

platform::Button* ItemButton::button() const {
    return GetComponent<platform::Button>();
}

void ItemButton::SetPressHandler(std::function<void()> handler) {
    // Stored before the early return, so a later call replaces the handler that the connected
    // listener runs.
    pressHandler_ = std::move(handler);
    if (pressConnected_) return;
    platform::Button* b = button();
    // pressConnected_ stays false here, so the next call looks for a button again.
    if (!b) {
        world().log.Error("Shop tile " + gameObject().name + " has no button to press");
        return;
    }
    pressConnected_ = true;
    b->AddListener([life = lifeRef(), this] {
        // The listener may outlive the tile, so life is tested before any member is touched.
        if (!life.Alive() || !pressHandler_) return;
        auto handler = pressHandler_;  // the handler may replace itself while it runs
        handler();
    });
}

ItemButton* ItemButton::Pressed(platform::World& world) {
    platform::GameObject* go = world.ui.currentSelectedGameObject();
    return go ? go->GetComponent<ItemButton>() : nullptr;
}

std::string PriceText(int price) {
    // Only 0 reads "Free"; any other number is printed as it is.
    return price == 0 ? "Free" : std::to_string(price);
}

std::string VideoProgressText(int watched, int required) {
    return std::to_string(watched) + "/" + std::to_string(required);
}

}  // namespace snackline
