// Reading and checking the content folder: the catalogue and the level layouts.
#include "game/data/InGameData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/core/TagsManager.h"
#include "game/templates/TemplateLibrary.h"

namespace snackline {

using nlohmann::ordered_json;

namespace {

// Buttons on each food type's shop page: the catalogue must offer at least this many variations.
constexpr size_t kVariationsPerFood = 4;

// Carries the file name and the shared problem list through the reading of one file. Its readers
// record a problem and return a default instead of stopping, so one pass can report many mistakes.
// It holds the list by reference and must not outlive it.
struct Reader {
    std::string file;
    std::vector<ContentProblem>& problems;
    void Problem(const std::string& where, const std::string& what) { problems.push_back({file, where, what}); }

    // Accepts the number or the name: 2 and "HOTDOG" give the same type. The range is tested
    // before the cast. On failure out stays untouched, so the caller keeps the default it started
    // with.
    bool ReadItemType(const ordered_json& v, const std::string& where, ItemType& out) {
        if (v.is_number_integer()) {
            const int i = v.get<int>();
            if (i >= 0 && i < kItemTypeCount) {
                out = static_cast<ItemType>(i);
                return true;
            }
        } else if (v.is_string()) {
            for (int i = 0; i < kItemTypeCount; ++i)
                if (v.get<std::string>() == ItemTypeName(static_cast<ItemType>(i))) {
                    out = static_cast<ItemType>(i);
                    return true;
                }
        }
        Problem(where, "not a food type (PIZZA, DONUT, HOTDOG, BURGER, COFFEE or 0..4)");
        return false;
    }
    // A missing key and a value of another type both give an empty string. With required set to
    // false neither is reported, which suits fields an object may leave out.
    std::string String(const ordered_json& obj, const char* key, const std::string& where, bool required = true) {
        auto it = obj.find(key);
        if (it == obj.end() || !it->is_string()) {
            if (required) Problem(where + "." + key, "missing or not a string");
            return {};
        }
        return it->get<std::string>();
    }
    int32_t Int(const ordered_json& obj, const char* key, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end() || !it->is_number_integer()) {
            Problem(where + "." + key, "missing or not an integer");
            return 0;
        }
        // The value is read in 64 bits so that the range can be tested before narrowing.
        // 3000000000, for example, is reported and becomes 0 instead of wrapping to a negative
        // number.
        const int64_t v = it->get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) {
            Problem(where + "." + key, "out of range");
            return 0;
        }
        return static_cast<int32_t>(v);
    }
    TemplateRef Template(const ordered_json& obj, const char* key, const std::string& where) {
        TemplateRef ref;
        ref.name = String(obj, key, where);
        // Returning here keeps a missing key at one problem, the one String reported, instead of
        // adding a second about an unknown template. When the lookup below fails, the name stays
        // in the result and build stays empty.
        if (ref.name.empty()) return ref;
        ref.build = TemplateLibrary::Get(ref.name);
        if (!ref.build) Problem(where + "." + key, "no template named \"" + ref.name + "\"");
        return ref;
    }
};

// Both failures end as nullopt with a problem whose where is empty, since they concern the file as
// a whole. The parser's exception is caught here, so callers have just the empty result to handle.
// An empty file counts as invalid JSON.
std::optional<ordered_json> ReadJsonFile(const std::filesystem::path& path, std::vector<ContentProblem>& problems) {
    std::ifstream in(path);
    if (!in) {
        problems.push_back({path.string(), "", "cannot be opened"});
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return ordered_json::parse(ss.str());
    } catch (const std::exception& e) {
        problems.push_back({path.string(), "", std::string("is not valid JSON: ") + e.what()});
        return std::nullopt;
    }
}

// Takes exactly three numbers, whole or fractional; [1, 2] gives nullopt. It reports nothing
// itself because the caller knows which field the value came from.
std::optional<platform::Vector3> ReadVec3(const ordered_json& v) {
    if (!v.is_array() || v.size() != 3) return std::nullopt;
    platform::Vector3 out;
    for (int i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return std::nullopt;
        out[i] = v[i].get<float>();
    }
    return out;
}

