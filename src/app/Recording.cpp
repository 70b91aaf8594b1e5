// The recording's writer and reader (the format is described in Recording.h). The replaying backend is in
// ReplayBackend.cpp, so that the reader builds without the engine (the fuzz target compiles it alone).
#include "app/Recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <tuple>

#include "game/save/SaveCodec.h"
#include "platform/DataFile.h"

#ifndef SNACKLINE_VERSION
// The fallback when the build defines no version of its own; a definition given on the compiler's
// command line wins, because of the guard above. ProgramVersion returns whichever of the two is in
// effect.
#define SNACKLINE_VERSION "0.0.0"
#endif

namespace snackline {

using platform::Key;
using platform::LifeEvent;
using platform::PointerAction;

namespace {

// clang-format off
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kKeyNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Up", "Down", "Left", "Right", "Space", "Enter", "Escape", "Tab", "Backspace",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
// clang-format on

const char* LifeName(LifeEvent e) {
    switch (e) {
        case LifeEvent::Focus:
            return "focus";
        case LifeEvent::Back:
            return "back";
        case LifeEvent::Pause:
            return "pause";
    }
    return "?";
}

// Finds the event by trying LifeName on each one, so writer and reader share one spelling. A new
// event has to join this list as well as the switch in LifeName, or every line that carries it is
// refused as unknown.
std::optional<LifeEvent> LifeFromName(const std::string& name) {
    for (LifeEvent e : {LifeEvent::Focus, LifeEvent::Back, LifeEvent::Pause})
        if (name == LifeName(e)) return e;
    return std::nullopt;
}

// The position in kKeyNames is the key's value, and the recorder indexes the same array, so the
// names must stay in the order of the enum. The array is sized by Key::Count: a name left out
// would leave a null pointer at the end, which this comparison cannot take.
std::optional<Key> KeyFromName(const std::string& name) {
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

// Shortest text that reads back as the same float.
void AppendFloat(std::string& out, float v) {
    char buf[32];
    // Nine significant digits bring any 32-bit float back unchanged: 0.1f goes out as 0.100000001,
    // while 0.5f stays 0.5. Fewer digits could let a replay drift from the session.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    out += buf;
}

// Appends one member such as ,"life":[["focus",1],["back",0]]. The comma comes first, so the
// object must already hold a member; InputTaken opens each line with the frame number. The names
// need no escaping, since they come from LifeName.
void AppendLife(std::string& out, const char* key, const std::vector<RecordedLife>& events) {
    out += ",\"";
    out += key;
    out += "\":[";
    for (size_t i = 0; i < events.size(); ++i) {
        if (i) out += ',';
        out += "[\"";
        out += LifeName(events[i].event);
        out += events[i].value ? "\",1]" : "\",0]";
    }
    out += ']';
}

// Reference coordinates a pointer can have (the canvas, with a wide margin for drags off its edge).
bool PlausiblePosition(float v) {
    return std::isfinite(v) && std::fabs(v) <= 100000.0f;
}

// A time step as the game can take it (the command line's bounds, and no step at all while paused).
bool PlausibleStep(double v) {
    return std::isfinite(v) && v >= 0.0 && v <= 1.0;
}

// Thrown by the readers below and caught in ParseRecording, where its place decides the outcome:
// in the header it refuses the whole recording, in a later line it becomes the damage text and the
// frames before it are kept.
struct LineError {
    std::string what;
};

std::vector<RecordedLife> ReadLife(const nlohmann::json& list) {
    if (!list.is_array()) throw LineError{"a life list that is not a list"};
    std::vector<RecordedLife> out;
    for (const auto& e : list) {
        // The order matters: the size is tested before the elements are looked at, because
        // indexing a constant JSON array past its end is undefined.
        if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_number_integer())
            throw LineError{"a life event that is not [name, 0 or 1]"};
        const std::optional<LifeEvent> kind = LifeFromName(e[0].get<std::string>());
        if (!kind) throw LineError{"an unknown life event " + e[0].dump()};
        // Any integer other than 0 counts as true, though the recorder writes just 0 and 1.
        out.push_back({*kind, e[1].get<int64_t>() != 0});
    }
    return out;
}

// Fills the header in place and throws at the first fault, so a header half filled must be
// dropped, as ParseRecording does. The recording mark, the format and the seed are required; the
// other members may be absent and then keep the defaults they came with.
void ReadHeader(const nlohmann::json& h, RecordingHeader& header) {
    auto str = [&](const char* key, std::string& to) {
        if (!h.contains(key)) return;
        if (!h[key].is_string()) throw LineError{std::string("the header's ") + key + " is not a text"};
        to = h[key].get<std::string>();
    };
    auto flag = [&](const char* key, bool& to) {
        if (!h.contains(key)) return;
        if (!h[key].is_boolean()) throw LineError{std::string("the header's ") + key + " is not true or false"};
        to = h[key].get<bool>();
    };
    if (!h.is_object() || !h.contains("recording") || h["recording"] != "snackline")
        throw LineError{"it is not a snackline recording"};
    if (!h.contains("format") || !h["format"].is_number_integer()) throw LineError{"its header has no format"};
    // Compared as written: a format far out of range must not wrap round to this one.
    if (h["format"] != kRecordingFormat)
        throw LineError{"it is of format " + h["format"].dump() + "; this program reads format " +
                        std::to_string(kRecordingFormat)};
    header.format = kRecordingFormat;
    str("version", header.version);
    str("content", header.content);
    str("backend", header.backend);
    str("scene", header.scene);
    flag("canQuit", header.canQuit);
    flag("autoClose", header.autoClose);
    // The JSON library marks whole numbers from 0 up to the 64-bit limit as unsigned, so -1 and
    // 1.5 are refused while a seed using all 64 bits comes through exactly.
    if (!h.contains("seed") || !h["seed"].is_number_unsigned()) throw LineError{"its header has no seed"};
    header.seed = h["seed"].get<uint64_t>();
    if (h.contains("settings")) {
        if (!h["settings"].is_array()) throw LineError{"the header's settings are not a list"};
        for (const auto& s : h["settings"]) {
            if (!s.is_string()) throw LineError{"a setting that is not a text"};
            header.settings.push_back(s.get<std::string>());
        }
    }
    if (h.contains("files")) {
        if (!h["files"].is_object()) throw LineError{"the header's files are not an object"};
        for (const auto& [name, data] : h["files"].items()) {
            // Only plain names: the files are written into the replay's data directory.
            if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
                name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
                throw LineError{"a data file named " + nlohmann::json(name).dump() + " that is not a plain name"};
            if (!data.is_string()) throw LineError{"the data file " + name + " is not Base64 text"};
            std::optional<std::vector<uint8_t>> bytes = Base64Decode(data.get<std::string>());
            // One undecodable file refuses the whole recording, so that a replay does not start
            // from other data than the session had.
            if (!bytes) throw LineError{"the data file " + name + " is not Base64 text"};
            header.files[name] = std::move(*bytes);
        }
    }
}

// The frame's events (its time steps are read by the caller, which knows the ones in effect).
void ReadFrame(const nlohmann::json& j, RecordedFrame& f) {
    // The two lists keep apart what was raised before the frame's polling began ("pre") and during
    // it ("life"); SessionRecorder::Raised makes the split. The frame passed in should be a fresh
    // one, since pointers and keys are appended. A throw leaves it partly filled, and
    // ParseRecording then drops it.
    if (j.contains("pre")) f.before = ReadLife(j["pre"]);
    if (j.contains("life")) f.life = ReadLife(j["life"]);
    if (j.contains("p")) {
        if (!j["p"].is_array()) throw LineError{"pointer events that are not a list"};
        for (const auto& e : j["p"]) {
            if (!e.is_array() || e.size() != 3 || !e[0].is_string() || !e[1].is_number() || !e[2].is_number())
                throw LineError{"a pointer event that is not [d/m/u, x, y]"};
            const std::string a = e[0].get<std::string>();
            // The last arm throws instead of giving a value, so an unknown letter can never pass
            // for one of the three actions.
            const PointerAction action = a == "d"   ? PointerAction::Down
                                         : a == "m" ? PointerAction::Move
                                         : a == "u" ? PointerAction::Up
                                                    : throw LineError{"a pointer action " + e[0].dump()};
            const float x = e[1].get<float>(), y = e[2].get<float>();
            if (!PlausiblePosition(x) || !PlausiblePosition(y)) throw LineError{"a pointer position out of range"};
            f.pointers.push_back({action, {x, y}});
        }
    }
    if (j.contains("k")) {
        if (!j["k"].is_array()) throw LineError{"key events that are not a list"};
        for (const auto& e : j["k"]) {
            if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_number_integer())
                throw LineError{"a key event that is not [key, 0 or 1]"};
            const std::optional<Key> key = KeyFromName(e[0].get<std::string>());
            if (!key) throw LineError{"an unknown key " + e[0].dump()};
            f.keys.push_back({*key, e[1].get<int64_t>() != 0});
        }
    }
    if (j.contains("screen")) {
        const auto& s = j["screen"];
        if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer())
            throw LineError{"a screen size that is not [width, height]"};
        // Read as 64-bit numbers so that 4294967297 is refused rather than wrapping to 1. Once
        // both lie within 1 to 32768, the casts to int lose nothing.
        const int64_t w = s[0].get<int64_t>(), h = s[1].get<int64_t>();
        if (w < 1 || h < 1 || w > 32768 || h > 32768) throw LineError{"a screen size out of range"};
        f.screen = std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
    }
}

}  // namespace

