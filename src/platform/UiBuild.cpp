// UI building short-hands.
#include "platform/UiBuild.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace platform {

// Creates objects with a RectTransform already placed or stretched, then adds the canvas, image or
// text to them, so callers get back a component or object ready for further changes.
GameObject* UiCanvas(World& world, const std::string& name, int sortingOrder) {
    // The null parent makes this a scene root, which the draw-order walk needs: it looks for
    // canvases among roots only.
    GameObject* root = UiStretched(world, nullptr, name);
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return root;
}

GameObject* UiNode(World& world, Transform* parent, const UiNodeParams& params) {
    GameObject* go = world.CreateObject(params.name, parent);
    go->AddComponent<RectTransform>()->Place(params.at.x, params.at.y, params.size.x, params.size.y);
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
    image->raycastTarget = blocksTaps;
    return image;
}

Text* UiLabel(World& world, Transform* parent, const UiLabelParams& params) {
    auto* t = UiNode(world, parent, {.name = params.name, .at = params.at, .size = params.size})->AddComponent<Text>();
    t->text = params.text;
    t->fontSize = params.fontSize;
    t->color = params.color;
    t->alignment = params.align;
    t->outlineColor = Color::Hex(0x1B1B2F);
    // The outline grows with the font but stays at least 3 wide: size 56 gives 4, while 42 and
    // below give 3.
    t->outlineWidth = std::max(3.0f, params.fontSize / 14.0f);
    return t;
}

}  // namespace platform
