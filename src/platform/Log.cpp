// Log lines and the JSON-lines events stream.
#include "platform/Log.h"

#include <cstdio>

#include "platform/World.h"

namespace platform {

// Bytes from 0x20 up, other than the quote and backslash, are copied as they are, so UTF-8 text
// passes through unescaped.
void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    // Unsigned matters: as a signed char, the byte 0xC3 would be -61 and be taken for a control
    // character below.
    for (unsigned char ch : s) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (ch < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                    out += buf;
                } else {
                    out += static_cast<char>(ch);
                }
        }
    }
    out += '"';
}

EventStream::~EventStream() {
    if (file_ && ownsFile_) std::fclose(file_);
}

bool EventStream::Open(const std::string& path) {
    // Closed before the new open, so reopening the same path doesn't truncate a file still being
    // written. The hash and captured lines carry on.
    if (file_ && ownsFile_) std::fclose(file_);
    file_ = nullptr;
    ownsFile_ = false;
    if (path == "-") {
        file_ = stdout;
        return true;
    }
    file_ = std::fopen(path.c_str(), "w");
    ownsFile_ = file_ != nullptr;
    return file_ != nullptr;
}

void EventStream::Close() {
    if (file_ && ownsFile_) std::fclose(file_);
    if (file_ && !ownsFile_) std::fflush(file_);
    file_ = nullptr;
    ownsFile_ = false;
}

void EventStream::Emit(std::string_view type, std::initializer_list<EventField> fields) {
    // With neither a file nor capture, the hash stands still too, so compare hashes only between
    // runs that both had the stream enabled.
    if (!enabled()) return;
    buf_.clear();
    char num[64];
    std::snprintf(num, sizeof num, "{\"t\":%.4f,\"frame\":%llu,\"type\":", world_.time.time,
                  static_cast<unsigned long long>(world_.time.frameCount));
    buf_ += num;
    AppendJsonString(buf_, type);
    for (const EventField& f : fields) {
        buf_ += ',';
        AppendJsonString(buf_, f.key);
        buf_ += ':';
        if (auto* i = std::get_if<int64_t>(&f.value)) {
            buf_ += std::to_string(*i);
        } else if (auto* d = std::get_if<double>(&f.value)) {
            std::snprintf(num, sizeof num, "%.4f", *d);
            buf_ += num;
        } else if (auto* b = std::get_if<bool>(&f.value)) {
            buf_ += *b ? "true" : "false";
        } else {
            AppendJsonString(buf_, std::get<std::string_view>(f.value));
        }
    }
    buf_ += '}';
    // Hashes the exact bytes of the line, then the newline, which buf_ doesn't hold. The result is
    // the same whether lines go to a file, to memory or both.
    for (unsigned char c : buf_) {
        hash_ ^= c;
        hash_ *= 1099511628211ull;
    }
    hash_ ^= '\n';
    hash_ *= 1099511628211ull;
    if (file_) {
        std::fwrite(buf_.data(), 1, buf_.size(), file_);
        std::fputc('\n', file_);
    }
    if (capture_) lines_.push_back(buf_);
}

void Log::Info(std::string_view text) {
    Write(false, text);
}
void Log::Error(std::string_view text) {
    Write(true, text);
}

void Log::Write(bool error, std::string_view text) {
    // Kept whatever the echo and stream settings are, so Contains works with both off.
    lines_.push_back({error, std::string(text)});
    // Despite its name, echoToStderr also silences info lines bound for stdout. The precision in
    // %.*s is needed because a string_view need not end in a null.
    if (echoToStderr)
        std::fprintf(error || !infoToStdout ? stderr : stdout, "%s%.*s\n", error ? "error: " : "",
                     static_cast<int>(text.size()), text.data());
    world_.events.Emit("log", {{"level", error ? "error" : "info"}, {"text", text}});
}

bool Log::Contains(std::string_view text) const {
    for (auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace platform
