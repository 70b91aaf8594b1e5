// Helpers for writing templates: primitive parts with their own material, markers, trigger boxes and
// world-space labels. Templates use these so that each one reads as a short description of its look.
#pragma once

#include <string>
#include <string_view>

#include "platform/TweenAnimation.h"
#include "platform/World.h"

namespace snackline::build {

using platform::Color;
using platform::GameObject;
using platform::PrimitiveType;
using platform::Transform;
using platform::Vector3;

// A visible part: a primitive of the given size (unit primitives are scaled) at a local position.
GameObject* Part(platform::World& w, Transform* parent, const std::string& name, PrimitiveType mesh, Color color,
                 Vector3 pos, Vector3 size, Vector3 eulerDeg = Vector3(0.0f));
// A part whose shape morphs through blend shapes (added with AddShape).
platform::SkinnedMeshRenderer* MorphPart(platform::World& w, Transform* parent, const std::string& name,
                                         PrimitiveType mesh, Color color, Vector3 pos, Vector3 size);
void AddShape(platform::SkinnedMeshRenderer* r, const std::string& name, Vector3 scale, Vector3 offset = Vector3(0.0f));
// An empty object used for its position.
GameObject* Marker(platform::World& w, Transform* parent, const std::string& name, Vector3 pos);
// An empty group.
GameObject* Group(platform::World& w, Transform* parent, const std::string& name, Vector3 pos = Vector3(0.0f));
// A trigger box on its own child object carrying the tag; static (course pieces do not move).
GameObject* TriggerBox(platform::World& w, Transform* parent, const std::string& name, std::string_view tag,
                       Vector3 center, Vector3 size);
// A label floating in the world (drawn facing the camera), size in world units.
platform::Text* Label(platform::World& w, Transform* parent, const std::string& name, const std::string& text,
                      Vector3 pos, float size, Color color);
// A burst of particles, not playing.
platform::ParticleSystem* Burst(platform::World& w, Transform* parent, const std::string& name, Color color,
                                Vector3 pos, int count = 18);
// The pop used by items and tiles: a quick scale up and back.
platform::TweenAnimation* Pop(GameObject* go, float scale = 1.3f, float halfSeconds = 0.06f);

Color WithAlpha(Color c, float a);

}  // namespace snackline::build
