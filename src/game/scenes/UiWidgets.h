// The building blocks of the interface layouts: the palette, and placed rectangles, pictures, outlined
// texts, buttons and questions in the 1080x1920 reference space (origin top-left, y down). Each takes its
// values as fields a layout names, so that a row of a layout says which number is a position and which a size.
#pragma once

#include <functional>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/UI.h"
#include "platform/UiBuild.h"
#include "platform/World.h"

namespace snackline::widgets {

inline constexpr float kPi = std::numbers::pi_v<float>;

inline constexpr platform::Color kInk = platform::Color::Hex(0x1B1B2F);
// Headline figures on the cream result cards: dark enough to read without an outline.
inline constexpr platform::Color kCardAccent = platform::Color::Hex(0xC2410C);
inline constexpr platform::Color kWhite = platform::Color::Hex(0xFFFFFF);
inline constexpr platform::Color kGreen = platform::Color::Hex(0x3DDC84);
inline constexpr platform::Color kRed = platform::Color::Hex(0xFF4D4D);
inline constexpr platform::Color kOrange = platform::Color::Hex(0xFF9F1C);
inline constexpr platform::Color kBlue = platform::Color::Hex(0x2FA8FF);
inline constexpr platform::Color kPurple = platform::Color::Hex(0x8E5CF7);
inline constexpr platform::Color kGrey = platform::Color::Hex(0xAEB6C2);
inline constexpr platform::Color kYellow = platform::Color::Hex(0xFFD23F);
inline constexpr platform::Color kGold = platform::Color::Hex(0xFFC83D);
inline constexpr platform::Color kCard = platform::Color::Hex(0xFFF4DF);
inline constexpr platform::Color kDim{0.05f, 0.05f, 0.12f, 0.6f};

// An empty object centred at `at` of the parent's rectangle, `size` big.
platform::GameObject* Node(platform::World& w, platform::Transform* parent, const platform::UiNodeParams& params);
// An empty object covering its parent.
platform::GameObject* FullScreen(platform::World& w, platform::Transform* parent, const std::string& name);

// How Paint gives an object a flat image: rounded by radius, outlined in ink when outline > 0, catching taps
// if asked.
struct PaintParams {
    platform::Color color = kWhite;
    float radius = 0.0f;
    float outline = 0.0f;
    bool blocksTaps = false;
};
platform::Image* Paint(platform::GameObject* go, const PaintParams& params);

// A painted rectangle of its own, centred at `at` of the parent's rectangle; it lets taps through.
struct PictureParams {
    std::string name;
    platform::Vector2 at{0.0f, 0.0f};
    platform::Vector2 size{0.0f, 0.0f};
    platform::Color color = kWhite;
    float radius = 0.0f;
    float outline = 0.0f;
};
platform::Image* Picture(platform::World& w, platform::Transform* parent, const PictureParams& params);

// A text of the given size, outlined in ink.
platform::Text* Write(platform::World& w, platform::Transform* parent, const platform::UiLabelParams& params);

// A rounded button, calling onClick when pressed, with its label centred on it; one without a label
// leaves the caller to put its own texts on it.
struct ButtonParams {
    std::string name;
    std::string label;
    platform::Vector2 at{0.0f, 0.0f};
    platform::Vector2 size{0.0f, 0.0f};
    platform::Color color = kWhite;
    float fontSize = 64.0f;  // the label's
    std::function<void()> onClick;
};
platform::Button* PillButton(platform::World& w, platform::Transform* parent, ButtonParams params);
// A pill's outline, the room its label keeps from it, and the least share of its size a label shrinks to.
constexpr float kPillOutline = 7.0f;
constexpr float kPillLabelMargin = 4.0f;
constexpr float kPillLabelSmallest = 0.6f;
// The width a pill's label has at the height of its line: the pill less its outline, a margin and what
// the rounded ends take there.
float PillLabelWidth(platform::Vector2 size, float fontSize);

// A control's handler that calls `handler` on `owner`: a controller built with the layout, which lives as
// long as the control.
template <class Owner>
std::function<void()> Call(Owner* owner, void (Owner::*handler)()) {
    return [owner, handler] { (owner->*handler)(); };
}

// A settings row: the label at the left, a switch at the right, calling onChange when flipped. The row
// (object name + "Row", kRowHeight tall, centred on cy) is the target: a tap anywhere on it flips the switch.
inline constexpr float kRowLeft = 100.0f;
inline constexpr float kRowWidth = 840.0f;
inline constexpr float kRowHeight = 110.0f;  // rows lie 120 apart: a thin gap keeps them from overlapping
platform::Toggle* SwitchRow(platform::World& w, platform::Transform* parent, const std::string& name,
                            const std::string& label, float cy, std::function<void()> onChange);
// Moves everything `panel` holds down by `by` reference pixels: each piece directly under it, a stretched
// one too (with whatever it holds). The panel itself, and the backdrop painted on it, stay.
void MovePiecesDown(platform::GameObject* panel, float by);
// A modal panel: hidden at start, dimming and blocking whatever lies under it.
platform::GameObject* Modal(platform::World& w, platform::Transform* parent, const std::string& name);
// A yes-or-no question on a modal card (hidden at start): the question, a line of what it means, YES (red:
// it gives something up) and NO. Returns its panel; the two texts through the pointers where asked.
struct QuestionParams {
    std::string name;
    std::string question;
    std::string detail;
    std::function<void()> onYes;
    std::function<void()> onNo;
    platform::Text** questionText = nullptr;
    platform::Text** detailText = nullptr;
};
platform::GameObject* Question(platform::World& w, platform::Transform* parent, QuestionParams params);
// The shared "WATCH A VIDEO?" question: a modal card with YES and NO; returns its panel, and its question
// text through the pointer where asked (the controller says there what the video gives).
platform::GameObject* VideoQuestion(platform::World& w, platform::Transform* parent, std::function<void()> onYes,
                                    std::function<void()> onNo, platform::Text** questionText = nullptr);

// The sign for "with a video": a rounded badge with a "play" mark, centred at `at` (the main scene's and the
// stacking game's are a deep red, the shop's the palette's red).
inline constexpr platform::Color kVideoRed = platform::Color::Hex(0xE53935);
void VideoIcon(platform::World& w, platform::Transform* parent, platform::Vector2 at,
               platform::Color color = kVideoRed);

// The win panels' two ways to take the coins, one under the other: the video claim (its badge, the "×N" it
// pays and the multiplied amount) and COLLECT with the plain amount.
struct ClaimCollectParams {
    float claimY = 0.0f;
    float collectY = 0.0f;
    int multiplier = 2;
    std::function<void()> onClaim, onCollect;
};
struct ClaimCollect {
    platform::Button* claim = nullptr;
    platform::Text* multiplier = nullptr;
    platform::Text* claimValue = nullptr;
    platform::Button* collect = nullptr;
    platform::Text* collectValue = nullptr;
};
ClaimCollect ClaimAndCollect(platform::World& w, platform::Transform* panel, const ClaimCollectParams& params);

// The game's coin mark, a gold coin with its sign, `size` across, centred at `at`.
platform::Image* CoinMark(platform::World& w, platform::Transform* parent, platform::Vector2 at, float size);

// The coin counter at the top right, centred on height y: a dark pill, the gold coin and the number.
struct CoinDisplay {
    platform::Image* icon = nullptr;  // where coins fly to
    platform::Text* value = nullptr;
};
CoinDisplay BuildCoinDisplay(platform::World& w, platform::Transform* parent, float y);

// Keeps a notice's text exactly as opaque as its image, so the notice fades as one piece.
class FollowImageAlpha : public platform::Component {
public:
    platform::Image* source = nullptr;
    platform::Text* text = nullptr;
    void LateUpdate() override;
};

// Where the short notices show: above the video question's card and the panels' buttons, so a notice
// that answers a button never hides it or the question.
inline constexpr float kNoticeY = 380.0f;

// A short notice ("NO VIDEO AVAILABLE"): a dark bar with the text, transparent until flashed
// (FlashNotice fades its image; the text follows).
platform::Image* Notice(platform::World& w, platform::Transform* parent, const std::string& name,
                        const std::string& text);

// The HUD's HOME button at the top left, under a banner at the top when one shows there.
platform::Button* HomeButton(platform::World& w, platform::Transform* parent, std::function<void()> onClick);

// The first object named `name` under t (depth first), or null.
platform::GameObject* FindUnder(platform::Transform* t, const std::string& name);

// The corner pieces a left hand wants on the other side: each one's x is mirrored about the middle of the
// screen. The pieces are taken by name, with their right-handed x, once the layout has placed them.
class HandedLayout : public platform::Component {
public:
    void Add(platform::GameObject* go);
    // Each piece named, found under root; a name not there is skipped.
    void AddNamed(platform::Transform* root, std::initializer_list<const char*> names);
    void Apply(bool leftHanded);

private:
    std::vector<std::pair<platform::RectTransform*, float>> corners_;
};

}  // namespace snackline::widgets
