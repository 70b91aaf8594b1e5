// Small shared utilities of the game.
#pragma once

#include "platform/Transform.h"

namespace snackline {

class Helpers {
public:
    // Destroys every child of t; they are still present until the end of the frame.
    static void DestroyChildren(platform::Transform& t);
    // 1 is not prime, 2 is; otherwise not prime when some i in [2, ceil(sqrt(n))] divides n.
    static bool IsPrime(int number);
};

}  // namespace snackline
