// The shop's 3D preview with the shipped catalogue and models: every food variation, hand and pan,
// shown in the preview and followed through a whole turn, stays inside the band between the top bar and
// the tabs, fills a fair part of it, and turns about the centre of its own box. The camera is read as the renderer
// reads it (the view of the camera brain, the 9:16 reference screen, x mirrored).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "game/scenes/GameContext.h"
#include "game/shop/ShopManager.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/World.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace snackline;

namespace {

struct Shop {
    testing_support::TempDir dir;
    testing_support::TestWorld tw;
    std::unique_ptr<GameContext> context;
    ShopManager* shop = nullptr;
    Shop() {
        tw.world.device.SetPersistentDataPath(dir.path);
        context = MakeGameContext(SNACKLINE_CONTENT_DIR, tw.world.log);
        if (!context) return;
        RegisterScenes(tw.world, *context);
        for (const platform::SceneInfo& s : tw.world.sceneList())
            if (s.name == "Shop") tw.world.LoadSceneImmediately(s.buildIndex);
        tw.Step(2);
        shop = tw.world.FindComponent<ShopManager>();
    }
    platform::Rect RectOf(const std::string& name) const {
        const platform::GameObject* go = tw.world.FindObject(name);
        return go ? go->GetComponent<platform::RectTransform>()->ScreenRect() : platform::Rect{};
    }
};

// The corners of every drawn part under t, in the world.
void Corners(const platform::Transform& t, std::vector<platform::Vector3>& out) {
    const platform::GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    if (go.GetComponent<platform::MeshRenderer>()) {
        const glm::mat4 m = t.localToWorldMatrix();
        for (int i = 0; i < 8; ++i)
            out.emplace_back(m *
                             glm::vec4((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.0f));
    }
    for (const platform::Transform* c : t.children()) Corners(*c, out);
}

// A world point on the 1080x1920 reference screen (y down), as the view of the brain shows it.
platform::Vector2 OnScreen(const platform::CameraBrain& cam, const platform::Vector3& p) {
    const glm::mat4 view =
        glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * glm::lookAt(cam.position, cam.target, glm::vec3(0, 1, 0));
    const glm::mat4 proj = glm::perspective(glm::radians(cam.fieldOfView),
                                            platform::kReferenceWidth / platform::kReferenceHeight, 0.2f, 1000.0f);
    const glm::vec4 clip = proj * view * glm::vec4(p, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x + 1.0f) / 2.0f * platform::kReferenceWidth, (1.0f - ndc.y) / 2.0f * platform::kReferenceHeight};
}

struct Shown {
    std::string what;
    TemplateRef model;
};

TEST(ShopPreview, EveryModelOfTheCatalogueStaysInsideTheBandAboveTheTabsThroughAWholeTurn) {
    Shop s;
    ASSERT_NE(s.shop, nullptr);
    const InGameData& cat = *s.context->catalogue;
    std::vector<Shown> models;
    for (const InGameItem& item : cat.InGameItems)
        for (const Variation& v : item.variations) models.push_back({v.shopModel.name, v.shopModel});
    for (const auto* list : {&cat.inGameHands, &cat.inGamePans})
        for (const InGameHand& h : *list) models.push_back({h.shopModel.name, h.shopModel});
    ASSERT_GE(models.size(), 20u);

    // The band the preview has: under the top bar, above the tab buttons.
    const platform::Rect bar = s.RectOf("TopBar"), tab = s.RectOf("EatableTab");
    const float top = bar.y + bar.h, bottom = tab.y;
    ASSERT_GT(bottom - top, 300.0f);
    const float margin = 0.02f * (bottom - top);
    const float turnSeconds = 360.0f / s.shop->Viewer3D->GetComponent<PreviewTurner>()->degreesPerSecond;

    for (const Shown& m : models) {
        SCOPED_TRACE(m.what);
        ASSERT_TRUE(m.model);
        s.shop->Load3DViewer(m.model);
        s.tw.Step();
        ASSERT_EQ(s.shop->Viewer3D->transform().childCount(), 1);
        std::vector<platform::Vector3> centres;
        float widest = 0.0f, tallest = 0.0f, size = 0.0f;
        for (int k = 0; k < 12; ++k) {
            std::vector<platform::Vector3> corners;
            Corners(s.shop->Viewer3D->transform(), corners);
            ASSERT_FALSE(corners.empty());
            platform::Vector2 lo(1e9f), hi(-1e9f);
            for (const platform::Vector3& c : corners) {
                const platform::Vector2 p = OnScreen(s.tw.world.cameras, c);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            EXPECT_GE(lo.x, margin);
            EXPECT_LE(hi.x, platform::kReferenceWidth - margin);
            EXPECT_GE(lo.y, top + margin) << "under the top bar";
            EXPECT_LE(hi.y, bottom - margin) << "over the tabs";
            widest = std::max(widest, hi.x - lo.x);
            tallest = std::max(tallest, hi.y - lo.y);
            // The centre of the model's own box, where the turn has taken it in the world.
            const glm::mat4 viewer = s.shop->Viewer3D->transform().localToWorldMatrix();
            const glm::mat4 toLocal = glm::inverse(viewer);
            platform::Vector3 boxLo(1e9f), boxHi(-1e9f);
            for (const platform::Vector3& c : corners) {
                const platform::Vector3 l(toLocal * glm::vec4(c, 1.0f));
                boxLo = glm::min(boxLo, l);
                boxHi = glm::max(boxHi, l);
            }
            centres.emplace_back(viewer * glm::vec4((boxLo + boxHi) * 0.5f, 1.0f));
            size = glm::length(boxHi - boxLo);
            s.tw.StepSeconds(turnSeconds / 12.0f);
        }
        // Framed to its own size: neither lost in the band nor clipped by it.
        EXPECT_TRUE(widest > 0.5f * platform::kReferenceWidth || tallest > 0.5f * (bottom - top))
            << widest << " x " << tallest;
        // About its own centre: the centre of its box stays where it is while it turns.
        platform::Vector3 lo(1e9f), hi(-1e9f);
        for (const platform::Vector3& c : centres) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        EXPECT_LT(glm::length(hi - lo), 0.01f * size) << "it circles off its centre";
    }
}

}  // namespace
