// The browser backend: context set-up, the html5 event callbacks, drawing and the device acts.
#include "platform/web/WebBackend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/StoreLinks.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/TextCache.h"
#include "platform/gl/TextureLibrary.h"
#include "platform/gl/UiRenderer.h"
#include "platform/web/WebAudio.h"

namespace platform {

namespace {

// KeyboardEvent.code names of the keys the game knows.
bool MapKey(const char* code, Key& out) {
    // The code names a key by its place on the keyboard, not by the letter it types, so the
    // controls keep their positions on other layouts.
    const size_t n = std::strlen(code);
    if (n == 4 && std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z') {
        // This relies on the letters being consecutive in Key, as the digits and function keys
        // must be below: "KeyC" is Key::A + 2.
        out = static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
        return true;
    }
    if (n == 6 && std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9') {
        out = static_cast<Key>(static_cast<int>(Key::Num0) + (code[5] - '0'));
        return true;
    }
    // The length limit and the range check leave F1 to F12; "F13" parses as 13 and falls through.
    if (code[0] == 'F' && n >= 2 && n <= 3) {
        const int f = std::atoi(code + 1);
        if (f >= 1 && f <= 12) {
            out = static_cast<Key>(static_cast<int>(Key::F1) + f - 1);
            return true;
        }
    }
    static constexpr std::pair<const char*, Key> kOthers[] = {
        {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down}, {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right}, {"Space", Key::Space},    {"Enter", Key::Enter},
        {"Escape", Key::Escape},    {"Tab", Key::Tab},        {"Backspace", Key::Backspace},
    };
    for (const auto& [name, key] : kOthers)
        if (std::strcmp(code, name) == 0) {
            out = key;
            return true;
        }
    // An unknown key leaves out unset, so callers must check the result before using it.
    return false;
}

WebBackend* Self(void* user) {
    return static_cast<WebBackend*>(user);
}

// The phone's back gesture (and the browser's back button) walks the page's history: one entry of the
// game's is pushed at start, so that going back stays on the page and becomes the game's request to go
// back (pause, close a panel); the flag is read once a frame, on the main loop. When the game takes the
// request the entry is pushed again; when it leaves it alone (the start panel) the entry is used up and the
// page goes back to where the player came from. Where there is nowhere to go back to, the entry comes
// again with the player's next touch, click or key, so back keeps reaching the game. A reload (or a
// start from the home screen onto the entry) finds the entry already there and uses it, so reloads do not
// pile entries up for back to walk through before it leaves.
EM_JS(void, WatchBackGesture, (), {
    Module.snacklineBacks = 0;
    if (!(history.state && history.state.snackline)) history.pushState({snackline : 1}, "");
    window.addEventListener(
        "popstate", function() { Module.snacklineBacks++; });
    window.addEventListener(
        "pagehide", function() {
            if (Module._snackline_page_hidden) Module._snackline_page_hidden();
        });
});
EM_JS(int, TakeBackGestures, (), {
    var n = Module.snacklineBacks | 0;
    Module.snacklineBacks = 0;
    return n;
});
EM_JS(void, AnswerBackGesture, (int taken), {
    if (taken) {
        history.pushState({snackline : 1}, "");
        return;
    }
    var rearm = function() {
        window.removeEventListener("pointerdown", rearm, true);
        window.removeEventListener("keydown", rearm, true);
        history.pushState({snackline : 1}, "");
    };
    window.addEventListener("pointerdown", rearm, true);
    window.addEventListener("keydown", rearm, true);
    history.back();
});

WebBackend* pageOwner = nullptr;  // the backend the page's pagehide and its landscape card speak to

// Past this many device pixels per CSS pixel a phone's screen is too dense to see more detail, and
// each extra pixel costs fill rate: the canvas stops there. From this density on it also draws without
// multisampling, which at half a CSS pixel a step the eye hardly misses (the interface's edges are
// smoothed by its own shader) and which took about two fifths of the drawing at ratio 2.
constexpr double kMaxPixelRatio = 2.0;

// ?dpr=full on the page's address lifts the cap and keeps multisampling at any density: a measuring
// switch, so the cap's saving can be seen against the full canvas on the same browser.
EM_JS(int, PixelRatioUncapped, (),
      { return new URLSearchParams(window.location.search).get('dpr') == 'full' ? 1 : 0; });

double PixelRatioCap() {
    return PixelRatioUncapped() ? 1e9 : kMaxPixelRatio;
}

// Whether the page shows its "turn your phone" card (a phone held sideways): the page keeps the flag
// from before the game starts.
EM_JS(int, PageTurned, (), { return Module.snacklineTurned ? 1 : 0; });

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    // The event lists fingers that did not move as well; isChanged picks those it is about. A
    // cancelled touch is reported as Up, so that the game does not keep a finger pressed.
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged)
            Self(user)->Touch(type == EMSCRIPTEN_EVENT_TOUCHSTART  ? PointerAction::Down
                              : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PointerAction::Move
                                                                   : PointerAction::Up,
                              t.identifier, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
    }
    // Browsers count the end of a touch, not its start, as the gesture that permits sound. A
    // cancelled touch does not count either.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) Self(user)->UserGesture();
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    // Other buttons stay with the browser. Moves are let through first, because their button field
    // says nothing about which button is held.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    Self(user)->Mouse(type == EMSCRIPTEN_EVENT_MOUSEDOWN   ? PointerAction::Down
                      : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? PointerAction::Move
                                                           : PointerAction::Up,
                      static_cast<float>(e->targetX), static_cast<float>(e->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) Self(user)->UserGesture();
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    Key key;
    if (!MapKey(e->code, key)) return EM_FALSE;
    // Repeats of a held key are not queued but are still consumed below, so the browser does not
    // act on them.
    if (!e->repeat) Self(user)->QueueKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) Self(user)->UserGesture();
    // Consuming the event stops the browser's own action, such as Space scrolling the page or Tab
    // moving the focus away.
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    Self(user)->SetHidden(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    Self(user)->Resized();
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    Self(user)->SetFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

}  // namespace

