// What the interface asks of the level flow above it. The scene's GameManager implements it; the
// interface holds it as its game manager and never sees the flow itself.
#pragma once

namespace snackline {

class LevelFlow {
public:
    virtual ~LevelFlow() = default;

    // The start tap: the run begins.
    virtual void OnGameStarted() = 0;
    // A run is on: started, and the money meter not reached yet.
    virtual bool IsPlaying() const = 0;
    // Advance the record to the next level, save, and load the main scene / the stacking activity.
    virtual void LoadNextLevel() = 0;
    virtual void LoadActivity() = 0;
    // Levels played on one food type before the next one comes (the win panel's next-food bar).
    virtual int levelsPerFoodType() const = 0;
};

}  // namespace snackline