// Returns null when the file can't be read or its root is not an object. In other cases the layout
// comes back with whatever could be read, and the problem list tells what is wrong with it.
// Callers must therefore not take a non-null result as proof of a valid layout.
std::shared_ptr<LevelLayout> ReadLayout(const std::filesystem::path& path, const std::string& name,
                                        std::vector<ContentProblem>& problems) {
    auto json = ReadJsonFile(path, problems);
    if (!json) return nullptr;
    Reader r{path.string(), problems};
    if (!json->is_object()) {
        r.Problem("", "the root must be an object");
        return nullptr;
    }
    auto layout = std::make_shared<LevelLayout>();
    layout->name = name;
    if (auto it = json->find("food"); it != json->end())
        r.ReadItemType(*it, "food", layout->food);
    else
        r.Problem("food", "missing");
    if (auto it = json->find("length"); it != json->end() && it->is_number())
        layout->length = it->get<float>();
    else
        r.Problem("length", "missing or not a number");
    auto objects = json->find("objects");
    if (objects == json->end() || !objects->is_array()) {
        r.Problem("objects", "missing or not a list");
        return layout;
    }
    for (size_t i = 0; i < objects->size(); ++i) {
        const ordered_json& o = (*objects)[i];
        const std::string where = "objects[" + std::to_string(i) + "]";
        if (!o.is_object()) {
            r.Problem(where, "not an object");
            continue;
        }
        LayoutEntry e;
        e.templateName = r.String(o, "template", where);
        e.tag = r.String(o, "tag", where, false);
        e.label = r.String(o, "label", where, false);
        if (auto it = o.find("pos"); it != o.end()) {
            if (auto v = ReadVec3(*it))
                e.position = *v;
            else
                r.Problem(where + ".pos", "must be [x, y, z]");
        }
        // These defaults make an object without step and count a single entry at its pos. With a
        // count but no step, the copies share one position.
        platform::Vector3 step{0.0f};
        int count = 1;
        // Walks over the keys actually present instead of asking for known ones, so a template can
        // have number parameters of its own, such as plates or tiles, without a change here. An
        // unlisted key is kept when its value is a number and reported otherwise.
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& key = it.key();
            // These four were read above. Without this skip their strings and the pos list would
            // fall through to the unknown-field report.
            if (key == "template" || key == "tag" || key == "label" || key == "pos") continue;
            if (key == "step") {
                if (auto v = ReadVec3(it.value()))
                    step = *v;
                else
                    r.Problem(where + ".step", "must be [x, y, z]");
            } else if (key == "count") {
                // The type test comes first because get on a value that is not a number throws. A
                // rejected count leaves 1 in place, so the object still yields one entry.
                if (it->is_number_integer() && it->get<int>() >= 1 && it->get<int>() <= 1000)
                    count = it->get<int>();
                else
                    r.Problem(where + ".count", "must be an integer from 1 to 1000");
            } else if (key == "rotY") {
                if (it->is_number()) e.rotationY = it->get<float>();
            } else if (it->is_number()) {
                e.numbers.emplace_back(key, it->get<float>());
            } else {
                r.Problem(where + "." + key, "unknown field");
            }
        }
        // Expands a row of objects into separate entries. With pos z = 10, step [0, 0, 5] and
        // count 3 the entries lie at z = 10, 15 and 20. Each offset is worked out from the base
        // entry, so rounding does not build up along the row.
        for (int k = 0; k < count; ++k) {
            LayoutEntry copy = e;
            copy.position += step * static_cast<float>(k);
            layout->entries.push_back(std::move(copy));
        }
    }
    return layout;
}

// Returns the first number stored under the key. The fallback stands for a value the layout leaves
// out, so the checks in CheckZones judge an omitted number by that default.
float Number(const LayoutEntry& e, const std::string& key, float fallback) {
    for (auto& [k, v] : e.numbers)
        if (k == key) return v;
    return fallback;
}

