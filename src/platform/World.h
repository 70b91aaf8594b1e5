// The World: one running game. It owns every scene object and every engine service, and runs the
// frame in a fixed order:
//   1 input and UI events, 2 Start of new components, 3 Update, 4 sequences and timed calls,
//   5 tweens, 6 bodies and contacts, 7 LateUpdate, 8 queued completions (network, ads),
//   9 render, 10 end of frame: destroyed objects go, then a requested scene load happens.
// Everything runs on the calling thread. Services hang off the world, so every test starts fresh.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/Device.h"
#include "platform/FrameServices.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Physics2D.h"
#include "platform/Pictures.h"
#include "platform/Render.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"
#include "platform/UI.h"

namespace platform {

struct Time {
    float deltaTime = 0.0f;          // game seconds of this frame (scaled)
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    double time = 0.0;               // game seconds since start
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.0f;
    uint64_t frameCount = 0;
};

// Clock comparisons allow this much rounding (the frame time is a float).
inline constexpr double kSequenceTimeEpsilon = 1e-6;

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

class Scene {
  public:
    std::string name;
    int buildIndex = -1;
    bool persistent = false;
    const std::vector<GameObject*>& roots() const { return roots_; }

  private:
    friend class World;
    std::vector<GameObject*> roots_;
};

class World {
  public:
    explicit World(Backend& backend);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Backend& backend() { return backend_; }
    Time time;
    Screen screen;
    Input input;
    Log log{*this};
    EventStream events{*this};
    Device device{*this};
    TweenSystem tweens;
    ContactSystem contacts{*this};
    Physics2D physics2D{*this};  // 2D rigid bodies, stepped after the contacts in frame step 6
    EventSystem ui{*this};
    AudioService audio{*this};
    CameraBrain cameras;
    PictureLibrary pictures;
    // Stepped in frame step 8, after queued completions (the ad SDK hangs here).
    FrameServices frameServices;

    // Objects. CreateObject makes a root of the active scene unless a parent is given.
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // Builds a template under parent inside a build scope: Awake/OnEnable run when it is complete.
    GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent.
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    // The object (a root) and its subtree survive scene loads.
    void DontDestroyOnLoad(GameObject* go);
    size_t objectCount() const { return objects_.size(); }
    GameObject* FindObject(const std::string& name) const;
    template <class T>
    T* FindComponent() const {
        for (auto& o : objects_)
            if (!o->destroyPending() && o->activeInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Build scope: components added meanwhile are woken when the outermost scope closes.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // Scenes. Registration order gives the build index.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    const std::vector<SceneInfo>& sceneList() const { return sceneInfos_; }
    // Replaces the active scene at the end of this frame (the last request wins). Unknown: logged, ignored.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    // Loads a scene now (used to start the game before the first frame).
    void LoadSceneImmediately(int buildIndex);
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }

    // One frame of dt game seconds (real time advances by realDt; in headless runs pass dt).
    void Step(float dt, float realDt);
    void Step(float dt) { Step(dt, dt); }
    // Calls OnApplicationQuit on every component and then destroys everything.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    // Tells every enabled component of an active object that the app gained or lost focus; for a
    // backend to call on its window's focus events (tests call it directly). Components added or
    // enabled meanwhile hear from the next change; those disabled meanwhile no longer hear it.
    void SetApplicationFocus(bool hasFocus);

    // Sequences and timed calls.
    SequenceHandle StartSequence(LifeRef owner, Sequence seq);
    void StopSequence(uint64_t id);
    size_t runningSequences() const { return sequences_.size(); }
    // The moment a wait begun now is measured from: inside the sequence pass, where the wait that let the
    // running sequence resume ended; elsewhere the current time.
    Moment SequenceMoment() const;
    bool inSequencePass() const { return inSequencePass_; }
    void AddTimer(LifeRef owner, const Component* component, std::string name, float delay, float rate,
                  std::function<void()> fn);
    void CancelTimers(const Component* component, const std::string* name);
    bool HasTimer(const Component* component, const std::string& name) const;

    // Completions of asynchronous work (network, ad SDK), run in frame step 8 if the owner still lives.
    void Post(LifeRef owner, std::function<void()> fn);

    // Engine internals used by objects and components.
    void OnReparented(GameObject& go);
    void ComponentAdded(Component& c);
    void ComponentEnabledChanged(Component& c, bool enabled);
    void ActiveChanged(GameObject& go, bool active);
    void RunEnable(Component& c);
    void RunDisable(Component& c);

  private:
    struct Timer {
        LifeRef owner;
        const Component* component;
        std::string name;
        double at;
        float rate;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct Completion {
        LifeRef owner;
        std::function<void()> fn;
    };
    void Wake(Component& c);
    void RunStarts();
    void RunUpdates(bool late);
    void RunSequences();
    void RunTimers();
    void RunCompletions();
    void EndOfFrame();
    void DestroyBatch(const std::vector<GameObject*>& roots);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
    void SetScene(GameObject& go, Scene* scene);
    void DoLoadScene(int buildIndex);
    bool SequenceReady(const SequenceState& s) const;
    Moment WaitEnd(const SequenceState& s) const;

    Backend& backend_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<Component*> pendingWake_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> updateList_, lateList_;
    bool updateListDirty_ = false;
    std::vector<std::unique_ptr<SequenceState>> sequences_;
    std::vector<Timer> timers_;
    std::vector<Completion> completions_, completionsRunning_;
    std::vector<SceneInfo> sceneInfos_;
    std::vector<SceneBuilder> builders_;
    std::unique_ptr<Scene> active_, persistent_;
    int requestedScene_ = -1;
    int buildDepth_ = 0;
    uint64_t nextSerial_ = 1;
    uint64_t nextSequenceId_ = 1;
    bool quitRequested_ = false;
    bool quitting_ = false;
    bool inSequencePass_ = false;
    bool resuming_ = false;
    Moment resumeMoment_;
};

}  // namespace platform
