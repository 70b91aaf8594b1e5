/*
 * Owns an off-screen framebuffer with colour and depth renderbuffers, which holds a frame until it
 * is copied to the window. Ensure sizes it and calls Make with falling sample counts until one is
 * complete; Resolve then copies the colour to framebuffer 0. Free brings the object back to its
 * empty state, after a failed Make as well as before a rebuild. The GL context must be current for
 * these calls, the destructor included.
 */
#include "platform/gl/FrameTarget.h"

#include <algorithm>

namespace platform {

FrameTarget::~FrameTarget() {
    Free();
}

void FrameTarget::Free() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    samples_ = 0;
}

bool FrameTarget::Make(int samples) {
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w_, h_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w_, h_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Free();
        return false;
    }
    samples_ = samples;
    return true;
}

bool FrameTarget::Ensure(int w, int h, int samples) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // Compares the asked count, not the one obtained, so a driver that gave fewer samples does not
    // cause a rebuild on each call.
    if (fbo_ && w == w_ && h == h_ && samples == asked_) return true;
    Free();
    w_ = w;
    h_ = h;
    asked_ = samples;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asked for 8 where the limit is 4, this tries 4, 2, 1 and then 0.
    for (int s = std::clamp(samples, 0, std::max(most, 0));; s /= 2) {
        if (Make(s)) return true;
        if (s == 0) return false;
    }
}

void FrameTarget::Resolve() {
    if (!fbo_) return;
    // A blit is clipped by the scissor box and drops no pixel to the colour mask only when both are open.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
