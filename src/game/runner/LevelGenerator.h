// Lays a track from piece templates when it starts: each piece goes where the previous one ended, turned
// as its end marker is, so that curves and turns chain up. A scene holds it wherever a track is to be
// built from pieces; it has no part in the game's own levels, which are whole layouts.
#pragma once

#include <vector>

#include "platform/World.h"

namespace snackline {

class LevelGenerator : public platform::Component {
public:
    std::vector<platform::Template> chunks;      // laid in list order; each must carry a Chunk with end
    platform::Transform* levelParent = nullptr;  // the pieces become its children
    platform::Transform* poser = nullptr;        // where the next piece goes; ends as the last piece's end

    // Takes a list of piece templates and does nothing: the track is laid once, at the start.
    void GenerateLevel(const std::vector<platform::Template>& pieces);

    void Start() override;
};

}  // namespace snackline
