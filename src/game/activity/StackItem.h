// The stacking pizza's reaction to contacts: touching the floor ends the game; the stack and the
// plate do nothing.
#pragma once

#include <string>

#include "platform/Physics2D.h"

namespace snackline {

class StackItem : public platform::Component {
public:
    // The tag of the floor collider (the stacking game's own tag, not one of the runner's).
    static inline const std::string floorTag = "Respawn";

    void OnCollisionEnter2D(const platform::Collision2D& collision) override;
};

}  // namespace snackline
