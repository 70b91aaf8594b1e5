// The visible reactions of hurdles: the take-away figure and its hand, the sell booth's particle burst,
// and the hammer's "crushed" flash. What a hurdle does to the chain is the runner's (by the tag on the
// hurdle's collider).
#pragma once

#include "platform/Component.h"
#include "platform/Render.h"
#include "platform/Sequence.h"
#include "platform/TweenAnimation.h"

namespace snackline {

// The plain pointers of these components name parts of their own hurdle's template (built under the
// same root as the trigger that holds them), so they go together.

class TakeawayHurdle : public platform::Component {
public:
    platform::Transform* handTransform = nullptr;
    platform::GameObject* policeMan = nullptr;
    // Disables this hurdle's collider (it takes once) and fires "Eat" on the figure's animator.
    void PlayAnimation();
};

class SellHurdle : public platform::Component {
public:
    platform::Transform* soldItemPos = nullptr;
    platform::ParticleSystem* buffParticles = nullptr;
};

class HammerHurdle : public platform::Component {
public:
    platform::GameObject* crushedPNG = nullptr;
    void OnTriggerEnter(platform::Collider& other) override;

private:
    platform::Sequence Flash();
};

// Level end zone: the plates (served in order), the spots for burnt items, and the runner's forward
// speed from the finish line on (0 keeps its running speed). The spots are parts of the zone's template.
class EndLevel : public platform::Component {
public:
    std::vector<platform::Transform*> dispersionPointsPositions;
    std::vector<platform::Transform*> BurntPoints;
    float servingSpeed = 0.0f;
};

class MoneyMeterTile : public platform::Component {
public:
    platform::TweenAnimation* poppingAnimation = nullptr;
    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace snackline
