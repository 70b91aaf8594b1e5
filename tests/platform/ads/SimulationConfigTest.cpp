// Reading the simulated ad SDK's settings: values that fit are taken, everything else is reported and
// keeps its default.
#include "platform/ads/SimulationConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace platform::ads;

namespace {

TEST(SimulationConfigReader, TakesWhatFitsAndReportsTheRest) {
    // Expected values are taken from a default config instead of being written out, so changing a
    // default does not break these cases.
    const SimulationConfig defaults;
    struct Case {
        const char* name;
        const char* text;
        // Names the member that holds the settings; when it is empty, the whole text is the
        // settings object.
        const char* key;
        size_t problems;
        double interstitialFill;  // what the reader leaves for interstitial.fillRate
        double startLatency;
    };
    // Each bad entry counts once, and reading goes on after it. The unknown keys case has three:
    // fill at the top, fil inside interstitial, and video, which is no format. A stranger beside
    // the settings object, such as accountName, is not reported, and neither is an absent key.
    // Text that cannot be parsed, or that is not an object, gives a single problem and leaves
    // every checked value at its default.
    const Case cases[] = {
        {"under its key",
         R"({"accountName":"GooglePlay","simulation":{"startLatency":2,"interstitial":{"fillRate":0.25}}})",
         "simulation", 0, 0.25, 2.0},
        {"key absent", R"({"accountName":"GooglePlay"})", "simulation", 0, defaults.interstitial.fillRate,
         defaults.startLatency},
        {"the object itself", R"({"startLatency":0})", "", 0, defaults.interstitial.fillRate, 0.0},
        {"chance above 1", R"({"interstitial":{"fillRate":1.5}})", "", 1, defaults.interstitial.fillRate,
         defaults.startLatency},
        {"negative and text", R"({"startLatency":-1,"interstitial":{"fillRate":"all"}})", "", 2,
         defaults.interstitial.fillRate, defaults.startLatency},
        {"unknown keys", R"({"fill":1,"interstitial":{"fil":1},"video":{}})", "", 3, defaults.interstitial.fillRate,
         defaults.startLatency},
        {"format not an object", R"({"interstitial":0.5,"autoClose":"yes"})", "", 2, defaults.interstitial.fillRate,
         defaults.startLatency},
        {"not JSON", R"({"startLatency":)", "simulation", 1, defaults.interstitial.fillRate, defaults.startLatency},
        {"not an object", "[1,2]", "", 1, defaults.interstitial.fillRate, defaults.startLatency},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, since the count below must cover this read alone.
        std::vector<SimulationConfigProblem> problems;
        const SimulationConfig config = ReadSimulationConfig(c.text, c.key, problems);
        EXPECT_EQ(problems.size(), c.problems);
        EXPECT_EQ(config.interstitial.fillRate, c.interstitialFill);
        EXPECT_EQ(config.startLatency, c.startLatency);
    }
}

TEST(SimulationConfigReader, ReadsEveryField) {
    std::vector<SimulationConfigProblem> problems;
    // The numbers are all different, so a value stored in the wrong field would show. The four
    // empty formats must be accepted without a problem: a format may leave out all its fields.
    const SimulationConfig c = ReadSimulationConfig(R"({
        "startLatency": 0.1, "startFailureRate": 0.2, "rewardedVideoRetryDelay": 7, "autoClose": false,
        "appOpen": {"fillRate": 0.3, "loadLatency": 0.4, "showFailureRate": 0.5, "earlyCloseRate": 0.6,
                    "adLength": 8, "closeButtonDelay": 9},
        "banner": {}, "interstitial": {}, "rewardedVideo": {}, "rewardedInterstitial": {}
    })",
                                                    "", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(c.startLatency, 0.1);
    EXPECT_EQ(c.startFailureRate, 0.2);
    EXPECT_EQ(c.rewardedVideoRetryDelay, 7.0);
    EXPECT_FALSE(c.autoClose);
    EXPECT_EQ(c.appOpen.fillRate, 0.3);
    EXPECT_EQ(c.appOpen.loadLatency, 0.4);
    EXPECT_EQ(c.appOpen.showFailureRate, 0.5);
    EXPECT_EQ(c.appOpen.earlyCloseRate, 0.6);
    EXPECT_EQ(c.appOpen.adLength, 8.0);
    EXPECT_EQ(c.appOpen.closeButtonDelay, 9.0);
}

}  // namespace

