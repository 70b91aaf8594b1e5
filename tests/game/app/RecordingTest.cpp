// The session recording as a file: damaged files read up to their damage (or are refused with the reason
// when even the header cannot be used) and never crash the reader; what the recorder writes reads back
// exactly, floats to the last bit, with the time steps in effect on frames that got no line; a recorder
// that never finishes leaves every frame it was told of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/Recording.h"
#include "support/TempDir.h"

namespace snackline {
namespace {

using platform::Key;
using platform::KeyEvent;
using platform::LifeEvent;
using platform::PointerAction;
using platform::PointerEvent;
using testing_support::TempDir;

constexpr const char* kHeader = R"({"recording":"snackline","format":1,"version":"0.1.0","content":"c0ffee","seed":7})"
                                "\n";
// Three good frames: line 2 sets the step, line 4 changes it.
constexpr const char* kFrames = R"({"f":1,"dt":0.0166666675})"
                                "\n"
                                R"({"f":5,"life":[["focus",0]],"p":[["d",540,1500]]})"
                                "\n"
                                R"({"f":6,"dt":0.02,"p":[["u",541.5,1490]]})"
                                "\n";
// The game seconds of those frames: five at the first step, one at the second.
const double kFramesSeconds = 5.0 * static_cast<double>(0.0166666675f) + static_cast<double>(0.02f);

// ---- a header that cannot be used: no recording, and the reason ----

struct HeaderCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, and it must be unique within the table.
    const char* name;
    std::string text;
    // The complete message, compared exactly, so a case also shows which of the reader's checks
    // refused it.
    std::string error;
};

// GoogleTest finds this overload through the parameter's namespace and prints the short name;
// without it a failure would show the struct's raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

// A header with these fields, followed by good frames.
std::string Header(const std::string& fields) {
    // The fields go in just before the closing brace, so they must be bare key and value pairs
    // without a trailing comma. A field may repeat one that is already here: the VersionNotText
    // case gives "version" twice and relies on the JSON parser keeping the later value.
    return R"({"recording":"snackline","format":1,"version":"0.1.0","content":"c0ffee",)" + fields + "}\n" + kFrames;
}

// Takes a complete header line, unlike Header. An empty argument gives a file whose first line is
// blank but whose frames are good.
std::string WithFrames(const std::string& header) {
    return header + "\n" + kFrames;
}

class UnusableHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(UnusableHeader, IsRefusedWithItsReason) {
    std::string error;
    // The reason comes back through the second argument, and an empty optional means there is no
    // recording at all. Damage further down the file is reported differently, in the recording's
    // own damage field.
    const std::optional<Recording> r = ParseRecording(GetParam().text, error);
    EXPECT_FALSE(r);
    EXPECT_EQ(error, GetParam().error);
}

// Apart from the empty text, each case has good frames in it, so the refusal must come from the
// first line. NoHeader starts with a frame line, which is valid JSON but has no "recording" key.
// The wrapping format number is 2^32 + 1, which leaves 1 when cut to 32 bits. A negative seed
// counts as no seed. The shortened Base64 text has seven characters, while padded Base64 comes in
// groups of four.
INSTANTIATE_TEST_SUITE_P(
    All, UnusableHeader,
    testing::Values(
        HeaderCase{"Empty", "", "it is empty"}, HeaderCase{"ABlankFirstLine", WithFrames(""), "it is empty"},
        HeaderCase{"NoHeader", kFrames, "it is not a snackline recording"},
        HeaderCase{"NotJson", WithFrames("snackline recording 1"), "its first line is not a recording's header"},
        HeaderCase{"FormatTwo", WithFrames(R"({"recording":"snackline","format":2,"seed":7})"),
                   "it is of format 2; this program reads format 1"},
        // As a 32-bit integer this would read as 1.
        HeaderCase{"FormatThatWrapsToOne", WithFrames(R"({"recording":"snackline","format":4294967297,"seed":7})"),
                   "it is of format 4294967297; this program reads format 1"},
        HeaderCase{"FormatAsText", WithFrames(R"({"recording":"snackline","format":"1","seed":7})"),
                   "its header has no format"},
        HeaderCase{"AnotherProgramsJson", WithFrames(R"({"name":"snackline","version":"0.1.0","dependencies":{}})"),
                   "it is not a snackline recording"},
        HeaderCase{"RecordingNotText", WithFrames(R"({"recording":1,"format":1,"seed":7})"),
                   "it is not a snackline recording"},
        HeaderCase{"AList", WithFrames(R"(["recording","snackline"])"), "it is not a snackline recording"},
        HeaderCase{"NoSeed", Header(R"("backend":"window")"), "its header has no seed"},
        HeaderCase{"NegativeSeed", Header(R"("seed":-7)"), "its header has no seed"},
        HeaderCase{"VersionNotText", Header(R"("seed":7,"version":1)"), "the header's version is not a text"},
        HeaderCase{"SettingsNotAList", Header(R"("seed":7,"settings":"large-text")"),
                   "the header's settings are not a list"},
        HeaderCase{"FileInAFolder", Header(R"("seed":7,"files":{"sub/userData.save":""})"),
                   R"(a data file named "sub/userData.save" that is not a plain name)"},
        HeaderCase{"FileUpAFolder", Header(R"("seed":7,"files":{"../userData.save":""})"),
                   R"(a data file named "../userData.save" that is not a plain name)"},
        HeaderCase{"FileNamedDotDot", Header(R"("seed":7,"files":{"..":""})"),
                   R"(a data file named ".." that is not a plain name)"},
        HeaderCase{"FileWithABackslash", Header(R"("seed":7,"files":{"a\\b":""})"),
                   R"(a data file named "a\\b" that is not a plain name)"},
        HeaderCase{"FileWithoutAName", Header(R"("seed":7,"files":{"":""})"),
                   R"(a data file named "" that is not a plain name)"},
        HeaderCase{"FileNotBase64", Header(R"("seed":7,"files":{"userData.save":"not*base64"})"),
                   "the data file userData.save is not Base64 text"},
        HeaderCase{"FileBase64CutShort", Header(R"("seed":7,"files":{"prefs.txt":"YWJjZA="})"),
                   "the data file prefs.txt is not Base64 text"},
        HeaderCase{"FileNotText", Header(R"("seed":7,"files":{"prefs.txt":[1,2]})"),
                   "the data file prefs.txt is not Base64 text"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a body damaged somewhere: the frames before the damage, and where and why it stopped ----

struct BodyCase {
    const char* name;
    std::string after;  // what follows the three good frames
    // Empty when the reader should find nothing wrong.
    std::string damage;
    // True once an end line has been accepted, even if a damaged line follows it.
    bool ended = false;
    // The default is the number of the last good frame. An accepted end line moves it on:
    // {"end":8} gives 8 although no line exists for frames 7 and 8.
    uint64_t lastFrame = 6;
};

void PrintTo(const BodyCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedBody : public testing::TestWithParam<BodyCase> {};

TEST_P(DamagedBody, KeepsTheFramesBeforeTheDamageAndNamesIt) {
    const BodyCase& c = GetParam();
    std::string error;
    const std::optional<Recording> r = ParseRecording(std::string(kHeader) + kFrames + c.after, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->damage, c.damage);
    EXPECT_EQ(r->ended, c.ended);
    EXPECT_EQ(r->lastFrame, c.lastFrame);
    EXPECT_EQ(r->header.seed, 7u);
    // Exactly the good frames, as written.
    ASSERT_EQ(r->frames.size(), 3u);
    // Only three of the six frames have lines; frames 2 to 4 passed with nothing to record. The
    // size assertion above must stay ahead of this indexing.
    EXPECT_EQ(r->frames[0].frame, 1u);
    EXPECT_EQ(r->frames[1].frame, 5u);
    EXPECT_EQ(r->frames[2].frame, 6u);
    ASSERT_EQ(r->frames[1].life.size(), 1u);
    EXPECT_EQ(r->frames[1].life[0].event, LifeEvent::Focus);
    // The 0 in ["focus",0] reads back as false, meaning that focus was lost.
    EXPECT_FALSE(r->frames[1].life[0].value);
    ASSERT_EQ(r->frames[2].pointers.size(), 1u);
    EXPECT_EQ(r->frames[2].pointers[0].action, PointerAction::Up);
    // 541.5 has an exact float representation, so plain equality is enough here.
    EXPECT_EQ(r->frames[2].pointers[0].position.x, 541.5f);
    // A damaged line counts for nothing, not even the step it would have set.
    EXPECT_EQ(r->StepsAt(100), std::make_pair(0.02f, 0.02f));
    // Without an end line, seconds is the sum of the steps: five frames at the first step and one
    // at 0.02, about 0.1033. With one, the time comes from the end line, so the sum does not
    // apply.
    if (!c.ended) {
        EXPECT_DOUBLE_EQ(r->seconds, kFramesSeconds);
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, DamagedBody,
    testing::Values(
        BodyCase{"Whole", "{\"end\":8,\"seconds\":0.125}\n", "", true, 8},
        BodyCase{"NoEndLine", "", "it has no end line (the session was cut off)"},
        BodyCase{"CutOffMidLine", R"({"f":9,"p":[["m",54)", "line 5: cut off"},
        // What follows a bad line is not read: frame numbers and steps after it cannot be trusted.
        BodyCase{"BadLineInTheMiddle",
                 "{\"f\":9,\"p\":[[\n{\"f\":10,\"k\":[[\"Escape\",1]]}\n{\"end\":10,\"seconds\":0.2}\n",
                 "line 5: not a JSON object"},
        BodyCase{"NotAnObject", "[9,\"p\"]\n", "line 5: not a JSON object"},
        BodyCase{"FrameRepeated", "{\"f\":6,\"k\":[[\"A\",1]]}\n", "line 5: frames out of order"},
        BodyCase{"FrameBackwards", "{\"f\":2,\"k\":[[\"A\",1]]}\n", "line 5: frames out of order"},
        BodyCase{"FrameZero", "{\"f\":0,\"k\":[[\"A\",1]]}\n", "line 5: frames out of order"},
        BodyCase{"WebBeforeTheLastFrame", "{\"f\":3,\"web\":\"https://example.com/\"}\n",
                 "line 5: frames out of order"},
        BodyCase{"NoFrameNumber", "{\"dt\":0.01}\n", "line 5: a line without its frame number"},
        BodyCase{"NegativeFrameNumber", "{\"f\":-9}\n", "line 5: a line without its frame number"},
        BodyCase{"FrameNumberOutOfRange", "{\"f\":4294967297,\"k\":[[\"A\",1]]}\n",
                 "line 5: a frame number out of range"},
        BodyCase{"UnknownKey", "{\"f\":9,\"k\":[[\"Hyper\",1]]}\n", "line 5: an unknown key \"Hyper\""},
        BodyCase{"KeyNotAPair", "{\"f\":9,\"k\":[[\"A\"]]}\n", "line 5: a key event that is not [key, 0 or 1]"},
        BodyCase{"UnknownLifeEvent", "{\"f\":9,\"life\":[[\"sleep\",1]]}\n", "line 5: an unknown life event \"sleep\""},
        BodyCase{"LifeValueNotANumber", "{\"f\":9,\"pre\":[[\"back\",true]]}\n",
                 "line 5: a life event that is not [name, 0 or 1]"},
        BodyCase{"UnknownPointerAction", "{\"f\":9,\"p\":[[\"x\",1,2]]}\n", "line 5: a pointer action \"x\""},
        BodyCase{"NaNPosition", "{\"f\":9,\"p\":[[\"d\",NaN,1500]]}\n", "line 5: not a JSON object"},
        BodyCase{"HugePosition", "{\"f\":9,\"p\":[[\"d\",1e39,1500]]}\n", "line 5: a pointer position out of range"},
        BodyCase{"FarNegativePosition", "{\"f\":9,\"p\":[[\"m\",540,-1e6]]}\n",
                 "line 5: a pointer position out of range"},
        BodyCase{"PositionAsText", "{\"f\":9,\"p\":[[\"d\",\"540\",1500]]}\n",
                 "line 5: a pointer event that is not [d/m/u, x, y]"},
        BodyCase{"NaNStep", "{\"f\":9,\"dt\":NaN}\n", "line 5: not a JSON object"},
        BodyCase{"HugeStep", "{\"f\":9,\"dt\":1e30}\n", "line 5: a time step dt out of range"},
        BodyCase{"NegativeStep", "{\"f\":9,\"dt\":-0.01}\n", "line 5: a time step dt out of range"},
        // Its game step is good and its real one is not: neither is taken.
        BodyCase{"NegativeRealStep", "{\"f\":9,\"dt\":0.05,\"rdt\":-0.01}\n", "line 5: a time step rdt out of range"},
        // Its steps are good and its pointer is not: the steps are not taken either.
        BodyCase{"GoodStepBadPointer", "{\"f\":9,\"dt\":0.05,\"p\":[[\"d\",1e39,0]]}\n",
                 "line 5: a pointer position out of range"},
        BodyCase{"ScreenOutOfRange", "{\"f\":9,\"screen\":[0,1920]}\n", "line 5: a screen size out of range"},
        BodyCase{"ScreenNotAPair", "{\"f\":9,\"screen\":[540]}\n", "line 5: a screen size that is not [width, height]"},
        BodyCase{"EndBeforeTheLastFrame", "{\"end\":5,\"seconds\":0.1}\n", "line 5: an end before the last frame"},
        BodyCase{"EndOutOfRange", "{\"end\":4294967297}\n", "line 5: an end out of range"},
        BodyCase{"LineAfterTheEnd", "{\"end\":8,\"seconds\":0.125}\n{\"f\":9,\"k\":[[\"A\",1]]}\n",
                 "line 6: a line after the end", true, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingReader, AFrameBeforeAnyTimeStepIsDamage) {
    std::string error;
    const std::optional<Recording> r =
        ParseRecording(std::string(kHeader) + "{\"f\":3,\"k\":[[\"A\",1]]}\n{\"f\":4,\"dt\":0.01}\n", error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->damage, "line 2: a frame before the first time step");
    EXPECT_TRUE(r->frames.empty());
    EXPECT_EQ(r->lastFrame, 0u);
    EXPECT_EQ(r->seconds, 0.0);
}

// A file of any bytes at all reads without crashing: every prefix of a real recording, and every byte of
// it replaced in turn.
TEST(RecordingReader, EveryPrefixAndEveryByteFlippedReadsWithoutCrashing) {
    const std::string whole = std::string(kHeader) + kFrames + "{\"end\":8,\"seconds\":0.125}\n";
    // The bound is inclusive, so both the empty text and the complete file are tried.
    for (size_t n = 0; n <= whole.size(); ++n) {
        std::string error;
        // The view stops in the middle of a longer buffer with no terminator at its end, so the
        // reader has to respect the length it is given.
        const std::optional<Recording> r = ParseRecording(std::string_view(whole).substr(0, n), error);
        if (!r) {
            // Prefixes that stop inside the header land here; a refusal must come with its reason.
            EXPECT_FALSE(error.empty()) << n;
            continue;
        }
        // In a prefix nothing can follow the end line, so an accepted end means no damage, and a
        // missing one is itself damage. This does not hold for other texts: a line after the end
        // gives both.
        EXPECT_EQ(r->ended, r->damage.empty()) << n;
        EXPECT_LE(r->frames.size(), 3u);
    }
    // The replacements aim at different layers: a newline splits a line, the quote and brackets
    // upset the JSON structure, the digit and minus sign change numbers, and 0xff cannot occur in
    // valid UTF-8.
    for (size_t i = 0; i < whole.size(); ++i)
        for (char c : {'\0', '\n', '"', '9', '-', '{', ']', '\xff'}) {
            // A new copy each time keeps the change to a single byte.
            std::string text = whole;
            text[i] = c;
            std::string error;
            const std::optional<Recording> r = ParseRecording(text, error);
            // No stricter check is possible, because some replacements leave a valid file, such as
            // a digit that turns into 9.
            EXPECT_TRUE(r || !error.empty()) << i;
        }
}

// ---- the writer, read back ----

// A float that needs all nine digits to come back: random bits in [lo, hi).
float NineDigits(std::mt19937& rng, float lo, float hi) {
    std::uniform_real_distribution<float> d(lo, hi);
    // Moves to the neighbouring float, so a writer that drops the last digits would give back a
    // different value and fail the exact comparisons.
    return std::nextafter(d(rng), hi);
}

// One frame of an invented session. The same entry is first the script for the recorder and later
// the expected result of reading the file.
struct Planned {
    uint64_t frame;
    float dt, realDt;
    // The two lists differ in when their events are raised: before ahead of FrameStarted, life
    // between FrameStarted and InputTaken.
    std::vector<RecordedLife> before, life;
    std::vector<PointerEvent> pointers;
    std::vector<KeyEvent> keys;
    // The size in effect on this frame, whether or not it changed here.
    platform::Screen screen;
};

TEST(RecordingRoundTrip, EveryValueComesBackExactlyAndQuietFramesKeepTheirSteps) {
    TempDir dir;
    const auto path = dir.path / "session.rec";
    RecordingHeader h;
    h.version = "9.8.7";
    h.content = "0123456789abcdef";
    // Larger than a signed 64-bit integer can hold and too long for a double's 53-bit precision,
    // so the seed survives only if it is handled as an unsigned 64-bit number throughout.
    h.seed = 0xFEDCBA9876543210ull;
    h.backend = "window";
    h.canQuit = true;
    h.autoClose = false;
    h.scene = "Main";
    h.settings = {"large-text", "left-handed"};
    // Each possible byte value occurs once, including zero and bytes that are not valid text, so
    // the file's content must be encoded to fit into a JSON header.
    for (int i = 0; i < 256; ++i) h.files["userData.save"].push_back(static_cast<uint8_t>(i));
    h.files["prefs.txt"] = {'a', '\t', '1', '\n'};
    h.files["empty"] = {};

    // A window's session: steps that vary from frame to frame for a while, then hold for a while (those
    // frames get no line unless something happens), pointers anywhere on and off the canvas, keys, focus,
    // back and the app's pauses, a resize.
    std::mt19937 rng(2027);
    std::vector<Planned> plan;
    // These variables and the screen below carry the previous frame's values into the next one.
    float dt = 1.0f / 60.0f, realDt = dt;
    platform::Screen screen;
    for (uint64_t f = 1; f <= 600; ++f) {
        // Starts as a copy of the previous frame's steps and screen. A frame that none of the
        // conditions below touches is therefore quiet and should get no line.
        Planned p{f, dt, realDt, {}, {}, {}, {}, screen};
        // Steps vary on frames 1 to 149 and 301 to 329. In between, the steps of frame 149 hold,
        // and after 329 those of frame 329 do.
        if (f < 150 || (f > 300 && f < 330)) {
            p.dt = NineDigits(rng, 0.004f, 0.1f);
            // The real step is drawn separately on each third frame and equals the game step on
            // the others, so both the equal and the differing form are written.
            p.realDt = f % 3 ? p.dt : NineDigits(rng, 0.004f, 0.1f);
        } else if (f == 400) {
            // Only the game step becomes zero and the real one goes on. Nothing later sets it
            // again, so it stays zero from here to frame 600.
            p.dt = 0.0f;  // paused
        }
        if (f % 7 == 0) {
            const int n = 1 + static_cast<int>(rng() % 3);
            for (int i = 0; i < n; ++i)
                p.pointers.push_back({static_cast<PointerAction>(rng() % 3),
                                      {NineDigits(rng, -2000.0f, 3000.0f), NineDigits(rng, -100.0f, 2100.0f)}});
        }
        // 1e-40 is a subnormal float, below the smallest normal one of about 1.2e-38, and the
        // other coordinate is the first float above 1080. Frame 11 is not a multiple of 7, so this
        // is its only pointer event.
        if (f == 11) p.pointers.push_back({PointerAction::Down, {1e-40f, std::nextafter(1080.0f, 2000.0f)}});
        if (f % 50 == 0)
            p.keys = {{Key::Escape, true}, {static_cast<Key>(rng() % static_cast<int>(Key::Count)), false}};
        if (f == 90) p.life = {{LifeEvent::Focus, false}, {LifeEvent::Back, true}};
        // Two opposite events in one frame: both must be kept, and in this order.
        if (f == 91) p.before = {{LifeEvent::Pause, true}, {LifeEvent::Pause, false}};
        if (f == 92) p.life = {{LifeEvent::Back, false}, {LifeEvent::Focus, true}};
        // The new size is carried on to the frames after 500, so only this frame counts as a
        // resize.
        if (f == 500) p.screen = {733, 1301};
        dt = p.dt;
        realDt = p.realDt;
        screen = p.screen;
        plan.push_back(p);
    }

    // Counts the lines the file should have, worked out here independently of the recorder.
    size_t lines = 2;  // the header and the end
    {
        // The inner scope destroys the recorder before the file is opened for reading.
        SessionRecorder rec;
        std::string error;
        ASSERT_TRUE(rec.Open(path, h, error)) << error;
        // No planned step is negative, so the first frame always counts as a change and gets its
        // line.
        float lastDt = -1.0f, lastRealDt = -1.0f;
        platform::Screen lastScreen;
        for (const Planned& p : plan) {
            // The position of these calls matters: raised ahead of FrameStarted, the events must
            // come back in the frame's before list, and those raised after it in life.
            for (const RecordedLife& e : p.before) rec.Raised(e.event, e.value);
            rec.FrameStarted(p.frame, p.dt, p.realDt);
            for (const RecordedLife& e : p.life) rec.Raised(e.event, e.value);
            rec.InputTaken(p.pointers, p.keys, p.screen);
            // Restates the rule for writing a line: a change of either step or of the screen, or
            // an event of any kind. If the recorder's rule changes, this has to change with it.
            const bool changed = p.dt != lastDt || p.realDt != lastRealDt || p.screen.width != lastScreen.width ||
                                 p.screen.height != lastScreen.height;
            // The condition adds 0 or 1.
            lines += changed || !p.before.empty() || !p.life.empty() || !p.pointers.empty() || !p.keys.empty();
            lastDt = p.dt;
            lastRealDt = p.realDt;
            lastScreen = p.screen;
        }
        // The time given is deliberately not the sum of the planned steps, so reading back 12.345
        // shows that the value was taken from the end line.
        rec.Finish(600, 12.345);
        EXPECT_TRUE(rec.healthy());
    }
    // Binary mode keeps line endings untranslated, so the count sees the bytes as written.
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), lines)
        << "a line for each frame that carries something, none for the others";

    std::string error;
    const std::optional<Recording> r = ReadRecordingFile(path, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->damage, "");
    EXPECT_TRUE(r->ended);
    EXPECT_EQ(r->lastFrame, 600u);
    EXPECT_DOUBLE_EQ(r->seconds, 12.345);
    EXPECT_EQ(r->header.version, h.version);
    EXPECT_EQ(r->header.content, h.content);
    EXPECT_EQ(r->header.seed, h.seed);
    EXPECT_EQ(r->header.backend, h.backend);
    EXPECT_EQ(r->header.canQuit, h.canQuit);
    EXPECT_EQ(r->header.autoClose, h.autoClose);
    EXPECT_EQ(r->header.scene, h.scene);
    EXPECT_EQ(r->header.settings, h.settings);
    EXPECT_EQ(r->header.files, h.files);

    EXPECT_EQ(r->StepsAt(0), std::make_pair(0.0f, 0.0f)) << "no frame before the first";
    // Index of the next line not yet matched; the frames read back are fewer than those planned,
    // because quiet frames have no entry.
    size_t k = 0;
    for (const Planned& p : plan) {
        SCOPED_TRACE("frame " + std::to_string(p.frame));
        // Asked for each planned frame, with or without a line. Frame 201, for example, is quiet
        // and must give the steps set on frame 149.
        const auto [readDt, readRealDt] = r->StepsAt(p.frame);
        EXPECT_EQ(readDt, p.dt);
        EXPECT_EQ(readRealDt, p.realDt);
        // Both lists run in ascending frame order, so comparing with the next entry is enough to
        // find a frame's line.
        if (k < r->frames.size() && r->frames[k].frame == p.frame) {
            const RecordedFrame& f = r->frames[k++];
            EXPECT_EQ(f.dt, p.dt);
            EXPECT_EQ(f.realDt, p.realDt);
            // The sizes must agree before the loop indexes both lists; the assertion stops the
            // test otherwise.
            ASSERT_EQ(f.pointers.size(), p.pointers.size());
            for (size_t i = 0; i < f.pointers.size(); ++i) {
                EXPECT_EQ(f.pointers[i].action, p.pointers[i].action);
                EXPECT_EQ(f.pointers[i].position.x, p.pointers[i].position.x);
                EXPECT_EQ(f.pointers[i].position.y, p.pointers[i].position.y);
            }
            ASSERT_EQ(f.keys.size(), p.keys.size());
            for (size_t i = 0; i < f.keys.size(); ++i) {
                EXPECT_EQ(f.keys[i].key, p.keys[i].key);
                EXPECT_EQ(f.keys[i].down, p.keys[i].down);
            }
            // Compares position by position, so the same events in a different order do not count
            // as equal.
            auto same = [](const std::vector<RecordedLife>& a, const std::vector<RecordedLife>& b) {
                if (a.size() != b.size()) return false;
                for (size_t i = 0; i < a.size(); ++i)
                    if (a[i].event != b[i].event || a[i].value != b[i].value) return false;
                return true;
            };
            EXPECT_TRUE(same(f.before, p.before));
            EXPECT_TRUE(same(f.life, p.life));
            if (p.frame == 500) {
                ASSERT_TRUE(f.screen);
                EXPECT_EQ(*f.screen, std::make_pair(733, 1301));
            }
        } else {
            // Covers the events only. A step change that lost its line is caught by the StepsAt
            // comparisons above.
            EXPECT_TRUE(p.pointers.empty() && p.keys.empty() && p.life.empty() && p.before.empty())
                << "a frame that carried something has its line";
        }
    }
    // A line for a frame outside the plan, or one out of order, would stop the matching and leave
    // entries over.
    EXPECT_EQ(k, r->frames.size());
}

// A session killed mid-way: every frame its recorder was told of is in the file, and it reads as cut off.
TEST(RecordingRoundTrip, ARecorderThatNeverFinishesLeavesEveryFrameItHeard) {
    TempDir dir;
    const auto path = dir.path / "killed.rec";
    {
        SessionRecorder rec;
        RecordingHeader h;
        h.version = ProgramVersion();
        std::string error;
        ASSERT_TRUE(rec.Open(path, h, error)) << error;
        for (uint64_t f = 1; f <= 30; ++f) {
            // The step is the same throughout, so after frame 1 only an event can cause a line.
            // That makes two lines in all, frame 1 for the steps and frame 30 for its pointer, as
            // the size check below expects.
            rec.FrameStarted(f, 0.02f, 0.02f);
            std::vector<PointerEvent> pointers;
            if (f == 30) pointers.push_back({PointerAction::Down, {1.0f, 2.0f}});
            rec.InputTaken(pointers, {}, platform::Screen{});
        }
    }  // gone without Finish, as a killed program's
    std::string error;
    const std::optional<Recording> r = ReadRecordingFile(path, error);
    ASSERT_TRUE(r) << error;
    EXPECT_FALSE(r->ended);
    EXPECT_EQ(r->damage, "it has no end line (the session was cut off)");
    // Frame 30 is known only through its own line, because there is no end line to state how far
    // the session went.
    EXPECT_EQ(r->lastFrame, 30u);
    ASSERT_EQ(r->frames.size(), 2u);
    EXPECT_EQ(r->frames[1].pointers.size(), 1u);
    // A tolerance is needed because 0.02f widened to double is not exactly 0.02, and the small
    // difference adds up over 30 frames.
    EXPECT_NEAR(r->seconds, 30 * 0.02, 1e-6);
}

TEST(RecordingRoundTrip, AMissingFileIsNamedSo) {
    TempDir dir;
    std::string error;
    // The directory exists and is empty, so the missing file is the only thing wrong with the
    // path.
    EXPECT_FALSE(ReadRecordingFile(dir.path / "none.rec", error));
    EXPECT_EQ(error, "no such file");
}

}  // namespace
}  // namespace snackline
