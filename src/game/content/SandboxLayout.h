// content/sandbox.json: the track pieces the sandbox scene lays, in order, by template name:
//   {"chunks": ["TrackStraight", "TrackTurnLeft", ...]}
// Read when the sandbox opens and by `snackline content check`; the game's own flow never reads it.
#pragma once

#include <string>
#include <vector>

#include "game/content/ContentProblem.h"
#include "game/content/TemplateLookup.h"

namespace snackline {

struct SandboxLayout {
    bool found = false;               // the file exists (a folder without one is sound: no sandbox track)
    std::vector<std::string> chunks;  // names of Piece templates, each known to the lookup it was read with
};

// Reads contentDir/sandbox.json (a regular file of at most kMaxContentFileSize bytes). Each problem is
// added with file and place; a name that is not a piece template of `templates` is left out, and so is
// every name past kMaxSandboxPieces.
SandboxLayout ReadSandboxLayout(const std::string& contentDir, const TemplateLookup& templates,
                                std::vector<ContentProblem>& problems);

// Enough for any trial track, few enough that a slip of the keyboard builds no endless one.
constexpr size_t kMaxSandboxPieces = 500;

}  // namespace snackline
