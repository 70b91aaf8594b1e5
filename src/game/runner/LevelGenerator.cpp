// Laying the pieces.
#include "game/runner/LevelGenerator.h"

#include "game/runner/Chunk.h"

namespace snackline {

void LevelGenerator::GenerateLevel(const std::vector<platform::Template>&) {}

// The poser member is a running cursor: it places each new piece and then moves to that piece's
// end marker, so the scene's own setting decides only where the first piece goes.
void LevelGenerator::Start() {
    platform::World& w = world();
    if (!levelParent || !poser) {
        if (!chunks.empty()) w.log.Error("LevelGenerator: no level parent or no poser; no piece is laid");
        return;
    }
    for (const platform::Template& piece : chunks) {
        platform::GameObject* go = w.Instantiate(piece, levelParent);
        if (!go) {
            w.log.Error("LevelGenerator: a piece template builds nothing; it is left out");
            continue;
        }
        // Place and turn are set in world space after the parenting, so an offset or rotation of
        // levelParent does not open a gap between pieces.
        go->transform().SetPosition(poser->position());
        go->transform().SetEulerAngles(poser->eulerAngles());
        const Chunk* chunk = go->GetComponent<Chunk>();
        if (!chunk || !chunk->end) {
            // The next piece starts where this one did rather than nowhere.
            w.log.Error("LevelGenerator: the piece '" + go->name + "' has no Chunk with an end marker");
            continue;
        }
        poser = chunk->end;
    }
}

}  // namespace snackline
