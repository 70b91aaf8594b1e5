// StackItem: a pizza that reaches the floor finishes the registered stacking game.
#include "game/activity/StackItem.h"

#include "game/activity/StackingActivityManager.h"

namespace snackline {

void StackItem::OnCollisionEnter2D(const platform::Collision2D& collision) {
    if (collision.tag() != floorTag) return;
    if (StackingActivityManager* manager = StackingActivityManager::Instance()) manager->FinishGame();
}

}  // namespace snackline
