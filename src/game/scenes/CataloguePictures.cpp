// Photographs templates under a hidden parent (nothing wakes), and draws a few small textures.
#include "game/scenes/CataloguePictures.h"

#include "game/content/InGameData.h"
#include "game/scenes/GameContext.h"
#include "game/templates/TemplateLibrary.h"

namespace snackline {

namespace {

void Photograph(platform::World& world, platform::GameObject* studio, const std::string& picture,
                const std::vector<const platform::Template*>& parts) {
    if (picture.empty() || world.pictures.Find(picture)) return;
    platform::GameObject* set = world.CreateObject(picture, &studio->transform());
    for (const platform::Template* t : parts)
        if (t && *t) (*t)(world, &set->transform());
    world.pictures.AddModel(picture, platform::CaptureModel(*set));
}

// A square texture of a base colour with darker grill stripes.
std::vector<uint8_t> Grill(uint32_t base, uint32_t stripe, int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint32_t c = ((x + y) / 6) % 4 == 0 ? stripe : base;
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = (c >> 16) & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = c & 0xFF;
            p[3] = 0xFF;
        }
    return px;
}

}  // namespace

void RegisterCataloguePictures(platform::World& world, const GameContext& context) {
    if (world.pictures.Find("burger_fried")) return;  // once per run
    world.pictures.AddImage("burger_fried", 32, 32, Grill(0xB0703A, 0x5A3218, 32));
    world.pictures.AddImage("burger_burnt", 32, 32, Grill(0x3A2416, 0x140C08, 32));
    if (!context.catalogue) return;
    // The studio is a hidden object: templates built under it are photographed without waking up.
    world.BeginBuild();
    platform::GameObject* studio = world.CreateObject("PhotoStudio");
    studio->SetActive(false);
    static const char* kItemTemplates[] = {"PizzaItem", "DonutItem", "HotdogItem", "BurgerItem", "CoffeeItem"};
    const InGameData& cat = *context.catalogue;
    for (size_t t = 0; t < cat.InGameItems.size(); ++t) {
        const InGameItem& item = cat.InGameItems[t];
        const platform::Template base = t < 5 ? TemplateLibrary::Get(kItemTemplates[t]) : platform::Template();
        // A variation is photographed as its shop model shows it; without one, as the base with its set.
        auto parts = [&](const Variation& v) -> std::vector<const platform::Template*> {
            if (v.shopModel) return {&v.shopModel.build};
            return {&base, &v.variationTemplate.build};
        };
        if (!item.variations.empty()) Photograph(world, studio, item.generalRender.name, parts(item.variations[0]));
        for (const Variation& v : item.variations) Photograph(world, studio, v.shopRender.name, parts(v));
    }
    for (const auto* list : {&cat.inGameHands, &cat.inGamePans})
        for (const InGameHand& h : *list) Photograph(world, studio, h.shopRender.name, {&h.gameTemplate.build});
    world.Destroy(studio);
    world.EndBuild();
}

}  // namespace snackline
