// CheckContent: the catalogue's lists, then each layout's track, zones and free stretch.
#include "game/content/ContentRules.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "game/content/FreeStretchCheck.h"
#include "game/core/CourseGeometry.h"
#include "game/core/TagsManager.h"

namespace snackline {

namespace {

// Buttons on each food type's shop page: the catalogue must offer at least this many variations.
constexpr size_t kVariationsPerFood = 4;

using Report = std::function<void(const std::string& where, const std::string& what)>;

// The pairs are searched in order, so the first one under a key wins. A key the layout leaves out
// gives the fallback, so each check below still has a value to test when a piece doesn't state
// one.
float Number(const LayoutEntry& e, const std::string& key, float fallback) {
    for (auto& [k, v] : e.numbers)
        if (k == key) return v;
    return fallback;
}

// The end zones a level needs: one level end after everything else, on the track, with plates, tiles,
// and somewhere for burnt food when the layout can burn it.
void CheckZones(const LevelLayout& layout, const Report& report) {
    // With several LevelEnd or Track entries these keep the last one seen. Either stays null when
    // the layout has none.
    const LayoutEntry* end = nullptr;
    const LayoutEntry* track = nullptr;
    int ends = 0;
    // Starts at 0, so even a layout without other pieces needs its LevelEnd beyond z = 0.
    float lastZ = 0.0f;
    bool bakes = false;
    for (const LayoutEntry& e : layout.entries) {
        if (e.templateName == "LevelEnd") {
            end = &e;
            ++ends;
        } else if (e.templateName == "Track") {
            track = &e;
        } else {
            // Whatever is neither LevelEnd nor Track counts here, whatever its template, and
            // std::max makes the order of the entries irrelevant.
            lastZ = std::max(lastZ, e.position.z);
        }
        if (e.templateName == "Gate" && e.tag == TagsManager::bake) bakes = true;
    }
    // Returning here also protects the rest of the function, which dereferences end: it is null
    // when there are 0 ends, and with 2 or more there is no single finish to measure from.
    if (ends != 1) {
        report("objects", "needs exactly one LevelEnd (has " + std::to_string(ends) + ")");
        return;
    }
    // A piece at exactly the same z as the LevelEnd is reported too.
    if (end->position.z <= lastZ) report("objects", "the LevelEnd must come after every item, gate and hurdle");
    const float plates = Number(*end, "plates", 8);
    if (plates < 1) report("LevelEnd.plates", "needs at least one plate");
    if (Number(*end, "tiles", 40) < 1) report("LevelEnd.tiles", "the money meter needs at least one tile");
    // These are the foods that PlanFor in LayoutGenerator.cpp marks with burns. Keep the two in
    // step: for other foods the generator writes 0 burnt spots, which would be reported here once
    // the layout has a bake gate.
    const bool canBurn =
        layout.food == ItemType::PIZZA || layout.food == ItemType::HOTDOG || layout.food == ItemType::DONUT;
    if (canBurn && bakes && Number(*end, "burntSpots", 3) < 1)
        report("LevelEnd.burntSpots", "items can burn here: at least one burnt spot is needed");
    // The checks above report without returning, so plates may still be below 1 here. It is raised
    // to 1 so that MeterZ gets a usable count.
    const float trackEnd =
        end->position.z + course::MeterZ(static_cast<int>(std::max(1.0f, plates))) + course::kTrackPastMeter;
    // The track's far end is its own z plus its length, so one placed at 20 with no length given
    // reaches 520. Ending exactly at trackEnd is enough. The message rounds up, so a need of 612.3
    // is shown as 613 and the named value suffices.
    if (!track)
        report("objects", "needs a Track");
    else if (track->position.z + Number(*track, "length", 500) < trackEnd)
        report("Track.length", "the track ends before the money meter (needs to reach z = " +
                                   std::to_string(static_cast<int>(std::ceil(trackEnd))) + ")");
}

// A layout on the track, with its zones and free stretch.
void CheckPlacement(const LevelLayout& layout, const std::string& file, const TemplateLookup& templates,
                    std::vector<ContentProblem>& problems) {
    // Binds the file name, so the zone check only has to give a place and a phrase.
    const Report report = [&](const std::string& where, const std::string& what) {
        problems.push_back({file, where, what});
    };
    // Source positions count from 0, so -1 matches none of them. Remembering one value is enough
    // as long as the pieces of one source stand next to each other in entries.
    int lastOff = -1;  // a piece with a count is reported once
    for (const LayoutEntry& e : layout.entries)
        if ((e.position.x < -4.0f || e.position.x > 4.0f) && e.source != lastOff) {
            report("objects[" + std::to_string(e.source) + "].pos", "lies off the track (x from -4 to 4)");
            lastOff = e.source;
        }
    CheckZones(layout, report);
    // Runs whatever CheckZones found: it looks up its own LevelEnd and returns quietly without
    // one, so a missing end is reported once.
    CheckFreeStretch(layout, file, templates, problems);
}

// A layout listed under food type `food`: filed right, and placed right.
void CheckLayout(const LevelLayout& layout, size_t food, const std::string& contentDir, const TemplateLookup& templates,
                 std::vector<ContentProblem>& problems) {
    // Built the same way as the path LoadContent reads from, so problems found here name the same
    // file as those found while reading.
    const std::string file = (std::filesystem::path(contentDir) / "levels" / (layout.name + ".json")).string();
    // Compared with the position in levelsData, not with that entry's levelType, because lookups
    // go by position.
    if (static_cast<size_t>(layout.food) != food)
        problems.push_back({file, "food",
                            std::string("is ") + ItemTypeName(layout.food) + " but the layout is listed under " +
                                ItemTypeName(static_cast<ItemType>(food))});
    CheckPlacement(layout, file, templates, problems);
}

void CheckItems(const std::vector<InGameItem>& items, const Report& problem) {
    if (items.size() != kItemTypeCount)
        problem("InGameItems", "must hold exactly 5 food types, in the order PIZZA, DONUT, HOTDOG, BURGER, COFFEE");
    // Goes on after a wrong count, so one run lists the problems of each entry present.
    for (size_t i = 0; i < items.size(); ++i) {
        const InGameItem& item = items[i];
        const std::string where = "InGameItems[" + std::to_string(i) + "]";
        // ReadItem leaves PIZZA in place when itemType is missing, so an entry at position 2
        // without one is caught here.
        if (static_cast<size_t>(item.itemType) != i) problem(where + ".itemType", "does not match its position");
        if (item.variations.size() < kVariationsPerFood)
            problem(where + ".variations", "needs at least " + std::to_string(kVariationsPerFood) + " variations");
        // The empty test must come first, since variations[0] needs an element. An empty list has
        // already been reported by the count above.
        if (!item.variations.empty() && item.variations[0].unlockPrice != 0)
            problem(where + ".variations[0].unlockPrice", "variation 0 is owned from the start and must be free");
    }
}

}  // namespace

std::vector<ContentProblem> CheckLayoutAlone(const LevelLayout& layout, const std::string& file,
                                             const TemplateLookup& templates) {
    // Starts from an empty list and leaves out the food type comparison of CheckLayout, as a
    // layout on its own isn't listed under any type.
    std::vector<ContentProblem> problems;
    CheckPlacement(layout, file, templates, problems);
    return problems;
}

std::vector<ContentProblem> CheckContent(const InGameData& data, const std::string& contentDir,
                                         const TemplateLookup& templates) {
    std::vector<ContentProblem> problems;
    const std::string catalogue = (std::filesystem::path(contentDir) / "catalogue.json").string();
    // For problems of the catalogue itself. Those of a layout go into the same vector through
    // CheckLayout, under the layout's own file.
    const Report problem = [&](const std::string& where, const std::string& what) {
        problems.push_back({catalogue, where, what});
    };
    CheckItems(data.InGameItems, problem);
    if (data.levelsData.size() != kItemTypeCount)
        problem("levelsData", "must hold an entry for each of the 5 food types, in ItemType order");
    for (size_t i = 0; i < data.levelsData.size(); ++i) {
        const Level& level = data.levelsData[i];
        const std::string where = "levelsData[" + std::to_string(i) + "]";
        // Also reported when names were listed but none could be read, since ReadLevelLayouts
        // leaves those out.
        if (level.allLevels.empty()) problem(where + ".allLevels", "needs at least one layout");
        if (static_cast<size_t>(level.levelType) != i) problem(where + ".levelType", "does not match its position");
        // The pointers can be dereferenced without a test because ReadLevelLayouts stores only
        // layouts that were read.
        for (const auto& layout : level.layouts) CheckLayout(*layout, i, contentDir, templates, problems);
    }
    if (data.inGameHands.empty()) problem("inGameHands", "needs at least one hand");
    if (data.inGamePans.empty()) problem("inGamePans", "needs at least one pan");
    return problems;
}

}  // namespace snackline
