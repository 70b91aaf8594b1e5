// The layout building blocks: every interface object is a RectTransform placed in reference pixels.
#include "game/scenes/UiWidgets.h"

#include <algorithm>
#include <cmath>

#include "game/ads/AdOverlay.h"
#include "game/ui/MultiplierBands.h"
#include "platform/GameObject.h"
#include "platform/UiBuild.h"

namespace snackline::widgets {

using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Text;
using platform::TextAlign;
using platform::Transform;
using platform::Vector2;
using platform::World;

GameObject* Node(World& w, Transform* parent, const platform::UiNodeParams& params) {
    return platform::UiNode(w, parent, params);
}

GameObject* FullScreen(World& w, Transform* parent, const std::string& name) {
    return platform::UiStretched(w, parent, name);
}

// The outline is set only for a positive width; otherwise the new Image keeps its own default
// outline. The tap flag is written either way, so blocksTaps alone decides whether the object
// stops taps.
Image* Paint(GameObject* go, const PaintParams& params) {
    auto* image = go->AddComponent<Image>();
    image->color = params.color;
    image->cornerRadius = params.radius;
    if (params.outline > 0.0f) {
        image->outlineColor = kInk;
        image->outlineWidth = params.outline;
    }
    image->raycastTarget = params.blocksTaps;
    return image;
}

// Does not pass blocksTaps on, so a picture gets the default of PaintParams. Code that needs a
// tappable surface calls Paint itself, as Modal and PillButton do.
Image* Picture(World& w, Transform* parent, const PictureParams& params) {
    return Paint(Node(w, parent, {.name = params.name, .at = params.at, .size = params.size}),
                 {.color = params.color, .radius = params.radius, .outline = params.outline});
}

Text* Write(World& w, Transform* parent, const platform::UiLabelParams& params) {
    return platform::UiLabel(w, parent, params);
}

// Shifts the direct children only: deeper pieces ride along with their parents, and the panel
// stays put, so a full-screen dim behind a card still covers the whole screen. The shift adds to
// the current position, so a second call with the same value moves everything twice.
void MovePiecesDown(GameObject* panel, float by) {
    if (!panel || by == 0.0f) return;
    for (Transform* child : panel->transform().children())
        if (auto* rt = child->gameObject().GetComponent<platform::RectTransform>()) rt->anchoredPosition.y += by;
}

// The dim is painted on the panel itself, so it lies behind whatever the caller adds as children
// and keeps taps from what is under it. The panel starts inactive; showing it is left to the
// owner.
GameObject* Modal(World& w, Transform* parent, const std::string& name) {
    GameObject* panel = FullScreen(w, parent, name);
    Paint(panel, {.color = kDim, .blocksTaps = true});
    panel->SetActive(false);
    return panel;
}

// Two objects take the tap: the row through its Button, and the switch drawn on it through its
// Toggle. The row only passes its click to the toggle, so the state lives in one place and
// onChange hangs on the toggle alone.
platform::Toggle* SwitchRow(World& w, Transform* parent, const std::string& name, const std::string& label, float cy,
                            std::function<void()> onChange) {
    // The whole row, label and all, takes the tap: a thumb aimed at the word works the switch. It is an
    // object of the side range, so that adding it renames nothing in the events stream.
    w.BeginSideObjects();
    GameObject* row =
        Node(w, parent, {.name = name + "Row", .at = {kRowLeft + kRowWidth / 2, cy}, .size = {kRowWidth, kRowHeight}});
    // The side range closes before the label and the switch are made, so those two are numbered
    // like ordinary objects.
    w.EndSideObjects();
    // Fully transparent, yet needed: this image is what catches taps on the parts of the row
    // outside the switch.
    Paint(row, {.color = Color(0.0f, 0.0f, 0.0f, 0.0f), .blocksTaps = true});
    Transform* r = &row->transform();
    const float mid = kRowHeight / 2;
    // Positions inside the row count from its left edge, which lies at kRowLeft. Subtracting that
    // puts the label's centre at 410 and the switch's at 830 in the parent's pixels, wherever the
    // row begins.
    Write(w, r,
          {.name = name + "Label",
           .text = label,
           .at = {410.0f - kRowLeft, mid},
           .size = {520.0f, 100.0f},
           .fontSize = 56.0f,
           .align = TextAlign::Left});
    GameObject* go = Node(w, r, {.name = name, .at = {830.0f - kRowLeft, mid}, .size = {180.0f, 90.0f}});
    Paint(go, {.color = kGreen, .radius = 45.0f, .outline = 6.0f, .blocksTaps = true});
    auto* toggle = go->AddComponent<platform::Toggle>();
    // The new state is dropped, so a caller that needs it reads the returned toggle. The callback
    // is called unchecked and must not be empty.
    toggle->AddListener([onChange = std::move(onChange)](bool) { onChange(); });
    row->AddComponent<platform::Button>()->AddListener([toggle] { toggle->Click(); });
    return toggle;
}

// Gives the width a centred line can use inside a pill. For a 340 by 150 pill with 64 px text, r
// is 75 and h is 32, so the cut is 75 - sqrt(5625 - 1024), about 7.2 px at each end; the outline
// and the margin come off both ends as well.
float PillLabelWidth(Vector2 size, float fontSize) {
    // At the line's half height the rounded ends have cut into the pill by r - sqrt(r² - h²).
    const float r = size.y / 2.0f, h = std::min(fontSize * 0.5f, r);
    // Capping h at r keeps the root's argument from going negative when the text is taller than
    // the pill; the cut is then the whole radius.
    const float cut = r - std::sqrt(r * r - h * h);
    return std::max(0.0f, size.x - 2.0f * (cut + kPillOutline + kPillLabelMargin));
}

// A corner radius of half the height gives the fully round ends that PillLabelWidth reckons with,
// so the two have to change together. An empty label makes no text object, which leaves the face
// free for the caller's own pieces, as in ClaimAndCollect.
platform::Button* PillButton(World& w, Transform* parent, ButtonParams params) {
    GameObject* go = Node(w, parent, {.name = params.name, .at = params.at, .size = params.size});
    Paint(go, {.color = params.color, .radius = params.size.y / 2.0f, .outline = kPillOutline, .blocksTaps = true});
    auto* button = go->AddComponent<platform::Button>();
    button->AddListener(std::move(params.onClick));
    // The label keeps off the outline and the rounded ends; a word too long for them shrinks rather than
    // break in two.
    if (!params.label.empty()) {
        Text* label = Write(w, &go->transform(),
                            {.name = params.name + "Label",
                             .text = params.label,
                             .at = params.size / 2.0f,
                             .size = {PillLabelWidth(params.size, params.fontSize), params.size.y},
                             .fontSize = params.fontSize});
        label->smallestScale = kPillLabelSmallest;
    }
    return button;
}

// Neither button hides the panel here; that is up to the callbacks. Only the panel and the two
// buttons carry params.name: the card and the texts have the same names in each question, so a
// search by name from a shared root finds the first one.
platform::GameObject* Question(platform::World& w, platform::Transform* parent, QuestionParams params) {
    platform::GameObject* panel = Modal(w, parent, params.name);
    platform::Transform* p = &panel->transform();
    Picture(w, p,
            {.name = "Card",
             .at = {540.0f, 960.0f},
             .size = {900.0f, 640.0f},
             .color = platform::Color::Hex(0x3B3F8F),
             .radius = 60.0f,
             .outline = 8.0f});
    Text* q = Write(w, p,
                    {.name = "Question",
                     .text = params.question,
                     .at = {540.0f, 770.0f},
                     .size = {840.0f, 110.0f},
                     .fontSize = 72.0f,
                     .color = kYellow});
    Text* d = Write(
        w, p,
        {.name = "Detail", .text = params.detail, .at = {540.0f, 900.0f}, .size = {820.0f, 120.0f}, .fontSize = 44.0f});
    // Both out pointers are optional. They let the caller reword the question later without
    // searching for the text objects.
    if (params.questionText) *params.questionText = q;
    if (params.detailText) *params.detailText = d;
    PillButton(w, p,
               {.name = params.name + "Yes",
                .label = "YES",
                .at = {330.0f, 1110.0f},
                .size = {340.0f, 150.0f},
                .color = kRed,
                .fontSize = 64.0f,
                .onClick = std::move(params.onYes)});
    PillButton(w, p,
               {.name = params.name + "No",
                .label = "NO",
                .at = {750.0f, 1110.0f},
                .size = {340.0f, 150.0f},
                .color = kGreen,
                .fontSize = 64.0f,
                .onClick = std::move(params.onNo)});
    return panel;
}

// Like Question, it leaves hiding the panel to the callbacks. The colours are the other way round,
// though: here YES is green and NO is red.
platform::GameObject* VideoQuestion(platform::World& w, platform::Transform* parent, std::function<void()> onYes,
                                    std::function<void()> onNo, platform::Text** questionText) {
    platform::GameObject* panel = Modal(w, parent, "WatchVideoConfirmationPanel");
    platform::Transform* p = &panel->transform();
    Picture(w, p,
            {.name = "Card",
             .at = {540.0f, 960.0f},
             .size = {860.0f, 620.0f},
             .color = platform::Color::Hex(0x3B3F8F),
             .radius = 60.0f,
             .outline = 8.0f});
    // Room for three lines under the card's top (where a scene may put an icon): the question names what
    // the video gives, and that rarely fits on one ("... FOR 5× = 2147483647 COINS?" takes three). The
    // width breaks it after "WATCH A VIDEO FOR" or "... TO", so the gift reads as one line below.
    Text* question = Write(w, p,
                           {.name = "Question",
                            .text = "WATCH A VIDEO?",
                            .at = {540.0f, 895.0f},
                            .size = {720.0f, 210.0f},
                            .fontSize = 54.0f});
    if (questionText) *questionText = question;
    PillButton(w, p,
               {.name = "YesButton",
                .label = "YES",
                .at = {350.0f, 1120.0f},
                .size = {320.0f, 150.0f},
                .color = kGreen,
                .fontSize = 72.0f,
                .onClick = std::move(onYes)});
    PillButton(w, p,
               {.name = "NoButton",
                .label = "NO",
                .at = {730.0f, 1120.0f},
                .size = {320.0f, 150.0f},
                .color = kRed,
                .fontSize = 72.0f,
                .onClick = std::move(onNo)});
    return panel;
}

void VideoIcon(World& w, Transform* parent, platform::Vector2 at, Color color) {
    Image* badge = Picture(
        w, parent,
        {.name = "VideoIcon", .at = at, .size = {110.0f, 80.0f}, .color = color, .radius = 20.0f, .outline = 5.0f});
    Write(w, &badge->transform(),
          {.name = "Play", .text = "\u25B6", .at = {55.0f, 40.0f}, .size = {110.0f, 80.0f}, .fontSize = 44.0f});
}

// Both buttons are made without a label and filled by hand. Across the claim button's 640 px the
// icon takes 45 to 155, the multiplier 160 to 310 and the value 310 to 610, so widening one piece
// means moving its neighbours. Both amounts start at 0 and are returned for the caller to fill in.
ClaimCollect ClaimAndCollect(World& w, Transform* panel, const ClaimCollectParams& params) {
    ClaimCollect take;
    take.claim = PillButton(w, panel,
                            {.name = "ClaimButton",
                             .at = {540.0f, params.claimY},
                             .size = {640.0f, 170.0f},
                             .color = kOrange,
                             .onClick = params.onClaim});
    Transform* claim = &take.claim->transform();
    VideoIcon(w, claim, {100.0f, 85.0f});
    take.multiplier = Write(w, claim,
                            {.name = "ClaimMultiplier",
                             .text = MultiplierLabel(params.multiplier),
                             .at = {235.0f, 85.0f},
                             .size = {150.0f, 120.0f},
                             .fontSize = 72.0f});
    take.claimValue =
        Write(w, claim,
              {.name = "ClaimValue", .text = "0", .at = {460.0f, 85.0f}, .size = {300.0f, 120.0f}, .fontSize = 80.0f});
    take.collect = PillButton(w, panel,
                              {.name = "GetButton",
                               .at = {540.0f, params.collectY},
                               .size = {520.0f, 140.0f},
                               .color = kGreen,
                               .onClick = params.onCollect});
    Transform* get = &take.collect->transform();
    Write(w, get,
          {.name = "GetLabel", .text = "COLLECT", .at = {190.0f, 70.0f}, .size = {300.0f, 100.0f}, .fontSize = 56.0f});
    take.collectValue = Write(
        w, get, {.name = "GetValue", .text = "0", .at = {430.0f, 70.0f}, .size = {160.0f, 100.0f}, .fontSize = 56.0f});
    return take;
}

Image* CoinMark(World& w, Transform* parent, platform::Vector2 at, float size) {
    Image* icon = Picture(w, parent,
                          {.name = "CoinIcon",
                           .at = at,
                           .size = {size, size},
                           .color = kGold,
                           .radius = size / 2.0f,
                           .outline = 5.0f * size / 96.0f});
    Write(w, &icon->transform(),
          {.name = "CoinSign",
           .text = "$",
           .at = {size / 2.0f, size / 2.0f},
           .size = {size, size},
           .fontSize = size * 56.0f / 96.0f,
           .color = Color::Hex(0xB8860B)});
    return icon;
}

// The pill spans 725 to 1055 and the coin 712 to 808, so the coin overhangs the pill's left end;
// the value starts at 805, just past it. The icon is made after the pill so that it is drawn on
// top.
CoinDisplay BuildCoinDisplay(World& w, Transform* parent, float y) {
    Picture(w, parent,
            {.name = "CoinPill",
             .at = {890.0f, y},
             .size = {330.0f, 100.0f},
             .color = Color(0.1f, 0.1f, 0.2f, 0.55f),
             .radius = 50.0f,
             .outline = 5.0f});
    Image* icon = CoinMark(w, parent, {760.0f, y}, 96.0f);
    Text* value = Write(
        w, parent, {.name = "CoinsValue", .text = "0", .at = {920.0f, y}, .size = {230.0f, 90.0f}, .fontSize = 60.0f});
    return {icon, value};
}

// Copies the alpha to the text's fill and outline alike, so a fade has to drive only the source
// image.
void FollowImageAlpha::LateUpdate() {
    if (!source || !text) return;
    text->color.a = source->color.a;
    text->outlineColor.a = source->color.a;
}

// The notice stays active and is hidden by zero alpha instead. Raising the alpha of the returned
// image shows it, and FollowImageAlpha brings the text along.
Image* Notice(World& w, Transform* parent, const std::string& name, const std::string& text) {
    Image* notice = Picture(
        w, parent, {.name = name, .at = {540.0f, kNoticeY}, .size = {860.0f, 170.0f}, .color = kInk, .radius = 40.0f});
    notice->color.a = 0.0f;
    Text* t = Write(
        w, &notice->transform(),
        {.name = name + "Text", .text = text, .at = {430.0f, 85.0f}, .size = {840.0f, 120.0f}, .fontSize = 58.0f});
    // Cleared here too, so that the text is not visible before the follower first runs.
    t->color.a = 0.0f;
    t->outlineColor.a = 0.0f;
    auto* follow = notice->gameObject().AddComponent<FollowImageAlpha>();
    follow->source = notice;
    follow->text = t;
    return notice;
}

// Centred at 110 with a width of 160, it starts 30 px from the left edge; a banner at the top
// pushes it down by the clearance.
platform::Button* HomeButton(World& w, Transform* parent, std::function<void()> onClick) {
    return PillButton(w, parent,
                      {.name = "HomeButton",
                       .label = "HOME",
                       .at = {110.0f, 110.0f + TopBannerClearance()},
                       .size = {160.0f, 120.0f},
                       .color = kBlue,
                       .fontSize = 40.0f,
                       .onClick = std::move(onClick)});
}

// Searches depth first and returns the first match: a child's whole subtree comes before its next
// sibling. The starting transform itself is not tested, and the result is null when nothing
// matches.
GameObject* FindUnder(Transform* t, const std::string& name) {
    for (Transform* c : t->children()) {
        if (c->gameObject().name == name) return &c->gameObject();
        if (GameObject* deeper = FindUnder(c, name)) return deeper;
    }
    return nullptr;
}

// Records the x of this moment as the right-handed one, so a piece must be added at its normal
// place, before Apply mirrors it. A null object or one without a RectTransform is skipped. The
// pointers are kept, so the pieces must still exist whenever Apply runs.
void HandedLayout::Add(GameObject* go) {
    if (auto* rt = go ? go->GetComponent<platform::RectTransform>() : nullptr)
        corners_.emplace_back(rt, rt->anchoredPosition.x);
}

// A name that is not found comes back null and is skipped by Add without a message, so renaming a
// widget quietly takes it out of the mirroring.
void HandedLayout::AddNamed(Transform* root, std::initializer_list<const char*> names) {
    for (const char* name : names) Add(FindUnder(root, name));
}

// Works from the recorded x, not the current one, so repeated calls with the same value change
// nothing and false restores the layout. On the 1080 px reference width HOME goes from 110 to 970
// and the coin pill from 890 to 190, while a piece at 540 stays. Only centres move: the contents
// of a piece keep their order.
void HandedLayout::Apply(bool leftHanded) {
    for (auto [rt, x] : corners_) rt->anchoredPosition.x = leftHanded ? platform::kReferenceWidth - x : x;
}

}  // namespace snackline::widgets
