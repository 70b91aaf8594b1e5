// The save file of the progress record: byte-exact golden data, the envelope's length field, the
// Base64 and UTF-8 layers, round trips through disk, lenient reading, damaged files that must load
// as unreadable, damaged fields that cost only themselves, saves that fail without harming the
// previous file, the rotation of copies kept aside and leftover temporary files.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/save/GameData.h"
#include "game/save/GameSaver.h"
#include "game/save/SaveCodec.h"

namespace snackline {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using Bytes = std::vector<uint8_t>;

// A fresh record with a catalogue of two pans and three hands, as the game has always written it.
constexpr std::string_view kFreshJson =
    R"({"coins":1,"level":1,"keys":0,"currentLevelCoins":0,"levelindexToSpawn":0,"currentOngoingItem":0,)"
    R"("nextItemToGo":1,"allPizzasUnlockedBool":false,"currentSelectedPizza":0,"unlockedPizzas":[0],)"
    R"("allDonutsUnlockedBool":false,"currentSelectedDonut":0,"unlockedDonuts":[0],)"
    R"("allHotdogsUnlockedBool":false,"currentSelectedHotDog":0,"unlockedHotDogs":[0],)"
    R"("allBurgerUnlockedBool":false,"currentSelectedBurger":0,"unlockedBurgers":[0],)"
    R"("allCoffeeUnlockedBool":false,"currentSelectedCoffee":0,"unlockedCoffee":[0],)"
    R"("allPansUnlockedBool":false,"currentPanSelected":0,"unlockedPans":[0],)"
    R"("pansData":[{"index":0,"watchedVideos":0},{"index":0,"watchedVideos":0}],)"
    R"("allHandsUnlockedBool":false,"currentSelectedHand":0,"unlockedHands":[0],)"
    R"("handsData":[{"index":0,"watchedVideos":0},{"index":0,"watchedVideos":0},{"index":0,"watchedVideos":0}],)"
    R"("music":true,"sound":true,"vibration":true})";

// Stream header (root 1, no headers, version 1.0), then a string record with object id 1.
const Bytes kEnvelopeHead = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00,
                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00};

// The view's length decides how much is copied, so zero bytes inside the text would survive.
Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The first argument is taken by value, so constants such as kEnvelopeHead can be extended without
// being changed.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A record far from the fresh one: both int32 extremes, a negative count, an empty list, unsorted
// entries, and pan and hand lists of different lengths. A field that is lost or swapped on the way
// through the file then shows up as a difference.
GameData SampleRecord() {
    GameData d = GameData::Fresh(3, 2);
    d.coins = std::numeric_limits<int32_t>::max();
    d.level = 42;
    d.keys = -7;
    d.currentLevelCoins = 315;
    d.levelindexToSpawn = 3;
    d.currentOngoingItem = ItemType::COFFEE;
    d.nextItemToGo = ItemType::BURGER;
    d.allBurgerUnlockedBool = true;
    d.currentSelectedDonut = 2;
    d.unlockedDonuts = {0, 2, 1};
    d.unlockedCoffee = {};
    d.currentPanSelected = 1;
    d.unlockedPans = {0, 1};
    d.pansData = {{0, 3}, {5, std::numeric_limits<int32_t>::min()}, {0, 0}};
    d.handsData = {{1, 2}};
    d.sound = false;
    return d;
}

// Gives each test an empty directory of its own and raw access to the save file in it. Tests write
// bytes directly through WriteFile or LoadBytes, so that they can present files GameSaver::Save
// would not produce.
class SaveDirTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id together keep tests that run in parallel processes
        // out of each other's directories.
        dir_ =
            fs::temp_directory_path() / ("snackline-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        // A run that was killed may have left a directory of the same name, and its files would
        // break tests that expect none.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File() const { return dir_ / "userData.save"; }

    void WriteFile(const fs::path& path, const Bytes& bytes) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when the caller reads it. Opening it this way also truncates any
        // earlier content.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened gives an empty vector, not an error, so comparisons with
        // non-empty bytes also prove that the file exists.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces the save with these bytes and loads it through the public entry point. The file
    // stays in place, so a test can go on to read it by other means.
    LoadResult<GameData> LoadBytes(const Bytes& bytes) const {
        WriteFile(File(), bytes);
        return GameSaver::Load<GameData>(dir_, "userData");
    }

    fs::path dir_;
};

