// The template table, assembled from every family once, and the view of it that content reading gets.
#include "game/templates/TemplateLibrary.h"

#include "game/content/InGameData.h"

namespace snackline {

namespace {

// Builds every piece of a layout under one root; pieces of unknown templates are left out.
platform::Template MakeLayoutTemplate(const std::shared_ptr<const LevelLayout>& layout) {
    // The lambda holds its own shared_ptr, so the layout lives as long as any copy of the
    // template. Nothing is looked up or built until the template runs, and each run builds a fresh
    // tree. The layout must not be null, since it is dereferenced unchecked.
    return [layout](platform::World& world, platform::Transform* parent) -> platform::GameObject* {
        platform::GameObject* root = world.CreateObject("Level " + layout->name, parent);
        for (const LayoutEntry& e : layout->entries) {
            const TemplateInfo* info = TemplateLibrary::Find(e.templateName);
            if (!info) continue;  // the reader leaves such pieces out
            TemplateParams params;
            params.tag = e.tag;
            params.label = e.label;
            for (auto& [k, v] : e.numbers) params.numbers[k] = v;
            platform::GameObject* go = info->build(world, &root->transform(), params);
            if (!go) continue;
            // Placement comes after the build, so it replaces any position the factory gave its
            // own root; it is relative to the level's root.
            go->transform().SetLocalPosition(e.position);
            // A zero leaves the factory's own rotation in place, while 90 sets all three angles to
            // (0, 90, 0).
            if (e.rotationY != 0.0f) go->transform().SetLocalEulerAngles({0.0f, e.rotationY, 0.0f});
        }
        return root;
    };
}

class LibraryLookup final : public TemplateLookup {
public:
    std::optional<TemplateFacts> Find(const std::string& name) const override {
        const TemplateInfo* info = TemplateLibrary::Find(name);
        if (!info) return std::nullopt;
        return TemplateFacts{info->kind, info->acceptedTags};
    }
    platform::Template Get(const std::string& name) const override { return TemplateLibrary::Get(name); }
    platform::Template Layout(std::shared_ptr<const LevelLayout> layout) const override {
        return MakeLayoutTemplate(layout);
    }
};

}  // namespace

const std::map<std::string, TemplateInfo>& TemplateLibrary::Table() {
    // Built on the first call. A Register function must not call back into the library, as that
    // would re-enter this initialisation; a factory may, because it runs later, as Stretch does to
    // find "Track".
    static const std::map<std::string, TemplateInfo> table = [] {
        std::map<std::string, TemplateInfo> t;
        RegisterTrackTemplates(t);
        RegisterItemTemplates(t);
        RegisterGateTemplates(t);
        RegisterHurdleTemplates(t);
        RegisterZoneTemplates(t);
        RegisterToolTemplates(t);
        RegisterPieceTemplates(t);
        RegisterStackingTemplates(t);
        RegisterRunnerTemplates(t);
        return t;
    }();
    return table;
}

const TemplateInfo* TemplateLibrary::Find(const std::string& name) {
    auto& t = Table();
    auto it = t.find(name);
    // The pointer stays valid because the map is static and is not altered once built.
    return it == t.end() ? nullptr : &it->second;
}

platform::Template TemplateLibrary::Get(const std::string& name) {
    const TemplateInfo* info = Find(name);
    // The empty template tests false, which is how Instantiate recognises an unknown name.
    if (!info) return {};
    TemplateFactory build = info->build;
    // With empty params, each Number() call in a factory yields its fallback.
    return [build](platform::World& w, platform::Transform* parent) { return build(w, parent, TemplateParams{}); };
}

platform::GameObject* TemplateLibrary::Instantiate(platform::World& world, const std::string& name,
                                                   platform::Transform* parent) {
    const platform::Template t = Get(name);
    if (!t) {
        world.log.Error("There is no template named \"" + name + "\"; nothing is built");
        return nullptr;
    }
    return world.Instantiate(t, parent);
}

std::vector<std::string> TemplateLibrary::Names() {
    std::vector<std::string> names;
    for (const auto& [name, info] : Table()) names.push_back(name);
    return names;
}

const TemplateLookup& TemplateLibrary::Lookup() {
    // One shared object without state; its methods forward to the static library.
    static const LibraryLookup lookup;
    return lookup;
}

}  // namespace snackline
