// The first-run hint: on the first level of a fresh record a hand sweeps left and right over the track,
// showing the drag that steers, until the player's first steering drag. The preference store remembers
// that it was seen, and it never shows again. It takes no taps and draws nothing the game adds to its
// events, so a run with it plays exactly as one without.
#pragma once

#include "platform/Component.h"
#include "platform/UI.h"

namespace snackline {

class DragHint : public platform::Component {
public:
    platform::RectTransform* hand = nullptr;  // a child of the hint: it goes with it
    float sweep = 220.0f;                     // reference pixels either side of the centre
    float period = 1.6f;                      // seconds for one sweep there and back

    // Whether the hint is due for this level (the first, never seen yet).
    static bool Due(platform::World& world, int level);
    // Shows the hint if it is due, else hides it.
    void Arm(int level);

    void Update() override;

private:
    float phase_ = 0.0f;
    float centreX_ = 0.0f;
    bool hasCentre_ = false;
};

}  // namespace snackline