WebBackend::WebBackend() : audio_(std::make_unique<WebAudio>()) {}

WebBackend::~WebBackend() {
    if (pageOwner == this) pageOwner = nullptr;
    audio_.reset();
    ui_.reset();
    texts_.reset();
    textures_.reset();
    gl_.reset();
}

bool WebBackend::Init(const std::string& canvas, std::string* error) {
    canvas_ = canvas;
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.antialias = emscripten_get_device_pixel_ratio() < PixelRatioCap() ? EM_TRUE : EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas.c_str(), &attrs);
    if (context <= 0) return fail("WebGL 2 is not available");
    emscripten_webgl_make_context_current(context);

    std::string why;
    gl_ = std::make_unique<GlRenderer>();
    if (!gl_->Init(&why)) return fail("3D renderer: " + why);
    ui_ = std::make_unique<UiRenderer>();
    if (!ui_->Init(&why)) return fail("UI renderer: " + why);
    textures_ = std::make_unique<TextureLibrary>();
    texts_ = std::make_unique<TextCache>();
    if (!texts_->Init(&why)) return fail("text: " + why);

    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnResize);
    pageOwner = this;
    turned_ = PageTurned() != 0;
    if (!replaying_) WatchBackGesture();
    UpdateArea();
    return true;
}

void WebBackend::UpdateArea() {
    if (!resized_) return;
    resized_ = false;
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
    pixelRatio_ = std::min(emscripten_get_device_pixel_ratio(), PixelRatioCap());
    const int w = std::max(1, static_cast<int>(std::lround(cssW * pixelRatio_)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * pixelRatio_)));
    if (w != drawableW_ || h != drawableH_) {
        emscripten_set_canvas_element_size(canvas_.c_str(), w, h);
        drawableW_ = w;
        drawableH_ = h;
    }
    area_ = GameArea::Fit(drawableW_, drawableH_);
}

