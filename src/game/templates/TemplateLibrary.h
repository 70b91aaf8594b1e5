// The game's templates (prefabs): named C++ factories that build an object tree with its colliders,
// tags, renderers and components. Layouts and the catalogue refer to them by name; the content reader
// reaches them only through Lookup(). The table is built once from code and never changes; it holds no
// state of a run.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/content/TemplateLookup.h"
#include "platform/World.h"

namespace snackline {

// Values a layout entry may pass to its template (a gate's tag and label, counts, sizes).
struct TemplateParams {
    std::string tag;
    std::string label;
    std::map<std::string, float> numbers;
    float Number(const std::string& key, float fallback) const {
        auto it = numbers.find(key);
        return it == numbers.end() ? fallback : it->second;
    }
};

using TemplateFactory =
    std::function<platform::GameObject*(platform::World&, platform::Transform* parent, const TemplateParams&)>;

struct TemplateInfo {
    TemplateFactory build;
    // Tags the template accepts from a layout entry (empty: it takes none).
    std::vector<std::string> acceptedTags;
    TemplateKind kind = TemplateKind::Other;
};

class TemplateLibrary {
public:
    // The factory for name, or null when there is none.
    static const TemplateInfo* Find(const std::string& name);
    // A parameterless template for the catalogue (empty when the name is unknown).
    static platform::Template Get(const std::string& name);
    // Builds the named template without parameters under parent; an unknown name is logged as an error
    // and builds nothing (null).
    static platform::GameObject* Instantiate(platform::World& world, const std::string& name,
                                             platform::Transform* parent = nullptr);
    // Every name in the library, in name order.
    static std::vector<std::string> Names();
    // The library as the content reader and rules see it (lives as long as the program).
    static const TemplateLookup& Lookup();

private:
    static const std::map<std::string, TemplateInfo>& Table();
};

// Colour-safe cues: a word over every hurdle under `level` whose colours alone would have to tell what it
// does (breaking the chain, snatching, crushing), added with on and removed without.
void SetHurdleCues(platform::World& w, platform::Transform* level, bool on);

// Each family registers its templates into the table (defined beside the family's factories).
void RegisterTrackTemplates(std::map<std::string, TemplateInfo>& table);
void RegisterItemTemplates(std::map<std::string, TemplateInfo>& table);
void RegisterGateTemplates(std::map<std::string, TemplateInfo>& table);
void RegisterHurdleTemplates(std::map<std::string, TemplateInfo>& table);
void RegisterZoneTemplates(std::map<std::string, TemplateInfo>& table);
void RegisterToolTemplates(std::map<std::string, TemplateInfo>& table);
void RegisterPieceTemplates(std::map<std::string, TemplateInfo>& table);
void RegisterStackingTemplates(std::map<std::string, TemplateInfo>& table);
void RegisterRunnerTemplates(std::map<std::string, TemplateInfo>& table);

}  // namespace snackline
