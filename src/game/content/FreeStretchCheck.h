// The content check's rule for the free stretch before the finish line: the longest chain a layout
// allows must be able to pass its last gate or hurdle before the chain's front reaches the finish,
// where steering stops.
#pragma once

#include <string>
#include <vector>

#include "game/content/InGameData.h"
#include "game/content/TemplateLookup.h"

namespace snackline {

// Reports (into problems, against file) a layout whose last gate or hurdle stands closer to its
// LevelEnd than the free stretch its item count needs. Layouts without a LevelEnd are left to the
// zone check. The pieces are told apart by the kind of their template.
void CheckFreeStretch(const LevelLayout& layout, const std::string& file, const TemplateLookup& templates,
                      std::vector<ContentProblem>& problems);

}  // namespace snackline
