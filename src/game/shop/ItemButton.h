// A shop tile: one food variation, hand or pan. It shows one of four states through its indicator
// images (lock mark, price strip, equipped mark) and carries a highlight for the tile pressed last,
// which only Selected(), UnSelect() and a refresh touch. The seven category subclasses read the
// progress record to pick the state; the category managers drive them and handle the presses.
// Lives on the tile's object, beside its button, for as long as the shop scene.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/content/InGameData.h"
#include "game/core/GameTypes.h"
#include "game/save/GameData.h"
#include "platform/Component.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class World;
}  // namespace platform

namespace snackline {

class ItemButton : public platform::Component {
public:
    int index = 0;  // place in the category's tiles, = catalogue index = number kept in the record
    int price = 0;  // coins a food tile costs; hand and pan tiles leave it alone
    TemplateRef shopModel;
    ItemType itemType = ItemType::PIZZA;  // authored; the food subclasses default it to their own type
    platform::GameObject* priceBar = nullptr;
    platform::Text* unlockPriceText = nullptr;
    ButtonState state{};  // 0 until the first refresh
    platform::Image* selectedIndicator = nullptr;
    platform::Image* equipedIndicator = nullptr;
    platform::Image* lockedIndicator = nullptr;
    platform::Image* render = nullptr;
    bool currentSelected = false;  // the refresh found the tile equipped
    bool unlocked = false;         // the refresh found the tile owned
    bool bought = false;

    // Each sets `state`, then shows and hides the tile's parts; the highlight is left as it is.
    void SetNotREachedState();
    void SetUnlockedState();
    void SetBoughtState();
    void SetEquipedState();
    void Selected();
    void UnSelect();

    // The refresh: clears the highlight and picks the state from the progress record.
    virtual void SetButton() = 0;
    // Shows catalogue entry i of the tile's category: sets index, the preview model, the picture and
    // the price strip's text. An entry the catalogue or the record lacks is logged and left out.
    virtual void SetEntry(int i, const InGameData& catalogue) = 0;

    // The button on the tile's object (null when the tile has none).
    platform::Button* button() const;
    // Makes a press of the tile's button run `handler`. The button listener is connected by the first
    // call only and later calls replace the handler, so however often the tiles are refreshed or their
    // panel shown, one press runs one handler once.
    void SetPressHandler(std::function<void()> handler);
    // The tile on the UI's currently selected object (the button just pressed), or null.
    static ItemButton* Pressed(platform::World& world);

protected:
    static void Show(platform::Image* image, bool on);
    // The progress record, or null (logged) when there is none.
    const GameData* Record() const;
    // Sets `unlocked` and `currentSelected` from the category's owned list and equipped index.
    void ReadOwnership(const std::vector<int32_t>& owned, int32_t equipped);
    // EQUIPED, BOUGHT or UNLOCKED, by what ReadOwnership found.
    void SetOwnedState();

private:
    std::function<void()> pressHandler_;
    bool pressConnected_ = false;
};

// The price strip's text of a food tile: the price in decimal, "Free" for 0.
std::string PriceText(int price);
// The price strip's text of a hand or pan tile: "{watched}/{required}".
std::string VideoProgressText(int watched, int required);

}  // namespace snackline
