// RewardedButton: the locked and unlocked states and the reward's path back from the ads manager.
#include "game/ads/RewardedButton.h"

#include "game/ads/AdsManager.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace snackline {

void RewardedButton::OnEnable() {
    if (isItemUnlocked) {
        gameObject().SetActive(false);
        return;
    }
    _itemButton = GetComponent<platform::Button>();
    // Connected once: a button enabled again while locked must still ask for one ad per tap.
    if (_itemButton && !clickConnected_) {
        clickConnected_ = true;
        _itemButton->AddListener([life = lifeRef(), this] {
            if (life.Alive()) ShowRewardAd();
        });
    }
    if (world().device.GetInt(prefName, 0) >= 1) {
        isItemUnlocked = true;
        gameObject().SetActive(false);
    }
}

void RewardedButton::ShowRewardAd() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    // The manager outlives this button's scene: a reward that arrives after the button has gone is
    // still remembered, so the watched video is not lost.
    ads->ShowRewardAd([life = lifeRef(), this, &world = world(), key = prefName](const std::string& status) {
        if (life.Alive())
            UnlockItem(status);
        else
            world.device.SetInt(key, 1);
    });
}

void RewardedButton::UnlockItem(const std::string& /*status*/) {
    world().device.SetInt(prefName, 1);
    isItemUnlocked = true;
    gameObject().SetActive(false);
}

}  // namespace snackline
