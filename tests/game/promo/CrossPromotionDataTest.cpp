// The data file's reader (defaults, ignored keys, wrong types) and content/promo.json's.
#include <gtest/gtest.h>

#include <fstream>

#include "game/promo/CrossPromotionData.h"
#include "game/promo/PromoSettings.h"
#include "support/TempDir.h"

using namespace snackline;

// The banner list is present but has no refresh time, so the default of 10 must hold inside a
// partly filled object as well as for the wholly absent interstitial list. Absent texts of a game
// read as empty.
TEST(CrossPromotionData, AbsentKeysKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    std::string error;
    const auto data = ReadCrossPromotionData(
        R"({"version": 3, "bannerGamesList": {"bannerDataList": [{"storeID": "com.pub.a", "extra": true}]}})", error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->bannerGamesList.bannerRefreshTime, 10);
    EXPECT_TRUE(data->interstitialGamesList.interstitialDataList.empty());
    ASSERT_EQ(data->bannerGamesList.bannerDataList.size(), 1u);
    EXPECT_EQ(data->bannerGamesList.bannerDataList[0], (PromotedGame{"com.pub.a", "", ""}));
}

// One wrong value rejects the whole file instead of just its own entry. The refresh time has to be
// a plain integer in range: "10", 2.5 and 1e12 are all refused, the last although its value is
// whole.
TEST(CrossPromotionData, AKnownKeyOfTheWrongTypeMakesTheFileUnreadable) {
    for (const char* text :
         {R"([1, 2])", R"({"bannerGamesList": []})", R"({"bannerGamesList": {"bannerRefreshTime": "10"}})",
          R"({"bannerGamesList": {"bannerRefreshTime": 1e12}})", R"({"bannerGamesList": {"bannerRefreshTime": 2.5}})",
          R"({"interstitialGamesList": {"interstitialDataList": [{"storeID": 7}]}})",
          R"({"interstitialGamesList": {"interstitialDataList": ["com.pub.a"]}})", "{\"unterminated\": "}) {
        std::string error;
        EXPECT_FALSE(ReadCrossPromotionData(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Unlike the data file, a bad setting costs only itself: it takes its default and adds one
// problem, so two bad values give two. An unknown key is reported too. An empty link is valid and
// raises no problem, while an ftp address is refused. Folder names that would lead elsewhere, such
// as "..", "../up" and "a/b", fall back to the default.
TEST(PromoSettings, ReadsTheAddressAndFolderAndLeavesOutWhatCannotBeUsed) {
    struct Case {
        const char* json;
        const char* link;
        const char* account;
        size_t problems;
    };
    const Case cases[] = {
        {R"({"plistLink": "", "accountName": "Snackline"})", "", "Snackline", 0},
        {R"({"plistLink": "https://cdn.example/p.json", "accountName": "Pub-2"})", "https://cdn.example/p.json",
         "Pub-2", 0},
        {R"({"plistLink": "file:///srv/p.json"})", "file:///srv/p.json", "Snackline", 0},
        {R"({"plistLink": "ftp://cdn.example/p.json"})", "", "Snackline", 1},
        {R"({"plistLink": 5, "accountName": "../up"})", "", "Snackline", 2},
        {R"({"accountName": ".."})", "", "Snackline", 1},
        {R"({"accountName": "a/b"})", "", "Snackline", 1},
        {R"({"address": "https://x"})", "", "Snackline", 1},
        {R"(not json)", "", "Snackline", 1},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the reader opens the file.
        std::ofstream(dir.path / kPromoSettingsFile) << c.json;
        // Declared inside the loop so that each case counts only its own problems.
        std::vector<ContentProblem> problems;
        const PromoSettings s = ReadPromoSettings(dir.path.string(), problems);
        EXPECT_EQ(s.plistLink, c.link) << c.json;
        EXPECT_EQ(s.accountName, c.account) << c.json;
        EXPECT_EQ(problems.size(), c.problems) << c.json;
    }
    testing_support::TempDir none;
    std::vector<ContentProblem> problems;
    EXPECT_EQ(ReadPromoSettings(none.path.string(), problems).plistLink, "");
    EXPECT_TRUE(problems.empty());  // a build without the file simply has no promotion
}
