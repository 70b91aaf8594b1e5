// The frame loop, object lifetimes, scenes, sequences, timed calls and queued completions.
#include "platform/World.h"

#include <algorithm>
#include <utility>

#include "platform/detail/WorldInternals.h"

namespace platform {

World::World(Backend& backend, WorldSettings worldSettings)
    : settings(std::move(worldSettings)),
      backend_(backend),
      internals_(std::make_unique<detail::WorldInternals>(*this)) {
    contacts.sweepAxis = settings.sweepAxis;
    active_ = std::make_unique<Scene>();
    active_->name = "Untitled";
    persistent_ = std::make_unique<Scene>();
    persistent_->name = "DontDestroyOnLoad";
    persistent_->persistent = true;
    nextLive_ = firstLive_;
    if (firstLive_) firstLive_->previousLive_ = this;
    firstLive_ = this;
}

World::~World() {
    {
        WorldScope running(*this);
        std::vector<GameObject*> all;
        for (auto& o : objects_)
            if (!o->transform().parent()) all.push_back(o.get());
        DestroyBatch(all);
        internals_.reset();  // the frames of sequences still suspended go after every object
    }
    (previousLive_ ? previousLive_->nextLive_ : firstLive_) = nextLive_;
    if (nextLive_) nextLive_->previousLive_ = previousLive_;
}

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    auto go = std::make_unique<GameObject>(*this, name);
    GameObject* raw = go.get();
    raw->serial_ = sideDepth_ > 0 ? nextSideSerial_++ : nextSerial_++;
    raw->registryIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    if (parent) {
        raw->scene_ = parent->gameObject().scene();
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        Scene* home = persistentDepth_ > 0 ? persistent_.get() : active_.get();
        raw->scene_ = home;
        home->roots_.push_back(raw);
    }
    return raw;
}

GameObject* World::Instantiate(const Template& t, Transform* parent) {
    if (!t) return nullptr;
    WorldScope running(*this);
    BeginBuild();
    GameObject* root = t(*this, parent);
    EndBuild();
    return root;
}

void World::BeginBuild() {
    ++internals_->buildDepth;
}

void World::EndBuild() {
    if (--internals_->buildDepth > 0) return;
    WorldScope running(*this);
    internals_->WakePending();
}

void World::BuildPersistent(const SceneBuilder& build) {
    WorldScope running(*this);
    BeginBuild();
    ++persistentDepth_;
    build(*this);
    --persistentDepth_;
    EndBuild();
}

void World::OnReparented(GameObject& go) {
    WorldScope running(*this);
    internals_->OnReparented(go);
}

void World::Destroy(GameObject* go) {
    // The flag makes a repeated call harmless and keeps the object in the queue only once.
    // FindObject passes over it from now on, though it exists until the end of the frame.
    if (!go || go->destroyPending_) return;
    go->destroyPending_ = true;
    internals_->pendingDestroy.push_back(go);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    // Marked at once, so pointer routing and focus or back calls skip it for the rest of the
    // frame; its own hooks run in EndOfFrame.
    c->destroyed_ = true;
    internals_->pendingComponentDestroy.push_back(c);
}

GameObject* World::FindObject(const std::string& name) const {
    // Inactive objects are found too. With duplicate names the first in the registry wins, which
    // is not always the oldest, because DestroyBatch fills gaps with the last entry.
    for (auto& o : objects_)
        if (o->name == name && !o->destroyPending_) return o.get();
    return nullptr;
}

void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform().children()) CollectSubtree(&c->gameObject(), out);
}

