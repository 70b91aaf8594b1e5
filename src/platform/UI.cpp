// UI layout, controls and pointer routing. Draw order is hierarchy order (later siblings on top)
// within a canvas, canvases by sortingOrder; hit testing walks the same order backwards.
#include "platform/UI.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace platform {

// Computes where interface rectangles lie, visits them in draw order, and turns pointer positions
// into calls on controls. Hit testing reads the computed rectangles in that same visiting order,
// so the element drawn last is the one pressed. A press runs through PointerDown, PointerMove and
// then PointerUp or CancelPress. The event system keeps the pressed and dragged components between
// those calls and ignores moves and releases without a press.
Rect RectTransform::ScreenRect() const {
    const Vector2 reference = world().settings.referenceSize;
    Rect parentRect{0, 0, reference.x, reference.y};
    const Transform* p = transform().parent();
    // An object with its own Canvas, a root, or a child of an object without a RectTransform is
    // laid out against the whole reference screen; otherwise the parent's rectangle is computed
    // recursively.
    if (p && !gameObject().GetComponent<Canvas>())
        if (auto* prt = p->gameObject().GetComponent<RectTransform>()) parentRect = prt->ScreenRect();
    const float ax0 = parentRect.x + parentRect.w * anchorMin.x;
    const float ay0 = parentRect.y + parentRect.h * anchorMin.y;
    const float ax1 = parentRect.x + parentRect.w * anchorMax.x;
    const float ay1 = parentRect.y + parentRect.h * anchorMax.y;
    const Vector3 s = transform().localScale();
    const float w = (ax1 - ax0 + sizeDelta.x) * s.x;
    const float h = (ay1 - ay0 + sizeDelta.y) * s.y;
    // The pivot sits at the anchor reference point plus the anchored position.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    // With default anchors and pivot, a 100 by 100 root on a 1080 by 1920 screen has px 540 and x
    // 490; at scale 2 the width is 200 and x is 440, so it grows around the pivot.
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

float FittedTextScale(float textScale, const std::function<bool(float)>& fits, float smallest) {
    // With textScale 1.3 and smallest 1 this tries 1.3, 1.2 and 1.1, then returns 1 without asking
    // fits; the 1e-4 margin keeps rounding from adding a step at about 1.0.
    for (int step = 0; textScale - 0.1f * static_cast<float>(step) > smallest + 1e-4f; ++step) {
        const float scale = textScale - 0.1f * static_cast<float>(step);
        if (fits(scale)) return scale;
    }
    return smallest;
}

void RectTransform::Place(float cx, float cy, float w, float h) {
    anchorMin = anchorMax = {0.0f, 0.0f};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {cx, cy};
    sizeDelta = {w, h};
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    world().ui.SetSelectedGameObject(&gameObject());
    auto listeners = onClick_;  // a listener may change the list
    for (auto& fn : listeners) fn();
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn == on) return;
    // Stored before the listeners run, so a listener that sets the same value again returns at
    // once instead of recursing.
    isOn = on;
    if (!notify) return;
    auto listeners = onValueChanged_;
    for (auto& fn : listeners) fn(isOn);
}

void Toggle::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    world().ui.SetSelectedGameObject(&gameObject());
    SetIsOn(!isOn);
}

void Slider::SetValue(float v) {
    v = std::clamp(v, minValue, maxValue);
    if (v == value_) return;
    value_ = v;
    auto listeners = onValueChanged_;
    for (auto& fn : listeners) fn(value_);
}

