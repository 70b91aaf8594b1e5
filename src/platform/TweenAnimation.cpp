// TweenAnimation: captures the rest pose once and replays its tween from there.
#include "platform/TweenAnimation.h"

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace platform {

// Awake stores the rest values that Restart goes back to each time, so replays do not add up: with
// a rest x of 2 and an endValue x of 3, each LocalMove runs from 2 to 5.
void TweenAnimation::Awake() {
    restPos_ = transform().localPosition();
    restScale_ = transform().localScale();
    if (auto* g = GetComponent<Graphic>()) restAlpha_ = g->color.a;
}

void TweenAnimation::Start() {
    if (autoPlay) Restart();
}

void TweenAnimation::Restart() {
    ++restarts_;
    // Without this the old tween would go on writing the same property as the new one.
    handle_.Kill();
    Transform& t = transform();
    switch (type) {
        case Type::Scale:
            t.SetLocalScale(restScale_);
            // endValue is a factor here, an offset for LocalMove and, in x alone, the final alpha
            // for Fade.
            handle_ = world().tweens.Scale(t, restScale_ * endValue, duration);
            break;
        case Type::LocalMove:
            t.SetLocalPosition(restPos_);
            handle_ = world().tweens.LocalMove(t, restPos_ + endValue, duration);
            break;
        case Type::Fade:
            if (auto* img = GetComponent<Image>()) {
                img->color.a = restAlpha_;
                handle_ = world().tweens.Fade(*img, endValue.x, duration);
            } else {
                return;
            }
            break;
    }
    handle_.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType);
}

}  // namespace platform
