// The win panel's needle motion: swings its object's local z angle from -90 to +90 degrees and back
// (stored as 270..360/0..90), easing into each end, and reports every step so the multiplier and the
// claim text follow the needle.
#pragma once

#include <functional>

#include "platform/Component.h"

namespace snackline {

class NeedleSpinner : public platform::Component {
public:
    float amplitude = 90.0f;    // degrees either side of straight up
    float sweepSeconds = 1.2f;  // one end to the other
    // Called after each frame's move (bound to UIManager::UpdateClaimCoins).
    std::function<void()> onMoved;

    // Starts or resumes the swing from where it is in its cycle.
    void Play() { playing_ = true; }
    // Freezes the needle at its current angle.
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

    void Update() override;

private:
    bool playing_ = false;
    float phase_ = 0.0f;  // seconds into the back-and-forth cycle
};

}  // namespace snackline
