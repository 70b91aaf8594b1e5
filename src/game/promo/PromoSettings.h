// Where the publisher's cross-promotion comes from, as content/promo.json sets it: the data file's
// address (empty in the shipped build: then no promotion loads at all) and the name of the folder that
// keeps the device copy. `--promo URL` replaces the address for one run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/content/ContentProblem.h"

namespace snackline {

inline constexpr const char* kPromoSettingsFile = "promo.json";

struct PromoSettings {
    std::string plistLink;                  // address of the data file (http, https or file)
    std::string accountName = "Snackline";  // folder under CrossPromotionData/ in the data directory
};

// A folder name that stays one folder: letters, digits, '-', '_' and '.', not only dots, 64 at most.
bool IsPlainFolderName(std::string_view name);

// Reads contentDir/promo.json (a regular file of at most kMaxContentFileSize bytes). Each problem is
// reported with the file and the key. A missing file is no problem and, like an unreadable one, gives no
// address (no promotion); a key of the wrong type, an address that is not http, https or file, or an
// account name that is not a plain folder name keeps its default; an unknown key changes nothing.
PromoSettings ReadPromoSettings(const std::string& contentDir, std::vector<ContentProblem>& problems);

}  // namespace snackline