// Every time of the settings, in the SDK's part and in each format's, takes 0 to 120 s; a longer one
// (an ad of 1e9 s never closes itself headless) is named by its field and keeps its default.
TEST(SimulationConfigReader, EveryTimeIsBoundedToTwoMinutes) {
    using SdkTime = double SimulationConfig::*;
    using FormatTime = double FormatSimulation::*;
    // Each table pairs a JSON key with a pointer to the member it fills, so one loop can write the
    // text and read back the matching field. A time added to the settings needs a row here to be
    // covered.
    const std::pair<const char*, SdkTime> sdkTimes[] = {
        {"startLatency", &SimulationConfig::startLatency},
        {"rewardedVideoRetryDelay", &SimulationConfig::rewardedVideoRetryDelay}};
    const std::pair<const char*, FormatSimulation SimulationConfig::*> formats[] = {
        {"banner", &SimulationConfig::banner},
        {"interstitial", &SimulationConfig::interstitial},
        {"rewardedVideo", &SimulationConfig::rewardedVideo},
        {"rewardedInterstitial", &SimulationConfig::rewardedInterstitial},
        {"appOpen", &SimulationConfig::appOpen}};
    const std::pair<const char*, FormatTime> formatTimes[] = {
        {"loadLatency", &FormatSimulation::loadLatency},
        {"adLength", &FormatSimulation::adLength},
        {"closeButtonDelay", &FormatSimulation::closeButtonDelay}};
    struct Field {
        std::string place;
        std::string text;  // the field set to "%"
        // Fetches this field from any config, so the same function reads both the result and the
        // default it is compared with.
        std::function<double(const SimulationConfig&)> read;
    };
    // Two times of the SDK and three for each of five formats make 2 + 5 * 3 = 17 fields. A
    // format's field is reached in two steps, first the format within the config and then the time
    // within the format, and its place is written with a dot, as in banner.adLength.
    std::vector<Field> fields;
    for (const auto& [key, member] : sdkTimes)
        fields.push_back(
            {key, std::string("{\"") + key + "\":%}", [m = member](const SimulationConfig& c) { return c.*m; }});
    for (const auto& [format, of] : formats)
        for (const auto& [key, member] : formatTimes)
            fields.push_back({std::string(format) + "." + key, std::string("{\"") + format + "\":{\"" + key + "\":%}}",
                              [o = of, m = member](const SimulationConfig& c) { return (c.*o).*m; }});

    const SimulationConfig defaults;
    // Both ends of the range are allowed, so 0 and 120 fit. 120.5 is just past the upper end, 1e9
    // far past it and written with an exponent, and -1 lies below the lower end.
    const struct {
        const char* value;
        bool fits;
    } values[] = {{"0", true}, {"120", true}, {"120.5", false}, {"1e9", false}, {"-1", false}};
    for (const Field& f : fields) {
        for (const auto& v : values) {
            SCOPED_TRACE(f.place + " = " + v.value);
            // Works on a copy, because the field's text is used again for the next value. For
            // banner.adLength and 120.5 it becomes {"banner":{"adLength":120.5}}.
            std::string text = f.text;
            text.replace(text.find('%'), 1, v.value);
            std::vector<SimulationConfigProblem> problems;
            const SimulationConfig config = ReadSimulationConfig(text, "", problems);
            if (v.fits) {
                EXPECT_TRUE(problems.empty());
                // The value is read back as well, since a reader that ignored the field would also
                // report no problem.
                EXPECT_EQ(f.read(config), std::stod(v.value));
                continue;
            }
            // This has to stop the test on failure, because the lines after it read the first
            // problem and an empty list has none.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].place, f.place);
            EXPECT_NE(problems[0].what.find("from 0 to 120"), std::string::npos) << problems[0].what;
            // A time out of range is not cut down to the nearest limit: 120.5 leaves the default,
            // not 120.
            EXPECT_EQ(f.read(config), f.read(defaults));
        }
    }
}
