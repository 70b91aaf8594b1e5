// The command line and the run loop of the snackline program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/content/InGameData.h"

namespace snackline {

struct AppOptions {
    bool headless = false;
    float dt = 1.0f / 60.0f;
    bool fixedDt = false;  // --dt given: a window run steps at it too, so it repeats exactly
    std::string dataDir;
    std::string contentDir;
    uint64_t seed = 1;
    bool seeded = false;
    int autoplay = 0;
    std::string botSkill;  // the autoplay bot's skill (novice, casual, expert); empty: as it always played
    int64_t frames = -1;
    std::string screenshot;
    int64_t drawFrom = 0;  // window backend: frames before this one are stepped but not drawn
    std::string events;
    std::string scene;  // the scene to start in instead of the start-up scene (empty: start-up)
    std::string promo;  // the cross-promotion's data address instead of promo.json's (empty: promo.json's)
    std::vector<std::string> settings;  // accessibility settings turned on (and kept on) before the run
    std::string record;                 // write the session to this recording as it goes
    std::string replay;                 // play this recording instead of the player's input
    std::string layout;                 // play this one layout file, level after level (a designer's loop)
};

// Plays (window or headless) until the frames run out, the bot is done or the window closes. An unknown
// --scene is bad usage (2), refused before any window opens.
int RunGame(const AppOptions& options);
// `snackline save show FILE`: 0 and the record's JSON, indented, on stdout (damaged fields named on
// stderr); 1 when the file is missing or cannot be read.
int SaveShow(const std::string& file);
// `snackline replay info FILE`: what the recording holds and what its session did (replayed headless,
// quietly). 0; 1 when it cannot be read; 2 when this program cannot replay it.
int ReplayInfo(const std::string& file, const std::string& contentDir);
struct GameContext;
// --layout: the file read and checked as the content check would check a layout; null (with every
// problem in problems) when it is not fit to play.
std::shared_ptr<const LevelLayout> LayoutToPlay(const std::string& file, std::vector<ContentProblem>& problems);
// Makes every food type of the context's catalogue play that one layout, and the record in dataDir (a
// fresh one when there is none) start on its food type. False (logged) when the record cannot be written.
bool PlayOnlyLayout(GameContext& context, const std::shared_ptr<const LevelLayout>& layout, const std::string& dataDir,
                    platform::Log& log);
// `snackline content check`: 0 when the content folder is sound, 1 with every problem listed.
int ContentCheck(const std::string& contentDir);

}  // namespace snackline
