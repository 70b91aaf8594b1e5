// The content catalogue: level layouts per food type, the food types with their variations, and the
// hands and pans. Read from content/catalogue.json and content/levels/*.json at start-up, read-only
// afterwards, held by the data manager (DataManager::dataSO), which the rest of the game asks for it.
// Every lookup is positional.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/content/ContentProblem.h"
#include "game/core/GameTypes.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace snackline {

class TemplateLookup;

// A template named in the catalogue: the name (for messages and events) and its factory, bound by the
// template library while the content is read.
struct TemplateRef {
    std::string name;
    platform::Template build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// One object placed by a layout: a template, where, and the values passed to it.
struct LayoutEntry {
    int source = 0;  // position in the layout file's "objects" list (one entry with a count places several)
    std::string templateName;
    platform::Vector3 position{0.0f};
    float rotationY = 0.0f;
    std::string tag;
    std::string label;
    std::vector<std::pair<std::string, float>> numbers;
};

struct LevelLayout {
    std::string name;  // file name without ".json"
    ItemType food = ItemType::PIZZA;
    float length = 0.0f;
    std::vector<LayoutEntry> entries;
};

struct Level {
    ItemType levelType = ItemType::PIZZA;
    std::vector<TemplateRef> allLevels;
    std::vector<std::shared_ptr<const LevelLayout>> layouts;  // the data behind allLevels, same order
};

struct Variation {
    int32_t unlockPrice = 0;
    platform::Sprite shopRender;
    int32_t benefit = 0;
    TemplateRef variationTemplate;
    TemplateRef shopModel;
};

struct InGameItem {
    ItemType itemType = ItemType::PIZZA;
    platform::Sprite generalRender;
    std::vector<Variation> variations;
};

struct InGameHand {
    int32_t unlockingVideos = 0;
    platform::Sprite shopRender;
    TemplateRef shopModel;
    TemplateRef gameTemplate;
};
// Declared with the same fields; pans are stored as InGameHand records.
struct InGamePan : InGameHand {};

struct InGameData {
    std::vector<Level> levelsData;
    std::vector<InGameItem> InGameItems;
    std::vector<InGameHand> inGameHands;
    std::vector<InGameHand> inGamePans;
};

// Reads the catalogue and every layout it names (regular files of at most kMaxContentFileSize bytes),
// binding the templates they name through `templates`. Every problem is reported with its file and
// place; the catalogue is returned when it could be read at all, with these fallbacks: a negative price
// or video count reads as 0; a layout piece with an unknown template, a tag its template does not take
// or an unusable position is left out; a number outside its range (a track length of 1e9, ten thousand
// plates) is clamped into it.
struct ContentLoad {
    std::shared_ptr<InGameData> catalogue;
    std::vector<ContentProblem> problems;
};
ContentLoad LoadContent(const std::string& contentDir, const TemplateLookup& templates);

// The content folder next to the sources or installed; overridden by --content.
std::string DefaultContentDir();

}  // namespace snackline
