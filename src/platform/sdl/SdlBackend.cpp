// The desktop backend: window and context set-up, the event pump, frame pacing and the device acts.
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/StoreLinks.h"
#include "platform/gl/FrameTarget.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/TextCache.h"
#include "platform/gl/TextureLibrary.h"
#include "platform/gl/UiRenderer.h"
#include "platform/sdl/AudioMixer.h"
#include "platform/sdl/Screenshot.h"

namespace platform {

namespace {

// Runs the game in an SDL window with an OpenGL 3.3 core context and connects a World to the
// desktop. Init sets up window, context, renderers, fonts and audio, and the destructor takes them
// down in an order that keeps the context alive for the GL objects. In a frame, PollInput turns
// SDL events into queued keys and pointer actions, then Render draws, saves a picture if one is
// due, swaps and paces. Both rely on the drawable size and game area from UpdateArea and on the
// hidden flag, which suspends the loop while the window is away.
bool MapKey(SDL_Keycode k, Key& out) {
    // Maps a run of keys by its distance from the first: SDLK_c is 2 after SDLK_a and becomes
    // Key::A + 2. The letters, digits and function keys in Key must stay in unbroken order for
    // this.
    auto from = [&](Key first, SDL_Keycode base) {
        out = static_cast<Key>(static_cast<int>(first) + (k - base));
        return true;
    };
    if (k >= SDLK_a && k <= SDLK_z) return from(Key::A, SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return from(Key::Num0, SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return from(Key::F1, SDLK_F1);
    static constexpr std::pair<SDL_Keycode, Key> kOthers[] = {
        {SDLK_UP, Key::Up},         {SDLK_DOWN, Key::Down},   {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},   {SDLK_SPACE, Key::Space}, {SDLK_RETURN, Key::Enter},
        {SDLK_ESCAPE, Key::Escape}, {SDLK_TAB, Key::Tab},     {SDLK_BACKSPACE, Key::Backspace},
    };
    for (const auto& [code, key] : kOthers)
        if (k == code) {
            out = key;
            return true;
        }
    return false;
}

// Whether the desktop names an app for addresses of this scheme. SDL_OpenURL cannot tell on Linux: it
// only starts xdg-open, which it reports as a success whether or not an app takes the address.
bool SchemeHasHandler(const std::string& scheme) {
#if defined(__linux__) && !defined(__ANDROID__)
    const std::string query = "xdg-mime query default x-scheme-handler/" + scheme + " 2>/dev/null";
    FILE* out = popen(query.c_str(), "r");
    if (!out) return false;
    bool named = false;
    char line[256];
    while (std::fgets(line, sizeof line, out))
        for (const char* c = line; *c; ++c) named = named || !std::isspace(static_cast<unsigned char>(*c));
    // pclose comes first in the condition so that the child process is collected even when nothing
    // was named.
    return pclose(out) == 0 && named;
#else
    (void)scheme;
    return true;  // elsewhere SDL_OpenURL fails when no app takes the address
#endif
}

// The window's framebuffer has neither samples nor depth when the frame is drawn into its own
// multisampled one (FrameTarget); it has a depth buffer when drawn into straight.
SDL_Window* CreateWindow(const SdlOptions& o, bool ownFrame) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, ownFrame ? 0 : 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return SDL_CreateWindow("Snackline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
}

}  // namespace

SdlBackend::SdlBackend() : audio_(std::make_unique<AudioMixer>()) {}

SdlBackend::~SdlBackend() {
    // The window goes first: closing the sound device (which waits for its buffers to drain), the GL
    // objects and SDL itself take a tenth of a second or more that the player need not watch.
    Vanish();
    audio_.reset();
    if (controller_) SDL_GameControllerClose(controller_);
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        frame_.reset();
        ui_.reset();
        texts_.reset();
        textures_.reset();
        gl_.reset();
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool SdlBackend::Init(const SdlOptions& options, std::string* error) {
    options_ = options;
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        return fail(std::string("SDL: ") + SDL_GetError());
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // rumble is optional
    const bool ownFrame = options.msaa > 0;
    window_ = CreateWindow(options, ownFrame);
    if (!window_) return fail(std::string("window: ") + SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail(std::string("OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window_, context_);
    if (epoxy_gl_version() < 33) return fail("OpenGL 3.3 is not available");
    SDL_SetWindowMinimumSize(window_, 180, 320);
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    if (ownFrame) {
        frame_ = std::make_unique<FrameTarget>();
        SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
        if (!frame_->Ensure(drawableW_, drawableH_, options.msaa))
            return fail("no framebuffer of the window's size can be made");
        glEnable(GL_MULTISAMPLE);
    }

    std::string why;
    gl_ = std::make_unique<GlRenderer>();
    if (!gl_->Init(&why)) return fail("3D renderer: " + why);
    ui_ = std::make_unique<UiRenderer>();
    if (!ui_->Init(&why)) return fail("UI renderer: " + why);
    textures_ = std::make_unique<TextureLibrary>();
    texts_ = std::make_unique<TextCache>();
    if (!texts_->Init(&why)) return fail("text: " + why);

    if (!audio_->Open(&why)) audioMessage_ = "audio unavailable, running silent: " + why;
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
        if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    UpdateArea();
    lastCounter_ = lastSwap_ = SDL_GetPerformanceCounter();
    return true;
}

// SDL allocates the path, so it is copied and freed with SDL_free. An empty string means that
// there is no such folder.
std::string SdlBackend::PrefPath() {
    char* p = SDL_GetPrefPath("Snackline", "Snackline");
    if (!p) return {};
    std::string out(p);
    SDL_free(p);
    return out;
}

// The seconds since the last call, so it is meant to be called once a frame: a second call would
// take time away from the next. A stall of 2 s counts as 0.1 s, which keeps one step of the game
// small.
float SdlBackend::FrameSeconds() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return static_cast<float>(std::clamp(dt, 0.0, 0.1));
}

int SdlBackend::samples() const {
    return frame_ ? frame_->samples() : 0;
}

bool SdlBackend::audioOpen() const {
    return audio_ && audio_->isOpen();
}

// Works in drawable pixels, which on high-density displays outnumber the window's own units. A
// drawable of 1920x1080 gives an area 608 wide starting at x = 656, with scale 0.5625.
void SdlBackend::UpdateArea() {
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    area_ = GameArea::Fit(drawableW_, drawableH_);
}

void SdlBackend::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlBackend::PollInput(World& world) {
    if (!audioMessage_.empty()) {
        world.log.Info(audioMessage_);
        audioMessage_.clear();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, world);
    if (hidden_ && !vanished_) WaitWhileHidden(world);  // a window hidden for good waits for nothing
    UpdateArea();
    world.screen.width = drawableW_;
    world.screen.height = drawableH_;
    audio_->Update(world);
}

// Blocks the game loop until the window shows again or the user quits. Only HandleEvent can change
// the two flags, so a timeout merely goes round once more.
void SdlBackend::WaitWhileHidden(World& world) {
    audio_->SetPaused(true);
    SDL_Event e;
    while (hidden_ && !quit_)
        if (SDL_WaitEventTimeout(&e, 500)) HandleEvent(e, world);
    // A window can be shown again without having the focus; sound then stays paused until the
    // focus event resumes it.
    audio_->SetPaused((SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) == 0 && !quit_);
    // The time spent hidden is not game time.
    lastCounter_ = SDL_GetPerformanceCounter();
}

void SdlBackend::HandleEvent(const SDL_Event& e, World& world) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    audio_->SetPaused(true);
                    if (options_.playerInput) RaiseFocus(world, false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    audio_->SetPaused(false);
                    if (options_.playerInput) RaiseFocus(world, true);
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    hidden_ = true;
                    if (options_.playerInput) RaisePause(world, true);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_EXPOSED:
                    hidden_ = false;
                    if (options_.playerInput) RaisePause(world, false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            Key key;
            if (!MapKey(e.key.keysym.sym, key)) break;
            if (down && key == Key::F11) ToggleFullscreen();
            if (!options_.playerInput) break;
            world.input.QueueKey(key, down);
            // Back, as the game decides; it never closes the program by itself (the start panel asks first).
            if (down && key == Key::Escape) RaiseBack(world);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID)
                break;  // fingers come as touches
            if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            const int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            const int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            const float px = x * static_cast<float>(drawableW_) / std::max(ww, 1);
            const float py = y * static_cast<float>(drawableH_) / std::max(wh, 1);
            if (e.type == SDL_MOUSEBUTTONDOWN && !pointerDown_) {
                pointerDown_ = true;
                QueuePointer(world, PointerAction::Down, px, py);
            } else if (e.type == SDL_MOUSEMOTION && pointerDown_) {
                QueuePointer(world, PointerAction::Move, px, py);
            } else if (e.type == SDL_MOUSEBUTTONUP && pointerDown_) {
                pointerDown_ = false;
                QueuePointer(world, PointerAction::Up, px, py);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse already reported it
            const float px = e.tfinger.x * drawableW_, py = e.tfinger.y * drawableH_;
            if (e.type == SDL_FINGERDOWN && !fingerActive_ && !pointerDown_) {
                fingerActive_ = true;
                finger_ = e.tfinger.fingerId;
                QueuePointer(world, PointerAction::Down, px, py);
            } else if (fingerActive_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERUP) fingerActive_ = false;
                QueuePointer(world, e.type == SDL_FINGERUP ? PointerAction::Up : PointerAction::Move, px, py);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
            }
            break;
        default:
            break;
    }
}

void SdlBackend::QueuePointer(World& world, PointerAction action, float px, float py) {
    if (!options_.playerInput) return;
    world.input.QueuePointer(action, area_.PointerToReference(px, py, drawableW_, drawableH_));
}

void SdlBackend::Draw(World& world, bool rasterize) {
    UpdateArea();
    if (frame_) {
        // A window resized gets a frame of its new size; should that fail the frame goes straight to
        // the window, which then has no depth buffer: the interface still shows.
        if (!frame_->Ensure(drawableW_, drawableH_, options_.msaa) && !frameFailLogged_) {
            world.log.Error("cannot make the frame's buffers at " + std::to_string(drawableW_) + "x" +
                            std::to_string(drawableH_) + ": drawing straight to the window");
            frameFailLogged_ = true;
        }
        gl_->SetTarget(frame_->fbo());
    }
    textures_->Sync(world.pictures, *gl_, area_.h);
    // Model pictures are drawn by Sync (above) in every frame alike; only the frame itself is skipped.
    if (!rasterize) glEnable(GL_RASTERIZER_DISCARD);
    const bool covered = ui_->Prepare(world, area_, *textures_, *texts_);
    gl_->RenderScene(world, area_, drawableW_, drawableH_, *textures_, covered);
    sceneDrawn_ = !covered;
    ui_->Render(drawableW_, drawableH_, gl_->worldLabels());
    if (!rasterize) {
        glDisable(GL_RASTERIZER_DISCARD);
        return;
    }
    if (world.time.frameCount > 0) ui_->WarmUpNext();  // the first frame is shown as soon as it can be
    if (frame_) frame_->Resolve();
}

void SdlBackend::Vanish() {
    if (vanished_ || !window_) return;
    vanished_ = true;
    if (audio_) audio_->SetPaused(true);
    SDL_HideWindow(window_);
}

void SdlBackend::Render(World& world) {
    // Once the run is over (the window closed, or the game asked to quit in this frame) nothing more is
    // shown: the window and its sound go at once, while the world saves and winds down behind them, and
    // no swap waits for a display that will not show the frame.
    if (quit_ || world.quitRequested()) Vanish();
    if (hidden_ || vanished_) return;
    if (world.time.frameCount > 1 && !toPrepare_.empty()) {  // the first frame is shown as soon as it can be
        audio_->Prepare(toPrepare_.front());
        toPrepare_.pop_front();
    }
    std::string shot;
    if (!options_.screenshotPath.empty() && options_.screenshotFrame != 0 &&
        world.time.frameCount == options_.screenshotFrame)
        shot = options_.screenshotPath;
    if (!pendingShot_.empty()) {
        shot = pendingShot_;
        pendingShot_.clear();
    }
    // New texts are spread over frames (TextCache::SetFrameBudget), but not in a frame that is pictured
    // or kept, nor in those drawn unseen ahead of drawFromFrame: those show every text they hold.
    const bool pictured = !shot.empty() || options_.keepLastFrame;
    if (shot.empty() && world.time.frameCount < options_.drawFromFrame) {
        texts_->SetFrameBudget(0.0);
        Draw(world, false);
        texts_->EndFrame();
        return;
    }
    texts_->SetFrameBudget(pictured ? 0.0 : TextCache::kShownFrameBudgetMs);
    Draw(world);
    if (options_.keepLastFrame) {
        lastFrame_ = ReadFramebuffer(drawableW_, drawableH_);
        lastFrameW_ = drawableW_;
        lastFrameH_ = drawableH_;
    }
    if (!shot.empty()) {
        shotWritten_ = WritePng(shot, drawableW_, drawableH_,
                                options_.keepLastFrame ? lastFrame_ : ReadFramebuffer(drawableW_, drawableH_));
        if (!shotWritten_) world.log.Error("cannot write screenshot " + shot);
    }
#ifndef NDEBUG
    if (const GLenum err = glGetError(); err != GL_NO_ERROR && !glErrorLogged_) {
        world.log.Error("OpenGL error " + std::to_string(err) + " in frame " + std::to_string(world.time.frameCount));
        glErrorLogged_ = true;
    }
#endif
    SDL_GL_SwapWindow(window_);
    texts_->EndFrame();
    if (options_.vsync) {
        // Where the swap does not wait for the display (no vsync on this system), hold 60 fps.
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        const double elapsedMs = (SDL_GetPerformanceCounter() - lastSwap_) * 1000.0 / freq;
        if (elapsedMs < 15.5) SDL_Delay(static_cast<Uint32>(16.6 - elapsedMs));
    }
    lastSwap_ = SDL_GetPerformanceCounter();
}

// The kept frame exists only with keepLastFrame and after a frame was drawn; otherwise the world
// is drawn again in its present state.
bool SdlBackend::WriteLastFrame(World& world, const std::string& path) {
    if (lastFrame_.empty()) return WriteScreenshot(world, path);
    return WritePng(path, lastFrameW_, lastFrameH_, lastFrame_);
}

bool SdlBackend::WriteScreenshot(World& world, const std::string& path) {
    texts_->SetFrameBudget(0.0);
    Draw(world);
    glFinish();
    return WritePng(path, drawableW_, drawableH_, ReadFramebuffer(drawableW_, drawableH_));
}

void SdlBackend::SoundStarted(AudioSource& source) {
    audio_->Play(source);
}
void SdlBackend::SoundStopped(AudioSource& source) {
    audio_->Stop(source);
}
std::vector<DrawnText> SdlBackend::DrawnTexts() const {
    return ui_->DrawnTexts();
}

void SdlBackend::VolumeChanged(AudioSource& source) {
    audio_->VolumeChanged(source);
}
void SdlBackend::PrepareClip(const ClipRef& clip) {
    if (clip) toPrepare_.push_back(clip);
}

bool SdlBackend::OpenURL(const std::string& url) {
    // Asked first for every scheme: a web page with no browser to take it fails as a store link does.
    return OpenWithWebFallback(url, [](const std::string& address) {
        const size_t colon = address.find(':');
        if (colon == std::string::npos || !SchemeHasHandler(address.substr(0, colon))) return false;
        return SDL_OpenURL(address.c_str()) == 0;
    });
}

// Vibrates the game controller and does nothing without one. A preset outside the switch keeps the
// starting values, 0x4000 for 30 ms. Both motors get the same strength, and a new call replaces a
// rumble still running.
void SdlBackend::Haptic(HapticPreset preset) {
    if (!controller_) return;
    Uint16 strength = 0x4000;
    Uint32 ms = 30;
    switch (preset) {
        case HapticPreset::SoftImpact:
            strength = 0x3000, ms = 20;
            break;
        case HapticPreset::LightImpact:
            strength = 0x5000, ms = 30;
            break;
        case HapticPreset::MediumImpact:
            strength = 0x9000, ms = 45;
            break;
    }
    SDL_GameControllerRumble(controller_, strength, strength, ms);
}

// Only kSleepNever has a meaning of its own here: it keeps the display awake. Any other value
// hands the matter back to the system's settings, and its number is not used.
void SdlBackend::SetSleepTimeout(int timeout) {
    if (timeout == kSleepNever)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace platform
