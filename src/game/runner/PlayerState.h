// A declared shape for runner states; the runner does not use states today.
#pragma once

namespace snackline {

class PlayerController;

class PlayerState {
public:
    virtual ~PlayerState() = default;
    virtual void Enter(PlayerController* controller) = 0;
    virtual void OnTrigger() = 0;
    virtual void OnCollision() = 0;
    virtual void UpdateState() = 0;
    virtual void Exit() = 0;
};

}  // namespace snackline
