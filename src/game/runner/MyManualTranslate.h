// Damped steering: translation requests accumulate as pending world-space movement, which the
// component applies a fraction at a time each frame (all at once with negative damping).
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace snackline {

class MyManualTranslate : public platform::Component {
public:
    // None: this component's own object moves. A target that has gone moves nothing.
    platform::Ref<platform::GameObject> target;
    platform::Space space = platform::Space::World;
    platform::Vector3 directionA{1, 0, 0};
    platform::Vector3 directionB{0, 1, 0};
    float multiplier = 1.0f;
    float damping = 10.0f;
    bool scaleByTime = false;
    platform::Vector3 defaultPosition{0, 0, 0};
    platform::Vector3 remainingDelta{0, 0, 0};

    platform::GameObject* Target() const { return target.Get(); }
    void SetTarget(platform::GameObject* t) { target = t; }
    platform::Space Space() const { return space; }
    void SetSpace(platform::Space s) { space = s; }
    platform::Vector3 DirectionA() const { return directionA; }
    void SetDirectionA(platform::Vector3 d) { directionA = d; }
    platform::Vector3 DirectionB() const { return directionB; }
    void SetDirectionB(platform::Vector3 d) { directionB = d; }
    float Multiplier() const { return multiplier; }
    void SetMultiplier(float m) { multiplier = m; }
    float Damping() const { return damping; }
    void SetDamping(float d) { damping = d; }
    bool ScaleByTime() const { return scaleByTime; }
    void SetScaleByTime(bool s) { scaleByTime = s; }
    platform::Vector3 DefaultPosition() const { return defaultPosition; }
    void SetDefaultPosition(platform::Vector3 p) { defaultPosition = p; }

    void TranslateA(float magnitude) { Translate(directionA * magnitude); }
    void TranslateB(float magnitude) { Translate(directionB * magnitude); }
    void TranslateAB(platform::Vector2 magnitude) { Translate(directionA * magnitude.x + directionB * magnitude.y); }
    // In Self space the vector is first turned into world space (rotation and scale, no offset).
    void Translate(platform::Vector3 vector);
    // Adds to the pending movement; nothing moves until the next update.
    void TranslateWorld(platform::Vector3 vector);
    void UpdatePosition(float factor);
    void SnapToTarget() { UpdatePosition(1.0f); }
    // Schedules a return to defaultPosition through the damping.
    void ResetPosition();

    void Update() override;

private:
    // The transform that moves; null once a target that was set has gone.
    platform::Transform* Moved() const;
};

}  // namespace snackline
