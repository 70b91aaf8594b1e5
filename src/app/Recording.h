// A session as a file: everything that entered the game from outside, frame by frame, so that the session
// replays exactly — headless at full speed, in a window at its own pace, or in the browser.
//
// The format is JSON lines ("snackline recording", format 1), chosen over a compact binary because a
// recording travels with a bug report: it reads and greps as text, a session cut off by a crash or a kill
// loses at most the line being written (each frame's line goes out whole), and it stays small because only
// frames that carry something get a line (a headless run at a fixed step has one time-step line in all).
//
//   line 1, the header:
//     {"recording":"snackline","format":1,"version":"0.1.0","content":"<fingerprint>","seed":7,
//      "backend":"window","canQuit":true,"autoClose":false,"scene":"","settings":["large-text"],
//      "files":{"<data file>":"<Base64>",...}}
//   then one line per frame that has something (f: the world's frame number, 1 = the first step):
//     {"f":12,"dt":0.0166,"rdt":0.0166,"pre":[["pause",1]],"life":[["focus",0],["back",1]],
//      "p":[["d",540,1500],["m",541.5,1490],["u",541.5,1490]],"k":[["Escape",1]],"screen":[540,960]}
//       dt / rdt   the frame's game and real time steps, when they differ from the frame before's;
//       pre        what the platform told between the frame before and this one (a page hidden);
//       life       what the backend raised while it took the frame's input, in order: focus (held),
//                  back (whether the game took it: checked on replay), pause (the app in the background);
//       p, k       the pointer (down/move/up at reference coordinates, 1080x1920) and key events queued
//                  for the frame, the bot's taps and drags among them;
//       screen     the drawable size, when it changed.
//     {"f":40,"web":"https://..."}   the game started a web request in that frame
//   and last: {"end":3600,"seconds":60.0}   (absent when the session was cut off)
//   or, in a recording taken from a session still going (the page's snacklineRecording()),
//             {"end":3600,"seconds":60.0,"quit":false}: the session went on, so a replay stops at that
//             frame without quitting the game (a quit would save, which the session did not)
//
// What the game reads from outside, and where each comes from on replay: the time steps, the pointer, the
// keys, back, focus, the app's pauses and the drawable size (recorded); the random source (the recorded
// seed: every other seeded source of the run derives from it, the ad simulation included); whether a
// full-screen ad closes itself and whether the game may offer to quit (recorded with the backend); the save
// file and the preferences at the start (recorded whole, written into the replay's own data directory);
// the content (checked by its fingerprint, never recorded); the clock (never read: game time is the sum of
// the steps); installed apps (no backend that records answers yes). The web's answers are not recorded: a
// session that fetched anything is refused on replay, with the address it fetched.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/InputTap.h"
#include "platform/World.h"

namespace snackline {

inline constexpr int kRecordingFormat = 1;
// A recording larger than this is not read (an hour of play in a window is about 6 MB).
inline constexpr std::uintmax_t kMaxRecordingBytes = 256u << 20;
// No frame number beyond this is read (two years of play at 60 frames a second): a damaged end line
// cannot make a replay run for ever.
inline constexpr uint64_t kMaxRecordingFrame = uint64_t{1} << 32;

struct RecordingHeader {
    int format = kRecordingFormat;
    std::string version;  // the program's version
    std::string content;  // the content folder's fingerprint
    uint64_t seed = 0;
    std::string backend;  // "headless", "window" or "browser": what the session was played on
    bool canQuit = false;
    bool autoClose = true;  // full-screen ads close themselves at their end (headless)
    std::string scene;      // the scene the session started in (empty: the start-up scene)
    std::vector<std::string> settings;
    std::map<std::string, std::vector<uint8_t>> files;  // the data directory's files at the start
};

struct RecordedLife {
    platform::LifeEvent event;
    bool value;
};

struct RecordedFrame {
    uint64_t frame = 0;
    float dt = 0.0f, realDt = 0.0f;  // as in effect for this frame (the reader fills in the unchanged ones)
    std::vector<RecordedLife> before, life;
    std::vector<platform::PointerEvent> pointers;
    std::vector<platform::KeyEvent> keys;
    std::optional<std::pair<int, int>> screen;
};

struct Recording {
    RecordingHeader header;
    std::vector<RecordedFrame> frames;  // frames that carry something, in order
    uint64_t lastFrame = 0;             // the session's last frame (the end line's, or the last one read)
    bool ended = false;                 // the end line was read
    bool quitAtEnd = true;              // the session quit at its end (false: a recording taken while it went on)
    double seconds = 0.0;               // game seconds (the end line's, or the sum of the steps read)
    std::string damage;                 // why reading stopped before the end; empty when the file is whole
    std::string webAddress;             // the first address the session fetched; empty when none

