// Picture library and model snapshots.
#include "platform/Pictures.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"

namespace platform {

namespace {
// Flattens an object tree into mesh, material and matrix items, and keeps named pictures in a map.
// CaptureModel starts at the root's children with an identity matrix; Capture recurses,
// multiplying each local pose onto its parent's. The library stamps each stored picture from one
// counter shared by all names and counts removals apart.
void Capture(const GameObject& go, const glm::mat4& parent, ModelSnapshot& out) {
    const Transform& t = go.transform();
    glm::mat4 local = glm::mat4_cast(t.localRotation());
    // Scaling the rotation's columns and then setting the translation column gives translation *
    // rotation * scale directly.
    local[0] *= t.localScale().x;
    local[1] *= t.localScale().y;
    local[2] *= t.localScale().z;
    local[3] = glm::vec4(t.localPosition(), 1.0f);
    const glm::mat4 m = parent * local;
    // Only the object's own flag is tested, so an inactive parent above the root hides nothing.
    if (go.activeSelf())
        for (auto& c : go.components()) {
            auto* r = dynamic_cast<const MeshRenderer*>(c.get());
            if (!r || !r->enabledRenderer) continue;
            glm::mat4 shaped = m;
            if (auto* s = dynamic_cast<const SkinnedMeshRenderer*>(r)) {
                // The shape goes into this item's matrix alone; children are given m, so they do
                // not inherit it.
                Vector3 scale, offset;
                s->EvaluateShape(scale, offset);
                shaped = glm::translate(m, offset) * glm::scale(glm::mat4(1.0f), scale);
            }
            out.items.push_back({r->mesh, r->material, shaped});
        }
    if (!go.activeSelf()) return;  // hidden parts stay out of the picture
    for (const Transform* child : t.children()) Capture(child->gameObject(), m, out);
}
}  // namespace

ModelSnapshot CaptureModel(GameObject& root) {
    ModelSnapshot snap;
    // The root's own pose is left out: the picture shows the model as authored.
    for (const Transform* child : root.transform().children()) Capture(child->gameObject(), glm::mat4(1.0f), snap);
    // The root's own active flag is not tested here.
    for (auto& c : root.components())
        if (auto* r = dynamic_cast<const MeshRenderer*>(c.get()); r && r->enabledRenderer)
            snap.items.push_back({r->mesh, r->material, glm::mat4(1.0f)});
    return snap;
}

void PictureLibrary::AddImage(const std::string& name, int width, int height, std::vector<uint8_t> rgba) {
    Picture& p = pictures_[name];
    p = Picture{};
    p.width = width;
    p.height = height;
    p.rgba = std::move(rgba);
    p.version = nextVersion_++;
}

void PictureLibrary::AddModel(const std::string& name, ModelSnapshot model, int size) {
    Picture& p = pictures_[name];
    p = Picture{};
    p.width = p.height = size;
    p.isModel = true;
    p.model = std::move(model);
    p.version = nextVersion_++;
}

void PictureLibrary::Remove(const std::string& name) {
    // Removing an unknown name leaves the count unchanged.
    if (pictures_.erase(name) > 0) ++removals_;
}

const Picture* PictureLibrary::Find(const std::string& name) const {
    auto it = pictures_.find(name);
    // The pointer holds until that name is removed; adding under the same name overwrites the
    // picture in place.
    return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace platform
