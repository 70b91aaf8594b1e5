// Track pieces for the level generator: a straight, a left and a right quarter turn, and a ramp. Each is
// a length of the run's own track (the "Track" template, so the pieces look like the run) built along
// +z from its origin, with a Chunk whose end marker is where, and how turned, the next piece begins.
// A new piece is one more factory here, registered as a Piece.
#include <cmath>
#include <numbers>

#include "game/core/TagsManager.h"
#include "game/runner/Chunk.h"
#include "game/templates/Build.h"
#include "game/templates/TemplateLibrary.h"

namespace snackline {

using namespace build;
using platform::World;

namespace {

constexpr float kStraightLength = 10.0f;
// The turns' centre line: wide enough that the inner rail (the track is 8 wide) still bends gently.
constexpr float kTurnRadius = 8.0f;
constexpr int kTurnSegments = 9;
// The outer face of the outer rail, which the segments must cover without gaps.
constexpr float kOuterEdge = 4.3f;
constexpr float kRampLength = 12.0f;
constexpr float kRampRise = 2.0f;
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// The piece's root with its Chunk; the end marker at endPos, turned endYaw degrees about the vertical.
GameObject* Piece(World& w, Transform* parent, const std::string& name, Vector3 endPos, float endYaw) {
    GameObject* root = w.CreateObject(name, parent);
    root->tag = TagsManager::ground;
    auto* chunk = root->AddComponent<Chunk>();
    chunk->start = &Marker(w, &root->transform(), "Start", Vector3(0.0f))->transform();
    GameObject* end = Marker(w, &root->transform(), "End", endPos);
    end->transform().SetLocalEulerAngles(Vector3(0.0f, endYaw, 0.0f));
    chunk->end = &end->transform();
    return root;
}

// A length of the run's track from local z = 0, placed at pos and turned by eulerDeg.
GameObject* Stretch(World& w, Transform* parent, float length, Vector3 pos, Vector3 eulerDeg) {
    TemplateParams params;
    params.numbers["length"] = length;
    GameObject* track = TemplateLibrary::Find("Track")->build(w, parent, params);
    track->transform().SetLocalPosition(pos);
    track->transform().SetLocalEulerAngles(eulerDeg);
    return track;
}

GameObject* BuildStraight(World& w, Transform* parent, const TemplateParams&) {
    GameObject* root = Piece(w, parent, "TrackStraight", Vector3(0, 0, kStraightLength), 0.0f);
    Stretch(w, &root->transform(), kStraightLength, Vector3(0.0f), Vector3(0.0f));
    return root;
}

// A quarter turn to the right (side 1) or the left (side -1) about a centre kTurnRadius to that side:
// short straight segments, each centred on the arc and long enough at the outer rail to meet the next.
GameObject* BuildTurn(World& w, Transform* parent, float side, const std::string& name) {
    GameObject* root = Piece(w, parent, name, Vector3(side * kTurnRadius, 0, kTurnRadius), side * 90.0f);
    const float step = std::numbers::pi_v<float> / 2.0f / kTurnSegments;
    const float length = 2.0f * (kTurnRadius + kOuterEdge) * std::tan(step / 2.0f);
    for (int i = 0; i < kTurnSegments; ++i) {
        const float a = (static_cast<float>(i) + 0.5f) * step;
        const Vector3 onArc(side * kTurnRadius * (1.0f - std::cos(a)), 0.0f, kTurnRadius * std::sin(a));
        const Vector3 heading(side * std::sin(a), 0.0f, std::cos(a));
        Stretch(w, &root->transform(), length, onArc - heading * (length / 2.0f),
                Vector3(0.0f, side * a * kDegrees, 0.0f));
    }
    return root;
}

GameObject* BuildTurnLeft(World& w, Transform* parent, const TemplateParams&) {
    return BuildTurn(w, parent, -1.0f, "TrackTurnLeft");
}

GameObject* BuildTurnRight(World& w, Transform* parent, const TemplateParams&) {
    return BuildTurn(w, parent, 1.0f, "TrackTurnRight");
}

// A straight climb of kRampRise over kRampLength, marked with yellow bars; the next piece starts on top.
GameObject* BuildRamp(World& w, Transform* parent, const TemplateParams&) {
    GameObject* root = Piece(w, parent, "TrackRamp", Vector3(0, kRampRise, kRampLength), 0.0f);
    const float slope = std::hypot(kRampLength, kRampRise);
    GameObject* track = Stretch(w, &root->transform(), slope, Vector3(0.0f),
                                Vector3(-std::atan2(kRampRise, kRampLength) * kDegrees, 0.0f, 0.0f));
    for (float z = 2.0f; z < slope - 1.0f; z += 3.0f)
        Part(w, &track->transform(), "Bar", PrimitiveType::Cube, Color::Hex(0xFFD21F), Vector3(0, 0.02f, z),
             Vector3(5.0f, 0.04f, 0.8f))
            ->GetComponent<platform::MeshRenderer>()
            ->castShadow = false;
    return root;
}

}  // namespace

void RegisterPieceTemplates(std::map<std::string, TemplateInfo>& table) {
    table["TrackStraight"] = {BuildStraight, {}, TemplateKind::Piece};
    table["TrackTurnLeft"] = {BuildTurnLeft, {}, TemplateKind::Piece};
    table["TrackTurnRight"] = {BuildTurnRight, {}, TemplateKind::Piece};
    table["TrackRamp"] = {BuildRamp, {}, TemplateKind::Piece};
}

}  // namespace snackline