TEST(SaveFormat, FreshRecordMatchesGoldenJson) {
    // Checks the golden text itself first, so an accidental edit to the constant is not mistaken
    // for a change in the writer.
    ASSERT_EQ(kFreshJson.size(), 863u);
    // Compared as text, not as parsed JSON, so key order and spacing count too.
    EXPECT_EQ(ToJsonText(GameData::Fresh(2, 3)), kFreshJson);
    EXPECT_EQ(FromJsonText(kFreshJson), GameData::Fresh(2, 3));
}

TEST(SaveFormat, FreshRecordMatchesGoldenEnvelope) {
    const Bytes bytes = EncodeSaveBytes(kFreshJson);
    // 863 bytes of JSON make 288 groups of three, the last one padded, and so 1152 Base64
    // characters. With 22 bytes of head, 2 of length and 1 end record that is 1177.
    ASSERT_EQ(bytes.size(), 1177u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 22), kEnvelopeHead);
    // The length 1152 is 9 * 128 + 0. The low seven bits come first, as 0 with the high bit set to
    // say more follows (0x80), then 9 (0x09).
    EXPECT_EQ(bytes[22], 0x80);
    EXPECT_EQ(bytes[23], 0x09);
    // The text starts after the head and the two length bytes, and stops short of the end record.
    const std::string base64(bytes.begin() + 24, bytes.end() - 1);
    EXPECT_EQ(base64.size(), 1152u);
    EXPECT_EQ(base64, Base64Encode(ToBytes(kFreshJson)));
    EXPECT_EQ(bytes.back(), 0x0B);
    EXPECT_EQ(DecodeSaveBytes(bytes), std::string(kFreshJson));
}

TEST(SaveFormat, EnvelopeLengthFieldGrowsBySevenBits) {
    // The lengths sit on both sides of each step in size: 127 is the last to fit in one byte and
    // 16383 (127 + 127 * 128) the last to fit in two. 16384 needs a third byte, as its lower
    // fourteen bits are all zero.
    const struct {
        size_t length;
        Bytes field;
    } cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {1152, {0x80, 0x09}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // A run of 'A' need not be valid Base64, such as the single character of length 1. The
        // envelope layer carries the text without looking inside it.
        const std::string text(c.length, 'A');
        const Bytes bytes = WrapEnvelope(text);
        // Asserted, not just expected, because the slice below would run past the end of a shorter
        // result.
        ASSERT_EQ(bytes.size(), 22 + c.field.size() + c.length + 1);
        EXPECT_EQ(Bytes(bytes.begin() + 22, bytes.begin() + 22 + static_cast<ptrdiff_t>(c.field.size())), c.field);
        EXPECT_EQ(UnwrapEnvelope(bytes), text);
    }
}

TEST(SaveFormat, Base64MatchesStandardVectors) {
    // The plain texts leave remainders of 0, 1 and 2 bytes, which give no, two and one padding
    // characters. The last pair splits into the six-bit values 62, 63 and 60, so it covers '+' and
    // '/'.
    const struct {
        std::string_view plain, encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {"\xFB\xFF", "+/8="}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoded);
        EXPECT_EQ(Base64Encode(ToBytes(c.plain)), c.encoded);
        EXPECT_EQ(Base64Decode(c.encoded), ToBytes(c.plain));
    }
}

TEST(SaveFormat, Base64RejectsMalformedText) {
    // The decoder is strict: padding must be present and only at the very end, two encoded texts
    // may not be joined, whitespace is not skipped, and the URL-safe '-' and '_' are not accepted.
    for (std::string_view bad : {"Zg", "Zg=", "Zm9", "Z===", "====", "Zg=a", "Zm=v", "Zg==Zg==", "Zm9v ", "Zm9v\n",
                                 " Zm9", "Zm-v", "Zm_v", "Zm9\xC3"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Base64Decode(bad));
    }
}

