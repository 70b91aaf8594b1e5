// Paying coins with the counter counting up, and the short notices of the win panel, stacking game and shop.
#include "game/ui/Rewards.h"

#include <algorithm>

#include "game/data/DataManager.h"
#include "platform/World.h"

namespace snackline {

GameData* PayCoins(platform::World& world, int coins, platform::Text* counter) {
    DataManager* dm = DataManager::Instance();
    if (!dm) return nullptr;
    GameData* d = &dm->gameDta;
    dm->ChangeCoins(std::max(0, coins));
    if (counter) world.tweens.TextTo(*counter, std::to_string(d->coins), 1.0f);
    return d;
}

void FlashNotice(platform::Component& owner, platform::Image* notice, const std::string& hideName) {
    if (!notice) return;
    owner.world().tweens.Fade(*notice, 1.0f, 0.2f).OnComplete([&owner, notice, hideName] {
        owner.Invoke(hideName, 0.5f, [notice] { notice->color.a = 0.0f; });
    });
}

}  // namespace snackline
