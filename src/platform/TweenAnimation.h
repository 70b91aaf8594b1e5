// A tween animation authored on a template: what it animates, how far and how long. Restart() plays it
// again from its beginning (the item pop, the countdown digit). Built on the world's tweens, so it dies
// with its object like any other tween.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace platform {

class TweenAnimation : public Component {
public:
    enum class Type { Scale, LocalMove, Fade };
    Type type = Type::Scale;
    Vector3 endValue{1.2f};  // Scale: target scale (relative to the rest scale); LocalMove: offset; Fade: x = alpha
    float duration = 0.1f;
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    int loops = 2;  // a pop: out and back
    LoopType loopType = LoopType::Yoyo;
    bool autoPlay = false;

    // Puts the object back at its rest pose and plays from the beginning.
    void Restart();
    bool isPlaying() const { return handle_.active(); }
    int restarts() const { return restarts_; }

    void Awake() override;
    void Start() override;

private:
    TweenHandle handle_;
    Vector3 restPos_{0.0f}, restScale_{1.0f};
    float restAlpha_ = 1.0f;
    int restarts_ = 0;
};

}  // namespace platform