void World::DestroyBatch(const std::vector<GameObject*>& roots) {
    // Phase 1: everything that goes, parents before children, each object once.
    std::vector<GameObject*> doomed;
    std::vector<GameObject*> doomedRoots;
    for (GameObject* root : roots) {
        // Already collected under an ancestor earlier in the list.
        if (root->life_->alive == false) continue;
        // An ancestor waiting to be destroyed is in this batch too and takes this object with it.
        bool underAnother = false;
        // A child listed before its ancestor is passed over here and collected along with it,
        // which keeps parents before children. For the list child, parent, only the parent counts
        // as a doomed root.
        for (const Transform* t = root->transform_.parent_; t && !underAnother; t = t->parent_)
            underAnother = t->gameObject().destroyPending_;
        if (underAnother) continue;
        const size_t first = doomed.size();
        CollectSubtree(root, doomed);
        for (size_t i = first; i < doomed.size(); ++i) doomed[i]->life_->alive = false;  // collected once
        doomedRoots.push_back(root);
    }
    if (doomed.empty()) return;
    detail::WorldInternals& in = *internals_;
    // Phase 2: hooks. Objects still exist (and are still listed by their parents) while these run.
    for (GameObject* go : doomed) {
        // Set before the hooks of this object run, so a Destroy() on it from one of them is
        // ignored.
        go->destroyPending_ = true;
        // Indexed with the size read anew each time, so the loop still holds if a hook adds a
        // component.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            // All disable hooks of the batch run before the first OnDestroy, which is why there
            // are two loops. Inactive objects get no disable call.
            if (go->activeInHierarchy_) in.RunDisable(c);
            c.destroyed_ = true;
        }
    }
    for (GameObject* go : doomed)
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            // A component that never woke gets no OnDestroy.
            if (c.awoken_) c.OnDestroy();
            c.life_->alive = false;
        }
    // Phase 3: forget every pointer to what goes, while the pointers are still valid.
    in.ForgetComponents([](Component* c) { return c == nullptr || c->destroyed_; }, true);
    // Objects can be freed here while still queued by Destroy(), for instance by a scene load;
    // left in the queue, they would be touched after being freed.
    std::erase_if(in.pendingDestroy, [](GameObject* g) { return !g->life_->alive; });
    // Phase 4: detach the roots, then free.
    std::vector<Scene*> scenes;
    for (GameObject* root : doomedRoots) {
        // Only the top of each doomed tree is unhooked from its surroundings. A parent's list is
        // edited at once, while root lists are swept once per scene below, so destroying a whole
        // scene does not search the list for each root.
        if (Transform* p = root->transform_.parent_) {
            auto& sib = p->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), &root->transform_), sib.end());
            root->transform_.parent_ = nullptr;
        } else if (root->scene_ && std::find(scenes.begin(), scenes.end(), root->scene_) == scenes.end()) {
            scenes.push_back(root->scene_);
        }
    }
    // One pass per scene: every doomed object already reads as not alive.
    for (Scene* scene : scenes)
        scene->roots_.erase(
            std::remove_if(scene->roots_.begin(), scene->roots_.end(), [](GameObject* g) { return !g->life_->alive; }),
            scene->roots_.end());
    for (GameObject* go : doomed) {
        const size_t idx = go->registryIndex_;
        // Held here until the end of the pass, so the registry is consistent again by the time the
        // object's destructor runs.
        std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
        // The last entry fills the gap and learns its new index: freeing B from A, B, C, D leaves
        // A, D, C with D at index 1. The test avoids moving the last entry onto itself.
        if (idx + 1 != objects_.size()) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->registryIndex_ = idx;
        }
        objects_.pop_back();
        owned->transform_.children_.clear();
    }
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    // The build index is the position in both lists, so the two must grow together.
    sceneInfos_.push_back({name, static_cast<int>(sceneInfos_.size())});
    builders_.push_back(std::move(builder));
}

void World::LoadScene(const std::string& name) {
    for (const auto& s : sceneInfos_)
        if (s.name == name) {
            // Only noted; the scene changes at the end of the frame. A later request in the same
            // frame replaces it, and with duplicate names the first registered scene is taken.
            requestedScene_ = s.buildIndex;
            return;
        }
    log.Error("Scene '" + name + "' couldn't be loaded because it is not in the scene list");
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneInfos_.size())) {
        log.Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return;
    }
    requestedScene_ = buildIndex;
}

void World::LoadSceneImmediately(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneInfos_.size())) return;
    WorldScope running(*this);
    DoLoadScene(buildIndex);
}

void World::DoLoadScene(int buildIndex) {
    DestroyBatch(std::vector<GameObject*>(active_->roots_));
    ui.CancelPress();  // a press that began in the old scene never clicks in the new one
    active_ = std::make_unique<Scene>();
    active_->name = sceneInfos_[buildIndex].name;
    active_->buildIndex = buildIndex;
    events.Emit("scene", {{"name", active_->name}});
    BeginBuild();
    if (services_) {
        const SceneBuilder services = std::exchange(services_, nullptr);
        BuildPersistent(services);
    }
    builders_[buildIndex](*this);
    EndBuild();
}

void World::Step(float dt, float realDt) {
    WorldScope running(*this);
    RunFrame(dt, realDt);
}

void World::RunFrame(float dt, float realDt) {
    time.frameCount++;
    // A pause or resume asked for during the frame (a click in step 1) holds from the next one: each frame
    // runs whole with its time, or not at all.
    const bool paused = paused_;
    if (paused) dt = realDt = 0.0f;
    time.deltaTime = dt * time.timeScale;
    time.unscaledDeltaTime = realDt;
    time.time += time.deltaTime;
    time.realtimeSinceStartup += realDt;

    if (inputTap_) inputTap_->FrameStarted(time.frameCount, dt, realDt);
    // 1. Input and UI events. Presses and releases that came while a scene load was pending, or while the
    // frame that carried one out ran, were aimed at the scene that went: the scene after it never hears them
    // (the second tap of a double tap on a button that leaves must not work the button in its place).
    backend_.PollInput(*this);
    if (inputTap_) inputTap_->InputTaken(input.queuedPointers(), input.queuedKeys(), screen);
    const bool afterLoad = std::exchange(sceneReplaced_, false);
    for (const PointerEvent& e : input.BeginFrame(time.realtimeSinceStartup)) {
        const bool aimedAtSceneGoing = afterLoad || requestedScene_ >= 0;
        switch (e.action) {
            case PointerAction::Down:
                if (!aimedAtSceneGoing) ui.PointerDown(e.position);
                break;
            case PointerAction::Move:
                ui.PointerMove(e.position);
                break;
            case PointerAction::Up:
                if (!aimedAtSceneGoing) ui.PointerUp(e.position);
                break;
        }
    }
    detail::WorldInternals& in = *internals_;
    if (!paused) {
        in.RunStarts();               // 2
        in.RunUpdates(false);         // 3
        in.scheduler.RunSequences();  // 4
        in.scheduler.RunTimers();
        tweens.Step(time.deltaTime, time.unscaledDeltaTime);  // 5
        contacts.Step(time.deltaTime);                        // 6
        physics2D.Step(time.deltaTime);
        in.RunUpdates(true);  // 7
        cameras.Step(time.unscaledDeltaTime);
    }
    in.scheduler.RunCompletions();  // 8
    frameServices.Run();
    backend_.Render(*this);  // 9
    EndOfFrame();            // 10
}

