// Helpers: child clean-up, the primality test used by the level flow, and saturating counts.
#include "game/core/Helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace snackline {

void Helpers::DestroyChildren(platform::Transform& t) {
    for (platform::Transform* child : t.children()) t.gameObject().world().Destroy(&child->gameObject());
}

bool Helpers::IsPrime(int number) {
    if (number == 1) return false;
    if (number == 2) return true;
    const int limit = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(number))));
    for (int i = 2; i <= limit; ++i)
        if (number % i == 0) return false;
    return true;
}

int32_t Helpers::Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace snackline
