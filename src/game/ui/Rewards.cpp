// Rewards: paying coins and counting them on the counter, the notice flash, and the video questions.
#include "game/ui/Rewards.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "game/save/DataManager.h"
#include "platform/GameObject.h"
#include "platform/World.h"

namespace snackline {

namespace {

// Pays coins into the record, shows the result and words the video questions. PayCoins changes the
// record first and then gives the new total to the CoinCounter on the text's object, so the screen
// follows what is already paid. A counter holds one count at a time: Set and CountTo end the old
// one before they write. FlashNotice chains a fade to a named timed call on its owner.
constexpr float kNoticeFadeSeconds = 0.2f;
constexpr float kNoticeHoldSeconds = 1.6f;

std::string Upper(std::string s) {
    // toupper is undefined for negative values other than EOF, and a plain char may be negative,
    // hence the cast through unsigned char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Looked up before it is added, so a later count finds the same counter and can end the one still
// running.
CoinCounter& CoinCounter::Of(platform::Text& text) {
    platform::GameObject& go = text.gameObject();
    if (auto* counter = go.GetComponent<CoinCounter>()) return *counter;
    return *go.AddComponent<CoinCounter>();
}

void CoinCounter::Set(int value) {
    // A count left running would write over the value at its next step.
    count_.Kill();
    if (auto* text = GetComponent<platform::Text>()) text->text = std::to_string(value);
}

void CoinCounter::CountTo(int total, float seconds) {
    auto* text = GetComponent<platform::Text>();
    if (!text) return;
    count_.Kill();
    int64_t shown = 0;
    const std::string& now = text->text;
    // The whole text must be a number: "12a" reads as 12 but stops short of the end, and an empty
    // text is an error. Both go straight to the total.
    const auto [end, error] = std::from_chars(now.data(), now.data() + now.size(), shown);
    // Something that is not a number, or more than the total, is not counted from.
    if (error != std::errc() || end != now.data() + now.size() || shown >= total || seconds <= 0.0f) {
        Set(total);
        return;
    }
    const int64_t from = shown;
    count_ = world()
                 .tweens
                 .Float(lifeRef(), 0.0f, 1.0f, seconds,
                        [this, from, total](float share) {
                            // A share outside 0 to 1 would show numbers beyond the two ends.
                            const double s = std::clamp(static_cast<double>(share), 0.0, 1.0);
                            // Rounded down to whole coins: from 120 to 150 at a share of 0.5, the
                            // step is 15 and the text shows 135.
                            const auto step = static_cast<int64_t>(std::floor(static_cast<double>(total - from) * s));
                            if (auto* t = GetComponent<platform::Text>()) t->text = std::to_string(from + step);
                        })
                 .OnComplete([this, total] {
                     // Written exactly, whatever share the last step had: at 0.99 of 30 coins the
                     // rounding down gives only 29.
                     if (auto* t = GetComponent<platform::Text>()) t->text = std::to_string(total);
                 });
}

GameData* PayCoins(int coins, platform::Text* counter) {
    DataManager* dm = DataManager::Instance();
    if (!dm) return nullptr;
    GameData* d = &dm->gameDta;
    dm->ChangeCoins(std::max(0, coins));
    // The total is read after the payment, so the counter aims at what the record really holds
    // rather than at a sum of its own.
    if (counter) CoinCounter::Of(*counter).CountTo(d->coins, 1.0f);
    return d;
}

void FlashNotice(platform::Component& owner, platform::Image* notice, const std::string& hideName) {
    if (!notice) return;
    // Drops the hide left by an earlier flash, which could fire during this fade. The same cancel
    // runs when the fade ends, so only one hide by this name is waiting.
    owner.CancelInvoke(hideName);
    owner.world().tweens.Fade(*notice, 1.0f, kNoticeFadeSeconds).OnComplete([&owner, notice, hideName] {
        owner.CancelInvoke(hideName);
        owner.Invoke(hideName, kNoticeHoldSeconds, [notice] { notice->color.a = 0.0f; });
    });
}

std::string MultiplierVideoQuestion(int multiplier, int coins) {
    return "WATCH A VIDEO FOR " + std::to_string(multiplier) + "\u00D7 = " + std::to_string(coins) + " COINS?";
}

std::string CoinsVideoQuestion(int coins) {
    return "WATCH A VIDEO FOR " + std::to_string(coins) + " COINS?";
}

std::string UnlockVideoQuestion(const std::string& gear) {
    return "WATCH A VIDEO TO UNLOCK THIS " + Upper(gear) + "?";
}

// The count is printed as given, so the caller includes the video being asked about: with one of
// three watched, it passes 2 and 3.
std::string UnlockVideoQuestion(const std::string& gear, int watchedAfter, int needed) {
    return "WATCH A VIDEO TO UNLOCK THIS " + Upper(gear) + " " + std::to_string(watchedAfter) + "/" +
           std::to_string(needed) + "?";
}

}  // namespace snackline
