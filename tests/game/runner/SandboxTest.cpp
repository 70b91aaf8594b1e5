// The runner folder's part of the level designers' sandbox: the level generator laying pieces end to end,
// and the keyboard swerve rig driven by scripted keys. The sandbox scene's tests are in scenes/, the
// pieces' in templates/, the pieces file's in content/.
#include <gtest/gtest.h>

#include <vector>

#include "game/runner/Chunk.h"
#include "game/runner/LevelGenerator.h"
#include "game/runner/SwerveTest.h"
#include "support/Headings.h"
#include "support/TestWorld.h"

using namespace snackline;
using platform::GameObject;
using platform::Key;
using platform::Transform;
using platform::Vector3;
using testing_support::Direction;
using testing_support::Heading;
using testing_support::kNear;
using testing_support::Near;
using testing_support::TestWorld;

namespace {

// A bare piece: a root with a Chunk whose end marker sits at endPos, turned endYaw degrees.
platform::Template TestPiece(Vector3 endPos, float endYaw = 0.0f) {
    // The values are captured by copy, because the template outlives this call and may run several
    // times: one straight piece used three times in a list builds three separate objects.
    return [=](platform::World& w, Transform* parent) {
        GameObject* root = w.CreateObject("Piece", parent);
        auto* chunk = root->AddComponent<Chunk>();
        chunk->start = &w.CreateObject("Start", &root->transform())->transform();
        GameObject* end = w.CreateObject("End", &root->transform());
        end->transform().SetLocalPosition(endPos);
        // Turning the marker bends the track after this piece; the piece itself keeps the heading
        // it was laid with.
        end->transform().SetLocalEulerAngles({0.0f, endYaw, 0.0f});
        chunk->end = &end->transform();
        return root;
    };
}

// A world with a level generator that has already run. The world is declared first because the
// other members are created from it and point into it, so they last only as long as it does.
struct Generator {
    TestWorld tw;
    Transform* parent = &tw.world.CreateObject("LevelParent")->transform();
    Transform* start = &tw.world.CreateObject("Poser")->transform();
    LevelGenerator* gen = tw.world.CreateObject("LevelGenerator")->AddComponent<LevelGenerator>();

