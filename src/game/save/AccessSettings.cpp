// The accessibility settings' table and their engine side.
#include "game/save/AccessSettings.h"

#include <array>

#include "game/save/PrefsManager.h"

namespace snackline {

// Links each accessibility setting to its preference key and passes the stored values on to the
// engine. IsOn and SetOn both find the key through InfoOf. SetOn itself only stores the flag; text
// scale and camera blending follow when ApplyAccessSettings next runs.
std::span<const AccessSettingInfo> AccessSettingTable() {
    static const std::array<AccessSettingInfo, 4> table{{
        {AccessSetting::LargeText, "large-text", "LARGER TEXT", PrefsManager::LARGETEXTKEY},
        {AccessSetting::ReducedMotion, "reduced-motion", "LESS MOTION", PrefsManager::REDUCEDMOTIONKEY},
        {AccessSetting::ColourSafe, "colour-safe", "COLOUR CUES", PrefsManager::COLOURSAFEKEY},
        {AccessSetting::LeftHanded, "left-handed", "LEFT-HANDED", PrefsManager::LEFTHANDEDKEY},
    }};
    return table;
}

const AccessSettingInfo* FindAccessSetting(const std::string& name) {
    for (const AccessSettingInfo& info : AccessSettingTable())
        if (name == info.name) return &info;
    return nullptr;
}

const AccessSettingInfo& InfoOf(AccessSetting s) {
    // The enumerator's value is the row index, so the table's rows must keep the order of the
    // enum: LeftHanded is 3 and reads the fourth row.
    return AccessSettingTable()[static_cast<size_t>(s)];
}

bool IsOn(platform::Device& device, AccessSetting s) {
    return PrefsManager::GetFlag(device, InfoOf(s).key);
}

void SetOn(platform::Device& device, AccessSetting s, bool on) {
    PrefsManager::SetFlag(device, InfoOf(s).key, on);
}

void ApplyAccessSettings(platform::World& world) {
    world.uiStyle.textScale = IsOn(world.device, AccessSetting::LargeText) ? kLargeTextScale : 1.0f;
    world.uiStyle.reducedMotion = IsOn(world.device, AccessSetting::ReducedMotion);
    world.cameras.cutBlends = world.uiStyle.reducedMotion;
}

}  // namespace snackline
