// The layout building blocks: every interface object is a RectTransform placed in reference pixels.
#include "game/scenes/UiWidgets.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/UiBuild.h"

namespace snackline::widgets {

using platform::Color;
using platform::GameObject;
using platform::Image;
using platform::Text;
using platform::TextAlign;
using platform::Transform;
using platform::World;

GameObject* Node(World& w, Transform* parent, const std::string& name, float cx, float cy, float width, float height) {
    return platform::UiNode(w, parent, {.name = name, .at = {cx, cy}, .size = {width, height}});
}

GameObject* FullScreen(World& w, Transform* parent, const std::string& name) {
    return platform::UiStretched(w, parent, name);
}

Image* Paint(GameObject* go, Color color, float radius, float outline, bool blocksTaps) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = radius;
    if (outline > 0.0f) {
        image->outlineColor = kInk;
        image->outlineWidth = outline;
    }
    image->raycastTarget = blocksTaps;
    return image;
}

Image* Picture(World& w, Transform* parent, const std::string& name, float cx, float cy, float width, float height,
               Color color, float radius, float outline) {
    return Paint(Node(w, parent, name, cx, cy, width, height), color, radius, outline);
}

Text* Write(World& w, Transform* parent, const std::string& name, const std::string& text, float cx, float cy,
            float width, float height, float size, Color color, TextAlign align) {
    auto* t = Node(w, parent, name, cx, cy, width, height)->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->outlineColor = kInk;
    t->outlineWidth = std::max(3.0f, size / 14.0f);
    return t;
}

void MovePiecesDown(GameObject* panel, float by) {
    if (!panel || by == 0.0f) return;
    for (Transform* child : panel->transform().children())
        if (auto* rt = child->gameObject().GetComponent<platform::RectTransform>()) rt->anchoredPosition.y += by;
}

GameObject* Modal(World& w, Transform* parent, const std::string& name) {
    GameObject* panel = FullScreen(w, parent, name);
    Paint(panel, kDim, 0.0f, 0.0f, true);
    panel->SetActive(false);
    return panel;
}

platform::Toggle* SwitchRow(World& w, Transform* parent, const std::string& name, const std::string& label, float cy,
                            std::function<void()> onChange) {
    // The whole row, label and all, takes the tap: a thumb aimed at the word works the switch. It is an
    // object of the side range, so that adding it renames nothing in the events stream.
    w.BeginSideObjects();
    GameObject* row = Node(w, parent, name + "Row", kRowLeft + kRowWidth / 2, cy, kRowWidth, kRowHeight);
    w.EndSideObjects();
    Paint(row, Color(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0.0f, true);
    Transform* r = &row->transform();
    const float mid = kRowHeight / 2;
    Write(w, r, name + "Label", label, 390.0f - kRowLeft, mid, 560.0f, 100.0f, 56.0f, kWhite, TextAlign::Left);
    GameObject* go = Node(w, r, name, 830.0f - kRowLeft, mid, 180.0f, 90.0f);
    Paint(go, kGreen, 45.0f, 6.0f, true);
    auto* toggle = go->AddComponent<platform::Toggle>();
    toggle->AddListener([onChange = std::move(onChange)](bool) { onChange(); });
    row->AddComponent<platform::Button>()->AddListener([toggle] { toggle->Click(); });
    return toggle;
}

platform::Button* PillButton(World& w, Transform* parent, const std::string& name, const std::string& label, float cx,
                             float cy, float width, float height, Color color, float fontSize,
                             std::function<void()> onClick) {
    GameObject* go = Node(w, parent, name, cx, cy, width, height);
    Paint(go, color, height / 2.0f, 7.0f, true);
    auto* button = go->AddComponent<platform::Button>();
    button->AddListener(std::move(onClick));
    if (!label.empty())
        Write(w, &go->transform(), name + "Label", label, width / 2, height / 2, width, height, fontSize);
    return button;
}

platform::GameObject* Question(platform::World& w, platform::Transform* parent, const std::string& name,
                               const std::string& question, const std::string& detail, std::function<void()> onYes,
                               std::function<void()> onNo, platform::Text** questionText, platform::Text** detailText) {
    platform::GameObject* panel = Modal(w, parent, name);
    platform::Transform* p = &panel->transform();
    Picture(w, p, "Card", 540.0f, 960.0f, 900.0f, 640.0f, platform::Color::Hex(0x3B3F8F), 60.0f, 8.0f);
    Text* q = Write(w, p, "Question", question, 540.0f, 770.0f, 840.0f, 110.0f, 72.0f, kYellow);
    Text* d = Write(w, p, "Detail", detail, 540.0f, 900.0f, 820.0f, 120.0f, 44.0f);
    if (questionText) *questionText = q;
    if (detailText) *detailText = d;
    PillButton(w, p, name + "Yes", "YES", 330.0f, 1110.0f, 340.0f, 150.0f, kRed, 64.0f, std::move(onYes));
    PillButton(w, p, name + "No", "NO", 750.0f, 1110.0f, 340.0f, 150.0f, kGreen, 64.0f, std::move(onNo));
    return panel;
}

platform::GameObject* VideoQuestion(platform::World& w, platform::Transform* parent, std::function<void()> onYes,
                                    std::function<void()> onNo, platform::Text** questionText) {
    platform::GameObject* panel = Modal(w, parent, "WatchVideoConfirmationPanel");
    platform::Transform* p = &panel->transform();
    Picture(w, p, "Card", 540.0f, 960.0f, 860.0f, 620.0f, platform::Color::Hex(0x3B3F8F), 60.0f, 8.0f);
    // Room for three lines under the card's top (where a scene may put an icon): the question names what
    // the video gives, and that rarely fits on one ("... FOR 5× = 2147483647 COINS?" takes three). The
    // width breaks it after "WATCH A VIDEO FOR" or "... TO", so the gift reads as one line below.
    Text* question = Write(w, p, "Question", "WATCH A VIDEO?", 540.0f, 895.0f, 720.0f, 210.0f, 54.0f);
    if (questionText) *questionText = question;
    PillButton(w, p, "YesButton", "YES", 350.0f, 1120.0f, 320.0f, 150.0f, kGreen, 72.0f, std::move(onYes));
    PillButton(w, p, "NoButton", "NO", 730.0f, 1120.0f, 320.0f, 150.0f, kRed, 72.0f, std::move(onNo));
    return panel;
}

void FollowImageAlpha::LateUpdate() {
    if (!source || !text) return;
    text->color.a = source->color.a;
    text->outlineColor.a = source->color.a;
}

Image* Notice(World& w, Transform* parent, const std::string& name, const std::string& text) {
    Image* notice = Picture(w, parent, name, 540.0f, kNoticeY, 860.0f, 170.0f, kInk, 40.0f);
    notice->color.a = 0.0f;
    Text* t = Write(w, &notice->transform(), name + "Text", text, 430.0f, 85.0f, 840.0f, 120.0f, 58.0f);
    t->color.a = 0.0f;
    t->outlineColor.a = 0.0f;
    auto* follow = notice->gameObject().AddComponent<FollowImageAlpha>();
    follow->source = notice;
    follow->text = t;
    return notice;
}

}  // namespace snackline::widgets