const char* ProgramVersion() {
    return SNACKLINE_VERSION;
}

// Works on frames in rising order, which ParseRecording enforces, and on each frame holding its
// steps even when its line named none. With frames 1 and 10 recorded, asking for 9 finds 10 as the
// first later one and steps back to 1; asking for 10 or 500 gives the steps of 10.
std::pair<float, float> Recording::StepsAt(uint64_t frame) const {
    // The last recorded frame at or before `frame` holds the steps in effect.
    auto it = std::upper_bound(frames.begin(), frames.end(), frame,
                               [](uint64_t f, const RecordedFrame& r) { return f < r.frame; });
    // No frame is recorded this early, or none at all: the steps are zero, and stepping back from
    // the beginning would be invalid.
    if (it == frames.begin()) return {0.0f, 0.0f};
    --it;
    return {it->dt, it->realDt};
}

// Fails in two ways. A bad header gives nullopt and an error; a bad line after it stops the
// reading but still returns the frames read so far, with the reason in damage. A caller therefore
// has to look at damage and ended, not just at whether a recording came back.
std::optional<Recording> ParseRecording(std::string_view text, std::string& error) {
    Recording rec;
    size_t pos = 0, lineNo = 0;
    auto nextLine = [&](std::string_view& line) {
        // Hands out views into the text without copying. Blank lines are counted too, so the
        // numbers in damage messages match the file. A last line without a newline is still
        // returned, with pos at the end of the text, which the "cut off" test below relies on.
        if (pos >= text.size()) return false;
        const size_t end = text.find('\n', pos);
        line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNo;
        return true;
    };
    std::string_view line;
    if (!nextLine(line) || line.empty()) {
        error = "it is empty";
        return std::nullopt;
    }
    // With exceptions switched off, malformed JSON comes back as a discarded value, which is
    // tested next.
    const nlohmann::json header = nlohmann::json::parse(line, nullptr, false);
    if (header.is_discarded()) {
        error = "its first line is not a recording's header";
        return std::nullopt;
    }
    try {
        ReadHeader(header, rec.header);
    } catch (const LineError& e) {
        error = e.what;
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("its header cannot be read: ") + e.what();
        return std::nullopt;
    }
    float dt = 0.0f, realDt = 0.0f;  // the steps in effect
    bool haveSteps = false;
    uint64_t stepsFrom = 1;                 // the first frame whose steps are not yet in `seconds`
    // Must run before dt changes, as it charges the frames so far at the old step. With dt 0.5
    // from frame 1, 0.25 from frame 5 and the end at 8, it adds 4 x 0.5 at frame 5 and 4 x 0.25 at
    // the end: 3 seconds. Frames before the first known step add nothing.
    auto addSeconds = [&](uint64_t upTo) {  // the steps of frames [stepsFrom, upTo]
        if (haveSteps && upTo >= stepsFrom)
            rec.seconds += static_cast<double>(dt) * static_cast<double>(upTo - stepsFrom + 1);
        stepsFrom = upTo + 1;
    };
    while (nextLine(line)) {
        if (line.empty()) continue;
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        auto damaged = [&](const std::string& why) { rec.damage = "line " + std::to_string(lineNo) + ": " + why; };
        if (j.is_discarded() || !j.is_object()) {
            // The recorder ends each line with a newline, so bad JSON in a last line without one
            // means the write was interrupted; anywhere else the line itself is wrong.
            damaged(pos >= text.size() && text.back() != '\n' ? "cut off" : "not a JSON object");
            break;
        }
        if (rec.ended) {
            damaged("a line after the end");
            break;
        }
        try {
            if (j.contains("end")) {
                // The end may lie well past the last recorded frame, because frames in which
                // nothing happened have no line. With a last line for frame 120 and an end of 300,
                // the 180 frames between ran at the steps then in effect.
                if (!j["end"].is_number_unsigned() || j["end"].get<uint64_t>() < rec.lastFrame)
                    throw LineError{"an end before the last frame"};
                if (j["end"].get<uint64_t>() > kMaxRecordingFrame) throw LineError{"an end out of range"};
                rec.lastFrame = j["end"].get<uint64_t>();
                addSeconds(rec.lastFrame);
                // The recorder's own total replaces the sum of the steps; where it is absent or
                // not a number, the sum stands.
                if (j.contains("seconds") && j["seconds"].is_number() && std::isfinite(j["seconds"].get<double>()))
                    rec.seconds = j["seconds"].get<double>();  // game seconds, pauses left out
                if (j.contains("quit")) {
                    if (!j["quit"].is_boolean()) throw LineError{"an end whose quit is not true or false"};
                    rec.quitAtEnd = j["quit"].get<bool>();
                }
                rec.ended = true;
                // Reading goes on after the end, so that anything but blank lines behind it is
                // reported as damage.
                continue;
            }
            if (!j.contains("f") || !j["f"].is_number_unsigned()) throw LineError{"a line without its frame number"};
            const uint64_t frame = j["f"].get<uint64_t>();
            if (frame > kMaxRecordingFrame) throw LineError{"a frame number out of range"};
            if (j.contains("web")) {  // frame 0: while the first scene was built
                if (!j["web"].is_string()) throw LineError{"a web address that is not a text"};
                // An equal frame number is allowed here and lastFrame is not moved, because the
                // address may be noted in the same frame as a line of input, on either side of it.
                if (frame < rec.lastFrame) throw LineError{"frames out of order"};
                if (rec.webAddress.empty()) rec.webAddress = j["web"].get<std::string>();
                continue;
            }
            // Recorded frames start at 1 and rise strictly; the binary search in StepsAt depends
            // on it.
            if (frame == 0 || frame <= rec.lastFrame) throw LineError{"frames out of order"};
            RecordedFrame f;
            f.frame = frame;
            std::optional<std::pair<float, float>> steps;  // new ones from this frame on
            if (j.contains("dt")) {
                auto step = [&](const char* key) {
                    if (!j[key].is_number() || !PlausibleStep(j[key].get<double>()))
                        throw LineError{std::string("a time step ") + key + " out of range"};
                    return j[key].get<float>();
                };
                const float newDt = step("dt");
                // A missing "rdt" means the real step equals the game step; the recorder leaves it
                // out in just that case.
                steps.emplace(newDt, j.contains("rdt") ? step("rdt") : newDt);
            } else if (!haveSteps) {
                throw LineError{"a frame before the first time step"};
            }
            ReadFrame(j, f);
            // The line is whole: only now does it count (a damaged one leaves the seconds and steps alone).
            if (steps) {
                addSeconds(frame - 1);  // at the old steps
                std::tie(dt, realDt) = *steps;
                haveSteps = true;
            }
            // Each frame carries the steps in effect, whether or not its own line named them, so
            // StepsAt needs to look at one entry only.
            f.dt = dt;
            f.realDt = realDt;
            rec.lastFrame = frame;
            rec.frames.push_back(std::move(f));
        } catch (const LineError& e) {
            damaged(e.what);
            break;
        } catch (const nlohmann::json::exception& e) {
            damaged(e.what());
            break;
        }
    }
    // Without an end line the length is summed up to the last frame that was read whole. A reason
    // found earlier is kept, being more exact than the general one.
    if (!rec.ended) {
        addSeconds(rec.lastFrame);
        if (rec.damage.empty()) rec.damage = "it has no end line (the session was cut off)";
    }
    return rec;
}

