// Input state of one frame: the pointer (mouse or first finger, in reference coordinates), the keyboard
// keys the world's settings track, and the touch gestures the game binds to: per-frame finger movement
// and swipes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace platform {

// Keys a backend can report (letters, digits, arrows, a few controls, function keys).
// clang-format off
enum class Key : uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Up, Down, Left, Right, Space, Enter, Escape, Tab, Backspace,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

enum class PointerAction : uint8_t { Down, Move, Up };

struct PointerEvent {
    PointerAction action;
    Vector2 position;  // the world's reference space (WorldSettings::referenceSize, top-left origin)
};

struct KeyEvent {
    Key key;
    bool down;
};

class Input {
public:
    // Keeps state for the tracked keys only; events of other keys are dropped as they are applied.
    explicit Input(const std::vector<Key>& trackedKeys);

    // Backends queue what happened since the last frame; the world consumes it at the frame's start.
    void QueuePointer(PointerAction action, const Vector2& position) { queue_.push_back({action, position}); }
    void QueueKey(Key key, bool down) { keyQueue_.push_back({key, down}); }

    bool GetKey(Key k) const { return held_[static_cast<int>(k)]; }
    bool GetKeyDown(Key k) const { return pressedThisFrame_[static_cast<int>(k)]; }
    bool pointerHeld() const { return pointerHeld_; }
    Vector2 pointerPosition() const { return pointerPos_; }
    // Finger movement during this frame while held (reference pixels).
    Vector2 fingerDelta() const { return fingerDelta_; }
    // A swipe ended this frame: its direction (unit vector) when it did, zero otherwise.
    Vector2 swipe() const { return swipe_; }
    float swipeMinDistance = 80.0f;  // reference pixels
    float swipeMaxSeconds = 0.6f;

    // What is queued for the next frame (a recorder reads it once the backend has polled).
    const std::vector<PointerEvent>& queuedPointers() const { return queue_; }
    const std::vector<KeyEvent>& queuedKeys() const { return keyQueue_; }

    // Applies the queued events; returns the pointer events of this frame in order.
    const std::vector<PointerEvent>& BeginFrame(double now);

private:
    std::vector<PointerEvent> queue_, frame_;
    std::vector<KeyEvent> keyQueue_;
    bool tracked_[static_cast<int>(Key::Count)] = {};
    bool held_[static_cast<int>(Key::Count)] = {};
    bool pressedThisFrame_[static_cast<int>(Key::Count)] = {};
    bool pointerHeld_ = false;
    Vector2 pointerPos_{0.0f}, fingerDelta_{0.0f}, swipe_{0.0f}, pressPos_{0.0f};
    double pressTime_ = 0;
};

}  // namespace platform
