// The collider tags every contact handler of the runner compares against, and one flag of the
// loading screen. Layouts and templates carry exactly these strings.
#pragma once

#include <string>
#include <vector>

namespace snackline {

class TagsManager {
public:
    static inline bool isLevelReplaying = false;

    static inline const std::string adCheck = "adCheck";
    static inline const std::string inGameAd = "inGameAd";
    static inline const std::string item = "Item";
    static inline const std::string takeAwayHurdle = "TakeAwayHurdle";
    static inline const std::string destroyHurdle = "DestroyHurdle";
    static inline const std::string breakSeriesHurdle = "BreakSeriesHurdle";
    static inline const std::string sellHurdle = "SellHurdle";
    static inline const std::string ground = "Ground";
    static inline const std::string turnLeft = "TurnLeft";
    static inline const std::string turnRight = "TurnRight";
    static inline const std::string jump = "Jump";
    static inline const std::string stairs = "Stairs";
    static inline const std::string endWalk = "EndWalk";
    static inline const std::string umbrella = "Umbrella";
    static inline const std::string checkPassage = "CheckPassage";
    static inline const std::string openGate = "OpenGate";
    static inline const std::string dance = "Dance";
    static inline const std::string pierce = "Pierce";
    static inline const std::string sauce = "Sauce";
    static inline const std::string sauce2 = "Sauce2";
    static inline const std::string bake = "Bake";
    static inline const std::string ingredients = "Ingredients";
    static inline const std::string ingredients2 = "Ingredients2";
    static inline const std::string props = "Props";
    static inline const std::string thinCrust = "ThinCrust";
    static inline const std::string thickCrust = "ThickCrust";
    static inline const std::string endLevel = "EndLevel";
    static inline const std::string disperseItems = "DisperseItems";
    static inline const std::string moneyMeterTile = "MoneyMeterTile";
    static inline const std::string moneyMeter = "MoneyMeter";
    static inline const std::string player = "Player";

    // The tags of the preparation gates (pierce to thickCrust above), the one list of them: the gate
    // template takes exactly these, and a food item reports a gate event for each of them it enters.
    static const std::vector<std::string>& GateTags();
    // True for a tag of the table above (used by the content check).
    static bool IsKnownTag(const std::string& tag);
    // True for one of GateTags().
    static bool IsGateTag(const std::string& tag);
};

// Scene components that exist as names only.
class EventsManager {};

}  // namespace snackline
