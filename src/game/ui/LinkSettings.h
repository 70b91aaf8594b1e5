// The outside addresses the settings panel opens, as the publisher sets them in content/links.json.
#pragma once

#include <string>
#include <vector>

#include "game/content/ContentProblem.h"

namespace platform {
class Log;
}

namespace snackline {

// Outside addresses a publisher sets (read from content/links.json).
struct LinkSettings {
    std::string privacyPolicyUrl = "https://snackline.example/privacy";
    std::string publisherStoreName = "Snackline Games";
    std::string packageId = "com.snackline.runner";
};

// Reads contentDir/links.json (a regular file of at most kMaxContentFileSize bytes). Each problem is
// reported with the file and the key: a missing or unreadable file gives the defaults above; a key that
// is absent, empty or not a text keeps its default; an unknown key changes nothing.
LinkSettings ReadLinkSettings(const std::string& contentDir, std::vector<ContentProblem>& problems);
// ReadLinkSettings, logging each problem as an error line.
LinkSettings LoadLinkSettings(const std::string& contentDir, platform::Log& log);

}  // namespace snackline