void WebBackend::Touch(PointerAction action, long finger, float cssX, float cssY) {
    if (replaying_) return;
    if (action == PointerAction::Down) {
        if (finger_ >= 0 || mouseDown_) return;
        finger_ = finger;
    } else if (finger != finger_) {
        return;
    } else if (action == PointerAction::Up) {
        finger_ = -1;
    }
    QueuePointer(action, cssX, cssY);
}

void WebBackend::Mouse(PointerAction action, float cssX, float cssY) {
    if (replaying_) return;
    if (action == PointerAction::Down) {
        if (mouseDown_ || finger_ >= 0) return;
        mouseDown_ = true;
    } else if (!mouseDown_) {
        return;
    } else if (action == PointerAction::Up) {
        mouseDown_ = false;
    }
    QueuePointer(action, cssX, cssY);
}

// Event positions are in CSS pixels and are scaled to drawable pixels here: 100 at a ratio of
// 2.625 becomes 262.5. The event waits in pending_ until PollInput turns it into reference
// coordinates. The key fields are only filler for a pointer event.
void WebBackend::QueuePointer(PointerAction action, float cssX, float cssY) {
    pending_.push_back(
        {false, action, static_cast<float>(cssX * pixelRatio_), static_cast<float>(cssY * pixelRatio_), Key::A, false});
}

void WebBackend::QueueKey(Key key, bool down) {
    if (replaying_) return;
    pending_.push_back({true, PointerAction::Down, 0, 0, key, down});
}

void WebBackend::SetHidden(bool hidden) {
    if (hidden_ && !hidden) resumed_ = true;
    hidden_ = hidden;
    FocusChanged();
    // A hidden page may never run again (a phone closes a background tab at will): what changed is kept now.
    if (world_ && !replaying_) RaisePause(*world_, hidden);
}

void WebBackend::PageHidden() {
    if (world_ && !replaying_) RaisePause(*world_, true);
}

void WebBackend::SetFocus(bool focus) {
    focused_ = focus;
    FocusChanged();
}

void WebBackend::SetTurned(bool turned) {
    turned_ = turned;
    FocusChanged();
}

void WebBackend::FocusChanged() {
    // A phone held sideways shows the card over the game: the player cannot play, as if they had left.
    const bool focus = !hidden_ && focused_ && !turned_;
    audio_->SetPaused(!focus || silenced_);
    // Told at once: a hidden page runs no frames until it shows again.
    if (world_ && !replaying_ && focus != worldFocus_) RaiseFocus(*world_, focus);
    worldFocus_ = focus;
}

void WebBackend::Silence() {
    silenced_ = true;
    audio_->SetPaused(true);
}

bool WebBackend::TakeResumed() {
    // Reading clears the flag, so each return to the page is reported once.
    return std::exchange(resumed_, false);
}

void WebBackend::UserGesture() {
    if (audio_->isOpen() || audioFailed_) return;
    audioFailed_ = !audio_->Open();
    audio_->SetPaused(hidden_ || !focused_ || turned_ || silenced_);
}

void WebBackend::PollInput(World& world) {
    if (audioFailed_ && !audioLogged_) {
        world.log.Info("audio unavailable, running silent");
        audioLogged_ = true;
    }
    world_ = &world;
    UpdateArea();
    for (const Pending& p : pending_) {
        if (p.isKey) {
            world.input.QueueKey(p.key, p.down);
            // Escape is the request to go back, as on the desktop; a page cannot close itself.
            if (p.down && p.key == Key::Escape) RaiseBack(world);
        } else {
            world.input.QueuePointer(p.action, area_.PointerToReference(p.x, p.y, drawableW_, drawableH_));
        }
    }
    pending_.clear();
    for (int backs = TakeBackGestures(); backs > 0; --backs) {
        const bool taken = RaiseBack(world);
        AnswerBackGesture(taken ? 1 : 0);
        if (!taken) break;  // the page is on its way back
    }
    world.screen.width = drawableW_;
    world.screen.height = drawableH_;
    audio_->Update(world);
}

