// Base of every collectable food item: worth, chain slot, sideways following, the contact dispatch to
// the runner (joining, hurdles, level end, serving) and the motions of leaving the chain.
#pragma once

#include "game/core/CourseGeometry.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Render.h"
#include "platform/Sequence.h"
#include "platform/TweenAnimation.h"

namespace snackline {

class PlayerController;

class Item : public platform::Component {
public:
    int index = 0;
    int worth = 0;
    float itemGap = course::kChainSpacing;
    float speedFollow = 30.0f;
    bool isBurnt = false;
    // The pop and the fry particles are parts of the item's own template: they go with it.
    platform::TweenAnimation* tweenAnimation = nullptr;
    platform::Ref<PlayerController> playerController;  // the runner, which may go first
    platform::ParticleSystem* fryParticles = nullptr;

    void SetItem();
    void SetWorth(int value);
    // Runs the shared dispatch; food items call it first and then test their gate tags.
    void OnTriggerEnter(platform::Collider& other) override;
    void UpdatePositionImmediate();
    void UpdatePositionLerped();
    // The same step with the runner's local x and the frame time given (the chain step passes them once).
    void UpdatePositionLerped(float runnerLocalX, float dt) {
        const float f = speedFollow * dt;
        platform::Transform& t = transform();
        platform::Vector3 p = t.localPosition();
        p.x += (runnerLocalX - p.x) * (f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f));
        t.SetLocalPosition(p);
    }
    // Restarts the pop; the task completes 50 ms (real time) later.
    platform::Task PopAnimation();
    // Tumbles off the chain; rank i lands 4*i ahead.
    void PlayFallAwayEffect(int i);
    void JumpToPlate(const platform::Vector3& pos);
    void MoveToPos(const platform::Vector3& pos);
    void DestroySelf();

    // Same id for the whole life of the item in the level (the events stream uses it).
    uint64_t id() const;
    bool InChain() const;

protected:
    // Raises worth by n (the gates' "+n"), and the runner's cash with it while the item is in the chain.
    void AddWorth(int n);
    // Worth 0 (a burn); while the item is in the chain its whole worth leaves the cash.
    void WipeWorth();
    // The gate event after a gate acted (or did nothing).
    void ReportGate(const std::string& tag);

private:
    void Detach();
    platform::Sequence PopWait();
};

}  // namespace snackline
