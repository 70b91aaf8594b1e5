// The World: one running game. It owns every scene object and every engine service, and runs the
// frame in a fixed order:
//   1 input and UI events, 2 Start of new components, 3 Update, 4 sequences and timed calls,
//   5 tweens, 6 bodies and contacts, 7 LateUpdate, 8 queued completions (network, ads),
//   9 render, 10 end of frame: destroyed objects go, then a requested scene load happens.
// Everything runs on the calling thread. Services hang off the world, so every test starts fresh.
// Components reached by type (the game's T::Instance()) are registered in the world they live in
// (`instances`). A lookup that names no world asks World::Current(): the world whose code is running,
// which every entry point that runs components (construction of scenes and templates, Step, Quit, focus,
// pause, back, components added, enabled or shown) marks with a WorldScope for as long as it runs; outside
// any world's code, the only live world. So two worlds can live side by side in one process, each
// stepped in turn, and neither ever sees the other's components; code that acts for one of them between
// its frames (a bot, a test) opens a WorldScope itself. A lookup costs a pointer test and an array index.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/Device.h"
#include "platform/FrameServices.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/InputTap.h"
#include "platform/Instances.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Physics2D.h"
#include "platform/Pictures.h"
#include "platform/Render.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "platform/Web.h"

namespace platform {

struct Time {
    float deltaTime = 0.0f;          // game seconds of this frame (scaled)
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    double time = 0.0;               // game seconds since start
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.0f;
    uint64_t frameCount = 0;
};

struct Screen {
    int width = 1080;  // pixels of the drawable area
    int height = 1920;
    bool portrait() const { return height >= width; }
};

// A scene builder creates the scene's objects; it runs inside a build scope.
using SceneBuilder = std::function<void(World&)>;
// A template (prefab) builds an object tree under parent and returns its root.
using Template = std::function<GameObject*(World&, Transform* parent)>;

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

namespace detail {
struct WorldInternals;
}

// What a game sets about its world before the first scene; the defaults are this game's own.
struct WorldSettings {
    // Size of the UI canvas in reference pixels (the whole screen, origin top-left).
    Vector2 referenceSize{kReferenceWidth, kReferenceHeight};
    // The keys Input keeps state for; events of other keys are ignored.
    std::vector<Key> trackedKeys{Key::A,    Key::D,     Key::R,     Key::Up,     Key::Down,
                                 Key::Left, Key::Right, Key::Space, Key::Escape, Key::F11};
    // Axis along which contact pairs are swept (0 = x, 1 = y, 2 = z): the one objects spread along.
    int sweepAxis = 2;
};

class Scene {
public:
    std::string name;
    int buildIndex = -1;
    bool persistent = false;
    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    friend class World;
    friend struct detail::WorldInternals;
    std::vector<GameObject*> roots_;
};

class World {
public:
    // The settings hold for the world's life.
    explicit World(Backend& backend, WorldSettings settings = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Backend& backend() { return backend_; }
    const WorldSettings settings;
    Time time;
    Screen screen;
    Input input{settings.trackedKeys};
    Log log{*this};
    EventStream events{*this};
    Device device{*this};
    TweenSystem tweens;
    ContactSystem contacts{*this};
    Physics2D physics2D{*this};  // 2D rigid bodies, stepped after the contacts in frame step 6
    EventSystem ui{*this};
    UiStyle uiStyle;
    AudioService audio{*this};
    CameraBrain cameras;
    PictureLibrary pictures;
    // Stepped in frame step 8, after queued completions (the ad SDK hangs here).
    FrameServices frameServices;
    // Web requests, moved on in frame step 8 (a frame service while any is in flight).
    Web web{*this};
    // The components of this world reached by type.
    InstanceRegistry instances;
    // The world whose code is running (the innermost WorldScope), else the only live world; null while
    // two or more worlds live and none is running code.
    static World* Current() {
        if (running_) return running_;
        return firstLive_ && !firstLive_->nextLive_ ? firstLive_ : nullptr;
    }

    // Objects. CreateObject makes a root of the active scene unless a parent is given.
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Builds a template under parent inside a build scope: Awake/OnEnable run when it is complete.
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent.
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    // Runs build in a build scope in which every root created belongs to the persistent scene: those
    // objects and their subtrees survive every scene load. This is the one way to keep objects across loads.
    void BuildPersistent(const SceneBuilder& build);
    size_t objectCount() const { return objects_.size(); }
    GameObject* FindObject(const std::string& name) const;
    template <class T>
    T* FindComponent() const {
        for (auto& o : objects_)
            if (!o->destroyPending() && o->activeInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Objects created while a side scope is open take their serials from a range of their own, so that
    // adding them (an interface layer, a visual cue) leaves the serials of all other objects, and so the
    // names the events stream gives them, as they would have been. Scopes nest.
    void BeginSideObjects() { ++sideDepth_; }
    void EndSideObjects() { --sideDepth_; }
    // Leaves the next count serials of objects unused, so that the objects made after it are numbered as
    // they would be after count more objects.
    void SkipSerials(uint64_t count) { nextSerial_ += count; }
    // Build scope: components added meanwhile are woken when the outermost scope closes.
    void BeginBuild();
    void EndBuild();

    // Scenes. Registration order gives the build index.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    // The run's long-lived services, built once (as by BuildPersistent) by the first scene load: after its
    // scene event and ahead of the scene's own builder, in the same build scope, so that they wake before
    // the scene's components and every scene finds them. Set before the first load.
    void SetServices(SceneBuilder build) { services_ = std::move(build); }
    const std::vector<SceneInfo>& sceneList() const { return sceneInfos_; }
    // Replaces the active scene at the end of this frame (the last request wins). Unknown: logged, ignored.
    // Pointer presses and releases from the request until the frame after the load reach no control.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    // True while pointer presses and releases queued now would reach no control: a load is pending, or
    // one happened at the end of the last frame (what came meanwhile was aimed at the scene that went).
    bool pointerHeldBack() const { return requestedScene_ >= 0 || sceneReplaced_; }
    // Loads a scene now (used to start the game before the first frame).
    void LoadSceneImmediately(int buildIndex);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }

    // One frame of dt game seconds (real time advances by realDt; in headless runs pass dt).
    void Step(float dt, float realDt);
    void Step(float dt) { Step(dt, dt); }
    // Calls OnApplicationQuit on every component, the newest first, and then destroys everything.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    // Tells every enabled component of an active object that the app gained or lost focus; for a
    // backend to call on its window's focus events (tests call it directly). Components added or
    // enabled meanwhile hear from the next change; those disabled meanwhile no longer hear it.
    void SetApplicationFocus(bool hasFocus);
    // The same for the app going to the background and back (OnApplicationPause); told once a change.
    void SetApplicationPause(bool paused);
    // Offers the player's request to go back to every enabled component of an active object in turn
    // (OnBackRequested), the highest BackPriority first, until one takes it; false when none did. While a
    // scene load is pending, and in the frame after one, it is taken and nothing is asked.
    bool RequestBack();
    // While paused a frame still reads input, dispatches UI events, delivers queued completions, steps
    // the frame services and draws, but the game and real clocks stand still and nothing else runs: no
    // Start, Update, sequence, timed call, tween, contact, body, LateUpdate or camera blend. Resuming
    // carries on exactly where the pause began. A change holds from the next frame on.
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // A listener on the input of every frame from now on (null: none); it must outlive its use here.
    void SetInputTap(InputTap* tap) { inputTap_ = tap; }
    InputTap* inputTap() const { return inputTap_; }

    // Sequences started by components that are still running.
    size_t runningSequences() const;
    // Completions of asynchronous work (network, ad SDK), run in frame step 8 if the owner still lives.
    void Post(LifeRef owner, std::function<void()> fn);

private:
    friend struct detail::WorldInternals;
    friend class Transform;  // tells of a new parent through OnReparented
    friend class WorldScope;
    void OnReparented(GameObject& go);
    void RunFrame(float dt, float realDt);  // Step's frame, inside its WorldScope
    void EndOfFrame();
    void DestroyBatch(const std::vector<GameObject*>& roots);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
    void DoLoadScene(int buildIndex);

    Backend& backend_;
    InputTap* inputTap_ = nullptr;
    std::unique_ptr<detail::WorldInternals> internals_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // The enabled components of (active, if asked) objects, for a notice that may change what it walks.
    std::vector<Component*> Listening(bool activeOnly) const;
    std::vector<SceneInfo> sceneInfos_;
    std::vector<SceneBuilder> builders_;
    SceneBuilder services_;  // until the first load builds them
    std::unique_ptr<Scene> active_, persistent_;
    int persistentDepth_ = 0;  // BuildPersistent scopes open
    int requestedScene_ = -1;
    bool sceneReplaced_ = false;  // a requested load happened at the end of the last frame
    uint64_t nextSerial_ = 1;
    uint64_t nextSideSerial_ = uint64_t{1} << 48;
    int sideDepth_ = 0;
    bool quitRequested_ = false;
    bool applicationPaused_ = false;
    bool paused_ = false;

    // The live worlds, newest first, and the one whose code is running.
    static inline World* firstLive_ = nullptr;
    static inline World* running_ = nullptr;
    World* nextLive_ = nullptr;
    World* previousLive_ = nullptr;
};

// Marks a world's code as running for the scope's life (World::Current); scopes nest, and the one that
// closes gives the running world back to the one around it.
class WorldScope {
public:
    explicit WorldScope(World& world) : previous_(std::exchange(World::running_, &world)) {}
    ~WorldScope() { World::running_ = previous_; }
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    World* previous_;
};

}  // namespace platform
