// JSON form of the progress record, the innermost layer of the save file. One field list drives
// both directions so that the writer's key order and the reader's key set cannot drift apart. The
// reader goes field by field, so a damaged value costs only its own field.
#include <limits>
#include <tuple>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "game/save/GameData.h"

namespace snackline {
namespace {

using nlohmann::ordered_json;

// One entry of the field list: the JSON key and the record member it stands for.
template <class T>
struct Field {
    const char* key;
    T GameData::*member;
};

template <class T>
constexpr Field<T> F(const char* key, T GameData::*member) {
    return {key, member};
}

// Every field of the record, in declaration order.
constexpr std::tuple kFields{
    F("coins", &GameData::coins),
    F("level", &GameData::level),
    F("keys", &GameData::keys),
    F("currentLevelCoins", &GameData::currentLevelCoins),
    F("levelindexToSpawn", &GameData::levelindexToSpawn),
    F("currentOngoingItem", &GameData::currentOngoingItem),
    F("nextItemToGo", &GameData::nextItemToGo),
    F("allPizzasUnlockedBool", &GameData::allPizzasUnlockedBool),
    F("currentSelectedPizza", &GameData::currentSelectedPizza),
    F("unlockedPizzas", &GameData::unlockedPizzas),
    F("allDonutsUnlockedBool", &GameData::allDonutsUnlockedBool),
    F("currentSelectedDonut", &GameData::currentSelectedDonut),
    F("unlockedDonuts", &GameData::unlockedDonuts),
    F("allHotdogsUnlockedBool", &GameData::allHotdogsUnlockedBool),
    F("currentSelectedHotDog", &GameData::currentSelectedHotDog),
    F("unlockedHotDogs", &GameData::unlockedHotDogs),
    F("allBurgerUnlockedBool", &GameData::allBurgerUnlockedBool),
    F("currentSelectedBurger", &GameData::currentSelectedBurger),
    F("unlockedBurgers", &GameData::unlockedBurgers),
    F("allCoffeeUnlockedBool", &GameData::allCoffeeUnlockedBool),
    F("currentSelectedCoffee", &GameData::currentSelectedCoffee),
    F("unlockedCoffee", &GameData::unlockedCoffee),
    F("allPansUnlockedBool", &GameData::allPansUnlockedBool),
    F("currentPanSelected", &GameData::currentPanSelected),
    F("unlockedPans", &GameData::unlockedPans),
    F("pansData", &GameData::pansData),
    F("allHandsUnlockedBool", &GameData::allHandsUnlockedBool),
    F("currentSelectedHand", &GameData::currentSelectedHand),
    F("unlockedHands", &GameData::unlockedHands),
    F("handsData", &GameData::handsData),
    F("music", &GameData::music),
    F("sound", &GameData::sound),
    F("vibration", &GameData::vibration),
};

// Calls visit(key, member) for every field, in declaration order.
template <class Visit>
void ForEachField(Visit&& visit) {
    std::apply([&](const auto&... field) { (visit(field.key, field.member), ...); }, kFields);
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
// integral, since the writer never produces them for an integer field. On false `out` is unchanged.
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

// What a field's value must be, for the error line of a value that is not.
template <class T>
constexpr const char* kExpected = "";
template <>
constexpr const char* kExpected<int32_t> = "a whole number within 32 bits";
template <>
constexpr const char* kExpected<bool> = "true or false";
template <>
constexpr const char* kExpected<ItemType> = "a food type from 0 to 4";
template <>
constexpr const char* kExpected<std::vector<int32_t>> = "a list of whole numbers within 32 bits";
template <class Tag>
constexpr const char* kExpected<std::vector<UnlockProgress<Tag>>> =
    "a list of entries of whole numbers \"index\" and \"watchedVideos\"";

// A short picture of a value that was refused: scalars as written, lists and objects by their kind.
std::string Shown(const ordered_json& j) {
    constexpr size_t kMax = 32;
    if (j.is_structured()) return j.type_name();
    std::string text = j.dump();
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

}  // namespace

std::string ToJsonText(const GameData& data, int indent) {
    ordered_json j = ordered_json::object();
    ForEachField([&](const char* key, auto member) { j[key] = ToJson(data.*member); });
    return j.dump(indent);
}

bool FromJsonText(std::string_view text, GameData& out, std::vector<std::string>& fieldErrors) {
    try {
        const ordered_json j = ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (!j.is_object()) return false;  // also covers a discarded (malformed) parse
        // A damaged value costs only its own field, which starts again from what a new player has.
        static const GameData fresh = GameData::Fresh(0, 0);
        GameData data;
        std::vector<std::string> errors;
        ForEachField([&](const char* key, auto member) {
            const auto it = j.find(key);
            if (it == j.end() || Read(*it, data.*member)) return;
            data.*member = fresh.*member;
            using T = std::remove_reference_t<decltype(data.*member)>;
            errors.push_back(std::string("\"") + key + "\" is not " + kExpected<T> + " (found " + Shown(*it) + ")");
        });
        // Levels count from 1; a level of 0 or below would play as level 0 and upset the level bar and
        // the food rotation.
        if (data.level < 1) {
            const auto it = j.find("level");
            errors.push_back(it == j.end() ? std::string("\"level\" is missing")
                                           : "\"level\" is below 1 (found " + Shown(*it) + ")");
            data.level = fresh.level;
        }
        out = std::move(data);
        fieldErrors = std::move(errors);
        return true;
    } catch (...) {
        // Only allocation failure can get here; a save that cannot be held in memory is unreadable.
        return false;
    }
}

std::optional<GameData> FromJsonText(std::string_view text, std::vector<std::string>* fieldErrors) {
    GameData data;
    std::vector<std::string> errors;
    if (!FromJsonText(text, data, errors)) return std::nullopt;
    if (fieldErrors) *fieldErrors = std::move(errors);
    return data;
}

}  // namespace snackline
