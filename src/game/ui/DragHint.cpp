// DragHint: the hand's sweep and the first drag that ends it for good.
#include "game/ui/DragHint.h"

#include <cmath>
#include <numbers>

#include "game/save/AccessSettings.h"
#include "game/save/PrefsManager.h"
#include "platform/World.h"

namespace snackline {

bool DragHint::Due(platform::World& world, int level) {
    return level == 1 && !PrefsManager::GetFlag(world.device, PrefsManager::DRAGHINTKEY);
}

void DragHint::Arm(int level) {
    gameObject().SetActive(Due(world(), level));
}

void DragHint::Update() {
    const platform::World& w = world();
    if (w.input.fingerDelta().x != 0.0f && !w.ui.pressStartedOverUI()) {
        PrefsManager::SetFlag(world().device, PrefsManager::DRAGHINTKEY, true);
        gameObject().SetActive(false);
        return;
    }
    if (!hand) return;
    if (!hasCentre_) {
        centreX_ = hand->anchoredPosition.x;
        hasCentre_ = true;
    }
    // With less motion the hand rests in the middle and the arrows beside it tell the way.
    if (IsOn(world().device, AccessSetting::ReducedMotion)) {
        hand->anchoredPosition.x = centreX_;
        return;
    }
    phase_ = std::fmod(phase_ + w.time.deltaTime / period, 1.0f);
    hand->anchoredPosition.x = centreX_ + sweep * std::sin(2.0f * std::numbers::pi_v<float> * phase_);
}

}  // namespace snackline