void Slider::SetFromPointer(const Vector2& p) {
    if (!interactable) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->ScreenRect();
    // A slider at x 100 and 400 wide, pressed at x 200, gives 0.25; a zero width gives 0, hence
    // minValue, instead of dividing by zero.
    const float f = r.w > 0 ? std::clamp((p.x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + (maxValue - minValue) * f);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}
void Slider::OnDrag(PointerEventData& e) {
    SetFromPointer(e.position);
}

namespace {

// Visits the UI in draw order: canvases by sortingOrder (stable), then depth-first.
template <class Fn>
void VisitDrawOrder(World& world, Fn&& fn) {
    // Only active scene roots with a Canvas start a walk, so a Canvas deeper in a tree is visited
    // as an ordinary child and its sortingOrder has no effect here. Persistent roots are collected
    // first, so on equal orders the stable sort leaves them beneath the active scene's.
    std::vector<GameObject*> canvases;
    auto collect = [&](Scene& s) {
        for (GameObject* root : s.roots())
            if (root->activeInHierarchy() && root->GetComponent<Canvas>()) canvases.push_back(root);
    };
    collect(world.persistentScene());
    collect(world.activeScene());
    std::stable_sort(canvases.begin(), canvases.end(), [](GameObject* a, GameObject* b) {
        return a->GetComponent<Canvas>()->sortingOrder < b->GetComponent<Canvas>()->sortingOrder;
    });
    auto walk = [&](auto&& self, GameObject* go) -> void {
        if (!go->activeInHierarchy()) return;
        fn(go);
        for (Transform* c : go->transform().children()) self(self, &c->gameObject());
    };
    for (GameObject* c : canvases) walk(walk, c);
}

}  // namespace

void VisitUIDrawOrder(World& world, const std::function<void(GameObject&)>& fn) {
    VisitDrawOrder(world, [&](GameObject* go) { fn(*go); });
}

Graphic* EventSystem::RaycastGraphic(const Vector2& p) const {
    Graphic* hit = nullptr;
    VisitDrawOrder(world_, [&](GameObject* go) {
        auto* g = go->GetComponent<Graphic>();
        if (!g || !g->enabled() || !g->raycastTarget) return;
        auto* rt = go->GetComponent<RectTransform>();
        if (rt && rt->ScreenRect().Contains(p)) hit = g;  // later in draw order = on top
    });
    return hit;
}

// Only the topmost graphic counts: its own object and then its ancestors are searched, so an image
// inside a button presses the button, while one with no receiving ancestor blocks whatever lies
// under it.
Component* EventSystem::HitTest(const Vector2& p) const {
    Graphic* g = RaycastGraphic(p);
    if (!g) return nullptr;
    for (Transform* t = &g->transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (!c->destroyed() && c->enabled() && c->ReceivesPointer()) return c.get();
    return nullptr;
}

Component* EventSystem::DragHandlerFor(Component* pressed) {
    if (!pressed) return nullptr;
    for (Transform* t = &pressed->transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (!c->destroyed() && c->enabled() && c->ReceivesPointer() && c->HandlesDrag()) return c.get();
    return pressed;  // nothing up the chain asks for drags: the pressed element has them
}

void EventSystem::PointerDown(const Vector2& p) {
    down_ = true;
    dragging_ = false;
    data_ = PointerEventData{p, p, {0.0f, 0.0f}, nullptr};
    pressOverGraphic_ = RaycastGraphic(p) != nullptr;
    Component* target = HitTest(p);
    pressTarget_ = target;
    dragTarget_ = nullptr;
    if (target) {
        data_.pointerPress = &target->gameObject();
        target->OnPointerDown(data_);
    }
}

void EventSystem::PointerMove(const Vector2& p) {
    if (!down_) return;
    data_.delta = p - data_.position;
    data_.position = p;
    // Distance is measured from the press position, so with a threshold of 12, three moves of 5 in
    // one direction start the drag on the third, at 15. Once started, it lasts until the press
    // ends.
    if (!dragging_ && glm::length(p - data_.pressPosition) >= dragThreshold) {
        dragging_ = true;
        dragTarget_ = DragHandlerFor(pressTarget_.Get());
        if (Component* t = dragTarget_.Get()) t->OnBeginDrag(data_);
    }
    if (dragging_)
        if (Component* t = dragTarget_.Get()) t->OnDrag(data_);
}

void EventSystem::PointerUp(const Vector2& p) {
    if (!down_) return;
    down_ = false;
    data_.delta = p - data_.position;
    data_.position = p;
    Component* press = pressTarget_.Get();
    if (press) press->OnPointerUp(data_);
    // A press that became a drag does not click, even when released where it began; without a
    // drag, the release must hit the pressed component again.
    if (dragging_) {
        if (Component* t = dragTarget_.Get()) t->OnEndDrag(data_);
    } else if (press && HitTest(p) == press) {
        press->OnPointerClick(data_);
    }
    pressTarget_ = nullptr;
    dragTarget_ = nullptr;
    dragging_ = false;
}

void EventSystem::CancelPress() {
    if (!down_) return;
    down_ = false;
    if (Component* press = pressTarget_.Get()) press->OnPointerUp(data_);
    if (dragging_)
        if (Component* t = dragTarget_.Get()) t->OnEndDrag(data_);
    pressTarget_ = nullptr;
    dragTarget_ = nullptr;
    dragging_ = false;
}

}  // namespace platform