std::optional<Recording> ReadRecordingFile(const std::filesystem::path& path, std::string& error) {
    std::string bytes, why;
    switch (platform::ReadWholeFile(path, kMaxRecordingBytes, platform::LinkRule::Follow, bytes, why)) {
        case platform::FileReadStatus::Missing:
            error = "no such file";
            return std::nullopt;
        case platform::FileReadStatus::Unreadable:
            error = why;
            return std::nullopt;
        case platform::FileReadStatus::Ok:
            break;
    }
    // The parser's views point into bytes, which lives until the return; the recording itself
    // holds copies.
    return ParseRecording(bytes, error);
}

// ---- writing ----

SessionRecorder::~SessionRecorder() {
    // Closes without writing an end line, so a session dropped before Finish reads back as cut
    // off.
    if (fd_ >= 0) ::close(fd_);
}

// Writes the header as the first line and leaves the file open for the frames. The names of the
// data files must be plain ones, since ReadHeader refuses a recording with any other.
bool SessionRecorder::Open(const std::filesystem::path& path, const RecordingHeader& header, std::string& error) {
    nlohmann::json h = {{"recording", "snackline"},   {"format", kRecordingFormat},    {"version", header.version},
                        {"content", header.content},  {"seed", header.seed},           {"backend", header.backend},
                        {"canQuit", header.canQuit},  {"autoClose", header.autoClose}, {"scene", header.scene},
                        {"settings", header.settings}};
    nlohmann::json files = nlohmann::json::object();
    for (const auto& [name, bytes] : header.files) files[name] = Base64Encode(bytes);
    h["files"] = std::move(files);
    // The header is written the save file's way (whole, beside the target, renamed into place); the file
    // is then reopened for the frames without following a link planted meanwhile.
    if (const platform::FileWriteResult w = platform::WriteDataFile(path, h.dump() + "\n"); !w.ok) {
        error = w.error;
        return false;
    }
    // There is no O_CREAT: the file must be the one just put in place. Appending puts each line
    // after the header, and O_CLOEXEC keeps the descriptor out of programs started from this one.
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        error = "cannot open " + path.string() + " for the frames: " + std::strerror(errno);
        return false;
    }
    path_ = path;
    written_ = static_cast<uint64_t>(h.dump().size() + 1);
    return true;
}

