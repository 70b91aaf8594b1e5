// TouchSteering: finger movement → TranslateA, limited to the track.
#include "game/runner/TouchSteering.h"

#include <algorithm>

#include "game/runner/MyManualTranslate.h"
#include "platform/World.h"

namespace snackline {

void TouchSteering::Update() {
    if (!steering) return;
    const platform::Input& input = world().input;
    const float dx = input.fingerDelta().x;
    if (dx == 0.0f || world().ui.pressStartedOverUI()) return;
    const float request = dx / platform::kReferenceWidth * trackWidth;
    // Where the runner will end up once everything pending is applied, kept on the track.
    const float x = transform().position().x + steering->remainingDelta.x;
    const float allowed = std::clamp(x + request, -halfRange, halfRange) - x;
    steering->TranslateA(allowed / (steering->multiplier != 0.0f ? steering->multiplier : 1.0f));
}

}  // namespace snackline
