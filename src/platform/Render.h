// The render model: what a backend draws. Renderers with a primitive mesh and their own material
// instance, blend-shape meshes whose shapes morph the primitive, particle effects, animators driven
// by trigger or state name, and virtual cameras: the one activated last is the view, blended in.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

enum class PrimitiveType { Cube, Sphere, Cylinder, Cone, Capsule, Torus, Quad, Disc };

// The material instance of one renderer: changing it never affects another renderer.
struct Material {
    Color color{1, 1, 1, 1};
    std::string mainTexture;  // a named picture or pattern; empty = plain colour
    bool unlit = false;
};

class MeshRenderer : public Component {
public:
    PrimitiveType mesh = PrimitiveType::Cube;
    Material material;
    bool castShadow = true;
    bool enabledRenderer = true;
};

// One blend shape: at weight 100 the primitive is scaled and shifted by these amounts (blended linearly).
struct BlendShape {
    std::string name;
    Vector3 scale{1.0f};
    Vector3 offset{0.0f};
};

class SkinnedMeshRenderer : public MeshRenderer {
public:
    std::vector<BlendShape> blendShapes;
    std::vector<float> weights;
    float GetBlendShapeWeight(int i) const { return i >= 0 && i < (int)weights.size() ? weights[i] : 0.0f; }
    void SetBlendShapeWeight(int i, float w) {
        if (i < 0) return;
        if (i >= (int)weights.size()) weights.resize(i + 1, 0.0f);
        weights[i] = w;
    }
    // Scale and offset that the current weights give the primitive.
    void EvaluateShape(Vector3& scale, Vector3& offset) const;
};

class ParticleSystem : public Component {
public:
    Color startColor{1, 1, 1, 1};
    float duration = 0.6f;
    int count = 16;
    float speed = 3.0f;
    float size = 0.25f;
    void Play();
    void Stop() { stopped_ = true; }
    // Playing from Play() until `duration` game seconds later (no per-frame work while idle).
    bool isPlaying() const;
    float time() const;
    int playCount() const { return playCount_; }
    uint32_t seed() const { return seed_; }

private:
    double startedAt_ = 0.0;
    bool stopped_ = true;
    int playCount_ = 0;
    uint32_t seed_ = 0;
};

// A state of an animator: a procedural motion of the animated object over its length.
struct AnimatorState {
    float length = 1.0f;
    bool loop = false;
    std::string next;  // state entered when a non-looping state ends; empty = stay
    // Applied every frame with the state's time; the object's pose at entry is passed in.
    std::function<void(Transform&, float time, const Vector3& basePos, const Vector3& baseScale)> apply;
};

class Animator : public Component {
public:
    std::map<std::string, AnimatorState> states;
    std::map<std::string, std::string> triggers;  // trigger name -> state name
    std::string defaultState;

    void SetTrigger(const std::string& trigger);
    void Play(const std::string& state);
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }
    int triggerCount(const std::string& trigger) const;

    void Start() override;
    void Update() override;

private:
    void Enter(const std::string& state);
    std::string current_;
    float time_ = 0.0f;
    Vector3 basePos_{0.0f}, baseScale_{1.0f};
    bool hasBase_ = false;
    std::map<std::string, int> fired_;
};

// A camera pose: placed at follow's position + offset (or its own), looking at lookAt (or along its axes).
class VirtualCamera : public Component {
public:
    Transform* follow = nullptr;
    Transform* lookAt = nullptr;
    Vector3 followOffset{0.0f, 6.0f, -8.0f};
    Vector3 lookOffset{0.0f};
    float fieldOfView = 60.0f;
    float blendTime = 0.8f;     // time to blend into this camera when it becomes the view
    Ref<GameObject> followRef;  // checked copy of follow's object
    Ref<GameObject> lookAtRef;

    void SetFollow(Transform* t);
    void SetLookAt(Transform* t);
    void OnEnable() override;
    void OnDisable() override;
    // Pose of this camera now.
    void Evaluate(Vector3& position, Vector3& target) const;
};

// The view: the most recently activated live virtual camera, blended from the previous view.
class CameraBrain {
public:
    void Activated(VirtualCamera& cam);
    void Deactivated(VirtualCamera& cam);
    void Step(float dt);
    VirtualCamera* live() const;
    Vector3 position{0.0f, 6.0f, -8.0f};
    Vector3 target{0.0f};
    float fieldOfView = 60.0f;
    bool cutBlends = false;  // a new view is taken at once instead of blended into (less motion on screen)
    float blend() const { return blendT_; }

private:
    std::vector<Ref<VirtualCamera>> stack_;  // activation order, newest last
    Vector3 fromPos_{0.0f}, fromTarget_{0.0f};
    float fromFov_ = 60.0f;
    float blendT_ = 1.0f, blendDur_ = 0.0f;
    VirtualCamera* lastLive_ = nullptr;
    bool hasPose_ = false;
};

}  // namespace platform
