// Integer keys in the device's preference store: the player's interface settings and what the game
// remembers of a first run (never part of the progress record), and three keys kept for files written by
// earlier versions. The progress itself lives in the save file.
#pragma once

#include <string>

#include "platform/Device.h"

namespace snackline {

class PrefsManager {
public:
    static inline const std::string COINSKEY = "COINS";
    static inline const std::string SOUNDKEY = "SOUNDS";
    static inline const std::string LEVELKEY = "LEVEL";
    static inline const std::string LARGETEXTKEY = "LARGE_TEXT";
    static inline const std::string REDUCEDMOTIONKEY = "REDUCED_MOTION";
    static inline const std::string COLOURSAFEKEY = "COLOUR_SAFE";
    static inline const std::string LEFTHANDEDKEY = "LEFT_HANDED";
    static inline const std::string DRAGHINTKEY = "DRAG_HINT_SEEN";

    static int GetCoins(platform::Device& d) { return d.GetInt(COINSKEY, 0); }
    static void SaveCoins(platform::Device& d, int coinsAmount) { d.SetInt(COINSKEY, coinsAmount); }
    static int GetLevel(platform::Device& d) { return d.GetInt(LEVELKEY, 0); }
    static void SaveLevel(platform::Device& d, int level) { d.SetInt(LEVELKEY, level); }
    static int GetSoundState(platform::Device& d) { return d.GetInt(SOUNDKEY, 0); }
    static void SetSoundState(platform::Device& d, int state) { d.SetInt(SOUNDKEY, state); }
    // A yes-or-no key: 1 is yes; absent or any other value is no.
    static bool GetFlag(platform::Device& d, const std::string& key) { return d.GetInt(key, 0) == 1; }
    static void SetFlag(platform::Device& d, const std::string& key, bool on) { d.SetInt(key, on ? 1 : 0); }
    // These three do nothing, as before.
    static void ClearAllPrefs() {}
    static void SetArbitraryPrefs() {}
    static void LogAllPrefs() {}
};

}  // namespace snackline
