// snackline: parses the command line and hands over to the game, a save-file decoder or the content check.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>

#include "app/App.h"
#include "game/content/LayoutGenerator.h"
#include "game/save/AccessSettings.h"
#include "platform/Web.h"

namespace {

// A frame time the game can play at: finite, and no longer than the 0.1 s a frame is ever clamped to
// (longer steps let the runner pass through gates and the level end). Far below 0.1 ms a run would
// take forever to reach even its time bound.
const CLI::Validator kFrameTime(
    [](std::string& text) -> std::string {
        double seconds = 0.0;
        // The cast is tested first, so the range tests only ever read a number that parsed. Both
        // bounds are allowed: 0.0001 and 0.1 pass, 0.2 is refused. NaN needs the isfinite test,
        // because both comparisons are false for it.
        if (!CLI::detail::lexical_cast(text, seconds) || !std::isfinite(seconds) || seconds < 0.0001 || seconds > 0.1)
            return "frame time " + text + " is not a number of seconds from 0.0001 to 0.1";
        // For CLI11 an empty string means the value is valid; any other text becomes the error
        // message.
        return {};
    },
    "SECONDS in [0.0001, 0.1]");

// The cross-promotion fetches only these.
const CLI::Validator kPromoAddress(
    [](std::string& text) -> std::string {
        const std::string scheme = platform::WebScheme(text);
        if (scheme == "http" || scheme == "https" || scheme == "file") return {};
        return "address " + text + " is not an http, https or file address";
    },
    "URL");

// Runs only when the option is given, so leaving the option out is still allowed; it catches an
// explicit empty argument, such as --data-dir "" from an unset shell variable.
const CLI::Validator kNotEmpty([](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
                               "");

// Declares the whole command line, parses it once, then runs the chosen tool or the game and
// returns the exit code. CLI11 keeps references to the bound variables, so the options struct,
// file names and layout request must all stay alive until the parse is done.
int Main(int argc, char** argv) {
    snackline::AppOptions o;
    CLI::App app{"Snackline: a casual runner game. Without a subcommand it plays (in a window unless --headless)."};
    // Set before any subcommand is added, because subcommands take this setting from their parent
    // when they are created.
    app.fallthrough();  // --content and --data-dir may also follow a subcommand
    app.add_flag("--headless", o.headless, "Run without window or audio at a fixed frame time");
    app.add_option("--dt", o.dt,
                   "Fixed frame time in seconds (headless default 1/60; in a window it replaces the measured time)")
        ->check(kFrameTime);
    app.add_option("--data-dir", o.dataDir, "Persistent data directory (save file, preferences); created if need be")
        ->check(kNotEmpty);
    app.add_option("--content", o.contentDir, "Content folder (catalogue.json, levels/)")->check(kNotEmpty);
    app.add_option("--seed", o.seed, "Seed of the random source: the same seed and input repeat a run");
    // The pointer is kept because --bot-skill depends on this option, while --scene and --replay
    // rule it out.
    CLI::Option* autoplay =
        app.add_option("--autoplay", o.autoplay, "Let a bot play N levels through every panel, then exit")
            ->check(CLI::NonNegativeNumber);
    app.add_option("--bot-skill", o.botSkill,
                   "How well the autoplay bot plays the track: novice, casual or expert (slower to react, less "
                   "steady, less often through the better gate the lower the skill); without it the bot plays "
                   "as always")
        ->check(CLI::IsMember({"novice", "casual", "expert"}))
        ->needs(autoplay);
    app.add_option("--scene", o.scene,
                   "Start in the named scene instead of the start-up scene (Sandbox: the level designers' "
                   "track sandbox)")
        ->check(kNotEmpty)
        ->excludes(autoplay);
    // get_option throws for a name that is not registered yet, so --scene has to be added above
    // this line. The same holds for the options --replay looks up by name.
    app.add_option("--layout", o.layout,
                   "Play this one layout file (content format) level after level: the level designers' loop; "
                   "a file that fails the content check is refused (exit 1)")
        ->check(kNotEmpty)
        ->excludes(app.get_option("--scene"));
    app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame (window backend)");
    app.add_option("--draw-from", o.drawFrom,
                   "Draw nothing before frame N (window backend): a picture of a late frame comes sooner, "
                   "the same as when every frame is drawn")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--promo", o.promo,
                   "Address of the cross-promotion's data file (http, https or file), instead of content/promo.json's")
        ->check(kPromoAddress);
    // The accepted names come from the settings table, so a new entry there is accepted here
    // without a change; the list in the help text below is written by hand and has to be kept in
    // step.
    std::vector<std::string> settingNames;
    for (const snackline::AccessSettingInfo& info : snackline::AccessSettingTable()) settingNames.push_back(info.name);
    app.add_option("--setting", o.settings,
                   "Turn an accessibility setting on before the run and keep it on (large-text, reduced-motion, "
                   "colour-safe, left-handed); may be repeated")
        ->check(CLI::IsMember(settingNames));
    app.add_option("--events", o.events, "Write the events stream, one JSON object a line ('-' = stdout)");
    CLI::Option* record =
        app.add_option("--record", o.record,
                       "Record the session (every input, frame by frame) to FILE as it goes, for --replay")
            ->check(kNotEmpty);
    // The exclusions keep out options that would compete with what the recording sets, such as its
    // seed or start scene. CLI11 applies an exclusion in both directions, so the order on the
    // command line does not matter.
    app.add_option("--replay", o.replay,
                   "Replay a recorded session (headless at full speed, in a window at its pace), then stop")
        ->check(kNotEmpty)
        ->excludes(record)
        ->excludes(autoplay)
        ->excludes(app.get_option("--seed"))
        ->excludes(app.get_option("--scene"))
        ->excludes(app.get_option("--setting"))
        ->excludes(app.get_option("--dt"))
        ->excludes(app.get_option("--promo"))
        ->excludes(app.get_option("--layout"));

    std::string saveFile;
    CLI::App* save = app.add_subcommand("save", "Save file tools");
    CLI::App* show = save->add_subcommand("show", "Decode a save file to JSON (exit 1 when it cannot be read)");
    show->add_option("FILE", saveFile, "The save file")->required();
    // Exactly one tool must follow: "save" alone is a parse error and ends with exit code 2. The
    // other tool groups do the same.
    save->require_subcommand(1);
    CLI::App* content = app.add_subcommand("content", "Content tools");
    content->add_subcommand("check", "Validate the content folder (exit 1 on a problem)");
    content->require_subcommand(1);
    // Options that are not given leave the request's own defaults in place. The food arrives as
    // text and is turned into the request's type only after the parse.
    snackline::LayoutRequest generateRequest;
    std::string foodName;
    CLI::App* layout = app.add_subcommand("layout", "Level designers' tools");
    CLI::App* generate = layout->add_subcommand(
        "generate",
        "Write a new layout (content format) to stdout: the same food, seed, difficulty and length "
        "give the same bytes");
    generate->add_option("--food", foodName, "Food type: pizza, donut, hotdog, burger or coffee")
        ->required()
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // The same lookup is used again after the parse, so a name that passes here can be
                // dereferenced there.
                return snackline::FoodNamed(text) ? ""
                                                  : "food " + text + " is not pizza, donut, hotdog, burger or coffee";
            },
            "FOOD"));
    // This seed belongs to the draft and is separate from the game's --seed. A subcommand matches
    // its own options before falling through, so "layout generate --seed 7" sets the draft's seed.
    generate->add_option("--seed", generateRequest.seed, "Seed of the draft")->required();
    generate->add_option("--difficulty", generateRequest.difficulty, "From 1 (gentle) to 10 (hard); default 5")
        ->check(CLI::Range(snackline::kMinDifficulty, snackline::kMaxDifficulty));
    generate
        ->add_option("--length", generateRequest.length,
                     "Units from the start to the finish line (default: by the difficulty)")
        ->check(CLI::Range(snackline::kMinLayoutLength, snackline::kMaxLayoutLength));
    layout->require_subcommand(1);
    std::string recordingFile;
    CLI::App* replay = app.add_subcommand("replay", "Recording tools");
    CLI::App* info = replay->add_subcommand(
        "info", "What a recording holds and what its session did (exit 1 when unreadable, 2 when not replayable)");
    info->add_option("FILE", recordingFile, "The recording")->required();
    replay->require_subcommand(1);

    // Both help exceptions derive from ParseError, so they must be caught first; otherwise --help
    // would be reported as a bad command line with exit code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "snackline: %s (see --help)\n", e.what());
        return 2;
    }
    // Whether an option was given is asked of the parser, since a value equal to the default would
    // look the same as no option at all.
    o.seeded = app.count("--seed") > 0;
    o.fixedDt = app.count("--dt") > 0;
    // A subcommand converts to true when it was parsed, and the first match wins. Testing the
    // content group itself is enough, because it requires its one tool, check.
    if (*show) return snackline::SaveShow(saveFile);
    if (*content) return snackline::ContentCheck(o.contentDir);
    if (*info) return snackline::ReplayInfo(recordingFile, o.contentDir);
    if (*generate) {
        generateRequest.food = *snackline::FoodNamed(foodName);
        const snackline::GeneratedLayout made = snackline::GenerateLayout(generateRequest);
        // The reason goes to stderr and nothing to stdout, so output redirected to a file never
        // receives an error text as a layout.
        if (!made.error.empty()) {
            std::fprintf(stderr, "snackline: layout generate: %s\n", made.error.c_str());
            return 2;
        }
        // fputs adds no newline, so stdout carries the generated text and nothing more.
        std::fputs(made.json.c_str(), stdout);
        return 0;
    }
    return snackline::RunGame(o);
}

}  // namespace

// Anything the run did not expect ends it with one line instead of an abort (the save on disk is never
// half written: saves go through a temporary file).
int main(int argc, char** argv) {
    // Main catches only parse errors itself. Whatever the option declarations, the tools or the
    // game throw arrives here, is printed, and falls through to exit code 1.
    try {
        return Main(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "snackline: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "snackline: stopped by an unknown error\n");
    }
    return 1;
}
