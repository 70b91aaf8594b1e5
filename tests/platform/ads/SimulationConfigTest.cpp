// Reading the simulated ad SDK's settings: values that fit are taken, everything else is reported and
// keeps its default.
#include "platform/ads/SimulationConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::ads;

namespace {

// Runs ReadSimulationConfig once per row and compares the number of reported problems and two of
// the resulting fields. Expected defaults come from a default-constructed SimulationConfig, not
// from written numbers, so a changed default does not break the rows about rejected input.
TEST(SimulationConfigReader, TakesWhatFitsAndReportsTheRest) {
    const SimulationConfig defaults;
    struct Case {
        const char* name;
        const char* text;
        // Names the member that holds the settings: in the first row fillRate 0.25 is read from
        // under "simulation". When the text lacks that member, the second row expects the defaults
        // and no problem.
        const char* key;
        // Counts rejected values and unknown keys one by one: "fill", "fil" and "video" make 3.
        // Text that cannot be parsed counts as 1.
        size_t problems;
        double interstitialFill;  // what the reader leaves for interstitial.fillRate
        double startLatency;
    };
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
        // A fresh list per row keeps one row's problems out of the next row's count.
        std::vector<SimulationConfigProblem> problems;
        const SimulationConfig config = ReadSimulationConfig(c.text, c.key, problems);
        EXPECT_EQ(problems.size(), c.problems);
        EXPECT_EQ(config.interstitial.fillRate, c.interstitialFill);
        EXPECT_EQ(config.startLatency, c.startLatency);
    }
}

// The numbers all differ, so a value stored in the wrong field fails its check. The four empty
// format objects must pass without a problem.
TEST(SimulationConfigReader, ReadsEveryField) {
    std::vector<SimulationConfigProblem> problems;
    const SimulationConfig c = ReadSimulationConfig(R"({
        "startLatency": 0.1, "startFailureRate": 0.2, "rewardedVideoRetryDelay": 7, "autoClose": false,
        "appOpen": {"fillRate": 0.3, "loadLatency": 0.4, "showFailureRate": 0.5, "earlyCloseRate": 0.6,
                    "adLength": 8, "closeButtonDelay": 9},
        "banner": {}, "interstitial": {}, "rewardedVideo": {}, "rewardedInterstitial": {}
    })",
                                                    "", problems);
    EXPECT_TRUE(problems.empty());
    // Exact comparison needs fields of type double: 0.1 narrowed to float would no longer equal
    // the literal.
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
