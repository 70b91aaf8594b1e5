// The four accessibility settings of the settings panel: larger text, reduced motion, colour-safe cues
// and the left-handed layout. Each is a yes-or-no key of the preference store (off until the player turns
// it on), so a fresh record plays exactly as before. One table names them for the panel, the command line
// and the store; ApplyAccessSettings hands the engine its part (text scale, camera cuts, no bursts).
#pragma once

#include <span>
#include <string>

#include "platform/World.h"

namespace snackline {

enum class AccessSetting { LargeText, ReducedMotion, ColourSafe, LeftHanded };

struct AccessSettingInfo {
    AccessSetting setting;
    const char* name;   // on the command line: --setting large-text
    const char* label;  // on the settings panel
    const std::string& key;
};

std::span<const AccessSettingInfo> AccessSettingTable();
// The row of a command-line name; null when there is none.
const AccessSettingInfo* FindAccessSetting(const std::string& name);
const AccessSettingInfo& InfoOf(AccessSetting s);

bool IsOn(platform::Device& device, AccessSetting s);
void SetOn(platform::Device& device, AccessSetting s, bool on);

// Interface texts and world labels grow by this much with larger text.
inline constexpr float kLargeTextScale = 1.3f;

// Sets what the engine does for the stored settings: the text scale, and under reduced motion camera
// changes that cut instead of blending and no particle bursts.
void ApplyAccessSettings(platform::World& world);

}  // namespace snackline
