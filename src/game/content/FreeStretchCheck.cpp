// The free-stretch rule: every item of a layout may end up in the chain, and the chain rides ahead of
// the runner at a fixed spacing, so its front reaches the finish that much before the runner does.
#include "game/content/FreeStretchCheck.h"

#include <cmath>

#include "game/core/CourseGeometry.h"

namespace snackline {

void CheckFreeStretch(const LevelLayout& layout, const std::string& file, const TemplateLookup& templates,
                      std::vector<ContentProblem>& problems) {
    const LayoutEntry* end = nullptr;
    const LayoutEntry* last = nullptr;
    int items = 0;
    for (const LayoutEntry& e : layout.entries) {
        const std::optional<TemplateFacts> facts = templates.Find(e.templateName);
        if (!facts) continue;
        switch (facts->kind) {
            case TemplateKind::Item:
                ++items;
                break;
            case TemplateKind::Gate:
            case TemplateKind::Hurdle:
                if (!last || e.position.z >= last->position.z) last = &e;
                break;
            case TemplateKind::LevelEnd:
                end = &e;
                break;
            default:
                break;
        }
    }
    if (!end || !last) return;
    const float stretch = end->position.z - last->position.z;
    const float needed = course::FreeStretch(items);
    if (stretch >= needed) return;
    auto units = [](float v) { return std::to_string(static_cast<int>(std::round(v))); };
    problems.push_back(
        {file, "objects[" + std::to_string(last->source) + "]",
         "the last gate or hurdle stands " + units(stretch) + " units before the LevelEnd; the longest chain here (" +
             std::to_string(items) + " items) needs a free stretch of " + units(needed) + " (move it to z <= " +
             std::to_string(static_cast<int>(std::floor(end->position.z - needed))) + " or place fewer items)"});
}

}  // namespace snackline
