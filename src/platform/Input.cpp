// Per-frame input: applies queued pointer and key events and derives finger movement and swipes.
#include "platform/Input.h"

namespace platform {

// Turns the events queued since the last frame into this frame's state. BeginFrame swaps the
// pointer queue out, applies the keys, then walks the pointer events in order, so each movement is
// measured from where the previous event left the pointer.
Input::Input(const std::vector<Key>& trackedKeys) {
    for (Key k : trackedKeys)
        if (k < Key::Count) tracked_[static_cast<int>(k)] = true;
}

const std::vector<PointerEvent>& Input::BeginFrame(double now) {
    frame_.swap(queue_);
    queue_.clear();
    for (bool& k : pressedThisFrame_) k = false;
    for (const KeyEvent& e : keyQueue_) {
        const int i = static_cast<int>(e.key);
        if (e.key >= Key::Count || !tracked_[i]) continue;
        // A repeated down event while held is no new press; a down and up within one frame still
        // count as one.
        if (e.down && !held_[i]) pressedThisFrame_[i] = true;
        held_[i] = e.down;
    }
    keyQueue_.clear();
    fingerDelta_ = {0.0f, 0.0f};
    swipe_ = {0.0f, 0.0f};
    for (const PointerEvent& e : frame_) {
        switch (e.action) {
            case PointerAction::Down:
                pointerHeld_ = true;
                pressPos_ = e.position;
                pressTime_ = now;
                break;
            case PointerAction::Move:
                if (pointerHeld_) fingerDelta_ += e.position - pointerPos_;
                break;
            case PointerAction::Up:
                if (pointerHeld_) {
                    fingerDelta_ += e.position - pointerPos_;
                    const Vector2 d = e.position - pressPos_;
                    // With the default 80 minimum, a quick drag of (60, 80) has length 100 and
                    // yields (0.6, 0.8).
                    if (glm::length(d) >= swipeMinDistance && now - pressTime_ <= swipeMaxSeconds)
                        swipe_ = glm::normalize(d);
                }
                pointerHeld_ = false;
                break;
        }
        pointerPos_ = e.position;
    }
    return frame_;
}

}  // namespace platform
