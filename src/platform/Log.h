// The engine log (two levels) and the events stream: one JSON object a line, each with the game time
// `t`, the `frame` and a `type`, followed by the event's own fields. Tests read both back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/RecentList.h"

namespace platform {

class World;

struct EventField {
    const char* key;
    std::variant<int64_t, double, bool, std::string_view> value;
    EventField(const char* k, int v) : key(k), value(static_cast<int64_t>(v)) {}
    EventField(const char* k, int64_t v) : key(k), value(v) {}
    EventField(const char* k, uint64_t v) : key(k), value(static_cast<int64_t>(v)) {}
    EventField(const char* k, double v) : key(k), value(v) {}
    EventField(const char* k, float v) : key(k), value(static_cast<double>(v)) {}
    EventField(const char* k, bool v) : key(k), value(v) {}
    EventField(const char* k, std::string_view v) : key(k), value(v) {}
    EventField(const char* k, const char* v) : key(k), value(std::string_view(v)) {}
    EventField(const char* k, const std::string& v) : key(k), value(std::string_view(v)) {}
};

class EventStream {
public:
    explicit EventStream(World& world) : world_(world) {}
    ~EventStream();
    // Writes to a file ("-" = standard output). Returns false when it cannot be opened.
    bool Open(const std::string& path);
    // Stops writing: the file is closed (standard output flushed) and later events go nowhere.
    void Close();
    // Keep lines in memory (tests).
    void Capture(bool on) { capture_ = on; }
    bool enabled() const { return file_ != nullptr || capture_; }
    void Emit(std::string_view type, std::initializer_list<EventField> fields = {});
    const std::vector<std::string>& lines() const { return lines_; }
    void ClearCaptured() { lines_.clear(); }
    // Hash of every line emitted so far (FNV-1a), for determinism checks.
    uint64_t hash() const { return hash_; }

private:
    World& world_;
    FILE* file_ = nullptr;
    bool ownsFile_ = false;
    bool capture_ = false;
    std::vector<std::string> lines_;
    std::string buf_;
    uint64_t hash_ = 1469598103934665603ull;
};

void AppendJsonString(std::string& out, std::string_view s);

class Log {
public:
    explicit Log(World& world) : world_(world) {}
    void Info(std::string_view text);
    void Error(std::string_view text);
    bool echoToStderr = true;
    // Echo the info lines to stdout instead (errors stay on stderr): a browser's console shows stderr
    // as warnings, which ordinary lines are not.
    bool infoToStdout = false;
    struct Line {
        bool error;
        std::string text;
    };
    // The latest lines (lines().total() counts all of them).
    const RecentList<Line>& lines() const { return lines_; }
    // Whether one of the latest lines contains text.
    bool Contains(std::string_view text) const;

private:
    void Write(bool error, std::string_view text);
    World& world_;
    RecentList<Line> lines_;
};

}  // namespace platform
