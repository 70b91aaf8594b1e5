// The collider tags every contact handler of the runner compares against, as constants. Layouts and
// templates carry exactly these strings.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace snackline {

class TagsManager {
public:
    static constexpr std::string_view adCheck = "adCheck";
    static constexpr std::string_view inGameAd = "inGameAd";
    static constexpr std::string_view item = "Item";
    static constexpr std::string_view takeAwayHurdle = "TakeAwayHurdle";
    static constexpr std::string_view destroyHurdle = "DestroyHurdle";
    static constexpr std::string_view breakSeriesHurdle = "BreakSeriesHurdle";
    static constexpr std::string_view sellHurdle = "SellHurdle";
    static constexpr std::string_view ground = "Ground";
    static constexpr std::string_view turnLeft = "TurnLeft";
    static constexpr std::string_view turnRight = "TurnRight";
    static constexpr std::string_view jump = "Jump";
    static constexpr std::string_view stairs = "Stairs";
    static constexpr std::string_view endWalk = "EndWalk";
    static constexpr std::string_view umbrella = "Umbrella";
    static constexpr std::string_view checkPassage = "CheckPassage";
    static constexpr std::string_view openGate = "OpenGate";
    static constexpr std::string_view dance = "Dance";
    static constexpr std::string_view pierce = "Pierce";
    static constexpr std::string_view sauce = "Sauce";
    static constexpr std::string_view sauce2 = "Sauce2";
    static constexpr std::string_view bake = "Bake";
    static constexpr std::string_view ingredients = "Ingredients";
    static constexpr std::string_view ingredients2 = "Ingredients2";
    static constexpr std::string_view props = "Props";
    static constexpr std::string_view thinCrust = "ThinCrust";
    static constexpr std::string_view thickCrust = "ThickCrust";
    static constexpr std::string_view endLevel = "EndLevel";
    static constexpr std::string_view disperseItems = "DisperseItems";
    static constexpr std::string_view moneyMeterTile = "MoneyMeterTile";
    static constexpr std::string_view moneyMeter = "MoneyMeter";
    static constexpr std::string_view player = "Player";

    // The tags of the preparation gates (pierce to thickCrust above), the one list of them: the gate
    // template takes exactly these, and a food item reports a gate event for each of them it enters.
    static constexpr std::span<const std::string_view> GateTags() { return kGateTags; }
    // True for a tag of the table above (used by the content check).
    static bool IsKnownTag(std::string_view tag);
    // True for one of GateTags().
    static constexpr bool IsGateTag(std::string_view tag) {
        return std::find(kGateTags.begin(), kGateTags.end(), tag) != kGateTags.end();
    }

private:
    static constexpr std::array<std::string_view, 9> kGateTags = {
        pierce, sauce, sauce2, bake, ingredients, ingredients2, props, thinCrust, thickCrust};
};

}  // namespace snackline
