// The sandbox's track pieces: each is a Piece whose start marker is its origin and whose end marker is
// where, and how turned, the next piece attaches.
#include <gtest/gtest.h>

#include "game/runner/Chunk.h"
#include "game/templates/TemplateLibrary.h"
#include "support/Headings.h"
#include "support/TestWorld.h"

using namespace snackline;
using platform::GameObject;
using platform::Vector3;
using testing_support::Direction;
using testing_support::Heading;
using testing_support::kNear;
using testing_support::Near;
using testing_support::TestWorld;

namespace {

TEST(PieceTemplates, TheShippedPiecesEndWhereTheirShapesDo) {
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
