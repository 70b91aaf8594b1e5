// Hands and pans ("gear"): which ones the player still lacks, and the one way a piece is granted. The
// record keeps hands and pans in parallel lists; going through the kind here keeps both by one rule, for
// the win flow's reward and for the shop.
#pragma once

#include <vector>

#include "game/content/InGameData.h"
#include "game/save/GameData.h"

namespace snackline {

enum class GearKind { HAND, PAN };

// The catalogue's entries of one kind (pans are stored as InGameHand records too).
const std::vector<InGameHand>& GearCatalogue(const InGameData& catalogue, GearKind kind);

// The catalogue indices of `kind` the record does not own, ascending.
std::vector<int> LockedGear(const GameData& record, const InGameData& catalogue, GearKind kind);

// Grants gear `index` of `kind` outright: its watched-video count becomes the number the catalogue asks
// for, it joins the owned list and it is equipped. False, with the record untouched, when the catalogue or
// the record's progress list has no entry at `index`.
bool UnlockGear(GameData& record, const InGameData& catalogue, GearKind kind, int index);

}  // namespace snackline