// The end zones a level needs: one level end after everything else, on the track, with plates, tiles,
// and somewhere for burnt food when the layout can burn it.
template <class Report>
void CheckZones(const LevelLayout& layout, Report&& report) {
    // One pass collects what the later checks compare. LevelEnd and Track are kept out of lastZ:
    // the first is what lastZ is compared with, and the second is judged by its length. lastZ
    // starts at 0, so a LevelEnd at z = 0 or below is reported even in an otherwise empty layout.
    const LayoutEntry* end = nullptr;
    const LayoutEntry* track = nullptr;
    int ends = 0;
    float lastZ = 0.0f;
    bool bakes = false;
    for (const LayoutEntry& e : layout.entries) {
        if (e.templateName == "LevelEnd") {
            end = &e;
            ++ends;
        } else if (e.templateName == "Track") {
            track = &e;
        } else {
            lastZ = std::max(lastZ, e.position.z);
        }
        if (e.templateName == "Gate" && e.tag == TagsManager::bake) bakes = true;
    }
    // With no LevelEnd the pointer is null, and with several it is unclear which one counts. The
    // checks below all read from end, so they depend on this return.
    if (ends != 1) {
        report("objects", "needs exactly one LevelEnd (has " + std::to_string(ends) + ")");
        return;
    }
    if (end->position.z <= lastZ) report("objects", "the LevelEnd must come after every item, gate and hurdle");
    const float plates = Number(*end, "plates", 8);
    if (plates < 1) report("LevelEnd.plates", "needs at least one plate");
    if (Number(*end, "tiles", 40) < 1) report("LevelEnd.tiles", "the money meter needs at least one tile");
    // Burnt spots are demanded when both conditions hold: a food from this list and a Gate tagged
    // bake. A BURGER or COFFEE layout may set burntSpots to 0, and so may a PIZZA layout without
    // such a gate.
    const bool canBurn = layout.food == ItemType::PIZZA || layout.food == ItemType::HOTDOG || layout.food == ItemType::DONUT;
    if (canBurn && bakes && Number(*end, "burntSpots", 3) < 1)
        report("LevelEnd.burntSpots", "items can burn here: at least one burnt spot is needed");
    // The money meter stands about 22 units past the plates.
    const float zoneEnd = end->position.z + 12.0f + plates * 2.4f + 22.0f;
    // For a LevelEnd at z = 200 with 8 plates, zoneEnd is 200 + 12 + 19.2 + 22 = 253.2, and the
    // track must reach 261.2. A track starting at 0 passes with the default length of 500 but is
    // reported with a length of 250.
    if (!track)
        report("objects", "needs a Track");
    else if (track->position.z + Number(*track, "length", 500) < zoneEnd + 8.0f)
        report("Track.length", "the track ends before the money meter (needs to reach z = " +
                                   std::to_string(static_cast<int>(zoneEnd + 8.0f)) + ")");
}

}  // namespace

// An empty where drops the middle part, so a problem with a whole file reads "file: what" without
// a doubled colon.
std::string ContentProblem::ToString() const {
    std::string s = file;
    if (!where.empty()) s += ": " + where;
    return s + ": " + what;
}

// The first two candidates are relative to the working directory, so the result depends on where
// the program is started. The first folder holding a catalogue.json wins. If none does, the
// built-in path is returned anyway, and LoadContent then reports the file it cannot open.
std::string DefaultContentDir() {
    for (const char* candidate : {"content", "../share/snackline/content", SNACKLINE_CONTENT_DIR})
        if (std::filesystem::exists(std::filesystem::path(candidate) / "catalogue.json")) return candidate;
    return SNACKLINE_CONTENT_DIR;
}