TEST(SaveFormat, Utf8Validation) {
    // Several rejected cases sit right beside an accepted one: F4 8F BF BF is the last code point,
    // and raising its second byte to 90 goes past the limit. Checking lead and continuation bytes
    // alone would let the overlong and surrogate forms through.
    const struct {
        std::string_view text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii {}", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8D\x95", true},  // 2-, 3- and 4-byte forms
        {"\xEF\xBB\xBF{}", true},                             // a byte-order mark is valid UTF-8
        {"\xF4\x8F\xBF\xBF", true},                           // U+10FFFF, the last code point
        {"\x80", false},                                      // lone continuation byte
        {"\xC0\x80", false},                                  // overlong NUL
        {"\xE0\x80\xAF", false},                              // overlong three-byte form
        {"\xED\xA0\x80", false},                              // surrogate
        {"\xF4\x90\x80\x80", false},                          // past U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xE2\x82", false},  // cut short
        {"\xC3\x28", false},  // continuation missing
        {"\xFF", false},
    };
    for (const auto& c : cases) {
        // Printing through PrintToString escapes the malformed bytes, so a failure message stays
        // readable.
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(IsValidUtf8(c.text), c.valid);
    }
}

TEST_F(SaveDirTest, SavingTwiceWritesIdenticalGoldenBytes) {
    const Bytes golden = EncodeSaveBytes(kFreshJson);
    // The first pass creates the file and the second replaces an existing one; both must give the
    // same bytes.
    for (int i = 0; i < 2; ++i) {
        const SaveResult result = GameSaver::Save(dir_, "userData", GameData::Fresh(2, 3));
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(ReadFile(File()), golden);
    }
    // The temporary file must not outlive a successful save.
    EXPECT_FALSE(fs::exists(dir_ / "userData.save.tmp"));
}

TEST_F(SaveDirTest, RoundTripsRecordThroughDisk) {
    const GameData record = SampleRecord();
    ASSERT_TRUE(GameSaver::Save(dir_, "userData", record).ok);
    const LoadResult<GameData> loaded = GameSaver::Load<GameData>(dir_, "userData");
    // Asserted before the record is looked at, since only a load that succeeds carries one.
    ASSERT_EQ(loaded.status, LoadStatus::Ok) << loaded.error;
    EXPECT_EQ(loaded.record, record);
    EXPECT_TRUE(loaded.error.empty());
}

TEST_F(SaveDirTest, EquivalentJsonLoadsSameRecord) {
    const ordered_json golden = ordered_json::parse(kFreshJson);
    ordered_json backwards = ordered_json::object();
    std::vector<std::string> keys;
    for (const auto& item : golden.items()) keys.push_back(item.key());
    // ordered_json keeps keys in the order they are inserted, so inserting them from the last to
    // the first really reverses the text.
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) backwards[*k] = golden[*k];
    // The unknown keys go in first and the real ones are merged after them, so the reader has to
    // skip strangers before it meets a field it knows. "coinz" must not be taken for "coins",
    // which stays 1.
    ordered_json extra = ordered_json::object({{"unknownKey", {{"a", {1, "x"}}}}, {"coinz", 5}});
    extra.update(golden);
    // Unknown keys are ignored inside list entries too, not just at the top level.
    extra["pansData"][0]["colour"] = "red";
    ordered_json noSettings = golden;
    noSettings.erase("music");
    noSettings.erase("sound");
    noSettings.erase("vibration");
    GameData silent = GameData::Fresh(2, 3);
    // An absent setting reads as off although a new player's is on. That differs from a setting
    // that is present but damaged, which takes the new player's value.
    silent.music = silent.sound = silent.vibration = false;
    // Levels count from 1, so a record without one reads at level 1.
    GameData bare;
    bare.level = 1;
    GameData bounds;
    bounds.coins = std::numeric_limits<int32_t>::min();
    bounds.level = std::numeric_limits<int32_t>::max();
    // COFFEE is the item stored as 4, the highest value the reader accepts; 5 is treated as damage
    // in the test of ill-typed fields.
    bounds.currentOngoingItem = ItemType::COFFEE;

    const struct {
        const char* name;
        std::string json;
        GameData expected;
    } cases[] = {
        {"keys backwards", backwards.dump(), GameData::Fresh(2, 3)},
        {"extra keys", extra.dump(), GameData::Fresh(2, 3)},
        {"spaced out", golden.dump(2), GameData::Fresh(2, 3)},
        {"byte-order mark", "\xEF\xBB\xBF" + std::string(kFreshJson), GameData::Fresh(2, 3)},
        {"settings absent read as off", noSettings.dump(), silent},
        {"empty object is the bare record", "{}", bare},
        {"null lists read as empty", R"({"unlockedPizzas":null,"pansData":null,"handsData":null})", bare},
        {"int32 bounds", R"({"coins":-2147483648,"level":2147483647,"currentOngoingItem":4})", bounds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each text is wrapped in a sound envelope, so only the JSON reader's leniency is under
        // test.
        const LoadResult<GameData> loaded = LoadBytes(EncodeSaveBytes(c.json));
        ASSERT_EQ(loaded.status, LoadStatus::Ok) << loaded.error;
        EXPECT_EQ(loaded.record, c.expected);
    }
}

