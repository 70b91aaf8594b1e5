// The pictures the interface shows of the catalogue, registered when the first scene's services come: one
// for every food type, variation, hand and pan the catalogue names, each a photograph of its own template
// (no two of a kind alike), beside the burger's two baked textures; nothing of the studio stays in the
// scene, and a later scene registers nothing again.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/scenes/GameContext.h"
#include "platform/Pictures.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// What a model picture draws, part by part, so that two photographs can be told apart.
std::string Drawn(const platform::Picture& picture) {
    // Two pictures count as the same when their strings match, so the order of the items counts
    // too: the same parts listed in another order give another string.
    std::string out;
    char buffer[64];
    for (const platform::ModelDrawItem& item : picture.model.items) {
        const platform::Color& c = item.material.color;
        // Mesh, red, green and blue go in, alpha does not. Three decimals hide tiny differences:
        // 0.5001 and 0.5004 both print as 0.500.
        std::snprintf(buffer, sizeof buffer, "%d %.3f %.3f %.3f|", static_cast<int>(item.mesh), c.r, c.g, c.b);
        out += buffer;
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 3; ++row) {
                // Twelve numbers per item, column by column. The fourth row is left out, since an
                // affine matrix holds it fixed at 0 0 0 1.
                std::snprintf(buffer, sizeof buffer, "%.3f ", item.matrix[col][row]);
                out += buffer;
            }
        out += "\n";
    }
    return out;
}

// When the context cannot be made the constructor returns early with no scene loaded, so a test
// must assert context before it uses anything else.
struct MainScene {
    TempDir dir;
    TestWorld tw;
    std::unique_ptr<GameContext> context;
    MainScene() {
        // Set before the context and scenes exist, so that persistent data goes to the temporary
        // folder from the start.
        tw.world.device.SetPersistentDataPath(dir.path);
        context = MakeGameContext(SNACKLINE_CONTENT_DIR, tw.world.log);
        if (!context) return;
        RegisterScenes(tw.world, *context);
        // Found by name, so the test does not depend on the scene's place in the build order.
        for (const platform::SceneInfo& s : tw.world.sceneList())
            if (s.name == "Main") tw.world.LoadSceneImmediately(s.buildIndex);
        tw.Step();
    }
};

TEST(CataloguePictures, EveryPictureTheCatalogueNamesIsAPhotographOfItsOwnTemplate) {
    MainScene s;
    ASSERT_TRUE(s.context);
    const InGameData& cat = *s.context->catalogue;
    const platform::PictureLibrary& pictures = s.tw.world.pictures;
    // Each group: pictures that must all differ from one another.
    std::map<std::string, std::vector<std::string>> groups;
    for (const InGameItem& item : cat.InGameItems) {
        groups["foods"].push_back(item.generalRender.name);
        // The key is made only inside this loop, so an item without variations adds no group.
        for (const Variation& v : item.variations)
            groups[std::string(ItemTypeName(item.itemType)) + " variations"].push_back(v.shopRender.name);
    }
    for (const InGameHand& h : cat.inGameHands) groups["hands"].push_back(h.shopRender.name);
    for (const InGameHand& p : cat.inGamePans) groups["pans"].push_back(p.shopRender.name);
    // Foods, hands and pans, plus one group per item: five items would need eight. An item without
    // variations, or two items sharing a type name, leaves the count short.
    EXPECT_EQ(groups.size(), 3 + cat.InGameItems.size());
    for (const auto& [group, names] : groups) {
        SCOPED_TRACE(group);
        std::set<std::string> drawings;
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            ASSERT_FALSE(name.empty());
            const platform::Picture* picture = pictures.Find(name);
            // Fatal, because the lines below dereference the picture.
            ASSERT_NE(picture, nullptr) << "a tile or panel would show nothing";
            EXPECT_TRUE(picture->isModel);
            EXPECT_FALSE(picture->model.items.empty());
            drawings.insert(Drawn(*picture));
            EXPECT_EQ(s.tw.world.FindObject(name), nullptr) << "the photographed set does not stay";
        }
        // The set drops repeats: three names with two equal drawings leave two entries against
        // three names.
        EXPECT_EQ(drawings.size(), names.size()) << "two pictures of the group show the same thing";
    }
    EXPECT_EQ(s.tw.world.FindObject("PhotoStudio"), nullptr);

    for (const char* name : {"burger_fried", "burger_burnt"}) {
        SCOPED_TRACE(name);
        const platform::Picture* texture = pictures.Find(name);
        ASSERT_NE(texture, nullptr) << "the burger's bake retextures it with this";
        EXPECT_FALSE(texture->isModel);
        // Four bytes per pixel, so 64 by 64 needs 16384. The cast makes the whole product size_t.
        EXPECT_EQ(texture->rgba.size(), static_cast<size_t>(texture->width) * texture->height * 4);
    }
    // Both lookups can be dereferenced here because the loop above ends the test if either is
    // null.
    EXPECT_NE(pictures.Find("burger_fried")->rgba, pictures.Find("burger_burnt")->rgba);
}

TEST(CataloguePictures, ALaterSceneRegistersNothingAgain) {
    MainScene s;
    ASSERT_TRUE(s.context);
    std::map<std::string, uint64_t> versions;
    for (const auto& [name, picture] : s.tw.world.pictures.all()) versions[name] = picture.version;
    // With an empty snapshot the loops below would compare nothing and pass.
    ASSERT_FALSE(versions.empty());
    // Main comes twice, so returning to the first scene is checked after the shop and after the
    // stacking game.
    for (const char* next : {"Shop", "Main", "StackingActivity", "Main"}) {
        SCOPED_TRACE(next);
        for (const platform::SceneInfo& info : s.tw.world.sceneList())
            if (info.name == next) s.tw.world.LoadScene(info.buildIndex);
        s.tw.Step(2);
        ASSERT_EQ(s.tw.world.activeScene().name, next);
        for (const auto& [name, version] : versions) {
            const platform::Picture* picture = s.tw.world.pictures.Find(name);
            ASSERT_NE(picture, nullptr) << name;
            EXPECT_EQ(picture->version, version) << name << " photographed again: every backend uploads it anew";
        }
    }
}

}  // namespace
