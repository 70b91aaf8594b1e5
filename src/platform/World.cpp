// The frame loop, object lifetimes, scenes, sequences, timed calls and queued completions.
#include "platform/World.h"

#include <algorithm>

namespace platform {

World::World(Backend& backend) : backend_(backend) {
    active_ = std::make_unique<Scene>();
    active_->name = "Untitled";
    persistent_ = std::make_unique<Scene>();
    persistent_->name = "DontDestroyOnLoad";
    persistent_->persistent = true;
}

World::~World() {
    quitting_ = true;
    std::vector<GameObject*> all;
    for (auto& o : objects_)
        if (!o->transform().parent()) all.push_back(o.get());
    DestroyBatch(all);
    for (auto& s : sequences_)
        if (s->root) s->root.destroy();
    sequences_.clear();
}

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    auto go = std::make_unique<GameObject>(*this, name);
    GameObject* raw = go.get();
    raw->serial_ = nextSerial_++;
    raw->registryIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    if (parent) {
        raw->scene_ = parent->gameObject().scene();
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        raw->scene_ = active_.get();
        active_->roots_.push_back(raw);
    }
    return raw;
}

GameObject* World::Instantiate(const Template& t, Transform* parent) {
    if (!t) return nullptr;
    BeginBuild();
    GameObject* root = t(*this, parent);
    EndBuild();
    return root;
}

void World::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Wake in creation order; components added while waking are woken in the same pass.
    for (size_t i = 0; i < pendingWake_.size(); ++i) {
        Component* c = pendingWake_[i];
        if (c && !c->destroyed_) Wake(*c);
    }
    pendingWake_.clear();
}

void World::ComponentAdded(Component& c) {
    if (buildDepth_ > 0)
        pendingWake_.push_back(&c);
    else
        Wake(c);
}

void World::Wake(Component& c) {
    if (c.awoken_ || !c.gameObject().activeInHierarchy()) return;
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_ && !c.destroyed_ && c.gameObject().activeInHierarchy()) RunEnable(c);
}

void World::RunEnable(Component& c) {
    if (c.enabledHookRan_ || c.destroyed_) return;
    c.enabledHookRan_ = true;
    c.OnEnable();
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
}

void World::RunDisable(Component& c) {
    if (!c.enabledHookRan_) return;
    c.enabledHookRan_ = false;
    c.OnDisable();
}

void World::ComponentEnabledChanged(Component& c, bool enabled) {
    if (!c.awoken_ || !c.gameObject().activeInHierarchy()) return;
    if (enabled)
        RunEnable(c);
    else
        RunDisable(c);
}

void World::ActiveChanged(GameObject& go, bool active) {
    // Index loop: a hook may add components to this object. One that shows or hides the object ends
    // this pass: the nested change has told the remaining components.
    for (size_t i = 0; i < go.components_.size() && go.activeInHierarchy() == active; ++i) {
        Component& c = *go.components_[i];
        if (c.destroyed_) continue;
        if (active) {
            if (!c.awoken_) {
                if (buildDepth_ == 0) Wake(c);
            } else if (c.enabled_) {
                RunEnable(c);
            }
        } else {
            RunDisable(c);
        }
    }
}

void World::OnReparented(GameObject& go) {
    Transform* parent = go.transform().parent();
    Scene* scene = go.scene_;
    auto& roots = scene->roots_;
    auto it = std::find(roots.begin(), roots.end(), &go);
    if (parent) {
        if (it != roots.end()) roots.erase(it);
        SetScene(go, parent->gameObject().scene());
        go.UpdateActiveInHierarchy(parent->gameObject().activeInHierarchy());
    } else {
        if (it == roots.end()) roots.push_back(&go);
        go.UpdateActiveInHierarchy(true);
    }
}

void World::SetScene(GameObject& go, Scene* scene) {
    go.scene_ = scene;
    for (Transform* c : go.transform().children()) SetScene(c->gameObject(), scene);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Only roots can survive; a child is moved out to the root first.
    if (go->transform().parent()) go->transform().SetParent(nullptr);
    if (go->scene_ == persistent_.get()) return;
    auto& roots = go->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    persistent_->roots_.push_back(go);
    SetScene(*go, persistent_.get());
}

