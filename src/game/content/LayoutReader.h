// Reading one level layout file (levels/<name>.json): the food type, the track length and the placed
// pieces, each checked against the template it names.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/content/InGameData.h"
#include "game/content/TemplateLookup.h"

namespace snackline {

// The layout, or null when the file cannot be read as one. Problems go into problems; the fallbacks
// are those of LoadContent (a piece that cannot be built as written is left out, numbers are clamped).
std::shared_ptr<LevelLayout> ReadLayout(const std::filesystem::path& path, const std::string& name,
                                        const TemplateLookup& templates, std::vector<ContentProblem>& problems);

}  // namespace snackline
