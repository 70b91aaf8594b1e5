// Helpers: child clean-up and the primality test used by the level flow.
#include "game/core/Helpers.h"

#include <cmath>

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

}  // namespace snackline
