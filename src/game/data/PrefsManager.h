// Integer keys in the device's preference store. Kept for files written by earlier versions; the
// progress itself lives in the save file.
#pragma once

#include <string>

#include "platform/Device.h"

namespace snackline {

class PrefsManager {
public:
    static inline const std::string COINSKEY = "COINS";
    static inline const std::string SOUNDKEY = "SOUNDS";
    static inline const std::string LEVELKEY = "LEVEL";

    static int GetCoins(platform::Device& d) { return d.GetInt(COINSKEY, 0); }
    static void SaveCoins(platform::Device& d, int coinsAmount) { d.SetInt(COINSKEY, coinsAmount); }
    static int GetLevel(platform::Device& d) { return d.GetInt(LEVELKEY, 0); }
    static void SaveLevel(platform::Device& d, int level) { d.SetInt(LEVELKEY, level); }
    static int GetSoundState(platform::Device& d) { return d.GetInt(SOUNDKEY, 0); }
    static void SetSoundState(platform::Device& d, int state) { d.SetInt(SOUNDKEY, state); }
    // These three do nothing, as before.
    static void ClearAllPrefs() {}
    static void SetArbitraryPrefs() {}
    static void LogAllPrefs() {}
};

}  // namespace snackline