void World::Destroy(GameObject* go) {
    if (!go || go->destroyPending_) return;
    go->destroyPending_ = true;
    pendingDestroy_.push_back(go);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    c->destroyed_ = true;
    pendingComponentDestroy_.push_back(c);
}

GameObject* World::FindObject(const std::string& name) const {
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
        if (root->life_->alive == false) continue;
        // An ancestor waiting to be destroyed is in this batch too and takes this object with it.
        bool underAnother = false;
        for (const Transform* t = root->transform_.parent_; t && !underAnother; t = t->parent_)
            underAnother = t->gameObject().destroyPending_;
        if (underAnother) continue;
        const size_t first = doomed.size();
        CollectSubtree(root, doomed);
        for (size_t i = first; i < doomed.size(); ++i) doomed[i]->life_->alive = false;  // collected once
        doomedRoots.push_back(root);
    }
    if (doomed.empty()) return;
    // Phase 2: hooks. Objects still exist (and are still listed by their parents) while these run.
    for (GameObject* go : doomed) {
        go->destroyPending_ = true;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            if (go->activeInHierarchy_) RunDisable(c);
            c.destroyed_ = true;
        }
    }
    for (GameObject* go : doomed)
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            if (c.awoken_) c.OnDestroy();
            c.life_->alive = false;
        }
    // Phase 3: forget every pointer to what goes, while the pointers are still valid.
    auto dead = [](Component* c) { return c == nullptr || c->destroyed_; };
    for (auto* list : {&updateList_, &lateList_, &pendingStart_, &pendingWake_, &pendingComponentDestroy_})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [](GameObject* g) { return !g->life_->alive; }),
                          pendingDestroy_.end());
    // Phase 4: detach the roots, then free.
    std::vector<Scene*> scenes;
    for (GameObject* root : doomedRoots) {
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
        scene->roots_.erase(std::remove_if(scene->roots_.begin(), scene->roots_.end(),
                                           [](GameObject* g) { return !g->life_->alive; }),
                            scene->roots_.end());
    for (GameObject* go : doomed) {
        const size_t idx = go->registryIndex_;
        std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
        if (idx + 1 != objects_.size()) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->registryIndex_ = idx;
        }
        objects_.pop_back();
        owned->transform_.children_.clear();
    }
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    sceneInfos_.push_back({name, static_cast<int>(sceneInfos_.size())});
    builders_.push_back(std::move(builder));
}

void World::LoadScene(const std::string& name) {
    for (const auto& s : sceneInfos_)
        if (s.name == name) {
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
    DoLoadScene(buildIndex);
}

void World::DoLoadScene(int buildIndex) {
    DestroyBatch(std::vector<GameObject*>(active_->roots_));
    active_ = std::make_unique<Scene>();
    active_->name = sceneInfos_[buildIndex].name;
    active_->buildIndex = buildIndex;
    events.Emit("scene", {{"name", active_->name}});
    BeginBuild();
    builders_[buildIndex](*this);
    EndBuild();
}

void World::Step(float dt, float realDt) {
    time.frameCount++;
    time.deltaTime = dt * time.timeScale;
    time.unscaledDeltaTime = realDt;
    time.time += time.deltaTime;
    time.realtimeSinceStartup += realDt;

    // 1. Input and UI events.
    backend_.PollInput(*this);
    for (const PointerEvent& e : input.BeginFrame(time.realtimeSinceStartup)) {
        switch (e.action) {
            case PointerAction::Down:
                ui.PointerDown(e.position);
                break;
            case PointerAction::Move:
                ui.PointerMove(e.position);
                break;
            case PointerAction::Up:
                ui.PointerUp(e.position);
                break;
        }
    }
    RunStarts();        // 2
    RunUpdates(false);  // 3
    RunSequences();     // 4
    RunTimers();
    tweens.Step(time.deltaTime, time.unscaledDeltaTime);  // 5
    contacts.Step(time.deltaTime);                        // 6
    physics2D.Step(time.deltaTime);
    RunUpdates(true);                                     // 7
    cameras.Step(time.unscaledDeltaTime);
    RunCompletions();        // 8
    frameServices.Run();
    backend_.Render(*this);  // 9
    EndOfFrame();            // 10
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        if (!c) continue;
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) continue;  // queued again when enabled
        c->started_ = true;
        c->Start();
        if (!c->inUpdateList_) {
            c->inUpdateList_ = true;
            updateList_.push_back(c);
            lateList_.push_back(c);
        }
    }
}

