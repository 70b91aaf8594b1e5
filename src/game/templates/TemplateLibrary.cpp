// The template table, assembled from every family once.
#include "game/templates/TemplateLibrary.h"

namespace snackline {

const std::map<std::string, TemplateInfo>& TemplateLibrary::Table() {
    static const std::map<std::string, TemplateInfo> table = [] {
        std::map<std::string, TemplateInfo> t;
        RegisterTrackTemplates(t);
        RegisterItemTemplates(t);
        RegisterGateTemplates(t);
        RegisterHurdleTemplates(t);
        RegisterZoneTemplates(t);
        RegisterToolTemplates(t);
        RegisterPieceTemplates(t);
        return t;
    }();
    return table;
}

const TemplateInfo* TemplateLibrary::Find(const std::string& name) {
    auto& t = Table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

platform::Template TemplateLibrary::Get(const std::string& name) {
    const TemplateInfo* info = Find(name);
    if (!info) return {};
    TemplateFactory build = info->build;
    return [build](platform::World& w, platform::Transform* parent) { return build(w, parent, TemplateParams{}); };
}

}  // namespace snackline
