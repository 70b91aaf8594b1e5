// The level generator laying pieces end to end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/runner/Chunk.h"
#include "game/runner/LevelGenerator.h"
#include "game/templates/TemplateLibrary.h"
#include "support/TestWorld.h"

using namespace snackline;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

constexpr float kNear = 1e-3f;

std::string Text(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tolerance) {
    const Vector3 d = glm::abs(a - b);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << Text(a) << " is not within " << tolerance << " of " << Text(b);
}

// A bare piece: a root with a Chunk whose end marker sits at endPos, turned endYaw degrees.
platform::Template TestPiece(Vector3 endPos, float endYaw = 0.0f) {
    return [=](platform::World& w, Transform* parent) {
        GameObject* root = w.CreateObject("Piece", parent);
        auto* chunk = root->AddComponent<Chunk>();
        chunk->start = &w.CreateObject("Start", &root->transform())->transform();
        GameObject* end = w.CreateObject("End", &root->transform());
        end->transform().localPosition = endPos;
        end->transform().SetLocalEulerAngles({0.0f, endYaw, 0.0f});
        chunk->end = &end->transform();
        return root;
    };
}

// The heading of a transform as a unit direction on the ground.
Vector3 Heading(const Transform& t) {
    return t.forward();
}

Vector3 Direction(float yawDegrees) {
    return platform::EulerDegrees({0.0f, yawDegrees, 0.0f}) * Vector3(0, 0, 1);
}

struct Generator {
    TestWorld tw;
    Transform* parent = &tw.world.CreateObject("LevelParent")->transform();
    Transform* start = &tw.world.CreateObject("Poser")->transform();
    LevelGenerator* gen = tw.world.CreateObject("LevelGenerator")->AddComponent<LevelGenerator>();

    Generator(std::vector<platform::Template> pieces, Vector3 at = Vector3(0.0f), float yaw = 0.0f) {
        start->localPosition = at;
        start->SetLocalEulerAngles({0.0f, yaw, 0.0f});
        gen->chunks = std::move(pieces);
        gen->levelParent = parent;
        gen->poser = start;
        tw.Step();  // the generator's start lays the track
    }
};

TEST(LevelGenerator, LaysEachPieceWhereThePreviousEnded) {
    const auto straight = TestPiece({0, 0, 10});
    struct Case {
        const char* name;
        std::vector<platform::Template> pieces;
        Vector3 from;
        float fromYaw;
        std::vector<Vector3> at;  // each piece's world position
        std::vector<float> yaw;   // and heading
        Vector3 end;              // where the poser ends
        float endYaw;
    } cases[] = {
        {"three straights",
         {straight, straight, straight},
         {0, 0, 0},
         0,
         {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}},
         {0, 0, 0},
         {0, 0, 30},
         0},
        {"a quarter turn sends the rest off at right angles",
         {straight, TestPiece({0, 0, 10}, 90.0f), straight, straight},
         {0, 0, 0},
         0,
         {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {10, 0, 20}},
         {0, 0, 90, 90},
         {20, 0, 20},
         90},
        {"two left turns send the rest back",
         {TestPiece({0, 0, 4}, -90.0f), TestPiece({0, 0, 4}, -90.0f), straight},
         {0, 0, 0},
         0,
         {{0, 0, 0}, {0, 0, 4}, {-4, 0, 4}},
         {0, -90, 180},
         {-4, 0, -6},
         180},
        {"from a turned and moved poser",
         {straight, straight},
         {5, 1, 0},
         180,
         {{5, 1, 0}, {5, 1, -10}},
         {180, 180},
         {5, 1, -20},
         180},
        {"a climbing piece lifts the rest",
         {TestPiece({0, 2, 12}), straight},
         {0, 0, 0},
         0,
         {{0, 0, 0}, {0, 2, 12}},
         {0, 0},
         {0, 2, 22},
         0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Generator g(c.pieces, c.from, c.fromYaw);
        ASSERT_EQ(g.parent->childCount(), static_cast<int>(c.at.size()));
        for (size_t i = 0; i < c.at.size(); ++i) {
            const Transform& piece = *g.parent->GetChild(static_cast<int>(i));
            EXPECT_TRUE(Near(piece.position(), c.at[i], kNear));
            EXPECT_TRUE(Near(Heading(piece), Direction(c.yaw[i]), kNear));
        }
        EXPECT_EQ(
            g.gen->poser,
            g.parent->GetChild(static_cast<int>(c.at.size()) - 1)->gameObject().GetComponent<Chunk>()->end)
            << "the poser ends as the last piece's end marker";
        EXPECT_TRUE(Near(g.gen->poser->position(), c.end, kNear));
        EXPECT_TRUE(Near(Heading(*g.gen->poser), Direction(c.endYaw), kNear));
    }
}

TEST(LevelGenerator, NoPiecesLeaveThePoserWhereItWas) {
    Generator g({}, {3, 0, 7}, 90.0f);
    EXPECT_EQ(g.parent->childCount(), 0);
    EXPECT_EQ(g.gen->poser, g.start);
    EXPECT_TRUE(Near(g.start->position(), Vector3(3, 0, 7), 0.0f));
    g.gen->GenerateLevel({TestPiece({0, 0, 10})});
    g.tw.Step();
    EXPECT_EQ(g.parent->childCount(), 0) << "GenerateLevel lays nothing";
}

TEST(LevelGenerator, APieceWithoutAnEndMarkerIsLaidAndTheNextStartsWhereItDid) {
    const auto bare = [](platform::World& w, Transform* parent) { return w.CreateObject("Bare", parent); };
    Generator g({TestPiece({0, 0, 10}), bare, TestPiece({0, 0, 10})});
    ASSERT_EQ(g.parent->childCount(), 3);
    EXPECT_TRUE(Near(g.parent->GetChild(1)->position(), Vector3(0, 0, 10), kNear));
    EXPECT_TRUE(Near(g.parent->GetChild(2)->position(), Vector3(0, 0, 10), kNear));
    EXPECT_TRUE(g.tw.LogContains("LevelGenerator: the piece 'Bare' has no Chunk with an end marker"));
}

// The shipped pieces: each is a Piece whose end marker is where the next one attaches.
TEST(LevelGenerator, TheShippedPiecesEndWhereTheirShapesDo) {
    struct Case {
        const char* name;
        Vector3 end;
        float endYaw;
    } cases[] = {
        {"TrackStraight", {0, 0, 10}, 0},
        {"TrackTurnLeft", {-8, 0, 8}, -90},
        {"TrackTurnRight", {8, 0, 8}, 90},
        {"TrackRamp", {0, 2, 12}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemplateInfo* info = TemplateLibrary::Find(c.name);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->kind, TemplateKind::Piece);
        TestWorld tw;
        GameObject* piece = tw.world.Instantiate(TemplateLibrary::Get(c.name));
        const Chunk* chunk = piece->GetComponent<Chunk>();
        ASSERT_TRUE(chunk && chunk->start && chunk->end);
        EXPECT_TRUE(Near(chunk->start->position(), Vector3(0.0f), kNear));
        EXPECT_TRUE(Near(chunk->end->position(), c.end, kNear));
        EXPECT_TRUE(Near(Heading(*chunk->end), Direction(c.endYaw), kNear));
    }
}

}  // namespace