// Repeats until the whole line is out, since a write may take only part of it or be interrupted by
// a signal. After the first failure nothing more is written, so no line can follow a torn one, and
// the message appears once. The byte count grows by whole lines only.
void SessionRecorder::Write(const std::string& line) {
    if (fd_ < 0 || failed_) return;
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::fprintf(stderr, "snackline: the recording %s cannot be written (%s); the session goes on unrecorded\n",
                         path_.c_str(), std::strerror(errno));
            failed_ = true;
            return;
        }
        done += static_cast<size_t>(n);
    }
    written_ += line.size();
}

// Opens the polling part of a frame. The expected order is FrameStarted, then any Raised, then
// InputTaken, which writes the line with the number and steps noted here.
void SessionRecorder::FrameStarted(uint64_t frame, float dt, float realDt) {
    frame_ = frame;
    dt_ = dt;
    realDt_ = realDt;
    polling_ = true;
}

void SessionRecorder::Raised(LifeEvent event, bool value) {
    (polling_ ? life_ : before_).push_back({event, value});
}

// Closes the polling part and writes the frame's line, unless the frame brought nothing new. Steps
// and screen size are compared with those last written, so they appear only on change, and the
// reader carries the steps forward over the silent frames.
void SessionRecorder::InputTaken(const std::vector<platform::PointerEvent>& pointers,
                                 const std::vector<platform::KeyEvent>& keys, const platform::Screen& screen) {
    polling_ = false;
    const bool stepChanged = dt_ != lastDt_ || realDt_ != lastRealDt_;
    const bool screenChanged = screen.width != lastW_ || screen.height != lastH_;
    if (!stepChanged && !screenChanged && before_.empty() && life_.empty() && pointers.empty() && keys.empty()) return;
    // The member string is reused so that its memory survives from frame to frame.
    std::string& l = line_;
    l.clear();
    l += "{\"f\":";
    l += std::to_string(frame_);
    if (stepChanged) {
        l += ",\"dt\":";
        AppendFloat(l, dt_);
        if (realDt_ != dt_) {
            l += ",\"rdt\":";
            AppendFloat(l, realDt_);
        }
        lastDt_ = dt_;
        lastRealDt_ = realDt_;
    }
    if (!before_.empty()) AppendLife(l, "pre", before_);
    if (!life_.empty()) AppendLife(l, "life", life_);
    if (!pointers.empty()) {
        l += ",\"p\":[";
        for (size_t i = 0; i < pointers.size(); ++i) {
            const platform::PointerEvent& e = pointers[i];
            l += i ? ",[\"" : "[\"";
            l += e.action == PointerAction::Down ? 'd' : e.action == PointerAction::Move ? 'm' : 'u';
            l += "\",";
            AppendFloat(l, e.position.x);
            l += ',';
            AppendFloat(l, e.position.y);
            l += ']';
        }
        l += ']';
    }
    if (!keys.empty()) {
        l += ",\"k\":[";
        for (size_t i = 0; i < keys.size(); ++i) {
            l += i ? ",[\"" : "[\"";
            // The key's value indexes the name table directly, so it must be below Key::Count.
            l += kKeyNames[static_cast<size_t>(keys[i].key)];
            l += keys[i].down ? "\",1]" : "\",0]";
        }
        l += ']';
    }
    if (screenChanged) {
        l += ",\"screen\":[" + std::to_string(screen.width) + "," + std::to_string(screen.height) + "]";
        lastW_ = screen.width;
        lastH_ = screen.height;
    }
    l += "}\n";
    // Emptied only once both lists are in the line. The early return above is taken only when they
    // are already empty, so no event is lost or written twice.
    before_.clear();
    life_.clear();
    Write(l);
}

