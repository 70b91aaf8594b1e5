// Hurdle reactions and the money-meter tiles.
#include "game/runner/Hurdles.h"

#include "game/audio/AudioSystem.h"
#include "game/core/TagsManager.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace snackline {

void TakeawayHurdle::PlayAnimation() {
    // The collider goes off even when the figure or its animator is missing; only the animation is
    // skipped then.
    if (auto* c = GetComponent<platform::Collider>()) c->SetEnabled(false);
    if (policeMan)
        if (auto* anim = policeMan->GetComponent<platform::Animator>()) anim->SetTrigger("Eat");
}

void HammerHurdle::OnTriggerEnter(platform::Collider& other) {
    if (other.gameObject().tag != TagsManager::item) return;
    world().log.Info("Came Here");
    StartSequence(Flash());
}

// Runs as a sequence, so the half-second wait suspends only this flash and not the contact handler
// that started it.
platform::Sequence HammerHurdle::Flash() {
    if (crushedPNG) crushedPNG->SetActive(true);
    co_await platform::WaitSeconds(0.5f);
    if (crushedPNG) crushedPNG->SetActive(false);
}

// Only the player's collider counts, so items trailing in the chain do not set the tile off again.
// Each new contact by the player restarts the pop.
void MoneyMeterTile::OnTriggerEnter(platform::Collider& other) {
    if (other.gameObject().tag != TagsManager::player) return;
    if (poppingAnimation) poppingAnimation->Restart();
    if (AudioSystem* a = AudioSystem::Instance()) a->PlaySfxSingle(a->moneyMeterTileClip);
    if (VibrationSystem* v = VibrationSystem::Instance()) v->CrossingVibrate();
}

}  // namespace snackline
