// The browser backend (Emscripten): a WebGL 2 context on the page's canvas drawn by the same 3D and UI
// renderers as the desktop (their shaders as GLSL ES 3.00), touch, mouse and keyboard from html5.h
// mapped into the 9:16 game area's space, OpenAL sound opened on the first gesture, links in a new
// tab, vibration for haptics, the screen wake lock, and the data folder in IndexedDB (IDBFS) written
// through after every save. A hidden page pauses sound and tells the game it lost focus, and so does the
// page's card asking to turn a phone held sideways. The canvas follows the device's pixels up to twice
// its CSS pixels. What it tells the game of the page's life goes through the backend's raise calls, so a
// session recorder hears all of it.
// Create it before the World that uses it and destroy it after.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/gl/Letterbox.h"

namespace platform {

class GlRenderer;
class TextCache;
class TextureLibrary;
class UiRenderer;
class WebAudio;

class WebBackend : public Backend {
public:
    WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;
    ~WebBackend() override;

    // Creates the WebGL 2 context on the canvas (a CSS selector) and the renderers, and listens for
    // input; false with the reason.
    bool Init(const std::string& canvas, std::string* error);

    void PollInput(World& world) override;
    void Render(World& world) override;
    void SoundStarted(AudioSource& source) override;
    void SoundStopped(AudioSource& source) override;
    void VolumeChanged(AudioSource& source) override;
    void PrepareClip(const ClipRef& clip) override;
    bool OpenURL(const std::string& url) override;
    void Haptic(HapticPreset preset) override;
    void SetSleepTimeout(int timeout) override;
    void PersistentDataChanged() override;

    // The page shows a recorded session (call before Init): the player's touches, clicks and keys, the
    // back gesture, focus and the page's hiding are not given to the game (its frames just wait while the
    // page is hidden; the browser's back leaves the page), and nothing is written to IndexedDB.
    void SetReplaying(bool replaying) { replaying_ = replaying; }
    // The session shown has ended: its sound stops, and no gesture starts it again.
    void Silence();

    // Whether the next Render draws: when a browser frame runs several fixed steps, only its last is drawn.
    void SetDrawing(bool draw) { drawing_ = draw; }
    bool hidden() const { return hidden_; }
    // True once after the page shows again: the time it was hidden is not game time.
    bool TakeResumed();

    // What arrives from the page (public for the html5 callbacks). One finger or the mouse drives the
    // pointer, from its press until it lifts; focus changes reach the world at once.
    void Touch(PointerAction action, long finger, float cssX, float cssY);
    void Mouse(PointerAction action, float cssX, float cssY);
    void QueueKey(Key key, bool down);
    void SetHidden(bool hidden);
    void PageHidden();
    void SetFocus(bool focus);
    // The page covers the game with its "turn your phone" card (a phone held sideways), or uncovers it.
    void SetTurned(bool turned);
    void UserGesture();
    // The window changed size (or its pixel ratio, or the phone turned): the canvas follows next frame.
    void Resized() { resized_ = true; }

private:
    struct Pending {
        bool isKey;
        PointerAction action;
        float x, y;  // drawable pixels
        Key key;
        bool down;
    };
    void QueuePointer(PointerAction action, float cssX, float cssY);
    void FocusChanged();
    void UpdateArea();

    std::string canvas_;
    std::unique_ptr<GlRenderer> gl_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<TextureLibrary> textures_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<WebAudio> audio_;
    std::vector<Pending> pending_;
    GameArea area_;
    int drawableW_ = 0, drawableH_ = 0;
    double pixelRatio_ = 1.0;
    World* world_ = nullptr;  // the world polling input, once it has
    bool drawing_ = true;
    bool hidden_ = false;
    bool focused_ = true;
    bool turned_ = false;
    bool worldFocus_ = true;
    bool resumed_ = false;
    bool resized_ = true;
    long finger_ = -1;  // the finger driving the pointer, -1 = none
    bool mouseDown_ = false;
    bool audioFailed_ = false;
    bool audioLogged_ = false;
    bool replaying_ = false;
    bool silenced_ = false;
};

}  // namespace platform