platform::Template MakeLayoutTemplate(std::shared_ptr<const LevelLayout> layout) {
    // The lambda holds a share of the layout, which keeps the data alive for as long as the
    // template exists, even after the catalogue is gone. The layout is const, so repeated spawns
    // start from the same entries.
    return [layout](platform::World& world, platform::Transform* parent) -> platform::GameObject* {
        platform::GameObject* root = world.CreateObject("Level " + layout->name, parent);
        for (const LayoutEntry& e : layout->entries) {
            const TemplateInfo* info = TemplateLibrary::Find(e.templateName);
            if (!info) continue;  // reported by the content check
            TemplateParams params;
            params.tag = e.tag;
            params.label = e.label;
            for (auto& [k, v] : e.numbers) params.numbers[k] = v;
            platform::GameObject* go = info->build(world, &root->transform(), params);
            if (!go) continue;
            // Placement follows the build, so the layout's position replaces one the template set
            // on its root object. A rotation of 0 is not applied, which leaves a rotation the
            // template chose in place.
            go->transform().SetLocalPosition(e.position);
            if (e.rotationY != 0.0f) go->transform().SetLocalEulerAngles({0.0f, e.rotationY, 0.0f});
        }
        return root;
    };
}

// The catalogue stays null when catalogue.json can't be read or its root is not an object.
// Otherwise it is filled as far as possible, even if problems were found, so a caller has to look
// at both parts of the result. Rules about the values themselves are left to CheckContent.
ContentLoad LoadContent(const std::string& contentDir) {
    ContentLoad result;
    const std::filesystem::path dir(contentDir);
    const std::filesystem::path cataloguePath = dir / "catalogue.json";
    auto json = ReadJsonFile(cataloguePath, result.problems);
    if (!json) return result;
    Reader r{cataloguePath.string(), result.problems};
    if (!json->is_object()) {
        r.Problem("", "the root must be an object");
        return result;
    }
    auto data = std::make_shared<InGameData>();
    // Returns a pointer into json, which stays valid because json lives to the end of this
    // function and is not changed. Null means the problem is already recorded and the section is
    // to be skipped.
    auto list = [&](const char* key) -> const ordered_json* {
        auto it = json->find(key);
        if (it == json->end() || !it->is_array()) {
            r.Problem(key, "missing or not a list");
            return nullptr;
        }
        return &*it;
    };
    // Lets a layout named several times be read once and shared. Failed reads are stored as null
    // too, so a broken file is reported once however often it is listed.
    std::map<std::string, std::shared_ptr<const LevelLayout>> layoutCache;
    if (const ordered_json* levels = list("levelsData")) {
        for (size_t i = 0; i < levels->size(); ++i) {
            const ordered_json& l = (*levels)[i];
            const std::string where = "levelsData[" + std::to_string(i) + "]";
            Level level;
            if (!l.is_object()) {
                r.Problem(where, "not an object");
                // An empty level still takes its slot. Food types find their levels by position,
                // so dropping a bad entry would shift the following foods by one.
                data->levelsData.push_back(std::move(level));
                continue;
            }
            if (auto it = l.find("levelType"); it != l.end()) r.ReadItemType(*it, where + ".levelType", level.levelType);
            auto all = l.find("allLevels");
            if (all == l.end() || !all->is_array()) {
                r.Problem(where + ".allLevels", "missing or not a list");
            } else {
                for (size_t k = 0; k < all->size(); ++k) {
                    const std::string lw = where + ".allLevels[" + std::to_string(k) + "]";
                    if (!(*all)[k].is_string()) {
                        r.Problem(lw, "not a layout name");
                        continue;
                    }
                    const std::string name = (*all)[k].get<std::string>();
                    auto cached = layoutCache.find(name);
                    std::shared_ptr<const LevelLayout> layout;
                    if (cached != layoutCache.end()) {
                        layout = cached->second;
                    } else {
                        layout = ReadLayout(dir / "levels" / (name + ".json"), name, result.problems);
                        layoutCache[name] = layout;
                    }
                    // A layout that failed to load is left out of both lists, which keeps
                    // allLevels and layouts parallel. Later layouts move up: if the second of
                    // three names fails, the third gets index 1.
                    if (!layout) continue;
                    level.allLevels.push_back({name, MakeLayoutTemplate(layout)});
                    level.layouts.push_back(layout);
                }
            }
            data->levelsData.push_back(std::move(level));
        }
    }
    if (const ordered_json* items = list("InGameItems")) {
        for (size_t i = 0; i < items->size(); ++i) {
            const ordered_json& it = (*items)[i];
            const std::string where = "InGameItems[" + std::to_string(i) + "]";
            InGameItem item;
            if (!it.is_object()) {
                r.Problem(where, "not an object");
                data->InGameItems.push_back(item);
                continue;
            }
            if (auto t = it.find("itemType"); t != it.end()) r.ReadItemType(*t, where + ".itemType", item.itemType);
            item.generalRender.name = r.String(it, "generalRender", where);
            auto vars = it.find("variations");
            if (vars == it.end() || !vars->is_array()) {
                r.Problem(where + ".variations", "missing or not a list");
            } else {
                for (size_t k = 0; k < vars->size(); ++k) {
                    const ordered_json& v = (*vars)[k];
                    const std::string vw = where + ".variations[" + std::to_string(k) + "]";
                    Variation var;
                    if (!v.is_object()) {
                        r.Problem(vw, "not an object");
                    } else {
                        var.unlockPrice = r.Int(v, "unlockPrice", vw);
                        var.shopRender.name = r.String(v, "shopRender", vw);
                        var.benefit = r.Int(v, "benefit", vw);
                        var.variationTemplate = r.Template(v, "variationTemplate", vw);
                        var.shopModel = r.Template(v, "shopModel", vw);
                    }
                    // Appended even when the entry was not an object, so the variations after it
                    // keep their index.
                    item.variations.push_back(std::move(var));
                }
            }
            data->InGameItems.push_back(std::move(item));
        }
    }
    // Hands and pans share one record type and the same fields, so one body fills both lists
    // through the pointer in the pair.
    for (auto [key, out] : {std::pair{"inGameHands", &data->inGameHands}, std::pair{"inGamePans", &data->inGamePans}}) {
        const ordered_json* tools = list(key);
        if (!tools) continue;
        for (size_t i = 0; i < tools->size(); ++i) {
            const ordered_json& t = (*tools)[i];
            const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            InGameHand hand;
            if (!t.is_object()) {
                r.Problem(where, "not an object");
            } else {
                hand.unlockingVideos = r.Int(t, "unlockingVideos", where);
                hand.shopRender.name = r.String(t, "shopRender", where);
                hand.shopModel = r.Template(t, "shopModel", where);
                hand.gameTemplate = r.Template(t, "gameTemplate", where);
            }
            out->push_back(std::move(hand));
        }
    }
    result.catalogue = std::move(data);
    return result;
}