void SessionRecorder::WebRequested(const std::string& url) {
    if (webSeen_) return;  // the first address is enough to refuse the replay
    webSeen_ = true;
    Write("{\"f\":" + std::to_string(frame_) + ",\"web\":" + nlohmann::json(url).dump() + "}\n");
}

// A normal quit is left out and only its absence is spelled out: frame 300 at 4.8 seconds gives
// {"end":300,"seconds":4.800}, with ,"quit":false added before the brace when quit is false.
std::string SessionRecorder::EndLine(uint64_t lastFrame, double seconds, bool quit) {
    char buf[112];
    std::snprintf(buf, sizeof buf, "{\"end\":%llu,\"seconds\":%.3f%s}\n", static_cast<unsigned long long>(lastFrame),
                  seconds, quit ? "" : ",\"quit\":false");
    return buf;
}

// The end line goes out before the flush, so that the flush covers it. Setting the descriptor to
// -1 afterwards makes a second call and the destructor do nothing. A flush error is not reported
// when a write has already failed and been reported.
void SessionRecorder::Finish(uint64_t lastFrame, double seconds) {
    if (fd_ < 0) return;
    Write(EndLine(lastFrame, seconds, true));
    if (::fsync(fd_) != 0 && !failed_)
        std::fprintf(stderr, "snackline: the recording %s cannot be flushed to disk (%s)\n", path_.c_str(),
                     std::strerror(errno));
    ::close(fd_);
    fd_ = -1;
}

}  // namespace snackline
