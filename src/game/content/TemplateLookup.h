// How the content reader and the content rules see the game's templates. Content names templates; only
// the template library (templates/) knows them and binds names to factories, and it provides this view,
// so that reading content never depends on what the templates build.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/World.h"

namespace snackline {

struct LevelLayout;

// What a template is on the course; the content check reasons about layouts by it. A Piece carries a
// Chunk, so that the level generator can lay it end to end with others.
enum class TemplateKind { Other, Track, Item, Gate, Hurdle, LevelEnd, Piece };

// What the content may know of one template.
struct TemplateFacts {
    TemplateKind kind = TemplateKind::Other;
    std::span<const std::string> acceptedTags;  // tags it takes from a layout entry (empty: it takes none)
};

class TemplateLookup {
public:
    virtual ~TemplateLookup() = default;

    // The facts of the template of that name, or nothing when there is none.
    virtual std::optional<TemplateFacts> Find(const std::string& name) const = 0;
    // A parameterless template for the catalogue (empty when the name is unknown).
    virtual platform::Template Get(const std::string& name) const = 0;
    // A template that builds the layout under its parent; it shares the layout.
    virtual platform::Template Layout(std::shared_ptr<const LevelLayout> layout) const = 0;
};

}  // namespace snackline