void World::RunUpdates(bool late) {
    auto& list = late ? lateList_ : updateList_;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
        if (late) {
            c->LateUpdate();
            if (c->noLateUpdate_) {
                list[i] = nullptr;
                updateListDirty_ = true;
            }
        } else {
            c->Update();
            if (c->noUpdate_) {
                list[i] = nullptr;
                updateListDirty_ = true;
            }
        }
    }
}

Moment World::SequenceMoment() const {
    if (resuming_) return resumeMoment_;
    return {time.frameCount, time.time, time.realtimeSinceStartup};
}

Moment World::WaitEnd(const SequenceState& s) const {
    // The fraction of this frame that lay past the end of the wait, mapped onto both clocks.
    auto within = [&](double now, double until, float dt) {
        return dt > 0 ? std::clamp((now - until) / dt, 0.0, 1.0) : 0.0;
    };
    double past = 0;
    switch (s.wait) {
        case WaitKind::GameSeconds:
            past = within(time.time, s.until, time.deltaTime);
            break;
        case WaitKind::RealSeconds:
            past = within(time.realtimeSinceStartup, s.until, time.unscaledDeltaTime);
            break;
        case WaitKind::Task: {
            const Moment at = s.task.completedAt();
            if (at.frame != 0 && at.frame == time.frameCount) return at;
            break;
        }
        default:
            break;
    }
    return {time.frameCount, time.time - past * time.deltaTime,
            time.realtimeSinceStartup - past * time.unscaledDeltaTime};
}

bool World::SequenceReady(const SequenceState& s) const {
    switch (s.wait) {
        case WaitKind::None:
            return true;
        case WaitKind::GameSeconds:
            return time.time + kSequenceTimeEpsilon >= s.until;
        case WaitKind::RealSeconds:
            return time.realtimeSinceStartup + kSequenceTimeEpsilon >= s.until;
        case WaitKind::Frame:
            return time.frameCount > s.frame;
        case WaitKind::Tween: {
            TweenHandle h{const_cast<TweenSystem*>(&tweens), s.tweenId, s.tweenGen};
            return !h.active();
        }
        case WaitKind::Task:
            return s.task.done();
    }
    return true;
}

SequenceHandle World::StartSequence(LifeRef owner, Sequence seq) {
    auto handle = seq.Release();
    if (!handle) return {};
    auto state = std::make_unique<SequenceState>();
    SequenceState* s = state.get();
    s->id = nextSequenceId_++;
    s->world = this;
    s->owner = std::move(owner);
    s->root = handle;
    s->done = Task::Pending();
    handle.promise().state = s;
    s->resumePoint = handle;
    sequences_.push_back(std::move(state));
    SequenceHandle result(this, s->id, s->done);
    s->wait = WaitKind::None;
    s->resumePoint.resume();  // runs up to the first wait
    return result;
}

void World::StopSequence(uint64_t id) {
    for (auto& s : sequences_)
        if (s->id == id && !s->finished) {
            s->finished = true;
            s->done.Complete();
        }
}

void World::RunSequences() {
    // A resumed sequence may end the wait of another (its task), or of itself again (a wait shorter than
    // what is left of the frame): the pass repeats until nothing more is ready. Sequences started
    // meanwhile are looked at too; they resume only once what they wait for has really ended.
    inSequencePass_ = true;
    for (bool resumed = true; resumed;) {
        resumed = false;
        for (size_t i = 0; i < sequences_.size(); ++i) {
            SequenceState* s = sequences_[i].get();
            if (s->finished) continue;
            if (!s->owner.Alive()) {
                s->finished = true;
                s->done.Complete();
                continue;
            }
            if (!SequenceReady(*s)) continue;
            resumeMoment_ = WaitEnd(*s);
            resuming_ = true;
            s->wait = WaitKind::None;
            s->resumePoint.resume();
            resuming_ = false;
            resumed = true;
        }
    }
    inSequencePass_ = false;
    // Finished frames are destroyed here, never while they run.
    auto it =
        std::remove_if(sequences_.begin(), sequences_.end(), [](const std::unique_ptr<SequenceState>& s) {
            if (!s->finished) return false;
            if (s->root) s->root.destroy();
            return true;
        });
    sequences_.erase(it, sequences_.end());
}

