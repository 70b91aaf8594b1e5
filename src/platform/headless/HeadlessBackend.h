// The headless backend: no window, no sound card, no network. Input comes from a script of pointer
// and key events at given frames; sounds, haptics and opened links are recorded for reading back
// (the latest of them, with a count of all: a long run stays in bounded memory).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Input.h"
#include "platform/RecentList.h"
#include "platform/World.h"

namespace platform {

class HeadlessBackend : public Backend {
public:
    struct Played {
        uint64_t frame;
        std::string player;
        std::string clip;
    };

    void PollInput(World& world) override;
    void Render(World&) override { ++rendered_; }
    void SoundStarted(AudioSource& source) override;
    void OpenURL(const std::string& url) override { urls.push_back(url); }
    void Haptic(HapticPreset preset) override { haptics.push_back(preset); }
    void SetSleepTimeout(int t) override { sleepTimeout = t; }
    bool IsAppInstalled(const std::string& packageId) const override { return installedApps.count(packageId) > 0; }
    void PersistentDataChanged() override { ++dataWrites; }

    // Script: events delivered at the start of the given frame (1 = the first Step).
    void PointerAt(uint64_t frame, PointerAction action, Vector2 position);
    void KeyAt(uint64_t frame, Key key, bool down);
    // Queued for the next frame.
    void Pointer(PointerAction action, Vector2 position) { PointerAt(0, action, position); }

    RecentList<Played> played;
    RecentList<HapticPreset> haptics;
    RecentList<std::string> urls;
    int sleepTimeout = 0;
    // The apps a test says are installed (none by default).
    std::set<std::string> installedApps;
    int dataWrites = 0;  // how often the data directory was reported written
    uint64_t rendered() const { return rendered_; }

private:
    struct Scripted {
        uint64_t frame;
        bool isKey;
        PointerAction action;
        Vector2 position;
        Key key;
        bool down;
    };
    std::vector<Scripted> script_;
    uint64_t rendered_ = 0;
};

}  // namespace platform