    Generator(std::vector<platform::Template> pieces, Vector3 at = Vector3(0.0f), float yaw = 0.0f) {
        start->SetLocalPosition(at);
        start->SetLocalEulerAngles({0.0f, yaw, 0.0f});
        // The pieces, the parent and the poser must all be set before the first step, since the
        // generator reads them when it starts.
        gen->chunks = std::move(pieces);
        gen->levelParent = parent;
        gen->poser = start;
        tw.Step();  // the generator's start lays the track
    }
};

// Each piece takes its place and heading from the end marker before it, so turns add up. In the
// quarter turn case the second piece ends at (0, 0, 20) facing 90, so the third piece's 10 forward
// runs along x and the fourth starts at (10, 0, 20). With two left turns the headings go 0, -90,
// -180, and the last straight runs from z 4 back to z -6.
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
        // Stops the test on a wrong count, because the loop below indexes the children by the
        // expected number.
        ASSERT_EQ(g.parent->childCount(), static_cast<int>(c.at.size()));
        for (size_t i = 0; i < c.at.size(); ++i) {
            const Transform& piece = *g.parent->GetChild(static_cast<int>(i));
            EXPECT_TRUE(Near(piece.position(), c.at[i], kNear));
            // Headings are compared as directions, not angles, so the -180 reached by two left
            // turns matches the 180 in the table.
            EXPECT_TRUE(Near(Heading(piece), Direction(c.yaw[i]), kNear));
        }
        // Compares pointers: the generator must take over the marker object itself. Moving the
        // first poser to the same spot would not pass.
        EXPECT_EQ(g.gen->poser,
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
    // The tolerance is zero because nothing should have written to the position at all, so there
    // is no rounding to allow for.
    EXPECT_TRUE(Near(g.start->position(), Vector3(3, 0, 7), 0.0f));
    g.gen->GenerateLevel({TestPiece({0, 0, 10})});
    // A step after the call gives any work put off to the next frame its chance to show.
    g.tw.Step();
    EXPECT_EQ(g.parent->childCount(), 0) << "GenerateLevel lays nothing";
}

TEST(LevelGenerator, APieceWithoutAnEndMarkerIsLaidAndTheNextStartsWhereItDid) {
    const auto bare = [](platform::World& w, Transform* parent) { return w.CreateObject("Bare", parent); };
    // The first piece ends at z 10 and the bare one is laid there. Having no marker, it leaves the
    // poser alone, so the third piece starts at z 10 too.
    Generator g({TestPiece({0, 0, 10}), bare, TestPiece({0, 0, 10})});
    ASSERT_EQ(g.parent->childCount(), 3);
    EXPECT_TRUE(Near(g.parent->GetChild(1)->position(), Vector3(0, 0, 10), kNear));
    EXPECT_TRUE(Near(g.parent->GetChild(2)->position(), Vector3(0, 0, 10), kNear));
    EXPECT_TRUE(g.tw.LogContains("LevelGenerator: the piece 'Bare' has no Chunk with an end marker"));
}

// A rig (the turning, driving parent, carrying the component) with a kinematic 2D body as its child.
struct Rig {
    // Members are initialised in this order, and each line below uses an earlier one: the body
    // needs the root, the 2D body needs the body.
    TestWorld tw;
    GameObject* root = tw.world.CreateObject("Rig");
    GameObject* body = tw.world.CreateObject("Body", &root->transform());
    SwerveTest* swerve = root->AddComponent<SwerveTest>();
    platform::Rigidbody2D* rb = body->AddComponent<platform::Rigidbody2D>();

    // The default limits are far wider than the few units the turning and driving tests cover, so
    // only a test that passes its own limits meets them.
    explicit Rig(float minX = -100.0f, float maxX = 100.0f, float startX = 0.0f) {
        // Kinematic and without gravity, the body moves only as the component and its parent move
        // it.
        rb->SetBodyType(platform::BodyType2D::Kinematic);
        rb->SetGravityScale(0.0f);
        body->AddComponent<platform::BoxCollider2D>();
        body->transform().SetLocalPosition({startX, 0.0f, 0.0f});
        swerve->speed = 5.0f;
        swerve->minX = minX;
        swerve->maxX = maxX;
        swerve->parent = &root->transform();
        swerve->rb = rb;
        tw.Step();
    }
    // Holds a key for `frames` frames of motion, then lets go (the release frame moves nothing).
    void Hold(Key key, int frames) {
        tw.backend.KeyAt(0, key, true);
        tw.Step(frames);
        tw.backend.KeyAt(0, key, false);
        // The release gets a frame of its own, so that the next press of the same key counts as a
        // new one. Pressing A twice to turn round depends on it.
        tw.Step();
    }
    void Press(Key key) { Hold(key, 1); }
    Vector3 RigAt() const { return root->transform().position(); }
    Vector3 BodyAt() const { return body->transform().position(); }
};

TEST(SwerveTest, TheSideKeysStopAtTheLimitsOvershootingByAtMostOneStep) {
    // One frame's travel at speed 5 and 60 frames a second, about 0.083. A body heading right may
    // therefore end anywhere from 1 to about 1.083.
    const float step = 5.0f / 60.0f;
    struct Case {
        const char* name;
        Key key;
        float startX;
        float lo, hi;  // where the body must end
    } cases[] = {
        {"right stops at maxX", Key::Right, 0.0f, 1.0f, 1.0f + step},
        {"left stops at minX", Key::Left, 0.0f, -1.0f - step, -1.0f},
        {"right from past maxX does not move", Key::Right, 1.5f, 1.5f, 1.5f},
        {"left from past maxX comes back", Key::Left, 1.5f, -1.0f - step, -1.0f},
    };
    // A limit only stops movement towards it and does not pull the body back: from 1.5, right
    // leaves it at 1.5, while left is free to run down to -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(-1.0f, 1.0f, c.startX);
        // Two seconds at speed 5 would cover 10 units, well over the 2.5 from the farthest start
        // to the far limit.
        rig.Hold(c.key, 120);
        const float x = rig.BodyAt().x;
        EXPECT_GE(x, c.lo - 1e-5f);
        EXPECT_LE(x, c.hi + 1e-5f);
        EXPECT_NEAR(rig.rb->position().x, x, 1e-5f) << "the 2D body is where its transform is";
        EXPECT_FLOAT_EQ(rig.BodyAt().z, 0.0f);
    }
}