void WebBackend::Render(World& world) {
    if (hidden_ || !drawing_) return;
    UpdateArea();
    textures_->Sync(world.pictures, *gl_);
    texts_->SetFrameBudget(TextCache::kShownFrameBudgetMs);  // new texts spread over frames, not stalling one
    const bool covered = ui_->Prepare(world, area_, *textures_, *texts_);
    gl_->RenderScene(world, area_, drawableW_, drawableH_, *textures_, covered);
    ui_->Render(drawableW_, drawableH_, gl_->worldLabels());
    if (world.time.frameCount > 0) ui_->WarmUpNext();  // the first frame is shown as soon as it can be
    texts_->EndFrame();
}

void WebBackend::SoundStarted(AudioSource& source) {
    audio_->Play(source);
}
void WebBackend::SoundStopped(AudioSource& source) {
    audio_->Stop(source);
}
void WebBackend::VolumeChanged(AudioSource& source) {
    audio_->VolumeChanged(source);
}
void WebBackend::PrepareClip(const ClipRef& clip) {
    audio_->Prepare(clip);
}

bool WebBackend::OpenURL(const std::string& url) {
    // A page cannot tell whether a store app took a "market:" address, so store links open their web page.
    return OpenWithWebFallback(url, [](const std::string& address) {
        if (!StoreWebPage(address).empty()) return false;
        // A blocked popup gives no window back. The handle is asked for (no "noopener", which would give
        // none either way) and its way back to this page cut at once.
        return EM_ASM_INT(
                   {
                       const opened = window.open(UTF8ToString($0), '_blank');
                       if (!opened) return 0;
                       opened.opener = null;
                       return 1;
                   },
                   address.c_str()) != 0;
    });
}

void WebBackend::Haptic(HapticPreset preset) {
    const int ms = preset == HapticPreset::SoftImpact ? 10 : preset == HapticPreset::LightImpact ? 20 : 35;
    // Before the player's first gesture the browser refuses (and says so on the console).
    EM_ASM(
        {
            if (!navigator.vibrate) return;
            if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
            navigator.vibrate($0);
        },
        ms);
}

// Only kSleepNever asks for the screen lock; any other timeout releases it and leaves dimming to
// the device. Browsers without wake locks are left alone.
void WebBackend::SetSleepTimeout(int timeout) {
    EM_ASM(
        {
            if (!navigator.wakeLock) return;
            if ($0) {
                // The lock arrives later through a promise, so it is stored when granted. The
                // empty handler swallows a refusal, and the screen then simply follows the
                // device's settings.
                navigator.wakeLock.request('screen').then(
                    function(lock) { Module.wakeLock = lock; }, function(){});
            } else if (Module.wakeLock) {
                Module.wakeLock.release();
                Module.wakeLock = null;
            }
        },
        timeout == kSleepNever ? 1 : 0);
}

void WebBackend::PersistentDataChanged() {
    if (replaying_) return;  // a replay plays in a data folder of its own, in memory
    // IndexedDB is written in the background; a save made while one is under way is written after it.
    EM_ASM({
        var s = Module.snacklineStorage || (Module.snacklineStorage = {busy : false, again : false, syncs : 0});
        if (s.busy) {
            s.again = true;
            return;
        }
        var write = function() {
            s.busy = true;
            s.again = false;
            FS.syncfs(
                false, function(err) {
                    if (err) console.error('snackline: the save could not be written to IndexedDB: ' + err);
                    s.syncs++;
                    s.busy = false;
                    if (s.again) write();
                });
        };
        write();
    });
}

}  // namespace platform

// The page is being put away or left (pagehide): the game keeps what changed, as when it is hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void snackline_page_hidden() {
    if (platform::pageOwner) platform::pageOwner->PageHidden();
}

// The page's landscape card came or went.
extern "C" EMSCRIPTEN_KEEPALIVE void snackline_page_turned(int turned) {
    if (platform::pageOwner) platform::pageOwner->SetTurned(turned != 0);
}