void World::AddTimer(LifeRef owner, const Component* component, std::string name, float delay, float rate,
                     std::function<void()> fn) {
    timers_.push_back({std::move(owner), component, std::move(name), time.time + std::max(0.0f, delay), rate,
                       std::move(fn)});
}

void World::CancelTimers(const Component* component, const std::string* name) {
    for (auto& t : timers_)
        if (t.component == component && (!name || t.name == *name)) t.cancelled = true;
}

bool World::HasTimer(const Component* component, const std::string& name) const {
    for (auto& t : timers_)
        if (!t.cancelled && t.component == component && t.name == name && t.owner.Alive()) return true;
    return false;
}

void World::RunTimers() {
    if (timers_.empty()) return;
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (timers_[i].cancelled) continue;
        if (!timers_[i].owner.Alive()) {
            timers_[i].cancelled = true;
            continue;
        }
        if (time.time + kSequenceTimeEpsilon < timers_[i].at) continue;
        // Moved out while it runs (the vector may grow meanwhile), and back for the next call.
        std::function<void()> fn = std::move(timers_[i].fn);
        const bool repeat = timers_[i].rate > 0;
        if (repeat)
            timers_[i].at += timers_[i].rate;
        else
            timers_[i].cancelled = true;
        fn();
        if (repeat) timers_[i].fn = std::move(fn);
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.cancelled; }),
                  timers_.end());
}

void World::Post(LifeRef owner, std::function<void()> fn) {
    completions_.push_back({std::move(owner), std::move(fn)});
}

void World::RunCompletions() {
    if (completions_.empty()) return;
    completionsRunning_.swap(completions_);
    for (auto& c : completionsRunning_)
        if (c.owner.Alive()) c.fn();
    completionsRunning_.clear();
}

void World::EndOfFrame() {
    if (!pendingComponentDestroy_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingComponentDestroy_);
        for (Component* c : batch) {
            GameObject* go = c->owner_;
            if (go->destroyPending_) continue;  // goes with its object below
            if (go->activeInHierarchy_) RunDisable(*c);
            if (c->awoken_) c->OnDestroy();
            c->life_->alive = false;
        }
        auto dead = [&](Component* c) {
            return c == nullptr || (c->destroyed_ && !c->owner_->destroyPending_);
        };
        for (auto* list : {&updateList_, &lateList_, &pendingStart_, &pendingWake_})
            list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
        for (Component* c : batch) {
            GameObject* go = c->owner_;
            if (go->destroyPending_) continue;
            auto& comps = go->components_;
            comps.erase(std::remove_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; }),
                        comps.end());
        }
    }
    if (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy_);
        DestroyBatch(batch);
    }
    if (updateListDirty_) {
        for (auto* list : {&updateList_, &lateList_})
            list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
        updateListDirty_ = false;
    }
    if (requestedScene_ >= 0) {
        const int index = requestedScene_;
        requestedScene_ = -1;
        DoLoadScene(index);
    }
}

void World::SetApplicationFocus(bool hasFocus) {
    std::vector<Component*> listening;
    for (auto& o : objects_)
        if (!o->destroyPending())
            for (auto& c : o->components_)
                if (c->enabledHookRan_ && !c->destroyed_) listening.push_back(c.get());
    for (Component* c : listening)
        if (c->enabledHookRan_ && !c->destroyed_) c->OnApplicationFocus(hasFocus);  // still listening
}

void World::Quit() {
    quitting_ = true;
    std::vector<Component*> all;
    for (auto& o : objects_)
        for (auto& c : o->components_) all.push_back(c.get());
    for (Component* c : all) c->OnApplicationQuit();
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    DestroyBatch(roots);
}

}  // namespace platform
