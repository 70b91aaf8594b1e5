// Small shared utilities of the game.
#pragma once

#include <cstdint>

#include "platform/Transform.h"

namespace snackline {

class Helpers {
public:
    // Destroys every child of t; they are still present until the end of the frame.
    static void DestroyChildren(platform::Transform& t);
    // 1 is not prime, 2 is; otherwise not prime when some i in [2, ceil(sqrt(n))] divides n.
    static bool IsPrime(int number);
    // Coins and level numbers held within [0, 2147483647]: a sum or product of counts, taken in 64 bits,
    // saturates instead of wrapping, so an edited or very old record can never turn negative.
    static int32_t Saturate(int64_t value);
    // count + amount, saturated as above. The form every place that adds coins or levels uses.
    static int32_t AddSaturated(int64_t count, int64_t amount) { return Saturate(count + amount); }
};

}  // namespace snackline
