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
    // Records the address; it opens unless the test says nothing can open addresses.
    bool OpenURL(const std::string& url) override {
        urls.push_back(url);
        return opensUrls;
    }
    void Haptic(HapticPreset preset) override { haptics.push_back(preset); }
    void SetSleepTimeout(int t) override { sleepTimeout = t; }
    bool IsAppInstalled(const std::string& packageId) const override { return installedApps.count(packageId) > 0; }
    void PersistentDataChanged() override { ++dataWrites; }
    bool CanQuit() const override { return canQuit; }

    // Script: events delivered at the start of the given frame (1 = the first Step). Escape pressed is
    // also the player's request to go back, as on the desktop.
    void PointerAt(uint64_t frame, PointerAction action, Vector2 position);
    void KeyAt(uint64_t frame, Key key, bool down);
    // The app loses or regains the player's focus at the start of that frame.
    void FocusAt(uint64_t frame, bool hasFocus);
    // Queued for the next frame.
    void Pointer(PointerAction action, Vector2 position) { PointerAt(0, action, position); }

    RecentList<Played> played;
    RecentList<HapticPreset> haptics;
    RecentList<std::string> urls;
    bool opensUrls = true;  // false: as a machine with no browser, or a page whose popups are blocked
    int sleepTimeout = 0;
    // The apps a test says are installed (none by default).
    std::set<std::string> installedApps;
    int dataWrites = 0;     // how often the data directory was reported written
    bool canQuit = false;   // as a desktop window: the game may offer to close the program
    int backsNotTaken = 0;  // requests to go back that the game left alone (a desktop would close)
    uint64_t rendered() const { return rendered_; }

private:
    enum class Kind : uint8_t { Pointer, Key, Focus };
    struct Scripted {
        uint64_t frame;
        Kind kind;
        PointerAction action;
        Vector2 position;
        Key key;
        bool down;
    };
    std::vector<Scripted> script_;
    uint64_t rendered_ = 0;
};

}  // namespace platform
