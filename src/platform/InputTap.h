// A listener on everything that enters a world from outside in a frame: the frame's time step, the
// pointer and key events queued for it (by the backend or a bot), what the backend raised (focus, back,
// the app going to the background), the drawable size, and the web requests the game starts. The
// session recorder is one; the world calls it at the points where that input is taken in, so what it
// hears is exactly what the frame used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Input.h"

namespace platform {

struct Screen;

enum class LifeEvent : uint8_t { Focus, Back, Pause };

class InputTap {
public:
    virtual ~InputTap() = default;
    // Frame step 1 begins: frame is the world's frame number (1 = the first Step).
    virtual void FrameStarted(uint64_t frame, float dt, float realDt) = 0;
    // Raised by the backend while it polled the frame's input. value: focus held, back taken, paused.
    virtual void Raised(LifeEvent event, bool value) = 0;
    // The backend has polled: the events queued for this frame, in order, and the drawable size.
    virtual void InputTaken(const std::vector<PointerEvent>& pointers, const std::vector<KeyEvent>& keys,
                            const Screen& screen) = 0;
    // The game asked for an address over the web.
    virtual void WebRequested(const std::string& /*url*/) {}
};

}  // namespace platform
