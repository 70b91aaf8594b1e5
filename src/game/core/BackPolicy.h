// What back does, on every screen of the game: the one table the scenes' back handlers and the tests read.
// Back (Escape, a phone's back gesture, the browser's back button) never throws away what the player
// earned: it answers the open question with its "no", closes what is open the way its own close button
// does, pauses a run, or does nothing; it pays the win panel's plain COLLECT, never a quit. A program that
// can close (a desktop window) is quit only from the start panel, after a question; elsewhere back on the
// start panel is left to the platform (a browser page goes back to where the player came from).
#pragma once

#include <cstdint>
#include <string_view>

namespace snackline {

// The screen that back speaks to: the topmost thing the player sees.
enum class BackScreen : uint8_t {
    Startup,            // the title card and the loading screen
    StartPanel,         // "Main" before the start tap
    QuitQuestion,       // "QUIT?" (from the start panel) or the pause panel's quit question
    Settings,           // the settings panel, from the start panel or the pause panel
    Run,                // a level being played
    PausePanel,         // the run frozen under the pause panel
    HomeQuestion,       // "LEAVE THIS RUN?"
    LevelEnding,        // the money meter reached: the win flow has begun, nothing shown yet
    Countdown,          // the 3-2-1 before an interstitial
    FullScreenAd,       // an interstitial, a rewarded video or any full-screen network ad
    PromoInterstitial,  // the cross-promotion's own full-screen picture
    WinPanel,           // the win panel with its COLLECT shown
    WinPanelBusy,       // the win panel before COLLECT shows, and while a payout counts
    VideoQuestion,      // "WATCH A VIDEO ...?" on the win panel, the reward offer or the stacking result
    GearOffer,          // a hand or pan offered for a video
    Shop,               // the shop
    ShopVideoQuestion,  // the shop's question before an unlock video
    Stacking,           // the stacking game being played
    StackingLeaveQuestion,
    StackingResult,      // the stacking result with its GET shown
    StackingResultBusy,  // the stacking result entering, or paying
};

enum class BackAction : uint8_t {
    Nothing,        // taken; nothing changes
    CloseAd,        // the ad's close button where it shows (a rewarded video closed early pays nothing); else nothing
    AskQuit,        // where the program can close: the "QUIT?" question; elsewhere left to the platform
    AnswerNo,       // the open question's NO
    CloseSettings,  // as the panel's close button (which saves)
    Pause,          // the pause panel over the frozen run
    Resume,         // as RESUME
    Collect,        // as COLLECT / GET: the plain amount, paid once
    Decline,        // the reward offer's NO THANKS: on to the next level, saved
    CloseShop,      // as the shop's ✕ (which saves)
    AskLeave,       // the stacking game's leave question
    ClosePromo,     // as the cross-promotion's ✕
};

struct BackRule {
    BackScreen screen;
    BackAction action;
    std::string_view screenName;  // for tests and log lines
};

inline constexpr BackRule kBackPolicy[] = {
    {BackScreen::Startup, BackAction::Nothing, "startup"},
    {BackScreen::StartPanel, BackAction::AskQuit, "start panel"},
    {BackScreen::QuitQuestion, BackAction::AnswerNo, "quit question"},
    {BackScreen::Settings, BackAction::CloseSettings, "settings"},
    {BackScreen::Run, BackAction::Pause, "run"},
    {BackScreen::PausePanel, BackAction::Resume, "pause panel"},
    {BackScreen::HomeQuestion, BackAction::AnswerNo, "home question"},
    {BackScreen::LevelEnding, BackAction::Nothing, "level ending"},
    {BackScreen::Countdown, BackAction::Nothing, "countdown"},
    {BackScreen::FullScreenAd, BackAction::CloseAd, "full-screen ad"},
    {BackScreen::PromoInterstitial, BackAction::ClosePromo, "promotion"},
    {BackScreen::WinPanel, BackAction::Collect, "win panel"},
    {BackScreen::WinPanelBusy, BackAction::Nothing, "win panel (busy)"},
    {BackScreen::VideoQuestion, BackAction::AnswerNo, "video question"},
    {BackScreen::GearOffer, BackAction::Decline, "hand or pan offer"},
    {BackScreen::Shop, BackAction::CloseShop, "shop"},
    {BackScreen::ShopVideoQuestion, BackAction::AnswerNo, "shop video question"},
    {BackScreen::Stacking, BackAction::AskLeave, "stacking game"},
    {BackScreen::StackingLeaveQuestion, BackAction::AnswerNo, "stacking leave question"},
    {BackScreen::StackingResult, BackAction::Collect, "stacking result"},
    {BackScreen::StackingResultBusy, BackAction::Nothing, "stacking result (busy)"},
};

// The rule of a screen (every screen has one row).
constexpr const BackRule& BackRuleFor(BackScreen screen) {
    for (const BackRule& rule : kBackPolicy)
        if (rule.screen == screen) return rule;
    return kBackPolicy[0];
}
constexpr BackAction BackActionFor(BackScreen screen) {
    return BackRuleFor(screen).action;
}

}  // namespace snackline
