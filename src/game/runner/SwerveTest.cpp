// The driving rig's keys.
#include "game/runner/SwerveTest.h"

#include "platform/World.h"

namespace snackline {

using platform::Key;
using platform::Vector3;

namespace {

// The body's world x now: a drive of the rig earlier in this frame counts, though the body itself
// catches up with its transform only at the next physics step.
float WorldX(const platform::Rigidbody2D& body) {
    return body.transform().position().x;
}

}  // namespace

void SwerveTest::Update() {
    if (!parent) return;
    const platform::Input& input = world().input;
    const float dt = world().time.deltaTime;
    if (input.GetKeyDown(Key::A))
        parent->SetLocalRotation(platform::EulerDegrees(Vector3(0.0f, parent->eulerAngles().y - 90.0f, 0.0f)));
    if (input.GetKeyDown(Key::D))
        parent->SetLocalRotation(platform::EulerDegrees(Vector3(0.0f, parent->eulerAngles().y + 90.0f, 0.0f)));
    // Read after the turns, so that a drive in the frame of a turn already goes the new way.
    const Vector3 drive = transform().forward() * speed * 2.0f * dt;
    if (input.GetKey(Key::Up)) parent->SetLocalPosition(parent->localPosition() + (drive));
    if (input.GetKey(Key::Down)) parent->SetLocalPosition(parent->localPosition() - (drive));
    if (!rb) return;
    if (input.GetKey(Key::Right) && WorldX(*rb) < maxX) Swerve(1.0f);
    if (input.GetKey(Key::Left) && WorldX(*rb) > minX) Swerve(-1.0f);
}

void SwerveTest::Swerve(float direction) {
    const Vector3 at = rb->transform().position();
    rb->SetPosition(platform::Vector2(at.x + direction * speed * world().time.deltaTime, at.y));
}

}  // namespace snackline
