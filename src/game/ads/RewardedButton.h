// RewardedButton: a locked item whose button shows a rewarded ad and which unlocks the item for good
// once the reward is earned. The unlock is kept in the preference store under prefName (1 after an
// unlock, absent before); an unlocked button hides its own object at every later enabling.
#pragma once

#include <string>

#include "platform/Component.h"

namespace platform {
class Button;
}

namespace snackline {

class RewardedButton : public platform::Component {
public:
    bool isItemUnlocked = false;
    std::string prefName;  // authored with the object

    // The button's click handler: asks the ads manager for a rewarded ad without asking availability
    // first; when none can be shown, nothing happens and the button stays as it is.
    void ShowRewardAd();
    // The completed callback of the rewarded ad; status is not used.
    void UnlockItem(const std::string& status);

protected:
    void OnEnable() override;

    platform::Button* _itemButton = nullptr;  // on the same object

private:
    bool clickConnected_ = false;
};

}  // namespace snackline