    // The time steps in effect at a frame (frames without a line keep the last ones).
    std::pair<float, float> StepsAt(uint64_t frame) const;
};

// Reads a recording. Null with `error` when even the header cannot be used; otherwise every line up to
// the first damaged one (a line that does not parse, an event out of range, frames out of order), with
// the reason in `damage`.
std::optional<Recording> ParseRecording(std::string_view text, std::string& error);
std::optional<Recording> ReadRecordingFile(const std::filesystem::path& path, std::string& error);

// The program's version as recordings carry it.
const char* ProgramVersion();

// Writes a session as it goes. The file is made as the save file is (created fresh beside the target,
// never through a link, then renamed into place) and every frame's line is written whole at once, so a
// crash or a kill leaves every frame played before it.
class SessionRecorder : public platform::InputTap {
public:
    SessionRecorder() = default;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;
    ~SessionRecorder() override;

    // Creates the file with its header; false with `error` naming the file.
    bool Open(const std::filesystem::path& path, const RecordingHeader& header, std::string& error);
    // Writes the end line and closes the file (flushed to disk).
    void Finish(uint64_t lastFrame, double seconds);
    // The end line for a session that ended at `lastFrame` (quit: whether it quit there, or goes on and
    // this is a copy of it so far).
    static std::string EndLine(uint64_t lastFrame, double seconds, bool quit);
    bool open() const { return fd_ >= 0; }
    // False once a write failed (logged once; the session goes on unrecorded).
    bool healthy() const { return !failed_; }
    uint64_t bytesWritten() const { return written_; }

    void FrameStarted(uint64_t frame, float dt, float realDt) override;
    void Raised(platform::LifeEvent event, bool value) override;
    void InputTaken(const std::vector<platform::PointerEvent>& pointers, const std::vector<platform::KeyEvent>& keys,
                    const platform::Screen& screen) override;
    void WebRequested(const std::string& url) override;

private:
    void Write(const std::string& line);

    int fd_ = -1;
    bool failed_ = false;
    uint64_t written_ = 0;
    std::filesystem::path path_;
    uint64_t frame_ = 0;
    bool polling_ = false;  // between the frame's start and the end of its input step
    bool webSeen_ = false;
    float lastDt_ = -1.0f, lastRealDt_ = -1.0f;
    int lastW_ = platform::Screen{}.width, lastH_ = platform::Screen{}.height;
    float dt_ = 0.0f, realDt_ = 0.0f;
    std::vector<RecordedLife> before_, life_;
    std::string line_;
};

// A backend that plays a recording into the world: the frame's recorded input instead of the player's,
// around a real backend that still draws, sounds and keeps its window alive (or a headless one). When the
// game answers differently from the recording (back taken where it was not), it says so once: the replay
// has left the recorded session.
class ReplayBackend : public platform::Backend {
public:
    ReplayBackend(platform::Backend& inner, const Recording& recording);

    // Before the world steps frame `frame`: what came between the frames.
    void BeforeStep(platform::World& world, uint64_t frame);
    // Steps the world (on this backend) through its next frame as the session did: what came between the
    // frames, then the frame at its recorded time steps. Returns the frame's real step, for pacing.
    float StepNext(platform::World& world);
    void PollInput(platform::World& world) override;
    void Render(platform::World& world) override { inner_.Render(world); }
    void SoundStarted(platform::AudioSource& s) override { inner_.SoundStarted(s); }
    void SoundStopped(platform::AudioSource& s) override { inner_.SoundStopped(s); }
    void VolumeChanged(platform::AudioSource& s) override { inner_.VolumeChanged(s); }
    void PrepareClip(const std::shared_ptr<const platform::AudioClip>& clip) override { inner_.PrepareClip(clip); }
    // Nothing leaves a replay: no link opens, no haptic plays, the screen saver is left alone.
    void PersistentDataChanged() override { inner_.PersistentDataChanged(); }
    bool QuitRequested() const override { return inner_.QuitRequested(); }
    bool CanQuit() const override { return recording_.header.canQuit; }

    // The first frame at which the game left the recorded session (0: it has not).
    uint64_t divergedAt() const { return divergedAt_; }
    const std::string& divergence() const { return divergence_; }

private:
    const RecordedFrame* FrameAt(uint64_t frame);
    void Raise(platform::World& world, const std::vector<RecordedLife>& events);

    platform::Backend& inner_;
    const Recording& recording_;
    size_t next_ = 0;  // the next recorded frame not yet played
    uint64_t divergedAt_ = 0;
    std::string divergence_;
    std::pair<int, int> screen_{platform::Screen{}.width, platform::Screen{}.height};
};

}  // namespace snackline
