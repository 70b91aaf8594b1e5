// The level designers' sandbox: the level generator laying pieces end to end, the keyboard swerve rig
// driven by scripted keys, the sandbox scene built from the shipped pieces file, and the check of that file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/content/SandboxLayout.h"
#include "game/runner/Chunk.h"
#include "game/runner/LevelGenerator.h"
#include "game/runner/SwerveTest.h"
#include "game/scenes/SandboxScene.h"
#include "game/templates/TemplateLibrary.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using platform::GameObject;
using platform::Key;
using platform::Transform;
using platform::Vector3;
using testing_support::TempDir;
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
        end->transform().SetLocalPosition(endPos);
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
        start->SetLocalPosition(at);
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

// A rig (the turning, driving parent, carrying the component) with a kinematic 2D body as its child.
struct Rig {
    TestWorld tw;
    GameObject* root = tw.world.CreateObject("Rig");
    GameObject* body = tw.world.CreateObject("Body", &root->transform());
    SwerveTest* swerve = root->AddComponent<SwerveTest>();
    platform::Rigidbody2D* rb = body->AddComponent<platform::Rigidbody2D>();

    explicit Rig(float minX = -100.0f, float maxX = 100.0f, float startX = 0.0f) {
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
        tw.Step();
    }
    void Press(Key key) { Hold(key, 1); }
    Vector3 RigAt() const { return root->transform().position(); }
    Vector3 BodyAt() const { return body->transform().position(); }
};

TEST(SwerveTest, TheSideKeysStopAtTheLimitsOvershootingByAtMostOneStep) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(-1.0f, 1.0f, c.startX);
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
        Rig rig;
        for (Key k : c.presses) rig.Press(k);
        EXPECT_TRUE(Near(Heading(rig.root->transform()), Direction(c.yaw), kNear));
    }
    Rig held;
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
        const Vector3 rig0 = rig.RigAt(), body0 = rig.BodyAt();
        for (Key k : c.held) rig.tw.backend.KeyAt(0, k, true);
        rig.tw.Step(60);
        EXPECT_TRUE(Near(rig.RigAt() - rig0, c.rigMoves, 1e-3f));
        EXPECT_TRUE(Near(rig.BodyAt() - body0, c.bodyMoves, 1e-3f));
    }
}

// The sandbox scene built from the shipped pieces file, without the long-lived services.
struct Sandbox {
    TestWorld tw;
    SandboxScene scene;
    explicit Sandbox(const std::string& contentDir = SNACKLINE_CONTENT_DIR) {
        tw.world.RegisterScene("Sandbox",
                               [this, contentDir](platform::World& w) { scene = BuildSandboxScene(w, contentDir); });
        tw.world.LoadSceneImmediately(0);
        tw.Step();
    }
    Transform& track() const { return *scene.generator->levelParent; }
    Transform& rig() const { return *scene.rig->parent; }
    Transform* Piece(const std::string& name) const {
        for (Transform* t : track().children())
            if (t->gameObject().name == name) return t;
        return nullptr;
    }
};

TEST(SandboxScene, LaysTheShippedPiecesAndTheTrackComesBackToTheCentreLine) {
    std::vector<ContentProblem> problems;
    const SandboxLayout layout = ReadSandboxLayout(SNACKLINE_CONTENT_DIR, TemplateLibrary::Lookup(), problems);
    ASSERT_TRUE(problems.empty()) << problems.front().ToString();
    Sandbox s;
    ASSERT_EQ(s.track().childCount(), static_cast<int>(layout.chunks.size()));
    for (const char* name : {"TrackStraight", "TrackTurnLeft", "TrackTurnRight", "TrackRamp"})
        EXPECT_TRUE(s.Piece(name)) << name;
    // The side keys bound world x: the track ends heading along z on the centre line, as it begins.
    EXPECT_NEAR(s.scene.generator->poser->position().x, 0.0f, kNear);
    EXPECT_TRUE(Near(Heading(*s.scene.generator->poser), Direction(0), kNear));
}

