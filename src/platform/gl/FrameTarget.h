// The frame's own multisampled framebuffer, resolved into the window's before the swap. A window asked
// for multisampling costs Mesa's software GL (llvmpipe) about 170 ms of start-up (the visual, the
// context and the first swap each set up for it) where this costs about 60; the picture is the same.
// Works in WebGL 2 as well, though the browser backend lets the canvas multisample instead.
#pragma once

#include "platform/gl/Gl.h"

namespace platform {

class FrameTarget {
public:
    FrameTarget() = default;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;
    ~FrameTarget();

    // Makes the buffers w x h with `samples` samples, or as many as the GL allows, halving while the
    // framebuffer is incomplete, down to none. Nothing is done when the size and the asked count are
    // those of the buffers already made. False when not even a plain colour and depth framebuffer
    // could be made (then fbo() is 0, the window's own).
    bool Ensure(int w, int h, int samples);
    GLuint fbo() const { return fbo_; }
    int samples() const { return samples_; }  // the samples the buffers have
    // Copies (resolving the samples) the frame into the window's framebuffer, which is left bound for
    // drawing and reading, so that screenshots read what is shown.
    void Resolve();

private:
    void Free();
    bool Make(int samples);

    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int w_ = 0, h_ = 0, asked_ = -1, samples_ = 0;
};

}  // namespace platform