TEST(SwerveTest, AAndDTurnTheRigAQuarterTurnAPress) {
    struct Case {
        const char* name;
        std::vector<Key> presses;
        float yaw;
    } cases[] = {
        {"A once turns left", {Key::A}, -90},
        {"A twice turns round", {Key::A, Key::A}, 180},
        {"A three times", {Key::A, Key::A, Key::A}, 90},
        {"A four times returns the heading", {Key::A, Key::A, Key::A, Key::A}, 0},
        {"D once turns right", {Key::D}, 90},
        {"D four times returns the heading", {Key::D, Key::D, Key::D, Key::D}, 0},
        {"A then D", {Key::A, Key::D}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so that turns do not carry over.
        Rig rig;
        for (Key k : c.presses) rig.Press(k);
        EXPECT_TRUE(Near(Heading(rig.root->transform()), Direction(c.yaw), kNear));
    }
    Rig held;
    // Thirty frames tell one turn from a turn every frame, which would end at 180. A count one
    // above a multiple of four, such as 29, would end at -90 either way and prove nothing.
    held.Hold(Key::A, 30);
    EXPECT_TRUE(Near(Heading(held.root->transform()), Direction(-90), kNear)) << "a held key turns once";
}

// One second of each key at speed 5: the rig drives at 10 along its heading, the body swerves at 5
// along world x.
TEST(SwerveTest, ForwardIsTwiceAsFastAsSideways) {
    struct Case {
        const char* name;
        std::vector<Key> turns;
        std::vector<Key> held;
        Vector3 rigMoves;
        // Measured in the world, so it includes the ride on the rig: after D, up carries the body
        // 10 along x and right adds 5, making 15.
        Vector3 bodyMoves;
    } cases[] = {
        {"up", {}, {Key::Up}, {0, 0, 10}, {0, 0, 10}},
        {"down", {}, {Key::Down}, {0, 0, -10}, {0, 0, -10}},
        {"right", {}, {Key::Right}, {0, 0, 0}, {5, 0, 0}},
        {"left", {}, {Key::Left}, {0, 0, 0}, {-5, 0, 0}},
        {"up and right together", {}, {Key::Up, Key::Right}, {0, 0, 10}, {5, 0, 10}},
        {"up after D drives the new way", {Key::D}, {Key::Up}, {10, 0, 0}, {10, 0, 0}},
        {"right after D still swerves along world x", {Key::D}, {Key::Right}, {0, 0, 0}, {5, 0, 0}},
        {"up and right after D add up", {Key::D}, {Key::Up, Key::Right}, {10, 0, 0}, {15, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        for (Key k : c.turns) rig.Press(k);
        // Taken after the turns, so that only the second of driving is measured.
        const Vector3 rig0 = rig.RigAt(), body0 = rig.BodyAt();
        // The keys go down together before any step and stay down, which Hold cannot do because it
        // releases each key before returning.
        for (Key k : c.held) rig.tw.backend.KeyAt(0, k, true);
        rig.tw.Step(60);
        EXPECT_TRUE(Near(rig.RigAt() - rig0, c.rigMoves, 1e-3f));
        EXPECT_TRUE(Near(rig.BodyAt() - body0, c.bodyMoves, 1e-3f));
    }
}

}  // namespace
