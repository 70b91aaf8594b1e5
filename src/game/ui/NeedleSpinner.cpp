// NeedleSpinner: a cosine swing, so the needle slows down and turns round smoothly at both ends.
#include "game/ui/NeedleSpinner.h"

#include <cmath>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace snackline {

void NeedleSpinner::Update() {
    if (!playing_ || sweepSeconds <= 0.0f) return;
    phase_ = std::fmod(phase_ + world().time.deltaTime, 2.0f * sweepSeconds);
    // Starts at the right end (-amplitude) and reaches the left end (+amplitude) after one sweep.
    const float signedAngle = -amplitude * std::cos(std::numbers::pi_v<float> * phase_ / sweepSeconds);
    platform::Transform& t = transform();
    const platform::Vector3 e = t.localEulerAngles();
    t.SetLocalEulerAngles({e.x, e.y, signedAngle < 0.0f ? signedAngle + 360.0f : signedAngle});
    if (onMoved) onMoved();
}

}  // namespace snackline
