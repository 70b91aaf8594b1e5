// The desktop backend: an SDL2 window with an OpenGL 3.3 core context (through libepoxy, so GLX and
// EGL both work), the 3D and UI renderers, sound through its own mixer, mouse/touch/keyboard input from the whole
// window mapped into the 9:16 game area's space, links, the screen saver, controller rumble and PNG
// screenshots.
// Create it before the World that uses it and destroy it after (the world's teardown stops sounds).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/World.h"
#include "platform/gl/Letterbox.h"
#include "platform/gl/UiRenderer.h"

struct SDL_Window;
union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace platform {

class AudioMixer;
class FrameTarget;
class GlRenderer;
class TextCache;
class TextureLibrary;
class UiRenderer;

struct SdlOptions {
    int width = 540, height = 960;
    bool fullscreen = false;
    bool vsync = true;             // swap with the display, and never faster than 60 frames a second
    int msaa = 4;                  // multisample count; 0 = off (fewer when the GL has fewer)
    std::string screenshotPath;    // PNG written after frame screenshotFrame is drawn
    uint64_t screenshotFrame = 0;  // 0 = none by frame number (RequestScreenshot still works)
    // Frames before this one are not drawn: they run every renderer step except rasterizing and
    // presenting, so from this frame on the pictures are those of a run that drew them all.
    uint64_t drawFromFrame = 0;
    bool keepLastFrame = false;  // read back every drawn frame, for WriteLastFrame
    // The window shows a session being replayed: the player's clicks, keys and focus changes are not
    // given to the game (closing the window still ends the run).
    bool playerInput = true;
};

class SdlBackend : public Backend {
public:
    SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;
    ~SdlBackend() override;

    // Opens the window, the GL context and audio; false with the reason when there is no window.
    // Without audio the game runs silent (one log line on the first frame). Polling and rendering need
    // a successful Init.
    bool Init(const SdlOptions& options, std::string* error);

    void PollInput(World& world) override;
    void Render(World& world) override;
    void SoundStarted(AudioSource& source) override;
    void SoundStopped(AudioSource& source) override;
    void VolumeChanged(AudioSource& source) override;
    // Queues the clip to be synthesised and made ready for the mixer: one queued clip a frame, from the
    // frame after the first on (the game prepares every clip before its first frame; the music loops
    // take some tens of milliseconds each, which the first frame need not wait for, nor any later one
    // that starts a clip). A clip played before its turn is made then.
    void PrepareClip(const ClipRef& clip) override;
    bool OpenURL(const std::string& url) override;
    void Haptic(HapticPreset preset) override;
    void SetSleepTimeout(int timeout) override;
    bool QuitRequested() const override { return quit_; }
    bool CanQuit() const override { return true; }

    // Persistent data directory of the app (SDL_GetPrefPath("Snackline", "Snackline")), or empty.
    static std::string PrefPath();
    // Real seconds since the previous call (clamped to 0.1 s; a paused spell does not count), for
    // world.Step.
    float FrameSeconds();
    // Writes the next drawn frame (the whole window) to path.
    void RequestScreenshot(const std::string& path) { pendingShot_ = path; }
    // Draws the world as it is now, without presenting it, and writes the picture to path.
    bool WriteScreenshot(World& world, const std::string& path);
    // Writes the last drawn frame, kept with keepLastFrame, to path; without one, draws the world as it
    // is now. However a run ends, this is the picture its player last saw.
    bool WriteLastFrame(World& world, const std::string& path);
    // Result of the last screenshot written by frame number or request.
    bool screenshotWritten() const { return shotWritten_; }

    void ToggleFullscreen();
    bool audioOpen() const;
    // The samples the frame is drawn with (0 = none).
    int samples() const;
    // False once the run is over and the window has gone from the screen (it is destroyed with the backend).
    bool windowShown() const { return window_ && !vanished_; }
    // Whether the last frame drew the 3D view: not when an opaque interface element covered the game area.
    bool sceneDrawn() const { return sceneDrawn_; }
    // The texts the last frame drew (interface and world labels), for checks of the pictures.
    std::vector<DrawnText> DrawnTexts() const;
    // The game area inside the window's drawable, as of the last frame.
    const GameArea& gameArea() const { return area_; }

private:
    void HandleEvent(const SDL_Event& e, World& world);
    void QueuePointer(World& world, PointerAction action, float px, float py);
    void UpdateArea();
    // Draws the frame into the back buffer; with rasterize false it runs every step (texture and text
    // uploads, model pictures) but leaves the pixels alone.
    void Draw(World& world, bool rasterize = true);
    void WaitWhileHidden(World& world);
    // Hides the window and silences it for good: the run is over, and what is left of the shutdown
    // should not keep it on screen.
    void Vanish();

    SdlOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    SDL_GameController* controller_ = nullptr;
    std::unique_ptr<FrameTarget> frame_;  // the multisampled frame; null when drawn straight to the window
    std::unique_ptr<GlRenderer> gl_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<TextureLibrary> textures_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<AudioMixer> audio_;
    std::string audioMessage_;
    std::deque<ClipRef> toPrepare_;
    GameArea area_;
    int drawableW_ = 0, drawableH_ = 0;
    bool quit_ = false;
    bool hidden_ = false;
    bool vanished_ = false;  // the run is over: the window is hidden and draws no more
    bool pointerDown_ = false;
    int64_t finger_ = -1;  // the finger that drives the pointer, -1 = none
    bool fingerActive_ = false;
    uint64_t lastCounter_ = 0;
    uint64_t lastSwap_ = 0;
    std::string pendingShot_;
    std::vector<uint8_t> lastFrame_;  // top row first
    int lastFrameW_ = 0, lastFrameH_ = 0;
    bool shotWritten_ = false;
    bool sceneDrawn_ = false;
    bool frameFailLogged_ = false;
    [[maybe_unused]] bool glErrorLogged_ = false;  // debug builds report the first GL error of a run
};

}  // namespace platform
