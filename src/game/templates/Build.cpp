// Template building blocks.
#include "game/templates/Build.h"

#include "platform/TweenAnimation.h"

namespace snackline::build {

// Position, size and angles are all local to the parent, so a part hung under a Group travels with
// it.
GameObject* Part(platform::World& w, Transform* parent, const std::string& name, PrimitiveType mesh, Color color,
                 Vector3 pos, Vector3 size, Vector3 eulerDeg) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform().SetLocalPosition(pos);
    // The size is the object's own scale, so whatever is parented to a part is stretched by it;
    // hang children on a Group or Marker, which set no scale.
    go->transform().SetLocalScale(size);
    if (eulerDeg != Vector3(0.0f)) go->transform().SetLocalEulerAngles(eulerDeg);
    auto* r = go->AddComponent<platform::MeshRenderer>();
    r->mesh = mesh;
    r->material.color = color;
    return go;
}

// Returns the renderer instead of the object, since that is what AddShape takes.
platform::SkinnedMeshRenderer* MorphPart(platform::World& w, Transform* parent, const std::string& name,
                                         PrimitiveType mesh, Color color, Vector3 pos, Vector3 size) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(size);
    auto* r = go->AddComponent<platform::SkinnedMeshRenderer>();
    r->mesh = mesh;
    r->material.color = color;
    return r;
}

void AddShape(platform::SkinnedMeshRenderer* r, const std::string& name, Vector3 scale, Vector3 offset) {
    // The two lists run in parallel: the weight at an index belongs to the shape at the same
    // index, so both must grow together. A weight of 0 leaves the new shape without effect until
    // something raises it.
    r->blendShapes.push_back({name, scale, offset});
    r->weights.push_back(0.0f);
}

GameObject* Marker(platform::World& w, Transform* parent, const std::string& name, Vector3 pos) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform().SetLocalPosition(pos);
    return go;
}

GameObject* Group(platform::World& w, Transform* parent, const std::string& name, Vector3 pos) {
    return Marker(w, parent, name, pos);
}

GameObject* TriggerBox(platform::World& w, Transform* parent, const std::string& name, std::string_view tag,
                       Vector3 center, Vector3 size) {
    GameObject* go = w.CreateObject(name, parent);
    // The tag goes on the object that holds the collider, so code that meets the box can read it
    // there.
    go->tag = tag;
    go->transform().SetLocalPosition(center);
    auto* box = go->AddComponent<platform::BoxCollider>();
    box->SetTrigger(true);
    box->isStatic = true;  // course pieces stay where the layout put them
    box->SetSize(size);
    return go;
}

platform::Text* Label(platform::World& w, Transform* parent, const std::string& name, const std::string& text,
                      Vector3 pos, float size, Color color) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform().SetLocalPosition(pos);
    auto* t = go->AddComponent<platform::Text>();
    t->text = text;
    // A size of 0.55 becomes font size 55.
    t->fontSize = size * 100.0f;  // world labels: 100 font units per world unit
    t->color = color;
    return t;
}

platform::ParticleSystem* Burst(platform::World& w, Transform* parent, const std::string& name, Color color,
                                Vector3 pos, int count) {
    GameObject* go = w.CreateObject(name, parent);
    go->transform().SetLocalPosition(pos);
    auto* p = go->AddComponent<platform::ParticleSystem>();
    p->startColor = color;
    p->count = count;
    return p;
}

platform::TweenAnimation* Pop(GameObject* go, float scale, float halfSeconds) {
    auto* a = go->AddComponent<platform::TweenAnimation>();
    a->type = platform::TweenAnimation::Type::Scale;
    a->endValue = Vector3(scale);
    a->duration = halfSeconds;
    // Two yoyo loops are one leg out and one back, so the whole pop lasts twice halfSeconds: 0.16
    // s for 0.08.
    a->loops = 2;
    a->loopType = platform::LoopType::Yoyo;
    return a;
}

Color WithAlpha(Color c, float a) {
    // c is a copy, so the caller's colour keeps its own alpha.
    c.a = a;
    return c;
}

}  // namespace snackline::build
