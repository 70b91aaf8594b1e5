// A desktop driving rig for trying out a track: the up and down arrows drive the rig forward and back
// along this component's own forward direction at twice `speed`, the left and right arrows swerve a 2D
// body along world x at `speed` while it is inside [minX, maxX], and A and D turn the rig a quarter turn
// left or right. It knows nothing of the game's state, chain or scoring.
//
// The 2D body lives in the world's x/y plane, which here is the track's width and height: its x is the
// sideways position the limits bound, and the forward motion (along z) belongs to the rig's transform,
// which the 2D physics leaves alone. The body is kinematic, so it moves only when told to.
#pragma once

#include "platform/Component.h"
#include "platform/Physics2D.h"

namespace snackline {

class SwerveTest : public platform::Component {
public:
    float speed = 0.0f;                     // sideways units per second; forward goes twice as fast
    float minX = 0.0f, maxX = 0.0f;         // world x between which the body may be swerved
    platform::Transform* parent = nullptr;  // the rig that drives and turns
    platform::Rigidbody2D* rb = nullptr;    // the body that swerves

    // Every frame, in this order and each on its own: A, D, up, down, right, left.
    void Update() override;
    // The rig touches nothing that matters to it.
    void OnCollisionEnter2D(const platform::Collision2D&) override {}
    void OnCollisionExit2D(const platform::Collision2D&) override {}

private:
    void Swerve(float direction);
};

}  // namespace snackline
