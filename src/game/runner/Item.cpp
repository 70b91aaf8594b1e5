// Item base: the shared contact dispatch and the motions of leaving the chain.
#include "game/runner/Item.h"

#include <algorithm>

#include "game/core/TagsManager.h"
#include "game/runner/Hurdles.h"
#include "game/runner/PlayerController.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace snackline {

using platform::Vector3;

// While no runner is held, OnTriggerEnter ignores contacts and InChain is false, so this has to
// run before the item can join. Food items reach it through SetUpVariation.
void Item::SetItem() {
    playerController = PlayerController::Instance();
    isBurnt = false;
}

void Item::SetWorth(int value) {
    worth = std::max(0, value);
}

uint64_t Item::id() const {
    return gameObject().serial();
}

bool Item::InChain() const {
    return playerController && playerController->Contains(this);
}

void Item::AddWorth(int n) {
    worth = std::max(0, worth + n);
    // The cash in hand counts chain items only; a free item brings its worth along when it joins.
    if (InChain()) playerController->SetCashInHand(n, false);
}

void Item::WipeWorth() {
    // The cash call has to come before the reset, as it passes the old worth: an item worth 5
    // takes 5 out of the cash, then drops to 0.
    if (InChain()) playerController->SetCashInHand(worth, true);
    worth = 0;
}

void Item::ReportGate(const std::string& tag) {
    world().events.Emit("gate", {{"tag", tag},
                                 {"item", id()},
                                 {"chain", InChain()},
                                 {"worth", worth},
                                 {"cash", playerController ? playerController->totalCashInHand : 0}});
}

// The player test stands before the parent test, so touching a player without a parent still joins
// the item. All the other reactions need the touched object to have a parent.
void Item::OnTriggerEnter(platform::Collider& other) {
    if (!playerController) return;
    platform::GameObject& o = other.gameObject();
    const std::string& tag = o.tag;
    if (tag == TagsManager::player) playerController->MakeChild(this);
    const bool hasParent = o.transform().parent() != nullptr;
    if (!hasParent) return;
    // Sent before the runner acts, so the event carries the item's slot at contact, not the one
    // left after the chain has changed.
    auto hurdleEvent = [&] { world().events.Emit("hurdle", {{"tag", tag}, {"item", id()}, {"index", index}}); };
    if (tag == TagsManager::item) {
        // Touching another item counts only if that item hangs under the chain's parent, matched
        // by name. Two loose items that touch do not join.
        const platform::GameObject* chainParent = playerController->parent.Get();
        if (chainParent && o.transform().parent()->gameObject().name == chainParent->name)
            playerController->MakeChild(this);
    } else if (tag == TagsManager::sellHurdle) {
        hurdleEvent();
        playerController->SelllHurdle(o.GetComponentInParent<SellHurdle>());
    } else if (tag == TagsManager::destroyHurdle) {
        hurdleEvent();
        playerController->DestroyHurdle(index);
    } else if (tag == TagsManager::breakSeriesHurdle) {
        hurdleEvent();
        playerController->BreakSeries(index);
    } else if (tag == TagsManager::takeAwayHurdle) {
        hurdleEvent();
        playerController->TakeAwayHurdle(index, o.GetComponentInParent<TakeawayHurdle>());
    } else if (tag == TagsManager::endLevel) {
        playerController->EndLevel(o.GetComponentInParent<EndLevel>());
    } else if (tag == TagsManager::disperseItems) {
        playerController->DisperseItem(this);
        // With its collider off, the item cannot be dispersed a second time.
        if (auto* c = GetComponent<platform::Collider>()) c->SetEnabled(false);
    }
}

void Item::UpdatePositionImmediate() {
    if (!playerController) return;
    platform::Transform& t = transform();
    const Vector3 p = t.position();
    t.SetPosition(Vector3(playerController->transform().position().x, p.y, p.z));
}

// The step covers speedFollow * deltaTime of the remaining distance. At speed 30 and 1/60 s that
// is 0.5, so the gap halves each frame; from 1/30 s upward the factor is held at 1 and the item
// lands on the runner's x without overshooting.
void Item::UpdatePositionLerped() {
    if (playerController) UpdatePositionLerped(playerController->transform().localPosition().x, world().time.deltaTime);
}

platform::Sequence Item::PopWait() {
    co_await platform::WaitRealSeconds(0.05f);
}

// The task follows the fixed wait and not the tween, so it completes even when the item has no
// tween.
platform::Task Item::PopAnimation() {
    if (tweenAnimation) tweenAnimation->Restart();
    return StartSequence(PopWait()).task();
}

void Item::Detach() {
    platform::Transform& t = transform();
    const Vector3 p = t.rotation() * t.position();
    t.SetParent(nullptr);
    t.SetPosition(p);
}

// The landing point is worked out after Detach, from the item's position outside the chain. The
// height is kept, x is a random whole number, and the rank spreads the items forward: rank 2 lands
// 8 further on.
void Item::PlayFallAwayEffect(int i) {
    Detach();
    const Vector3 p = transform().position();
    const int r = world().device.RandomRange(-3, 4);
    world().tweens.Jump(transform(), Vector3(static_cast<float>(r), p.y, p.z + 4.0f * i), 3.0f, 1, 0.4f);
}

// Detached first, so the chain's parent no longer carries the item along during the jump.
void Item::JumpToPlate(const Vector3& pos) {
    Detach();
    world().tweens.Jump(transform(), pos, 16.0f, 1, 0.4f);
}

void Item::MoveToPos(const Vector3& pos) {
    world().tweens.Move(transform(), pos, 0.1f);
}

// Destroys the whole game object, with the parts under it, not just this component.
void Item::DestroySelf() {
    world().Destroy(&gameObject());
}

}  // namespace snackline