// Checks the values and how they fit together, on data that has already been read. It opens no
// files: contentDir serves just to name the file in a problem. Checks go on after a finding, so
// one call gathers problems from the whole catalogue.
std::vector<ContentProblem> CheckContent(const InGameData& data, const std::string& contentDir) {
    std::vector<ContentProblem> problems;
    const std::string catalogue = (std::filesystem::path(contentDir) / "catalogue.json").string();
    auto problem = [&](const std::string& where, const std::string& what) { problems.push_back({catalogue, where, what}); };

    if (data.InGameItems.size() != kItemTypeCount)
        problem("InGameItems", "must hold exactly 5 food types, in the order PIZZA, DONUT, HOTDOG, BURGER, COFFEE");
    for (size_t i = 0; i < data.InGameItems.size(); ++i) {
        const InGameItem& item = data.InGameItems[i];
        const std::string where = "InGameItems[" + std::to_string(i) + "]";
        // The position is the food type's number, so HOTDOG (2) at index 1 is reported.
        if (static_cast<size_t>(item.itemType) != i) problem(where + ".itemType", "does not match its position");
        if (item.variations.size() < kVariationsPerFood)
            problem(where + ".variations", "needs at least " + std::to_string(kVariationsPerFood) + " variations");
        if (!item.variations.empty() && item.variations[0].unlockPrice != 0)
            problem(where + ".variations[0].unlockPrice", "variation 0 is owned from the start and must be free");
        for (size_t k = 0; k < item.variations.size(); ++k)
            if (item.variations[k].unlockPrice < 0)
                problem(where + ".variations[" + std::to_string(k) + "].unlockPrice", "must not be negative");
    }
    if (data.levelsData.size() != kItemTypeCount)
        problem("levelsData", "must hold an entry for each of the 5 food types, in ItemType order");
    for (size_t i = 0; i < data.levelsData.size(); ++i) {
        const Level& level = data.levelsData[i];
        const std::string where = "levelsData[" + std::to_string(i) + "]";
        if (level.allLevels.empty()) problem(where + ".allLevels", "needs at least one layout");
        if (static_cast<size_t>(level.levelType) != i) problem(where + ".levelType", "does not match its position");
        for (const auto& layout : level.layouts) {
            const std::string file =
                (std::filesystem::path(contentDir) / "levels" / (layout->name + ".json")).string();
            auto lp = [&](const std::string& w, const std::string& what) { problems.push_back({file, w, what}); };
            // A layout has one food, so listing the same layout under two food types gives a
            // problem under at least one of them.
            if (static_cast<size_t>(layout->food) != i)
                lp("food", std::string("is ") + ItemTypeName(layout->food) + " but the layout is listed under " +
                               ItemTypeName(static_cast<ItemType>(i)));
            if (layout->length <= 0) lp("length", "must be positive");
            for (size_t k = 0; k < layout->entries.size(); ++k) {
                const LayoutEntry& e = layout->entries[k];
                const std::string w = "objects[" + std::to_string(k) + "]";
                const TemplateInfo* info = TemplateLibrary::Find(e.templateName);
                if (!info) {
                    lp(w + ".template", "no template named \"" + e.templateName + "\"");
                    // The tag checks below need the template's info. A layout spawned in spite of
                    // this problem simply lacks the object, since MakeLayoutTemplate skips unknown
                    // templates.
                    continue;
                }
                // A tag must be known to the game and also accepted by this template, with a
                // separate message for each case. A template that accepts no tags rejects any
                // given one, and an empty tag passes for such a template alone.
                if (!e.tag.empty()) {
                    if (!TagsManager::IsKnownTag(e.tag))
                        lp(w + ".tag", "\"" + e.tag + "\" is not a tag the game knows");
                    else if (std::find(info->acceptedTags.begin(), info->acceptedTags.end(), e.tag) ==
                             info->acceptedTags.end())
                        lp(w + ".tag", "\"" + e.tag + "\" does not fit the template " + e.templateName);
                } else if (!info->acceptedTags.empty()) {
                    lp(w + ".tag", "the template " + e.templateName + " needs a tag");
                }
                if (e.position.x < -4.0f || e.position.x > 4.0f) lp(w + ".pos", "lies off the track (x from -4 to 4)");
            }
            // Passing lp makes the zone problems carry the layout's own file name instead of the
            // catalogue's.
            CheckZones(*layout, lp);
        }
    }
    // The loop below has nothing to visit in an empty list, so emptiness needs its own checks.
    if (data.inGameHands.empty()) problem("inGameHands", "needs at least one hand");
    if (data.inGamePans.empty()) problem("inGamePans", "needs at least one pan");
    // A count that Int could not read was stored as 0 and is therefore reported here as well.
    for (auto [key, list] : {std::pair{"inGameHands", &data.inGameHands}, std::pair{"inGamePans", &data.inGamePans}})
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].unlockingVideos < 1)
                problem(std::string(key) + "[" + std::to_string(i) + "].unlockingVideos", "must be at least 1");
    return problems;
}

}  // namespace snackline