TEST_F(SaveDirTest, DamagedFilesLoadAsUnreadable) {
    const Bytes golden = EncodeSaveBytes(kFreshJson);
    // Keeps the first n bytes. The golden file is laid out as 22 bytes of head, 2 of length, 1152
    // of text and 1 end record, so the value of n picks the part in which the file breaks off.
    auto truncated = [&](size_t n) { return Bytes(golden.begin(), golden.begin() + static_cast<ptrdiff_t>(n)); };
    // Overwrites bytes in place and keeps the file's size, so the patch must fit within the golden
    // data.
    auto patched = [&](size_t at, Bytes with) {
        Bytes b = golden;
        std::copy(with.begin(), with.end(), b.begin() + static_cast<ptrdiff_t>(at));
        return b;
    };
    // "e30=" is the Base64 of "{}", a valid record on its own.
    auto withLength = [](Bytes field, std::string_view text) {
        // The length field is given separately from the text, so the two can be made to disagree.
        return Concat(Concat(Concat(kEnvelopeHead, field), ToBytes(text)), {0x0B});
    };
    // This has to come before the first LoadBytes call, while the directory is still empty.
    ASSERT_EQ(GameSaver::Load<GameData>(dir_, "userData").status, LoadStatus::Missing);
    // The control case: the hand-built envelope loads when its length is right, so the cases built
    // from it below fail because of their own damage and not because of how they were put
    // together.
    ASSERT_EQ(LoadBytes(withLength({0x04}, "e30=")).status, LoadStatus::Ok);

    struct Case {
        std::string name;
        std::string layer;  // named in the error text, to show where the damage was caught
        Bytes bytes;
    };
    // The patched offsets follow the head: record type at 0, root id at 1, header id at 5,
    // versions at 9 and 13, string record at 17 and its id at 18. Among the lengths, six bytes
    // spell a correct 4 but are too many, 0x10 asks for 16 bytes where 5 remain, and 0x05 takes in
    // the end record as text.
    std::vector<Case> cases = {
        {"zero bytes", "envelope", {}},
        {"truncated in header", "envelope", truncated(9)},
        {"truncated before string", "envelope", truncated(17)},
        {"truncated before length", "envelope", truncated(22)},
        {"truncated in length", "envelope", truncated(23)},
        {"truncated in text", "envelope", truncated(600)},
        {"truncated before end record", "envelope", truncated(golden.size() - 1)},
        {"header record type", "envelope", patched(0, {0x01})},
        {"root id", "envelope", patched(1, {0x02})},
        {"header id", "envelope", patched(5, {0x00, 0x00, 0x00, 0x00})},
        {"major version", "envelope", patched(9, {0x02})},
        {"minor version", "envelope", patched(13, {0x01})},
        {"root not a string", "envelope", patched(17, {0x05})},
        {"string id differs from root", "envelope", patched(18, {0x02})},
        {"end record type", "envelope", patched(golden.size() - 1, {0x0C})},
        {"trailing bytes", "envelope", Concat(golden, {0x00})},
        {"length field of six bytes", "envelope", withLength({0x84, 0x80, 0x80, 0x80, 0x80, 0x00}, "e30=")},
        {"length past int32", "envelope", withLength({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, "e30=")},
        {"length past the end", "envelope", withLength({0x10}, "e30=")},
        {"length swallows end record", "envelope", withLength({0x05}, "e30=")},
        {"bad Base64 char", "Base64", withLength({0x04}, "e3*=")},
        {"Base64 whitespace", "Base64", withLength({0x04}, "e3 =")},
        {"Base64 padding missing", "Base64", withLength({0x03}, "e30")},
        {"Base64 padding inside", "Base64", withLength({0x04}, "e=30")},
    };
    // Here the envelope and the Base64 are intact and the damage lies in the text inside. The
    // UTF-8 check comes before parsing, so bad bytes are reported as such and not as bad JSON. A
    // root that is valid JSON but not an object is also refused.
    const struct {
        const char* name;
        const char* layer;
        std::string_view json;
    } jsonCases[] = {
        {"not UTF-8", "UTF-8", "{\"x\":\"\xC3\x28\"}"},
        {"surrogate in UTF-8", "UTF-8", "{\"x\":\"\xED\xA0\x80\"}"},
        {"empty text", "JSON", ""},
        {"bad JSON", "JSON", R"({"coins":1)"},
        {"text after JSON", "JSON", R"({"coins":1}})"},
        {"array root", "JSON", "[1,2]"},
        {"number root", "JSON", "5"},
        {"null root", "JSON", "null"},
    };
    // EncodeSaveBytes does not check its text, which is what lets these broken texts be wrapped at
    // all.
    for (const auto& c : jsonCases) cases.push_back({c.name, c.layer, EncodeSaveBytes(c.json)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult<GameData> loaded = LoadBytes(c.bytes);
        EXPECT_EQ(loaded.status, LoadStatus::Unreadable);
        EXPECT_FALSE(loaded.record);
        // The error must name the layer, so a file refused for some other reason than the intended
        // one fails the test.
        EXPECT_NE(loaded.error.find(c.layer), std::string::npos) << loaded.error;
        // The file that LoadBytes wrote is still there, and the decoder for display must refuse it
        // as well.
        EXPECT_EQ(GameSaver::DecodeFileToJson(File()).status, LoadStatus::Unreadable);
    }
}

// One damaged value costs only its own field: it takes the new player's value, the error names the
// key, and every other field is kept.
TEST_F(SaveDirTest, IllTypedFieldTakesItsDefaultAndTheRestIsKept) {
    GameData base = SampleRecord();
    // Both settings are turned off so that the new player's value, on, can be told from the stored
    // one.
    base.music = false;
    base.vibration = false;
    const ordered_json baseJson = ordered_json::parse(ToJsonText(base));
    // The numbers probe the edges: 2147483648 and -2147483649 lie one outside int32, and
    // 1099511627776 is 2^40, whose low 32 bits are zero, so a plain cast would pass it off as 0.
    // 5.0 is refused although its value is whole. One bad element costs its whole list, and the
    // pan and hand lists then become empty, not filled with fresh entries.
    const struct {
        const char* key;
        ordered_json value;
        void (*expect)(GameData&);
    } cases[] = {
        {"coins", 5.0, [](GameData& d) { d.coins = 1; }},
        {"coins", "1", [](GameData& d) { d.coins = 1; }},
        {"coins", nullptr, [](GameData& d) { d.coins = 1; }},
        {"coins", 2147483648u, [](GameData& d) { d.coins = 1; }},
        {"coins", -2147483649LL, [](GameData& d) { d.coins = 1; }},
        {"coins", 1099511627776LL, [](GameData& d) { d.coins = 1; }},
        {"level", 1.5, [](GameData& d) { d.level = 1; }},
        {"level", 0, [](GameData& d) { d.level = 1; }},
        {"level", -4, [](GameData& d) { d.level = 1; }},
        {"keys", true, [](GameData& d) { d.keys = 0; }},
        {"currentOngoingItem", 5, [](GameData& d) { d.currentOngoingItem = ItemType::PIZZA; }},
        {"nextItemToGo", -1, [](GameData& d) { d.nextItemToGo = ItemType::DONUT; }},
        {"music", 1, [](GameData& d) { d.music = true; }},
        {"vibration", "true", [](GameData& d) { d.vibration = true; }},
        {"unlockedDonuts", ordered_json::object(), [](GameData& d) { d.unlockedDonuts = {0}; }},
        {"unlockedDonuts", ordered_json::array({0, "1"}), [](GameData& d) { d.unlockedDonuts = {0}; }},
        {"unlockedPans", 5, [](GameData& d) { d.unlockedPans = {0}; }},
        {"pansData", ordered_json::array({1}), [](GameData& d) { d.pansData.clear(); }},
        {"pansData", ordered_json::parse(R"([{"index":0,"watchedVideos":"2"}])"),
         [](GameData& d) { d.pansData.clear(); }},
        {"handsData", ordered_json::array({nullptr}), [](GameData& d) { d.handsData.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        ordered_json json = baseJson;
        // The key already exists, so its value is replaced and its place in the order stays the
        // same.
        json[c.key] = c.value;
        GameData expected = base;
        // Starts from the stored record and changes one field, so the comparison also proves that
        // all other fields were kept.
        c.expect(expected);
        const LoadResult<GameData> loaded = LoadBytes(EncodeSaveBytes(json.dump()));
        ASSERT_EQ(loaded.status, LoadStatus::Ok) << loaded.error;
        EXPECT_EQ(loaded.record, expected);
        // Exactly one error: a damaged field must not cause complaints about its neighbours.
        ASSERT_EQ(loaded.fieldErrors.size(), 1u);
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the quoted key.
        EXPECT_EQ(loaded.fieldErrors[0].rfind("\"" + std::string(c.key) + "\" is ", 0), 0u) << loaded.fieldErrors[0];
    }

    ordered_json two = baseJson;
    // Music is damaged first, yet the errors come in field order, so coins is reported before it.
    two["music"] = 0;
    two["coins"] = "lots";
    std::vector<std::string> errors;
    const std::optional<GameData> read = FromJsonText(two.dump(), &errors);
    // Damaged fields do not make the read fail; the caller learns of them only through the error
    // list.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->level, base.level);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], R"("coins" is not a whole number within 32 bits (found "lots"))");
    EXPECT_EQ(errors[1].rfind(R"("music" is not true or false)", 0), 0u) << errors[1];
}

TEST_F(SaveDirTest, DirectoriesAndHugeFilesAreUnreadable) {
    fs::create_directory(File());
    // Something is there under the save's name, so this is not Missing, which would pass for a new
    // player.
    EXPECT_EQ(GameSaver::Load<GameData>(dir_, "userData").status, LoadStatus::Unreadable);
    // The directory has to go, or WriteFile could not open a file at that path.
    fs::remove(File());
    // A sparse file: large on disk without costing the test any writing.
    WriteFile(File(), EncodeSaveBytes(kFreshJson));
    // One byte past the limit. Growing the file this way fills the added part with zeros.
    fs::resize_file(File(), GameSaver::kMaxSaveFileSize + 1);
    EXPECT_EQ(GameSaver::Load<GameData>(dir_, "userData").status, LoadStatus::Unreadable);
}

TEST_F(SaveDirTest, MissingFileIsMissing) {
    const LoadResult<GameData> loaded = GameSaver::Load<GameData>(dir_, "userData");
    EXPECT_EQ(loaded.status, LoadStatus::Missing);
    EXPECT_FALSE(loaded.record);
    // A directory that does not exist counts as a missing save too, not as an error.
    EXPECT_EQ(GameSaver::Load<GameData>(dir_ / "absent", "userData").status, LoadStatus::Missing);
    EXPECT_EQ(GameSaver::DecodeFileToJson(File()).status, LoadStatus::Missing);
}

TEST_F(SaveDirTest, FailedSaveKeepsPreviousFile) {
    // Save does not create the directory it is given; it fails and leaves nothing behind.
    const SaveResult noDir = GameSaver::Save(dir_ / "absent", "userData", SampleRecord());
    EXPECT_FALSE(noDir.ok);
    EXPECT_FALSE(noDir.error.empty());
    EXPECT_FALSE(fs::exists(dir_ / "absent"));

    // With a directory under the save's own name the new file cannot take its place. The directory
    // must survive and the temporary file must be cleaned up.
    fs::create_directory(File());
    const SaveResult targetIsDir = GameSaver::Save(dir_, "userData", SampleRecord());
    EXPECT_FALSE(targetIsDir.ok);
    EXPECT_FALSE(targetIsDir.error.empty());
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_FALSE(fs::exists(dir_ / "userData.save.tmp"));
    fs::remove(File());

    // Block the temporary file's place so the write fails with a previous save in place.
    ASSERT_TRUE(GameSaver::Save(dir_, "userData", GameData::Fresh(2, 3)).ok);
    fs::create_directory(dir_ / "userData.save.tmp");
    EXPECT_FALSE(GameSaver::Save(dir_, "userData", SampleRecord()).ok);
    // The bytes are still those of the fresh record, not of the sample record whose save failed.
    EXPECT_EQ(ReadFile(File()), EncodeSaveBytes(kFreshJson));
}

TEST_F(SaveDirTest, KeepAsideRotatesThreeCopiesAndNamesTheOneDropped) {
    // With no save to put aside the call fails and says why.
    const AsideResult none = GameSaver::KeepAside(dir_, "userData", /*copy=*/false);
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(none.error.empty());

    // Newest first: each new copy takes the plain name and pushes the older ones one place down.
    const fs::path aside[] = {dir_ / "userData.save.unreadable", dir_ / "userData.save.unreadable.1",
                              dir_ / "userData.save.unreadable.2"};
    // The first three passes fill the three places. On the fourth, copy 1 is in the last place and
    // is lost as 2 moves into it, 3 moves to ".1" and 4 takes the plain name.
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        WriteFile(File(), ToBytes("damaged save " + std::to_string(i)));
        const AsideResult r = GameSaver::KeepAside(dir_, "userData", /*copy=*/false);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.keptAs, "userData.save.unreadable");
        // The name reported is that of the place whose old content was lost, and it is empty while
        // there is still room.
        EXPECT_EQ(r.dropped, i > 3 ? "userData.save.unreadable.2" : "");
        EXPECT_FALSE(fs::exists(File()));
    }
    // After five passes the places hold saves 5, 4 and 3.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(ReadFile(aside[k]), ToBytes("damaged save " + std::to_string(5 - k)));
    // Counting the entries shows that no fourth copy or stray file is left in the directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 3);

    // A copy leaves the file in place; the same bytes met again are not copied a second time.
    WriteFile(File(), ToBytes("still in use"));
    // The first pass shifts 5 and 4 down and drops 3. The second finds the newest copy identical
    // and shifts nothing; otherwise a damaged save that stays in use would push out the older
    // copies one start at a time.
    for (int i = 0; i < 2; ++i) {
        const AsideResult r = GameSaver::KeepAside(dir_, "userData", /*copy=*/true);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(ReadFile(File()), ToBytes("still in use"));
        EXPECT_EQ(ReadFile(aside[0]), ToBytes("still in use"));
        EXPECT_EQ(ReadFile(aside[1]), ToBytes("damaged save 5"));
        EXPECT_EQ(ReadFile(aside[2]), ToBytes("damaged save 4"));
    }
}

TEST_F(SaveDirTest, LeftoverTempFileIsRemovedButNotADirectory) {
    std::string error;
    // False with an empty error means there was nothing to remove; false with a text, as further
    // down, means the removal failed.
    EXPECT_FALSE(GameSaver::RemoveLeftoverTemp(dir_, "userData", error));
    EXPECT_TRUE(error.empty());
    WriteFile(dir_ / "userData.save.tmp", ToBytes("half a save"));
    EXPECT_TRUE(GameSaver::RemoveLeftoverTemp(dir_, "userData", error));
    EXPECT_FALSE(fs::exists(dir_ / "userData.save.tmp"));
    fs::create_directory(dir_ / "userData.save.tmp");
    // Even an empty directory is left alone, as it cannot be a half-written save.
    EXPECT_FALSE(GameSaver::RemoveLeftoverTemp(dir_, "userData", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir_ / "userData.save.tmp"));
}

TEST_F(SaveDirTest, DecodeFileToJsonShowsRecordInFieldOrder) {
    ordered_json shuffled = ordered_json::parse(kFreshJson);
    // Erasing the key and adding it again moves it to the end, so the file's order differs from
    // the record's.
    shuffled.erase("coins");
    shuffled["coins"] = 1;
    shuffled["extra"] = true;
    WriteFile(File(), EncodeSaveBytes(shuffled.dump()));
    const LoadResult<std::string> shown = GameSaver::DecodeFileToJson(File());
    ASSERT_EQ(shown.status, LoadStatus::Ok) << shown.error;
    // The text is written anew from the record that was read, so the fields return to their usual
    // order and the unknown key is gone.
    EXPECT_EQ(shown.record, ordered_json::parse(kFreshJson).dump(2));
    EXPECT_EQ(shown.record->substr(0, 15), "{\n  \"coins\": 1,");
    EXPECT_TRUE(shown.fieldErrors.empty());

    // The new player's level is 1, the same as in the golden text, so the output below must match
    // it again and only the error list shows the damage.
    shuffled["level"] = "two";
    WriteFile(File(), EncodeSaveBytes(shuffled.dump()));
    const LoadResult<std::string> damaged = GameSaver::DecodeFileToJson(File());
    ASSERT_EQ(damaged.status, LoadStatus::Ok) << damaged.error;
    EXPECT_EQ(damaged.record, ordered_json::parse(kFreshJson).dump(2)) << "the level takes its new-player value";
    EXPECT_EQ(damaged.fieldErrors.size(), 1u);
}

}  // namespace
}  // namespace snackline
