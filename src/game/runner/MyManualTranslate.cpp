// MyManualTranslate: pending movement applied with exponential damping.
#include "game/runner/MyManualTranslate.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace snackline {

// The unchecked pointer tells a target that was never set from one that has gone. Only the first
// case falls back to this component's own transform.
platform::Transform* MyManualTranslate::Moved() const {
    if (!target.GetUnchecked()) return &transform();
    return target ? &target->transform() : nullptr;
}

void MyManualTranslate::Translate(platform::Vector3 vector) {
    platform::Transform* moved = Moved();
    if (!moved) return;
    if (space == platform::Space::Self) vector = moved->TransformVector(vector);
    TranslateWorld(vector);
}

void MyManualTranslate::TranslateWorld(platform::Vector3 vector) {
    if (scaleByTime) vector *= world().time.deltaTime;
    remainingDelta += vector * multiplier;
}

void MyManualTranslate::Update() {
    // The exponential makes the damping independent of frame rate: with damping 10 and a 0.02 s
    // frame the factor is about 0.18, and two such frames leave the same remainder as one of 0.04
    // s.
    const float factor = damping < 0 ? 1.0f : 1.0f - std::exp(-damping * world().time.deltaTime);
    UpdatePosition(factor);
}

void MyManualTranslate::UpdatePosition(float factor) {
    const float t = std::clamp(factor, 0.0f, 1.0f);
    const platform::Vector3 newRemainder = remainingDelta + (platform::Vector3(0.0f) - remainingDelta) * t;
    platform::Transform* moved = Moved();
    if (!moved) return;
    // The object moves by exactly what leaves the remainder: with 10 pending and t at 0.25 it
    // moves 2.5 and keeps 7.5.
    moved->SetPosition(moved->position() + (remainingDelta - newRemainder));
    remainingDelta = newRemainder;
}

void MyManualTranslate::ResetPosition() {
    platform::Transform* moved = Moved();
    if (!moved) return;
    // The object is put at the default only to measure the way there, then put back. The result
    // replaces the movement still pending.
    const platform::Vector3 remembered = moved->localPosition();
    if (space == platform::Space::Self)
        moved->SetLocalPosition(defaultPosition);
    else
        moved->SetPosition(defaultPosition);
    remainingDelta = moved->localPosition() - remembered;
    moved->SetLocalPosition(remembered);
}

}  // namespace snackline
