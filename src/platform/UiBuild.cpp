// UI building short-hands.
#include "platform/UiBuild.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace platform {

// Creates UI objects in the world, gives each a RectTransform and fills in its fields. The world
// owns what is created, so the returned pointers are for further setup and must not be deleted. A
// canvas starts as a stretched root, a label as a placed node, while UiPaint adds to an object
// that already exists and must not be null.
GameObject* UiCanvas(World& world, const std::string& name, int sortingOrder) {
    GameObject* root = UiStretched(world, nullptr, name);
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return root;
}

GameObject* UiNode(World& world, Transform* parent, const std::string& name, float cx, float cy, float w, float h) {
    // A null parent makes a root in the active scene.
    GameObject* go = world.CreateObject(name, parent);
    go->AddComponent<RectTransform>()->Place(cx, cy, w, h);
    return go;
}

GameObject* UiStretched(World& world, Transform* parent, const std::string& name) {
    GameObject* go = world.CreateObject(name, parent);
    go->AddComponent<RectTransform>()->Stretch();
    return go;
}

Image* UiPaint(GameObject* go, Color color, float cornerRadius, bool blocksTaps) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    // A Graphic blocks the pointer by default, so without this line plain decoration would swallow
    // taps meant for what lies under it.
    image->raycastTarget = blocksTaps;
    return image;
}

Text* UiLabel(World& world, Transform* parent, const std::string& name, const std::string& text, float cx, float cy,
              float w, float h, float fontSize, Color color) {
    auto* t = UiNode(world, parent, name, cx, cy, w, h)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->outlineColor = Color::Hex(0x1B1B2F);
    // The outline grows with the text but is never thinner than 3: size 70 gives 5, and sizes up
    // to 42 stay at 3.
    t->outlineWidth = std::max(3.0f, fontSize / 14.0f);
    return t;
}

}  // namespace platform
