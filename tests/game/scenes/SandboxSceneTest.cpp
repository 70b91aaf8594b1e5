// The level designers' sandbox scene: built from the shipped pieces file it lays them and the track comes
// back to the centre line, scripted keys drive the rig with the camera behind and up the ramp, and a
// spoilt or missing pieces file lays what it can and says why.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "game/content/SandboxLayout.h"
#include "game/runner/LevelGenerator.h"
#include "game/runner/SwerveTest.h"
#include "game/scenes/SandboxScene.h"
#include "game/templates/TemplateLibrary.h"
#include "support/Headings.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using platform::Key;
using platform::Transform;
using platform::Vector3;
using testing_support::Direction;
using testing_support::Heading;
using testing_support::kNear;
using testing_support::Near;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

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

TEST(SandboxScene, TheRigStopsAtTheTracksEdgeAndRPutsItBackAtTheStart) {
    Sandbox s;
    const Vector3 start = s.rig().position();
    const Vector3 end = s.scene.generator->poser->position();
    // Held long enough to leave the track many times over: sideways after a turn, and straight on where it
    // bends away.
    struct Drive {
        const char* what;
        Key turn;  // pressed first; Up for none
    };
    for (const Drive& d :
         {Drive{"sideways", Key::D}, Drive{"sideways", Key::A}, Drive{"straight on, past the bend ahead", Key::Up}}) {
        SCOPED_TRACE(d.what);
        if (d.turn != Key::Up) {
            s.tw.backend.KeyAt(0, d.turn, true);
            s.tw.Step();
            s.tw.backend.KeyAt(0, d.turn, false);
        }
        s.tw.backend.KeyAt(0, Key::Up, true);
        s.tw.StepSeconds(d.turn == Key::Up ? 90.0 : 4.0);
        const Vector3 held = s.rig().position();
        s.tw.StepSeconds(1.0);
        s.tw.backend.KeyAt(0, Key::Up, false);
        s.tw.Step();
        EXPECT_TRUE(Near(s.rig().position(), held, 0.2f)) << "it stays at the edge";
        const Vector3 figure = s.scene.rig->rb->transform().position();
        EXPECT_LE(std::abs(figure.x), 3.5f + 0.2f) << "the figure stands inside the rails";
        EXPECT_LE(s.rig().position().z, end.z + 0.2f);
        EXPECT_LE(s.rig().position().y, end.y + 2.0f + 1e-3f) << "no higher than the track's raised part";

        s.tw.backend.KeyAt(0, Key::Right, true);
        s.tw.StepSeconds(0.5);
        s.tw.backend.KeyAt(0, Key::Right, false);
        s.tw.backend.KeyAt(0, Key::R, true);
        s.tw.Step();
        s.tw.backend.KeyAt(0, Key::R, false);
        s.tw.Step();
        EXPECT_TRUE(Near(s.rig().position(), start, 1e-3f));
        EXPECT_TRUE(Near(Heading(s.rig()), Direction(0), kNear)) << "facing down the track again";
        EXPECT_NEAR(s.scene.rig->rb->transform().position().x, start.x, 1e-3f) << "the body back on the centre line";
        EXPECT_TRUE(
            Near(s.tw.world.cameras.position, s.scene.rig->rb->transform().position() + Vector3(0, 10, -9), 1e-3f));
    }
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
