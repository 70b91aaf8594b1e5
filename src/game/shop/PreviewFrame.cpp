// PreviewFrame: the model's box from its snapshot, and the camera pose that fits it.
#include "game/shop/PreviewFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Pictures.h"

namespace snackline {

using platform::Vector3;

float PreviewBox::turnRadius() const {
    return empty ? 0.0f : 0.5f * glm::length(glm::vec2(hi.x - lo.x, hi.z - lo.z));
}

PreviewBox ModelBox(platform::GameObject& model) {
    PreviewBox box;
    if (!model.activeSelf()) return box;
    // The snapshot is in the model's own space (its root pose left out); the root's pose puts it in its
    // parent's. Every primitive mesh spans the unit cube about its origin.
    const glm::mat4 root = model.transform().localToWorldMatrix();
    const glm::mat4 parentInverse =
        model.transform().parent() ? glm::inverse(model.transform().parent()->localToWorldMatrix()) : glm::mat4(1.0f);
    const glm::mat4 toParent = parentInverse * root;
    for (const platform::ModelDrawItem& item : platform::CaptureModel(model).items)
        for (int i = 0; i < 8; ++i) {
            const glm::vec4 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.0f);
            const Vector3 p(toParent * item.matrix * corner);
            box.lo = box.empty ? p : glm::min(box.lo, p);
            box.hi = box.empty ? p : glm::max(box.hi, p);
            box.empty = false;
        }
    return box;
}

PreviewShot FrameTurning(const Vector3& centre, float turnRadius, float halfHeight, const platform::Rect& area,
                         float fovDegrees, const Vector3& viewDirection, float margin) {
    const Vector3 d = glm::length(viewDirection) > 1e-6f ? glm::normalize(viewDirection) : Vector3(0, 0, 1);
    const Vector3 worldUp = std::abs(d.y) > 0.999f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const Vector3 side = glm::normalize(glm::cross(d, worldUp));  // the view's x before the mirror
    const Vector3 up = glm::cross(side, d);
    const float t = std::tan(glm::radians(std::clamp(fovDegrees, 1.0f, 170.0f)) / 2.0f);
    const float ta = t * platform::kReferenceWidth / platform::kReferenceHeight;
    // The area in the view's normalised coordinates (x mirrored as the renderer mirrors it).
    const float mx = margin * area.w, my = margin * area.h;
    const float left = 2.0f * (area.x + mx) / platform::kReferenceWidth - 1.0f;
    const float right = 2.0f * (area.x + area.w - mx) / platform::kReferenceWidth - 1.0f;
    const float top = 1.0f - 2.0f * (area.y + my) / platform::kReferenceHeight;
    const float bottom = 1.0f - 2.0f * (area.y + area.h - my) / platform::kReferenceHeight;
    const float cx = (left + right) / 2.0f, cy = (top + bottom) / 2.0f;
    auto shotAt = [&](float dist) {
        PreviewShot shot;
        shot.eye = centre - d * dist - up * (cy * dist * t) + side * (cx * dist * ta);
        shot.target = shot.eye + d * dist;
        return shot;
    };
    // Points round the cylinder's rims: the farthest the turning model reaches.
    const float r = std::max(turnRadius, 1e-3f), h = std::max(halfHeight, 0.0f);
    auto fits = [&](float dist) {
        const Vector3 eye = shotAt(dist).eye;
        for (int i = 0; i < 32; ++i) {
            const float a = 6.2831853f * static_cast<float>(i % 16) / 16.0f;
            const Vector3 p = centre + Vector3(r * std::cos(a), i < 16 ? h : -h, r * std::sin(a)) - eye;
            const float z = glm::dot(p, d);
            if (z <= 1e-3f) return false;
            const float x = -glm::dot(p, side) / (z * ta), y = glm::dot(p, up) / (z * t);
            if (x < left || x > right || y < bottom || y > top) return false;
        }
        return true;
    };
    // Nearer shows it larger: the nearest distance that still fits, to a thousandth of the model's size.
    float lo = 0.0f, hi = 4.0f * std::max(r, h) + 1.0f;
    while (!fits(hi) && hi < 1e6f) hi *= 2.0f;
    for (int i = 0; i < 40; ++i) {
        const float mid = 0.5f * (lo + hi);
        (fits(mid) ? hi : lo) = mid;
    }
    return shotAt(hi);
}

}  // namespace snackline
