// Headless backend: scripted input in, recorded output out.
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>

namespace platform {

// Hands over the entries whose frame has come, in the order they were scripted rather than by
// frame number, and packs the others at the front of the same vector.
void HeadlessBackend::PollInput(World& world) {
    const uint64_t frame = world.time.frameCount;
    size_t kept = 0;
    for (size_t i = 0; i < script_.size(); ++i) {
        const Scripted& s = script_[i];
        // An entry for a frame already past is still due, which is how the frame 0 given by
        // Pointer means the next poll.
        if (s.frame <= frame) {
            switch (s.kind) {
                case Kind::Key:
                    world.input.QueueKey(s.key, s.down);
                    if (s.key == Key::Escape && s.down && !RaiseBack(world)) ++backsNotTaken;
                    break;
                case Kind::Pointer:
                    world.input.QueuePointer(s.action, s.position);
                    break;
                case Kind::Focus:
                    RaiseFocus(world, s.down);
                    break;
            }
        } else {
            // kept never runs ahead of i, so this overwrites only entries already handled.
            script_[kept++] = s;
        }
    }
    script_.resize(kept);
}

void HeadlessBackend::SoundStarted(AudioSource& source) {
    played.push_back({source.world().time.frameCount, source.gameObject().name, source.clip ? source.clip->name : ""});
}

void HeadlessBackend::PointerAt(uint64_t frame, PointerAction action, Vector2 position) {
    // The key fields are fillers here: PollInput reads just the members that belong to the entry's
    // kind.
    script_.push_back({frame, Kind::Pointer, action, position, Key::A, false});
}

void HeadlessBackend::KeyAt(uint64_t frame, Key key, bool down) {
    script_.push_back({frame, Kind::Key, PointerAction::Down, {0, 0}, key, down});
}

void HeadlessBackend::FocusAt(uint64_t frame, bool hasFocus) {
    script_.push_back({frame, Kind::Focus, PointerAction::Down, {0, 0}, Key::A, hasFocus});
}

}  // namespace platform
