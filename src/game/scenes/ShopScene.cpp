// Shop scene layout, in the 1080x1920 reference space (origin top-left, y down). The upper third is
// left clear for the 3D preview; the tabs, the tile pages and the detail area fill a card below it.
#include "game/scenes/ShopScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/ads/AdOverlay.h"
#include "game/scenes/GameContext.h"
#include "game/scenes/UiWidgets.h"
#include "game/shop/FoodShopManager.h"
#include "game/shop/HandPanShopManager.h"
#include "game/shop/PageSwiper.h"
#include "game/shop/ShopManager.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

namespace snackline {

using namespace widgets;
using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::kReferenceWidth;
using platform::Transform;
using platform::Vector3;
using platform::World;

namespace {

// The pages start 20 units under the tabs, whose buttons end at 1000. The strips built below are
// 620 high, so they run from 1020 to 1640.
constexpr float kTilesTop = 1020.0f;  // where the pages begin
// The detail areas are 150 high, so they span 1590 to 1740. The page dots at 1555 are 36 high and
// end at 1573, which leaves 17 units between them; move one and check the other.
constexpr float kDetailY = 1665.0f;   // centre line of the detail areas, clear of the ad banner below
// The tabs span 890 to 1000, starting 10 units below the card's top edge at 880. Their upper edge
// is also the bottom of the preview's band, so changing either number resizes the preview.
constexpr float kTabsY = 945.0f, kTabHeight = 110.0f;

// Solid pictures of the tab buttons' shape, so the tabs can swap looks by picture.
void RegisterTabPictures(World& w) {
    // Makes an opaque 32 by 11 picture of one colour. A name that is registered already is left as
    // it is, so building the scene again does not add the picture twice.
    auto solid = [&](const char* name, uint32_t rgb) {
        if (w.pictures.Find(name)) return;
        // Four bytes a pixel, 1408 in all; the size_t operand keeps the whole product in size_t.
        std::vector<uint8_t> px(size_t{32} * 11 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            // The colour is unpacked from 0xRRGGBB into the byte order red, green, blue, alpha:
            // 0xFFD23F becomes FF D2 3F FF.
            px[i] = (rgb >> 16) & 0xFF;
            px[i + 1] = (rgb >> 8) & 0xFF;
            px[i + 2] = rgb & 0xFF;
            px[i + 3] = 0xFF;
        }
        w.pictures.AddImage(name, 32, 11, std::move(px));
    };
    // These two names must match the sprite names that BuildShopScene gives the shop, as the tabs
    // find their pictures by name.
    solid("shop_tab_selected", 0xFFD23F);
    solid("shop_tab_not_selected", 0x6C7488);
}

// A tile: card, picture, price strip, highlight frame, equipped badge, lock mark.
template <class Tile>
Tile* MakeTile(World& w, Transform* parent, const std::string& name, float cx, float cy, float size) {
    // cx and cy are the tile's centre in its parent. The children below are placed from the tile's
    // own top-left corner, so size / 2 is its middle.
    GameObject* go = Node(w, parent, {.name = name, .at = {cx, cy}, .size = {size, size}});
    Paint(go, {.color = kCard, .radius = 30.0f, .outline = 6.0f, .blocksTaps = true});
    go->AddComponent<platform::Button>();
    // Tile can be any component with the fields filled in below: render, priceBar, unlockPriceText
    // and the three indicators. The food tiles and the hand and pan tiles share this one layout at
    // different sizes.
    auto* tile = go->AddComponent<Tile>();
    Transform* t = &go->transform();
    // The picture sits 10 units above the middle to make room for the price strip. On a 220 tile
    // it spans 12 to 188 from the top while the strip spans 164 to 220, so the strip overlaps its
    // lowest 24 units.
    tile->render =
        Picture(w, t, {.name = "Render", .at = {size / 2, size / 2 - 10.0f}, .size = {size * 0.8f, size * 0.8f}});
    GameObject* bar = Node(w, t, {.name = "PriceBar", .at = {size / 2, size - 28.0f}, .size = {size * 0.8f, 56.0f}});
    Paint(bar, {.color = kGreen, .radius = 28.0f, .outline = 5.0f});
    tile->priceBar = bar;
    tile->unlockPriceText =
        Write(w, &bar->transform(),
              {.name = "PriceText", .at = {size * 0.4f, 28.0f}, .size = {size * 0.8f, 56.0f}, .fontSize = 40.0f});
    // The fill is fully transparent, so the frame is only its outline and the tile stays visible
    // through it. It reaches 8 units past the tile on each side: 236 for a 220 tile.
    Image* frame = Picture(w, t,
                           {.name = "Selected",
                            .at = {size / 2, size / 2},
                            .size = {size + 16.0f, size + 16.0f},
                            .color = Color(0, 0, 0, 0),
                            .radius = 36.0f});
    frame->outlineColor = kYellow;
    frame->outlineWidth = 12.0f;
    tile->selectedIndicator = frame;
    // The badge's centre is 30 units in from the top right corner and its radius is 38, so it
    // hangs 8 units over both edges. A radius of half the size makes it a circle.
    Image* badge = Picture(w, t,
                           {.name = "Equiped",
                            .at = {size - 30.0f, 30.0f},
                            .size = {76.0f, 76.0f},
                            .color = kGreen,
                            .radius = 38.0f,
                            .outline = 5.0f});
    Write(w, &badge->transform(),
          {.name = "Check", .text = "\u2713", .at = {38.0f, 38.0f}, .size = {76.0f, 76.0f}, .fontSize = 52.0f});
    tile->equipedIndicator = badge;
    // A dark sheet over the whole tile, with the card's corner radius so that the corners match.
    // The padlock's parts are its children, so they show and hide together with it.
    Image* lock = Picture(w, t,
                          {.name = "Locked",
                           .at = {size / 2, size / 2},
                           .size = {size, size},
                           .color = Color(0.1f, 0.1f, 0.2f, 0.55f),
                           .radius = 30.0f});
    Transform* l = &lock->transform();
    // The shackle is an outline without a fill. It ends 10 units below the tile's middle and the
    // lock body begins 18 above it, so the body, added afterwards, overlaps the shackle's lower 28
    // units and the two read as one padlock.
    Image* shackle = Picture(w, l,
                             {.name = "Shackle",
                              .at = {size / 2, size / 2 - 30.0f},
                              .size = {70.0f, 80.0f},
                              .color = Color(0, 0, 0, 0),
                              .radius = 35.0f});
    shackle->outlineColor = kGrey;
    shackle->outlineWidth = 12.0f;
    Picture(w, l,
            {.name = "LockBody",
             .at = {size / 2, size / 2 + 20.0f},
             .size = {100.0f, 76.0f},
             .color = kGold,
             .radius = 14.0f,
             .outline = 5.0f});
    tile->lockedIndicator = lock;
    return tile;
}

// A strip of `pages` pages under parent, with a page dot per page; returns the strip's transform.
Transform* PageStrip(World& w, Transform* parent, int pages, float top, float height, float dotsY) {
    // The strip is placed by its centre, so half its width puts its left edge at x 0 and page p
    // begins at kReferenceWidth * p inside it. Five pages make it 5400 wide with its centre at
    // 2700.
    GameObject* strip = Node(w, parent,
                             {.name = "PageStrip",
                              .at = {kReferenceWidth * pages / 2.0f, top + height / 2.0f},
                              .size = {kReferenceWidth * pages, height}});
    Paint(strip, {.color = Color(1, 1, 1, 0.01f), .blocksTaps = true});  // catches the drags between the tiles
    auto* swiper = strip->AddComponent<PageSwiper>();
    swiper->totalPages = pages;
    // A single page gets no dots, though its strip still has a swiper. The dots are 60 apart and
    // centred on 540: five pages put them at 420, 480, 540, 600 and 660.
    for (int p = 0; p < pages && pages > 1; ++p) {
        GameObject* dot =
            Node(w, parent,
                 {.name = "PageDot", .at = {540.0f + (p - (pages - 1) / 2.0f) * 60.0f, dotsY}, .size = {36.0f, 36.0f}});
        // The first dot is painted yellow here because its listener is added only after isOn is
        // set, and so cannot be counted on to paint the starting state.
        Image* image = Paint(dot, {.color = p == 0 ? kYellow : kGrey, .radius = 18.0f, .outline = 4.0f});
        auto* toggle = dot->AddComponent<platform::Toggle>();
        toggle->interactable = false;
        toggle->SetEnabled(false);  // a mark, not a control: painted by its listener, never pressed
        toggle->isOn = p == 0;
        // The listener keeps a plain pointer to the image, which is on the same object as the
        // toggle.
        toggle->AddListener([image](bool on) { image->color = on ? kYellow : kGrey; });
        // The dots are added in page order, so an indicator's index is its page's number.
        swiper->indicators.push_back(toggle);
    }
    return &strip->transform();
}

// What the detail area shows in place of the buttons for what is equipped already.
GameObject* EquippedNote(World& w, Transform* p) {
    GameObject* benefit = Node(w, p, {.name = "ButtonBenefit", .at = {540.0f, kDetailY}, .size = {700.0f, 150.0f}});
    Paint(benefit, {.color = kGreen, .radius = 75.0f, .outline = 6.0f});
    Write(w, &benefit->transform(),
          {.name = "BenefitText",
           .text = "EQUIPPED \u2713",
           .at = {350.0f, 75.0f},
           .size = {680.0f, 120.0f},
           .fontSize = 64.0f});
    return benefit;
}

// Builds one page for each of the five foods and, below the pages, a detail area that all of them
// share. The food managers are components of the shop's own object, and each is handed the shop
// and the four tiles of its page.
void BuildFoodTab(World& w, Transform* card, ShopManager* shop) {
    GameObject* panel = FullScreen(w, card, "EatablePanel");
    shop->eatablePanel = panel;
    Transform* p = &panel->transform();
    // The 5 here, the managers array, both loops' use of f and the tile switch describe the same
    // five foods; adding a food means changing them together.
    Transform* strip = PageStrip(w, p, 5, kTilesTop, 620.0f, 1555.0f);
    shop->foodPages = strip->gameObject().GetComponent<PageSwiper>();
    GameObject& go = shop->gameObject();
    // The order here decides which manager gets which page. It has to agree with the values of
    // ItemType, since f is cast to that type for the title, and with the cases of the switch
    // below.
    FoodShopManager* managers[] = {go.AddComponent<PizzaShopManager>(), go.AddComponent<DonutShopManager>(),
                                   go.AddComponent<HotDogShopManager>(), go.AddComponent<BurgerShopManager>(),
                                   go.AddComponent<CoffeeShopManager>()};
    for (int f = 0; f < 5; ++f) {
        FoodShopManager* m = managers[f];
        m->shopManager = shop;
        // The page's left edge within the strip: page 2 begins at 2160. Title and tiles are
        // children of the strip, so they move with it.
        const float x0 = kReferenceWidth * f;
        const std::string title = FoodDisplayName(static_cast<ItemType>(f));
        Write(w, strip,
              {.name = "Title" + title,
               .text = title,
               .at = {x0 + 540.0f, 40.0f},
               .size = {600.0f, 80.0f},
               .fontSize = 56.0f,
               .color = kYellow});
        // The tiles' centres are at 165, 415, 665 and 915 on the page. At 220 wide they leave 30
        // between them and 55 at either side.
        for (int i = 0; i < 4; ++i) {
            const float cx = x0 + 165.0f + 250.0f * i;
            const std::string name = title + "Tile" + std::to_string(i);
            FoodItemButton* tile = nullptr;
            // The tile's type is a template argument, fixed at compile time, so each food needs
            // its own call. The default case is the fifth food, coffee.
            switch (f) {
                case 0:
                    tile = MakeTile<PizzaItemButton>(w, strip, name, cx, 300.0f, 220.0f);
                    break;
                case 1:
                    tile = MakeTile<DonutItemButton>(w, strip, name, cx, 300.0f, 220.0f);
                    break;
                case 2:
                    tile = MakeTile<HotDogItemButton>(w, strip, name, cx, 300.0f, 220.0f);
                    break;
                case 3:
                    tile = MakeTile<BurgerItemButton>(w, strip, name, cx, 300.0f, 220.0f);
                    break;
                default:
                    tile = MakeTile<CoffeeShopButton>(w, strip, name, cx, 300.0f, 220.0f);
                    break;
            }
            // Tiles are added from left to right, so a button's index is the i used in its name.
            m->panelButtons.push_back(tile);
        }
    }
    // The detail area.
    GameObject* msg = Node(w, p, {.name = "UnlockAtMsg", .at = {540.0f, kDetailY}, .size = {860.0f, 150.0f}});
    Paint(msg, {.color = Color(0.1f, 0.1f, 0.2f, 0.7f), .radius = 40.0f, .outline = 5.0f});
    shop->unlockAtMsg = msg;
    shop->unlockAtText =
        Write(w, &msg->transform(),
              {.name = "UnlockAtText", .at = {430.0f, 75.0f}, .size = {840.0f, 120.0f}, .fontSize = 54.0f});
    // A full-screen parent lets the buttons use screen coordinates, and lets the shop show or hide
    // both through one object.
    GameObject* buttons = FullScreen(w, p, "UnlockButtons");
    shop->unlockButtons = buttons;
    // BUY, the coin mark of the counter and the price of the tile described.
    shop->buyButton = PillButton(w, &buttons->transform(),
                                 {.name = "BuyButton",
                                  .at = {320.0f, kDetailY},
                                  .size = {440.0f, 150.0f},
                                  .color = kGreen,
                                  .onClick = Call(shop, &ShopManager::OnEatablesBuyButtonClickedHandler)});
    Transform* buy = &shop->buyButton->transform();
    // Inside the 440 wide button the label takes 25 to 195, the coin 200 to 264 and the price 265
    // to 415. They almost touch, so widening one means moving the others.
    Write(w, buy,
          {.name = "BuyLabel", .text = "BUY", .at = {110.0f, 75.0f}, .size = {170.0f, 120.0f}, .fontSize = 64.0f});
    shop->buyCoinIcon = CoinMark(w, buy, {232.0f, 75.0f}, 64.0f);
    shop->buyPriceText = Write(
        w, buy, {.name = "BuyPrice", .text = "0", .at = {340.0f, 75.0f}, .size = {150.0f, 120.0f}, .fontSize = 56.0f});
    platform::Button* free = PillButton(w, &buttons->transform(),
                                        {.name = "FreeButton",
                                         .at = {765.0f, kDetailY},
                                         .size = {370.0f, 150.0f},
                                         .color = kOrange,
                                         .onClick = Call(shop, &ShopManager::OnEatablesFreeClickedHandler)});
    VideoIcon(w, &free->transform(), {90.0f, 75.0f}, kRed);
    // The amount is read once, while building, so coinsOnRewardVideo must be set before this
    // function runs. With the 50 set by BuildShopScene the text is "+50".
    Write(w, &free->transform(),
          {.name = "FreeCoins",
           .text = "+" + std::to_string(shop->coinsOnRewardVideo),
           .at = {245.0f, 75.0f},
           .size = {200.0f, 120.0f},
           .fontSize = 64.0f,
           .color = kYellow});
    shop->buttonBenefit = EquippedNote(w, p);
}

// Builds the hands tab or the pans tab; `hands` chooses the panel, the manager, the tile type and
// the names, and the layout is shared. `tiles` is the number of catalogue entries and may be 0.
// Unlike the food tab there is no BUY button, just the free one.
HandPanShopManager* BuildGearTab(World& w, Transform* card, ShopManager* shop, bool hands, int tiles) {
    GameObject* panel = FullScreen(w, card, hands ? "HandPanel" : "PanPanel");
    (hands ? shop->handPanel : shop->panPanel) = panel;
    Transform* p = &panel->transform();
    // The two managers are different types, so one side is cast to the common base to give the
    // conditional a single type. The tiles below need the same cast.
    HandPanShopManager* m = hands ? static_cast<HandPanShopManager*>(shop->gameObject().AddComponent<HandShopManager>())
                                  : shop->gameObject().AddComponent<PanShopManager>();
    m->shopManager = shop;
    m->tilesPerPage = 3;
    // Rounds up to whole pages: 7 tiles give (7 + 2) / 3 = 3. With no tiles the division gives 0,
    // and max keeps one empty page so that the strip has a width and the manager has a swiper.
    const int pages = std::max(1, (tiles + m->tilesPerPage - 1) / m->tilesPerPage);
    Transform* strip = PageStrip(w, p, pages, kTilesTop, 620.0f, 1555.0f);
    m->pages = strip->gameObject().GetComponent<PageSwiper>();
    // Written once, on the first page, and a child of the strip, so it moves away with that page;
    // the food tab has a title on every page.
    Write(w, strip,
          {.name = "Title",
           .text = hands ? "HANDS" : "PANS",
           .at = {540.0f, 40.0f},
           .size = {600.0f, 80.0f},
           .fontSize = 56.0f,
           .color = kYellow});
    for (int i = 0; i < tiles; ++i) {
        const int page = i / m->tilesPerPage;
        // The quotient picks the page and the remainder the column, at 200, 540 or 880. Tile 4 is
        // on page 1 in column 1: 1080 + 200 + 340 = 1620.
        const float cx = kReferenceWidth * static_cast<float>(page) + 200.0f + 340.0f * (i % m->tilesPerPage);
        const std::string name = std::string(hands ? "Hand" : "Pan") + "Tile" + std::to_string(i);
        HandPanItemButton* tile =
            hands ? static_cast<HandPanItemButton*>(MakeTile<HandItemButton>(w, strip, name, cx, 320.0f, 290.0f))
                  : MakeTile<PanItemButton>(w, strip, name, cx, 320.0f, 290.0f);
        m->panelButtons.push_back(tile);
    }
    GameObject* unlock = FullScreen(w, p, "UnlockButtons");
    m->unlockButtons = unlock;
    platform::Button* free = PillButton(w, &unlock->transform(),
                                        {.name = "FreeButton",
                                         .at = {540.0f, kDetailY},
                                         .size = {560.0f, 150.0f},
                                         .color = kOrange,
                                         .onClick = Call(m, &HandPanShopManager::OnFreeButtonClicked)});
    VideoIcon(w, &free->transform(), {100.0f, 75.0f}, kRed);
    Write(w, &free->transform(),
          {.name = "FreeLabel", .text = "UNLOCK", .at = {340.0f, 75.0f}, .size = {360.0f, 120.0f}, .fontSize = 64.0f});
    m->buttonBenefit = EquippedNote(w, p);
    // Both gear panels are switched off once built, as they cover the same area as the food panel,
    // which is left on.
    panel->SetActive(false);
    return m;
}

// The answers go to the shop through a plain pointer. The shop sits on the canvas root that is
// also the question's parent. VideoQuestion is given the address of videoQuestionText to fill in,
// so the shop can change the wording.
void BuildConfirmation(World& w, Transform* root, ShopManager* shop) {
    shop->watchVideoConfirmationPanel = VideoQuestion(
        w, root, [shop] { shop->OnWatchVideoYesClickedHandler(); }, [shop] { shop->OnWatchVideoNoClickedHandler(); },
        &shop->videoQuestionText);
}

// A ring of coins that pops out of the counter's icon, at height y.
GameObject* CoinBurst(World& w, Transform* root, float y, const std::string& state) {
    // The node is 10 by 10, so the coins at (5, 5) all start stacked on its centre.
    GameObject* burst = Node(w, root, {.name = "CoinsBurst", .at = {760.0f, y}, .size = {10.0f, 10.0f}});
    for (int i = 0; i < 8; ++i)
        Picture(w, &burst->transform(),
                {.name = "Coin",
                 .at = {5.0f, 5.0f},
                 .size = {56.0f, 56.0f},
                 .color = kGold,
                 .radius = 28.0f,
                 .outline = 4.0f});
    platform::AnimatorState pop;
    pop.length = 0.6f;
    // The state is copied into the animator below, so the length is captured by value; a reference
    // to the local `pop` would dangle once this function returns.
    pop.apply = [length = pop.length](Transform& t, float time, const Vector3&, const Vector3&) {
        // Progress runs from 0 to 1 and stays at 1 when time passes the length, so the ring stops
        // growing at 160 units. After 0.3 of the 0.6 seconds the radius is 80.
        const float p = std::min(1.0f, time / length);
        for (int i = 0; i < t.childCount(); ++i) {
            // Spreads the coins evenly round the full circle, 45 degrees apart for eight. The
            // count comes from the children, so changing the number of coins above needs no change
            // here.
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(t.childCount());
            auto* rt = t.GetChild(i)->gameObject().GetComponent<platform::RectTransform>();
            rt->anchoredPosition = platform::Vector2(5.0f + std::cos(a) * 160.0f * p, 5.0f + std::sin(a) * 160.0f * p);
        }
    };
    // The state is stored under the name the caller passes, which is the shop's own
    // UICoinsAnimation, so the shop can play it by that name. The burst stays hidden until it is
    // switched on.
    burst->AddComponent<platform::Animator>()->states[state] = pop;
    burst->SetActive(false);
    return burst;
}

}  // namespace

// Builds the preview's objects first, then the canvas with the ShopManager, and then the widgets,
// whose pointers are stored in the manager. The manager's settings come before the tabs and panels
// because those read the sprites and the reward amount while being built.
ShopManager* BuildShopScene(World& world, const GameContext& context) {
    RegisterTabPictures(world);
    // The preview: a model turning about its centre at the origin; the shop moves the camera to fit each
    // model into the clear band between the top bar and the card.
    GameObject* viewer = world.CreateObject("Viewer3D");
    viewer->AddComponent<PreviewTurner>();
    GameObject* look = world.CreateObject("PreviewLookAt");
    // The camera aims below the model at the origin, which lifts the model in the picture towards
    // the clear upper part of the screen.
    look->transform().SetLocalPosition(Vector3(0.0f, -1.25f, 0.0f));
    GameObject* camObject = world.CreateObject("ShopCamera");
    camObject->transform().SetLocalPosition(Vector3(0.0f, 1.6f, -4.2f));
    auto* cam = camObject->AddComponent<platform::VirtualCamera>();
    cam->SetLookAt(&look->transform());
    cam->lookOffset = Vector3(0.0f);
    cam->blendTime = 0.0f;
    // Confetti out of the model's centre when something new is the player's.
    GameObject* burstObject = world.CreateObject("CelebrationBurst");
    auto* burst = burstObject->AddComponent<platform::ParticleSystem>();
    burst->startColor = kYellow;
    burst->count = 36;
    burst->duration = 0.8f;

    GameObject* root = FullScreen(world, nullptr, "ShopCanvas");
    root->AddComponent<platform::Canvas>()->sortingOrder = 10;
    auto* shop = root->AddComponent<ShopManager>();
    shop->InGameData = context.catalogue;
    shop->Viewer3D = viewer;
    shop->previewCamera = &camObject->transform();
    shop->previewLookAt = &look->transform();
    shop->celebrationBurst = burst;
    shop->coinsOnRewardVideo = 50;
    // Set before the tabs are made: the tab helper copies the not-selected sprite onto each
    // button.
    shop->tabButtonSelectedSprite.name = "shop_tab_selected";
    shop->tabButtonNotSelectedSprite.name = "shop_tab_not_selected";
    Transform* r = &root->transform();

    // The top bar: below the banner's strip when the banner is at the top, over the top of the preview.
    const float barY = 100.0f + TopBannerClearance();
    // The bar is 200 high and centred on barY, so without a banner clearance it spans 0 to 200.
    // Title, close button, coin counter and coin burst use the same barY and move down with it.
    Picture(
        world, r,
        {.name = "TopBar", .at = {540.0f, barY}, .size = {1080.0f, 200.0f}, .color = Color(0.1f, 0.1f, 0.2f, 0.55f)});
    Write(world, r,
          {.name = "Title",
           .text = "SHOP",
           .at = {540.0f, barY},
           .size = {330.0f, 120.0f},  // clear of the coin counter at every text size
           .fontSize = 90.0f,
           .color = kYellow});
    PillButton(world, r,
               {.name = "CloseButton",
                .label = "\u2715",
                .at = {110.0f, barY},
                .size = {130.0f, 130.0f},
                .color = kRed,
                .fontSize = 64.0f,
                .onClick = Call(shop, &ShopManager::OnShopClosedClickedHandler)});
    shop->coinsValueText = BuildCoinDisplay(world, r, barY).value;

    // The preview's band: under the top bar, over the tabs.
    const float previewTop = barY + 100.0f, previewBottom = kTabsY - kTabHeight / 2.0f;
    // Left, top, width and height of the band. Without a banner clearance it runs from 200 to 890,
    // a height of 690; a banner at the top makes it shorter by the clearance, because the tabs do
    // not move.
    shop->previewArea = {0.0f, previewTop, kReferenceWidth, previewBottom - previewTop};

    GameObject* card = Node(world, r, {.name = "ShopCard", .at = {540.0f, 1400.0f}, .size = {1080.0f, 1040.0f}});
    Paint(card, {.color = Color::Hex(0x3B3F8F), .radius = 60.0f, .outline = 8.0f, .blocksTaps = true});
    GameObject* tabs = FullScreen(world, r, "Tabs");
    Transform* cardT = r;  // panels are laid out in screen coordinates over the card
    // Makes one tab button wired to a handler of the shop. Each starts with the not-selected
    // picture, so marking the open tab is left to the shop.
    auto tab = [&](const char* name, const char* label, float cx, void (ShopManager::*handler)()) {
        platform::Button* b = PillButton(world, &tabs->transform(),
                                         {.name = name,
                                          .label = label,
                                          .at = {cx, kTabsY},
                                          .size = {320.0f, kTabHeight},
                                          .color = kWhite,
                                          .fontSize = 56.0f,
                                          .onClick = Call(shop, handler)});
        b->GetComponent<Image>()->sprite = shop->tabButtonNotSelectedSprite;
        return b;
    };
    // Centres 345 apart with buttons 320 wide leave 25 between the tabs and 35 at the screen's
    // edges.
    shop->eatablePanelButton = tab("EatableTab", "FOOD", 195.0f, &ShopManager::OnEatableButtonClickedHandler);
    shop->handPanelButton = tab("HandTab", "HANDS", 540.0f, &ShopManager::OnHandButtonClickedHandler);
    shop->panPanelButton = tab("PanTab", "PANS", 885.0f, &ShopManager::OnPanButtonClickedHandler);

    // The catalogue pointer may be null; both gear tabs are then built with no tiles and one empty
    // page each.
    const InGameData* cat = context.catalogue.get();
    BuildFoodTab(world, cardT, shop);
    BuildGearTab(world, cardT, shop, true, cat ? static_cast<int>(cat->inGameHands.size()) : 0);
    BuildGearTab(world, cardT, shop, false, cat ? static_cast<int>(cat->inGamePans.size()) : 0);
    // The burst is centred at the height of the top bar, where the coin counter is.
    shop->coinsSpreadAnimation = CoinBurst(world, r, barY, shop->UICoinsAnimation);
    BuildConfirmation(world, r, shop);
    // Over the question: YES with no video left answers with the notice.
    shop->notEnoughCoinsImg = Notice(world, r, "NotEnoughCoinsNotice", "NOT ENOUGH COINS");
    shop->rewardNAImg = Notice(world, r, "NoVideoNotice", "NO VIDEO AVAILABLE");
    return shop;
}

}  // namespace snackline
