// The UI model: rectangles laid out in the world's reference space (origin top-left, y down),
// images with fill and opacity, texts, buttons, toggles and sliders, and the event system that turns
// pointer input into press, click, drag and end-of-drag events on the topmost element hit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

// This game's reference screen, the default of WorldSettings::referenceSize.
inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vector2 center() const { return {x + w / 2, y + h / 2}; }
};

// A picture by name; the backend draws the named picture from the picture library.
struct Sprite {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};

// Root of a UI tree. Higher sortingOrder draws on top and is hit first.
class Canvas : public Component {
public:
    int sortingOrder = 0;
};

// Placement of a UI element inside its parent's rectangle (the canvas is the whole reference screen).
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // Rectangle in reference space, following the parents' rectangles and the transform's local scale.
    Rect ScreenRect() const;
    // Convenience: a fixed rectangle centred at (cx, cy) of size (w, h) in the parent's rectangle.
    void Place(float cx, float cy, float w, float h);
    // Stretches over the whole parent rectangle.
    void Stretch();
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
};

enum class FillMethod { None, Horizontal, Vertical, Radial180, Radial360 };

class Image : public Graphic {
public:
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    float cornerRadius = 0.0f;  // rounded corners, in reference pixels
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0.0f;
};

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 48.0f;
    TextAlign alignment = TextAlign::Center;
    bool bold = true;
    Color outlineColor{0.1f, 0.1f, 0.15f, 1.0f};
    float outlineWidth = 3.0f;
    // A world label the others give way to (the runner's own number): where another would meet it, that
    // one is not drawn. Interface texts are given way to alike.
    bool givenWay = false;
    // The text drawn after this one on the same line (both under one parent, for their lifetime): the
    // two are moved together so that the pair, not the gap between their rectangles, is centred on
    // the span of both rectangles, however long each is.
    const Text* rowWith = nullptr;
    // Below 1, the text shrinks down to this share of its size rather than wrap a line that does not fit
    // its rectangle (a button's one-word label).
    float smallestScale = 1.0f;
};

struct PointerEventData {
    Vector2 position{0.0f};       // current pointer position, reference space
    Vector2 pressPosition{0.0f};  // where the press began
    Vector2 delta{0.0f};          // movement since the previous event
    GameObject* pointerPress = nullptr;
};

// Something that can be pressed; `interactable` false makes it ignore the pointer.
class Selectable : public Component {
public:
    bool interactable = true;
    bool pressed() const { return pressed_; }
    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(PointerEventData&) override { pressed_ = interactable; }
    void OnPointerUp(PointerEventData&) override { pressed_ = false; }

private:
    bool pressed_ = false;
};

class Button : public Selectable {
public:
    void AddListener(std::function<void()> fn) { onClick_.push_back(std::move(fn)); }
    void RemoveAllListeners() { onClick_.clear(); }
    // Runs the click listeners as a tap would (if interactable).
    void Click();
    void OnPointerClick(PointerEventData&) override { Click(); }

private:
    std::vector<std::function<void()>> onClick_;
};

class Toggle : public Selectable {
public:
    bool isOn = true;
    void AddListener(std::function<void(bool)> fn) { onValueChanged_.push_back(std::move(fn)); }
    // Sets the state; listeners hear only real changes, and only when notify is true.
    void SetIsOn(bool on, bool notify = true);
    // Flips the state as a tap would (if interactable): for a larger control that stands for this one.
    void Click();
    void OnPointerClick(PointerEventData&) override { Click(); }

private:
    std::vector<std::function<void(bool)>> onValueChanged_;
};

class Slider : public Selectable {
public:
    float minValue = 0.0f, maxValue = 1.0f;
    float value() const { return value_; }
    void SetValue(float v);
    void AddListener(std::function<void(float)> fn) { onValueChanged_.push_back(std::move(fn)); }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool HandlesDrag() const override { return true; }

private:
    void SetFromPointer(const Vector2& p);
    float value_ = 0.0f;
    std::vector<std::function<void(float)>> onValueChanged_;
};

// How the backends draw what the player sees: interface texts and world labels at textScale times their
// size (an interface text that would then not fit its rectangle is drawn at the largest size between its
// own and the scaled one that does); with reducedMotion, no particle bursts (confetti, coins, steam).
struct UiStyle {
    float textScale = 1.0f;
    bool reducedMotion = false;
};
// The scale an interface text is drawn at: the largest of textScale, textScale - 0.1, ... down to smallest
// (1 unless the text may shrink below its own size) at which fits(scale) holds, and smallest when none does.
float FittedTextScale(float textScale, const std::function<bool(float)>& fits, float smallest = 1.0f);

// Visits every active UI object in draw order: canvases by sortingOrder, then the hierarchy depth-first
// (later siblings on top). Backends draw in this order; hit testing uses it too.
void VisitUIDrawOrder(World& world, const std::function<void(GameObject&)>& fn);

// Routes pointer input to UI elements. Lives in the World; fed by Input once per frame.
class EventSystem {
public:
    explicit EventSystem(World& world) : world_(world) {}
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }
    // Topmost element under p that takes pointer events (after the topmost graphic blocks), or null.
    Component* HitTest(const Vector2& p) const;
    // Topmost graphic under p (what blocks the pointer), or null.
    Graphic* RaycastGraphic(const Vector2& p) const;

    void PointerDown(const Vector2& p);
    void PointerMove(const Vector2& p);
    void PointerUp(const Vector2& p);
    // Ends the press in progress without a click: what it pressed or dragged, if still there, hears the
    // pointer go up and the drag end. The world calls it when a scene is replaced.
    void CancelPress();

    // Drags shorter than this (reference pixels) still count as taps.
    float dragThreshold = 12.0f;
    // True while the pointer is held and its press began over a UI graphic (gestures ignore such drags).
    bool pressStartedOverUI() const { return down_ && pressOverGraphic_; }

private:
    // The nearest component from pressed up the parent chain that handles drags, else pressed.
    static Component* DragHandlerFor(Component* pressed);

    World& world_;
    Ref<GameObject> selected_;
    Ref<Component> pressTarget_;
    Ref<Component> dragTarget_;
    PointerEventData data_;
    bool down_ = false;
    bool dragging_ = false;
    bool pressOverGraphic_ = false;
};

}  // namespace platform
