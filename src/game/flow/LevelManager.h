// A scene component that exists as a name only.
#pragma once

#include "platform/Component.h"

namespace snackline {

class LevelManager : public platform::Component {};

}  // namespace snackline