size_t World::runningSequences() const {
    return internals_->scheduler.runningSequences();
}

void World::Post(LifeRef owner, std::function<void()> fn) {
    internals_->scheduler.Post(std::move(owner), std::move(fn));
}

void World::EndOfFrame() {
    detail::WorldInternals& in = *internals_;
    if (!in.pendingComponentDestroy.empty()) {
        std::vector<Component*> batch;
        batch.swap(in.pendingComponentDestroy);
        for (Component* c : batch) {
            GameObject* go = c->owner_;
            if (go->destroyPending_) continue;  // goes with its object below
            if (go->activeInHierarchy_) in.RunDisable(*c);
            if (c->awoken_) c->OnDestroy();
            c->life_->alive = false;
        }
        in.ForgetComponents([](Component* c) { return c == nullptr || (c->destroyed_ && !c->owner_->destroyPending_); },
                            false);
        for (Component* c : batch) {
            GameObject* go = c->owner_;
            if (go->destroyPending_) continue;
            auto& comps = go->components_;
            comps.erase(std::remove_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; }), comps.end());
        }
    }
    if (!in.pendingDestroy.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(in.pendingDestroy);
        DestroyBatch(batch);
    }
    if (in.updateListDirty) {
        for (auto* list : {&in.updateList, &in.lateList}) std::erase(*list, nullptr);
        in.updateListDirty = false;
    }
    if (requestedScene_ >= 0) {
        const int index = requestedScene_;
        requestedScene_ = -1;
        DoLoadScene(index);
        sceneReplaced_ = true;
    }
}

std::vector<Component*> World::Listening(bool activeOnly) const {
    std::vector<Component*> listening;
    for (auto& o : objects_)
        if (!o->destroyPending() && (!activeOnly || o->activeInHierarchy()))
            for (auto& c : o->components_)
                if (c->enabledHookRan_ && !c->destroyed_) listening.push_back(c.get());
    return listening;
}

void World::SetApplicationFocus(bool hasFocus) {
    WorldScope running(*this);
    for (Component* c : Listening(false))
        if (c->enabledHookRan_ && !c->destroyed_) c->OnApplicationFocus(hasFocus);  // still listening
}

void World::SetApplicationPause(bool paused) {
    if (paused == applicationPaused_) return;
    applicationPaused_ = paused;
    WorldScope running(*this);
    for (Component* c : Listening(false))
        if (c->enabledHookRan_ && !c->destroyed_) c->OnApplicationPause(paused);
}

bool World::RequestBack() {
    // A scene on its way out answers nothing more, and the scene after it hears nothing aimed at the one
    // that went (as with taps): a second back before the load or in the frame after it is taken and
    // dropped, so a quick double back in the shop never reaches the start panel behind it.
    if (pointerHeldBack()) return true;
    WorldScope running(*this);
    std::vector<Component*> listening = Listening(true);
    std::stable_sort(listening.begin(), listening.end(),
                     [](const Component* a, const Component* b) { return a->BackPriority() > b->BackPriority(); });
    for (Component* c : listening)
        if (c->enabledHookRan_ && !c->destroyed_ && c->OnBackRequested()) return true;
    return false;
}

void Backend::RaiseFocus(World& world, bool hasFocus) {
    world.SetApplicationFocus(hasFocus);
    if (world.inputTap()) world.inputTap()->Raised(LifeEvent::Focus, hasFocus);
}

bool Backend::RaiseBack(World& world) {
    const bool taken = world.RequestBack();
    if (world.inputTap()) world.inputTap()->Raised(LifeEvent::Back, taken);
    return taken;
}

void Backend::RaisePause(World& world, bool paused) {
    world.SetApplicationPause(paused);
    if (world.inputTap()) world.inputTap()->Raised(LifeEvent::Pause, paused);
}

void World::Quit() {
    WorldScope running(*this);
    std::vector<Component*> all;
    for (auto& o : objects_)
        for (auto& c : o->components_) all.push_back(c.get());
    // Newest first: a scene's components settle what they hold (and may save it through a long-lived
    // service) before the services made with the first scene hear of the quit.
    for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)->OnApplicationQuit();
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    DestroyBatch(roots);
}

}  // namespace platform
