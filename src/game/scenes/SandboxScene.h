// The level designers' sandbox: a track laid by the level generator from the pieces named in
// content/sandbox.json, and the keyboard swerve rig driving on it with the camera behind. Opened only
// with `snackline --scene Sandbox`; the game's flow never loads it.
#pragma once

#include <string>

#include "platform/World.h"

namespace snackline {

class LevelGenerator;
class SwerveTest;

struct SandboxScene {
    LevelGenerator* generator = nullptr;
    SwerveTest* rig = nullptr;
};

// Builds the sandbox's objects into the active scene (the long-lived services are not among them).
// Problems of the pieces file are logged as errors; the pieces that can be laid are.
SandboxScene BuildSandboxScene(platform::World& world, const std::string& contentDir);

}  // namespace snackline
