// Reading the catalogue: its four lists, and for each food type the layouts it names (each file read
// once, however many food types list it).
#include "game/content/InGameData.h"

#include <filesystem>
#include <map>

#include "game/content/ContentReader.h"
#include "game/content/LayoutReader.h"

namespace snackline {

namespace {

// A layout is named by its file in levels/; nothing outside that folder can be named.
bool IsLayoutName(const std::string& name) {
    // The empty test guards front(). The dot test refuses "..", and the separator test refuses
    // "a/b" and "a\b" alike on every platform.
    return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string::npos;
}

// The layouts read so far by name (null for one that could not be read).
struct LayoutShelf {
    std::filesystem::path levelsDir;
    // Failed reads stay as null entries, so a bad file is neither opened nor reported again when
    // another food type names it.
    std::map<std::string, std::shared_ptr<const LevelLayout>> read;
};

// The food type's layouts, listed by name in l.allLevels; one that cannot be read is left out.
void ReadLevelLayouts(ContentReader& r, const ordered_json& l, const std::string& where, LayoutShelf& shelf,
                      Level& level) {
    const ordered_json* all = r.List(l, "allLevels", where);
    if (!all) return;
    for (size_t k = 0; k < all->size(); ++k) {
        const ordered_json& entry = (*all)[k];
        // The type test must come first: get<std::string>() throws on a value that is not a
        // string.
        if (!entry.is_string() || !IsLayoutName(entry.get<std::string>())) {
            r.Problem(where + ".allLevels[" + std::to_string(k) + "]",
                      "not a layout name (a file name in levels/, without .json)");
            continue;
        }
        const std::string name = entry.get<std::string>();
        // try_emplace adds a null pointer for a new name and leaves a known one alone. A layout
        // listed under two food types is thus read for the first and shared with the second.
        auto [it, fresh] = shelf.read.try_emplace(name);
        if (fresh) it->second = ReadLayout(shelf.levelsDir / (name + ".json"), name, r.templates(), r.problems());
        if (!it->second) continue;
        // Both lists grow together, which keeps their indices matched. When the second of three
        // names fails, the third stands at index 1 in both, so an index here may differ from the
        // position in the file.
        level.allLevels.push_back({name, r.templates().Layout(it->second)});
        level.layouts.push_back(it->second);
    }
}

void ReadVariation(ContentReader& r, const ordered_json& v, const std::string& where, Variation& var) {
    // The minimum of 0 lets a free variation pass, which variation 0 has to be.
    var.unlockPrice = r.Count(v, "unlockPrice", where, 0);
    var.shopRender.name = r.String(v, "shopRender", where);
    var.benefit = r.Int(v, "benefit", where);
    var.variationTemplate = r.Template(v, "variationTemplate", where);
    var.shopModel = r.Template(v, "shopModel", where);
}

void ReadItem(ContentReader& r, const ordered_json& it, const std::string& where, InGameItem& item) {
    // A missing itemType is not reported here and stays PIZZA. CheckItems finds the mismatch by
    // position.
    if (auto t = it.find("itemType"); t != it.end()) r.ReadItemType(*t, where + ".itemType", item.itemType);
    item.generalRender.name = r.String(it, "generalRender", where);
    item.variations = r.Objects<Variation>(it, "variations", where, ReadVariation);
}

// A hand or a pan.
void ReadTool(ContentReader& r, const ordered_json& t, const std::string& where, InGameHand& tool) {
    // The minimum is 1, unlike for a price, so a tool that asks for 0 videos is reported.
    tool.unlockingVideos = r.Count(t, "unlockingVideos", where, 1);
    tool.shopRender.name = r.String(t, "shopRender", where);
    tool.shopModel = r.Template(t, "shopModel", where);
    tool.gameTemplate = r.Template(t, "gameTemplate", where);
}

}  // namespace

std::string DefaultContentDir() {
    // The first folder that holds a catalogue.json wins. The two relative ones depend on the
    // working directory, and the last is fixed when the program is built.
    for (const char* candidate : {"content", "../share/snackline/content", SNACKLINE_CONTENT_DIR})
        if (std::filesystem::exists(std::filesystem::path(candidate) / "catalogue.json")) return candidate;
    return SNACKLINE_CONTENT_DIR;
}

// The catalogue stays null when the file can't be read or its root isn't an object. Otherwise it
// is set even if problems were found, so callers must look at both.
ContentLoad LoadContent(const std::string& contentDir, const TemplateLookup& templates) {
    ContentLoad result;
    const std::filesystem::path dir(contentDir);
    const std::filesystem::path cataloguePath = dir / "catalogue.json";
    auto json = ReadJsonFile(cataloguePath, result.problems);
    if (!json) return result;
    // The reader keeps a reference to result.problems, so the problems found through it land
    // directly in the result.
    ContentReader r(cataloguePath.string(), result.problems, templates);
    if (!json->is_object()) {
        r.Problem("", "the root must be an object");
        return result;
    }
    auto data = std::make_shared<InGameData>();
    // One shelf serves the whole levelsData walk. The lambda below captures it by reference, which
    // works because Objects calls it before returning.
    LayoutShelf shelf{dir / "levels", {}};
    data->levelsData = r.Objects<Level>(
        *json, "levelsData", "",
        [&shelf](ContentReader& reader, const ordered_json& l, const std::string& where, Level& level) {
            if (auto it = l.find("levelType"); it != l.end())
                reader.ReadItemType(*it, where + ".levelType", level.levelType);
            ReadLevelLayouts(reader, l, where, shelf, level);
        });
    data->InGameItems = r.Objects<InGameItem>(*json, "InGameItems", "", ReadItem);
    data->inGameHands = r.Objects<InGameHand>(*json, "inGameHands", "", ReadTool);
    data->inGamePans = r.Objects<InGameHand>(*json, "inGamePans", "", ReadTool);
    result.catalogue = std::move(data);
    return result;
}

}  // namespace snackline
