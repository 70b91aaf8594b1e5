// What a backend provides to the World: input for the frame, drawing, sound output, and device acts
// (opening a link, a haptic, the screen saver). The headless backend does all of it without a device;
// the desktop backend with SDL2 and OpenGL. Game code never sees which one runs.
#pragma once

#include <memory>
#include <string>

#include "platform/Device.h"

namespace platform {

class World;
class AudioSource;
class AudioClip;

class Backend {
public:
    virtual ~Backend() = default;
    // Frame step 1: queue the input that arrived since the last frame into world.input.
    virtual void PollInput(World& world) = 0;
    // Frame step 9.
    virtual void Render(World& world) = 0;
    virtual void SoundStarted(AudioSource& /*source*/) {}
    virtual void SoundStopped(AudioSource& /*source*/) {}
    virtual void VolumeChanged(AudioSource& /*source*/) {}
    // A clip that will be played: make it ready to start without delay (a silent backend ignores it).
    virtual void PrepareClip(const std::shared_ptr<const AudioClip>& /*clip*/) {}
    // Whether something took the address (a browser, a store app); a backend with neither says no.
    virtual bool OpenURL(const std::string& /*url*/) { return false; }
    // Whether an app with this package identifier is installed; a desktop has no package manager to ask.
    virtual bool IsAppInstalled(const std::string& /*packageId*/) const { return false; }
    virtual void Haptic(HapticPreset /*preset*/) {}
    virtual void SetSleepTimeout(int /*timeout*/) {}
    // A file in the persistent data directory was written (the save file, the preferences): a backend
    // whose storage needs flushing (the browser's) writes it through now.
    virtual void PersistentDataChanged() {}
    // True when the user asked to close the program.
    virtual bool QuitRequested() const { return false; }
    // Whether the game may offer to close the program (a desktop window can; a page or a phone app cannot).
    virtual bool CanQuit() const { return false; }

protected:
    // What the platform tells of the app's life, raised from PollInput: the player's focus went away or
    // came back (a window, a browser tab, a phone's app switch), and the player asked to go back (Escape on
    // the desktop, the back gesture or button), the app went to the background or came back (a minimised
    // window, a hidden or put-away page). RaiseBack returns whether the game took the request.
    static void RaiseFocus(World& world, bool hasFocus);
    static bool RaiseBack(World& world);
    static void RaisePause(World& world, bool paused);
};

}  // namespace platform
