// Fuzz target for reading a session recording: arbitrary bytes through the reader, as `--replay` and
// `replay info` read a file from a bug report. Whatever it keeps must be what a replay can play: frames in
// order and within the end, steps and positions the game can take, data files with plain names, and a
// reason given for anything short of a whole file. Reading twice gives the same.
// Seeds: fuzz/corpus/recording/ (the first lines of real recordings, headless and in a window).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Recording.h"

using namespace snackline;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

bool Same(const Recording& a, const Recording& b) {
    if (a.frames.size() != b.frames.size() || a.lastFrame != b.lastFrame || a.ended != b.ended ||
        a.damage != b.damage || a.webAddress != b.webAddress || a.header.files != b.header.files)
        return false;
    for (size_t i = 0; i < a.frames.size(); ++i)
        if (a.frames[i].frame != b.frames[i].frame || a.frames[i].pointers.size() != b.frames[i].pointers.size())
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<Recording> r = ParseRecording(text, error);
    if (!r) {
        Check(!error.empty());
        return 0;
    }
    Check(r->ended || !r->damage.empty());
    Check(r->lastFrame <= kMaxRecordingFrame);
    Check(std::isfinite(r->seconds));
    for (const auto& [name, bytes] : r->header.files) Check(PlainName(name));
    uint64_t previous = 0;
    for (const RecordedFrame& f : r->frames) {
        Check(f.frame > previous && f.frame <= r->lastFrame);
        previous = f.frame;
        Check(std::isfinite(f.dt) && f.dt >= 0.0f && f.dt <= 1.0f);
        Check(std::isfinite(f.realDt) && f.realDt >= 0.0f && f.realDt <= 1.0f);
        const auto [dt, realDt] = r->StepsAt(f.frame);
        Check(dt == f.dt && realDt == f.realDt);
        for (const platform::PointerEvent& p : f.pointers)
            Check(std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::fabs(p.position.x) <= 100000.0f &&
                  std::fabs(p.position.y) <= 100000.0f);
        for (const platform::KeyEvent& k : f.keys) Check(k.key < platform::Key::Count);
        if (f.screen) Check(f.screen->first >= 1 && f.screen->second >= 1);
    }
    std::string again;
    const std::optional<Recording> reread = ParseRecording(text, again);
    Check(reread && Same(*r, *reread));
    return 0;
}