TEST(SandboxScene, ScriptedKeysDriveTheRigAndTheCameraFollowsBehind) {
    Sandbox s;
    const Vector3 start = s.rig().position();
    s.tw.backend.KeyAt(0, Key::Up, true);
    s.tw.StepSeconds(1.0);
    s.tw.backend.KeyAt(0, Key::Up, false);
    s.tw.backend.KeyAt(0, Key::Right, true);
    s.tw.StepSeconds(2.0);
    s.tw.backend.KeyAt(0, Key::Right, false);
    s.tw.Step();
    const Vector3 body = s.scene.rig->rb->transform().position();
    EXPECT_NEAR(s.rig().position().z - start.z, 10.0f, 0.2f);
    EXPECT_NEAR(body.x, 3.5f, 5.0f / 60.0f + 1e-4f) << "swerved to maxX";
    EXPECT_TRUE(Near(s.tw.world.cameras.position, body + Vector3(0, 10, -9), 1e-3f));

    s.tw.backend.KeyAt(0, Key::D, true);
    s.tw.Step();
    s.tw.backend.KeyAt(0, Key::D, false);
    s.tw.Step();
    EXPECT_TRUE(Near(s.tw.world.cameras.position, s.scene.rig->rb->transform().position() + Vector3(-9, 10, 0), 1e-3f))
        << "behind the new heading";
}

TEST(SandboxScene, TheRigDrivesUpTheRampOntoTheRaisedTrack) {
    Sandbox s;
    const Transform* ramp = s.Piece("TrackRamp");
    ASSERT_TRUE(ramp);
    s.rig().SetPosition(ramp->position() - Vector3(0, 0, 2));
    s.tw.backend.KeyAt(0, Key::Up, true);
    s.tw.StepSeconds(0.8);  // 8 units: two before the ramp, half way up its 12
    EXPECT_NEAR(s.rig().position().y - ramp->position().y, 1.0f, 0.05f);
    s.tw.StepSeconds(1.0);  // past its top
    EXPECT_NEAR(s.rig().position().y - ramp->position().y, 2.0f, 1e-3f);
}

// A pieces file spoilt in every way the reader knows: each problem names the file and the place.
TEST(SandboxLayout, EachProblemNamesTheFileAndThePlace) {
    std::string many = "{\"chunks\":[";
    for (size_t i = 0; i <= kMaxSandboxPieces; ++i) many += std::string(i ? "," : "") + "\"TrackStraight\"";
    many += "]}";
    struct Case {
        const char* name;
        std::string text;
        std::string where;
        std::string what;
        size_t laid;
    } cases[] = {
        {"unknown template", R"({"chunks":["TrackStraight","Nope"]})", "chunks[1]", "no template named \"Nope\"", 1},
        {"not a piece", R"({"chunks":["Gate","TrackRamp"]})", "chunks[0]", "not a track piece", 1},
        {"not a name", R"({"chunks":[3]})", "chunks[0]", "not a template name", 0},
        {"not a list", R"({"chunks":"TrackStraight"})", "chunks", "must be a list", 0},
        {"no list", R"({})", "chunks", "missing", 0},
        {"unknown key", R"({"chunks":["TrackStraight"],"speed":3})", "speed", "unknown key", 1},
        {"not JSON", "{", "", "is not a readable JSON object", 0},
        {"too many", many, "chunks[500]", "more than 500 pieces", kMaxSandboxPieces},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::ofstream(dir.path / "sandbox.json") << c.text;
        std::vector<ContentProblem> problems;
        const SandboxLayout layout = ReadSandboxLayout(dir.path.string(), TemplateLibrary::Lookup(), problems);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].file, (dir.path / "sandbox.json").string());
        EXPECT_EQ(problems[0].where, c.where);
        EXPECT_NE(problems[0].what.find(c.what), std::string::npos) << problems[0].what;
        EXPECT_EQ(layout.chunks.size(), c.laid);
    }
    TempDir none;
    std::vector<ContentProblem> problems;
    EXPECT_FALSE(ReadSandboxLayout(none.path.string(), TemplateLibrary::Lookup(), problems).found);
    EXPECT_TRUE(problems.empty()) << "a folder without a sandbox file is sound";
}

TEST(SandboxScene, LaysWhatItCanOfASpoiltFileAndSaysWhy) {
    TempDir dir;
    std::ofstream(dir.path / "sandbox.json") << R"({"chunks":["Nope","TrackStraight","Gate","TrackStraight"]})";
    Sandbox s(dir.path.string());
    EXPECT_EQ(s.track().childCount(), 2);
    EXPECT_TRUE(s.tw.LogContains("Sandbox: " + (dir.path / "sandbox.json").string() +
                                 ": chunks[0]: no template named \"Nope\""));
    TempDir empty;
    Sandbox bare(empty.path.string());
    EXPECT_EQ(bare.track().childCount(), 0);
    EXPECT_TRUE(bare.tw.LogContains("sandbox.json is missing; no track is laid"));
}

}  // namespace
