// Reading the cross-promotion data file (apart from the settings reader, the promotion's only JSON code).
#include "game/promo/CrossPromotionData.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace snackline {

namespace {

using nlohmann::json;

// Where a value of the wrong type was found, as a path of keys.
struct BadField {
    // Put together by the readers on the way down, for example
    // interstitialGamesList.interstitialDataList[2].storeID.
    std::string path;
};

// An absent key gives null and is no error, while looking for a key in something that is not an
// object throws. The pointer leads into the parsed document, so it is good only while that
// document lives.
const json* Member(const json& object, const char* key, const std::string& path) {
    if (!object.is_object()) throw BadField{path};
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// An absent key leaves out untouched, so the field keeps its default. A JSON null counts as
// present and throws, because it is not a string.
void ReadText(const json& object, const char* key, const std::string& path, std::string& out) {
    if (const json* v = Member(object, key, path)) {
        if (!v->is_string()) throw BadField{path + "." + key};
        out = v->get<std::string>();
    }
}

std::vector<PromotedGame> ReadGames(const json& object, const char* key, const std::string& path) {
    std::vector<PromotedGame> games;
    const json* list = Member(object, key, path);
    if (!list) return games;
    const std::string here = path + "." + key;
    if (!list->is_array()) throw BadField{here};
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = here + "[" + std::to_string(i) + "]";
        const json& entry = (*list)[i];
        // The throw leaves every reader, so one bad entry rejects the whole file and not just this
        // game.
        if (!entry.is_object()) throw BadField{at};
        PromotedGame g;
        ReadText(entry, "storeID", at, g.storeID);
        ReadText(entry, "portraitImagePath", at, g.portraitImagePath);
        ReadText(entry, "landscapeImagePath", at, g.landscapeImagePath);
        games.push_back(std::move(g));
    }
    return games;
}

}  // namespace

std::optional<CrossPromotionData> ReadCrossPromotionData(std::string_view text, std::string& error) {
    // With exceptions off, text that does not parse comes back as a discarded value, which is
    // tested next.
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        error = "the data file is not JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "the data file is not a JSON object";
        return std::nullopt;
    }
    CrossPromotionData data;
    try {
        if (const json* i = Member(root, "interstitialGamesList", "")) {
            if (!i->is_object()) throw BadField{"interstitialGamesList"};
            data.interstitialGamesList.interstitialDataList =
                ReadGames(*i, "interstitialDataList", "interstitialGamesList");
        }
        if (const json* b = Member(root, "bannerGamesList", "")) {
            if (!b->is_object()) throw BadField{"bannerGamesList"};
            if (const json* t = Member(*b, "bannerRefreshTime", "bannerGamesList")) {
                // The type test turns down 10.5 and the string "10"; the bounds turn down
                // 3000000000, which does not fit an int32_t.
                if (!t->is_number_integer() || *t < std::numeric_limits<int32_t>::min() ||
                    *t > std::numeric_limits<int32_t>::max())
                    throw BadField{"bannerGamesList.bannerRefreshTime"};
                data.bannerGamesList.bannerRefreshTime = t->get<int32_t>();
            }
            data.bannerGamesList.bannerDataList = ReadGames(*b, "bannerDataList", "bannerGamesList");
        }
    } catch (const BadField& bad) {
        // A list that was read before the bad field is dropped too: the caller gets the whole
        // record or nothing.
        error = "the data file's " + bad.path + " has the wrong type";
        return std::nullopt;
    }
    return data;
}

bool IsPackageIdentifier(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    int segments = 0;
    size_t start = 0;
    // The test is <= so that a dot at the end is noticed: for "ab." the last pass starts at 3,
    // which is the size, finds an empty segment and fails.
    while (start <= id.size()) {
        size_t end = id.find('.', start);
        if (end == std::string_view::npos) end = id.size();
        const std::string_view seg = id.substr(start, end - start);
        if (seg.empty()) return false;
        auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        // Digits and underscores are accepted further on but not as the first character: a.b2
        // passes and a.2b fails.
        if (!letter(seg[0])) return false;
        for (char c : seg)
            if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
        ++segments;
        start = end + 1;
    }
    // "a.b" counts 2 segments and passes, "game" counts 1 and fails.
    return segments >= 2;
}

}  // namespace snackline
