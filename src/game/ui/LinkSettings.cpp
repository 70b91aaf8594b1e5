// The reader of the outside links: the only JSON the interface parses.
#include "game/ui/LinkSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "game/content/FileRead.h"
#include "platform/Log.h"

namespace snackline {

// `links` starts with the defaults and only values that pass the checks replace them, so every
// return gives a complete set. Problems are appended; the list is not cleared first.
LinkSettings ReadLinkSettings(const std::string& contentDir, std::vector<ContentProblem>& problems) {
    LinkSettings links;
    const std::string path = contentDir + "/links.json";
    std::string text, error;
    switch (ReadSmallFile(path, kMaxContentFileSize, text, error)) {
        case FileReadStatus::Missing:
            problems.push_back({path, "", "is missing (the built-in addresses are used)"});
            return links;
        case FileReadStatus::Unreadable:
            problems.push_back({path, "", error + " (the built-in addresses are used)"});
            return links;
        case FileReadStatus::Ok:
            break;
    }
    // With exceptions off, a syntax error gives a discarded value, which is not an object, so
    // broken text and a wrong top-level type such as an array end in the same report.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!root.is_object()) {
        problems.push_back({path, "", "is not a readable JSON object (the built-in addresses are used)"});
        return links;
    }
    // Each key points at the field it fills. A new field needs a row here, or its key is reported
    // as unknown.
    const std::pair<const char*, std::string*> keys[] = {{"privacyPolicyUrl", &links.privacyPolicyUrl},
                                                         {"publisherStoreName", &links.publisherStoreName},
                                                         {"packageId", &links.packageId}};
    for (const auto& item : root.items()) {
        const std::string& key = item.key();
        const nlohmann::json& value = item.value();
        // Names must match exactly, case included. The string test has to come before get_ref,
        // which throws on another type. An empty packageId is therefore reported and its default
        // kept, while an absent key is never visited and reports nothing.
        const auto field = std::ranges::find_if(keys, [&](const auto& k) { return key == k.first; });
        if (field == std::end(keys))
            problems.push_back({path, key, "unknown key"});
        else if (!value.is_string() || value.get_ref<const std::string&>().empty())
            problems.push_back({path, key, "must be a text that is not empty (keeping " + *field->second + ")"});
        else
            *field->second = value.get<std::string>();
    }
    return links;
}

// Problems never stop the caller: they go to the log and the usable settings are still returned.
LinkSettings LoadLinkSettings(const std::string& contentDir, platform::Log& log) {
    std::vector<ContentProblem> problems;
    LinkSettings links = ReadLinkSettings(contentDir, problems);
    for (const ContentProblem& p : problems) log.Error("Links: " + p.ToString());
    return links;
}

}  // namespace snackline
