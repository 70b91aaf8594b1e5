// The content check: what the game needs of a loaded catalogue and its layouts beyond what reading
// already reports. These problems have no fallback; `snackline content check` prints them.
#pragma once

#include <string>
#include <vector>

#include "game/content/InGameData.h"
#include "game/content/TemplateLookup.h"

namespace snackline {

// Checks a loaded catalogue against what the game needs (list lengths, free first variations, layouts
// filed under their food type, pieces on the track, zones, the free stretch before the finish).
std::vector<ContentProblem> CheckContent(const InGameData& data, const std::string& contentDir,
                                         const TemplateLookup& templates);

// The same checks for one layout read on its own (a file a designer plays or a generator writes): on the
// track, with its zones and free stretch. Problems are reported against file.
std::vector<ContentProblem> CheckLayoutAlone(const LevelLayout& layout, const std::string& file,
                                             const TemplateLookup& templates);

}  // namespace snackline
