// Binds the per-frame finger movement to the runner's steering: one screen width of drag moves the
// runner about one track width, and requests never take it past the track's edges. Drags that start
// on a UI element are not steering.
#pragma once

#include "platform/Component.h"

namespace snackline {

class MyManualTranslate;

class TouchSteering : public platform::Component {
public:
    MyManualTranslate* steering = nullptr;  // a component of the runner, beside this one: they go together
    float trackWidth = 8.0f;
    float halfRange = 3.4f;  // the runner's x stays within ±halfRange

    void Update() override;
};

}  // namespace snackline
