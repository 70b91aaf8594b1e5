// JSON form of the progress record, the innermost layer of the save file. One field list drives
// both directions so that the writer's key order and the reader's key set cannot drift apart.
#include <limits>

#include <nlohmann/json.hpp>

#include "game/data/GameData.h"

namespace snackline {
namespace {

using nlohmann::ordered_json;

// Calls visit(key, field) for every field of the record, in declaration order.
template <class Record, class Visit>
void ForEachField(Record& d, Visit&& visit) {
    visit("coins", d.coins);
    visit("level", d.level);
    visit("keys", d.keys);
    visit("currentLevelCoins", d.currentLevelCoins);
    visit("levelindexToSpawn", d.levelindexToSpawn);
    visit("currentOngoingItem", d.currentOngoingItem);
    visit("nextItemToGo", d.nextItemToGo);
    visit("allPizzasUnlockedBool", d.allPizzasUnlockedBool);
    visit("currentSelectedPizza", d.currentSelectedPizza);
    visit("unlockedPizzas", d.unlockedPizzas);
    visit("allDonutsUnlockedBool", d.allDonutsUnlockedBool);
    visit("currentSelectedDonut", d.currentSelectedDonut);
    visit("unlockedDonuts", d.unlockedDonuts);
    visit("allHotdogsUnlockedBool", d.allHotdogsUnlockedBool);
    visit("currentSelectedHotDog", d.currentSelectedHotDog);
    visit("unlockedHotDogs", d.unlockedHotDogs);
    visit("allBurgerUnlockedBool", d.allBurgerUnlockedBool);
    visit("currentSelectedBurger", d.currentSelectedBurger);
    visit("unlockedBurgers", d.unlockedBurgers);
    visit("allCoffeeUnlockedBool", d.allCoffeeUnlockedBool);
    visit("currentSelectedCoffee", d.currentSelectedCoffee);
    visit("unlockedCoffee", d.unlockedCoffee);
    visit("allPansUnlockedBool", d.allPansUnlockedBool);
    visit("currentPanSelected", d.currentPanSelected);
    visit("unlockedPans", d.unlockedPans);
    visit("pansData", d.pansData);
    visit("allHandsUnlockedBool", d.allHandsUnlockedBool);
    visit("currentSelectedHand", d.currentSelectedHand);
    visit("unlockedHands", d.unlockedHands);
    visit("handsData", d.handsData);
    visit("music", d.music);
    visit("sound", d.sound);
    visit("vibration", d.vibration);
}

ordered_json ToJson(int32_t value) {
    return value;
}
ordered_json ToJson(bool value) {
    return value;
}
ordered_json ToJson(ItemType value) {
    return static_cast<int32_t>(value);
}

template <class Tag>
ordered_json ToJson(const UnlockProgress<Tag>& progress) {
    ordered_json j = ordered_json::object();
    j["index"] = progress.index;
    j["watchedVideos"] = progress.watchedVideos;
    return j;
}

template <class T>
ordered_json ToJson(const std::vector<T>& list) {
    ordered_json j = ordered_json::array();
    for (const T& entry : list) j.push_back(ToJson(entry));
    return j;
}

// Readers: true when the JSON value has the field's type and fits it. Floats are refused even when
// integral, since the writer never produces them for an integer field.
bool Read(const ordered_json& j, int32_t& out) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    return false;
}

bool Read(const ordered_json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

// A food type outside the enum would index past the catalogue's per-food lists, so it is refused.
bool Read(const ordered_json& j, ItemType& out) {
    int32_t v = 0;
    if (!Read(j, v) || v < 0 || v >= kItemTypeCount) return false;
    out = static_cast<ItemType>(v);
    return true;
}

template <class Tag>
bool Read(const ordered_json& j, UnlockProgress<Tag>& out) {
    if (!j.is_object()) return false;
    UnlockProgress<Tag> progress;
    if (auto it = j.find("index"); it != j.end() && !Read(*it, progress.index)) return false;
    if (auto it = j.find("watchedVideos"); it != j.end() && !Read(*it, progress.watchedVideos)) return false;
    out = progress;
    return true;
}

// null is what the writer gives for a missing list, so it reads back as an empty one.
template <class T>
bool Read(const ordered_json& j, std::vector<T>& out) {
    if (j.is_null()) {
        out.clear();
        return true;
    }
    if (!j.is_array()) return false;
    std::vector<T> list;
    list.reserve(j.size());
    for (const ordered_json& element : j) {
        T entry{};
        if (!Read(element, entry)) return false;
        list.push_back(entry);
    }
    out = std::move(list);
    return true;
}

}  // namespace

std::string ToJsonText(const GameData& data) {
    ordered_json j = ordered_json::object();
    ForEachField(data, [&j](const char* key, const auto& field) { j[key] = ToJson(field); });
    return j.dump();
}

bool FromJsonText(std::string_view text, GameData& out) {
    try {
        const ordered_json j = ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (!j.is_object()) return false;  // also covers a discarded (malformed) parse
        GameData data;
        bool ok = true;
        ForEachField(data, [&](const char* key, auto& field) {
            if (!ok) return;
            if (auto it = j.find(key); it != j.end()) ok = Read(*it, field);
        });
        if (!ok) return false;
        out = std::move(data);
        return true;
    } catch (...) {
        // Only allocation failure can get here; a save that cannot be held in memory is unreadable.
        return false;
    }
}

std::optional<GameData> FromJsonText(std::string_view text) {
    GameData data;
    if (!FromJsonText(text, data)) return std::nullopt;
    return data;
}

}  // namespace snackline
