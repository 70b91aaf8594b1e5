// Reading content/promo.json.
#include "game/promo/PromoSettings.h"

#include <nlohmann/json.hpp>

#include "game/content/FileRead.h"
#include "platform/Web.h"

namespace snackline {

using nlohmann::json;

// The name becomes one part of the device copy's path. The character list keeps separators out,
// and the dots test refuses "." and "..", which would name another folder; "a.b" passes.
bool IsPlainFolderName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.find_first_not_of('.') == std::string_view::npos) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.'))
            return false;
    return true;
}

// The result starts as the defaults and a field is replaced only once its value has passed, so
// each early return hands back an empty address, which means no promotion.
PromoSettings ReadPromoSettings(const std::string& contentDir, std::vector<ContentProblem>& problems) {
    PromoSettings settings;
    const std::string path = contentDir + "/" + kPromoSettingsFile;
    std::string text, error;
    switch (ReadSmallFile(path, kMaxContentFileSize, text, error)) {
        case FileReadStatus::Missing:
            return settings;  // a build without the file has no promotion, as one with an empty address
        case FileReadStatus::Unreadable:
            problems.push_back({path, "", error + " (no cross-promotion)"});
            return settings;
        case FileReadStatus::Ok:
            break;
    }
    // With exceptions off, malformed text gives a discarded value, which is not an object either;
    // the one test below covers both bad syntax and a wrong root type.
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) {
        problems.push_back({path, "", "is not a readable JSON object (no cross-promotion)"});
        return settings;
    }
    // Each key is judged alone, so a bad account name does not cost a good address.
    for (const auto& item : root.items()) {
        const std::string& key = item.key();
        const json& v = item.value();
        if (key != "plistLink" && key != "accountName") {
            problems.push_back({path, key, "unknown key"});
            continue;
        }
        if (!v.is_string()) {
            problems.push_back({path, key, "bad value " + v.dump() + " (not a text; left out)"});
            continue;
        }
        const std::string value = v.get<std::string>();
        if (key == "plistLink") {
            const std::string scheme = platform::WebScheme(value);
            // Empty is accepted without a problem because it is the way to switch the promotion
            // off. An ftp address is reported and plistLink stays empty.
            if (value.empty() || scheme == "http" || scheme == "https" || scheme == "file")
                settings.plistLink = value;
            else
                problems.push_back({path, key, "bad value " + v.dump() + " (only http, https and file addresses)"});
        } else if (IsPlainFolderName(value)) {
            settings.accountName = value;
        } else {
            problems.push_back({path, key, "bad value " + v.dump() + " (not a plain folder name; left out)"});
        }
    }
    return settings;
}

}  // namespace snackline
