// The content's fingerprint, the data directory's snapshot, the replay's checks and the session summary.
#include "app/Replay.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/DataFile.h"

namespace snackline {

namespace fs = std::filesystem;

namespace {

// Ties a recording to the program around it. At the start of a session, SessionHeader builds a
// header from the program's version, a hash of the content folder and a copy of the data
// directory's files. Before a replay, ReplayRefusal compares that header with this program and a
// fingerprint the caller passes in, and WriteRecordedFiles puts the copied files into a directory.
// SummariseEvents stands apart and tallies event lines. The functions share no state: what passes
// between them travels in the header.
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr const char* kPromoSample = "promo_sample";

void Mix(uint64_t& h, std::string_view bytes) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= kFnvPrime;
    }
}

}  // namespace

std::string ContentFingerprint(const fs::path& contentDir) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code overloads do not throw on a missing folder; a failed step ends the walk with
    // the files found so far. The sample folder is skipped at the top level only, so a deeper
    // folder of that name still counts.
    for (fs::recursive_directory_iterator it(contentDir, ec), end; !ec && it != end; it.increment(ec))
        if (it.depth() == 0 && it->path().filename() == kPromoSample)
            it.disable_recursion_pending();
        else if (it->is_regular_file(ec))
            files.push_back(it->path());
    // Directory order is unspecified, so without the sort the same content could give different
    // prints.
    std::sort(files.begin(), files.end());
    uint64_t h = kFnvOffset;
    for (const fs::path& file : files) {
        const std::string rel = file.lexically_relative(contentDir).generic_string();
        std::string bytes, error;
        // An unreadable file counts as its name alone: the same unreadable content gives the same print.
        platform::ReadWholeFile(file, 64u << 20, platform::LinkRule::Follow, bytes, error);
        Mix(h, rel);
        // The zero bytes and the size keep name and content apart: without them, a file "ab"
        // holding "c" and a file "a" holding "bc" would both feed in "abc". The length is explicit
        // because a bare "\0" literal would make an empty view.
        Mix(h, std::string_view("\0", 1));
        Mix(h, std::to_string(bytes.size()));
        Mix(h, std::string_view("\0", 1));
        Mix(h, bytes);
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

std::map<std::string, std::vector<uint8_t>> SnapshotDataDir(const fs::path& dataDir, size_t capBytes) {
    std::map<std::string, std::vector<uint8_t>> files;
    std::error_code ec;
    size_t total = 0;
    std::vector<fs::path> names;
    for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) names.push_back(it->path());
    std::sort(names.begin(), names.end());
    for (const fs::path& p : names) {
        std::string bytes, error;
        if (platform::ReadDataFile(p, capBytes, bytes, error) != platform::FileReadStatus::Ok) continue;
        // A file that would pass the cap is skipped, not the end of the loop: with a cap of 8 MiB,
        // files of 5, 4 and 2 MiB in name order keep the first and the third.
        if (total + bytes.size() > capBytes) continue;
        total += bytes.size();
        files[p.filename().string()] = std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    return files;
}

RecordingHeader SessionHeader(const fs::path& contentDir, const fs::path& dataDir) {
    RecordingHeader header;
    header.version = ProgramVersion();
    header.content = ContentFingerprint(contentDir);
    header.files = SnapshotDataDir(dataDir);
    return header;
}

bool WriteRecordedFiles(const Recording& recording, const fs::path& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const auto& [name, bytes] : recording.header.files) {
        if (const platform::FileWriteResult w = platform::WriteDataFile(dir / name, bytes); !w.ok) {
            error = w.error;
            return false;
        }
    }
    return true;
}

std::string ReplayRefusal(const Recording& r, const std::string& contentFingerprint) {
    if (r.header.version != ProgramVersion())
        return "it was recorded by version " + r.header.version + " of the game; this is version " + ProgramVersion();
    if (r.header.content != contentFingerprint)
        return "it was recorded with other content (fingerprint " + r.header.content + "; this content's is " +
               contentFingerprint + ")";
    if (!r.webAddress.empty())
        return "the session fetched " + r.webAddress + " over the web, and the web's answers are not recorded";
    return {};
}

SessionSummary SummariseEvents(const std::vector<std::string>& lines, int64_t coinsAtStart) {
    SessionSummary s;
    s.coinsAtStart = s.coinsAtEnd = coinsAtStart;
    for (const std::string& line : lines) {
        // With exceptions off, a line that does not parse gives a discarded value, which is no
        // object and is skipped.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object()) continue;
        const std::string type = j.value("type", std::string());
        if (type == "level_start") {
            const int level = j.value("level", 0);
            if (s.levelsStarted++ == 0) s.firstLevel = level;
            // The highest level started, not the latest: starts at 5, 7, 6 give first 5 and last
            // 7.
            s.lastLevel = std::max(s.lastLevel, level);
        } else if (type == "level_complete") {
            ++s.levelsCompleted;
        } else if (type == "coins") {
            const int64_t coins = j.value("coins", int64_t{0});
            // Each event carries the balance, so coinsAtEnd doubles as the running balance. From
            // 100, events of 150 and 120 give 50 earned, 30 spent and one purchase; a repeated
            // balance changes nothing.
            if (coins > s.coinsAtEnd) {
                s.coinsEarned += coins - s.coinsAtEnd;
            } else if (coins < s.coinsAtEnd) {
                s.coinsSpent += s.coinsAtEnd - coins;
                ++s.purchases;
            }
            s.coinsAtEnd = coins;
        } else if (type == "ad") {
            if (j.value("event", std::string()) == "opened") ++s.adsShown;
        } else if (type == "shop_video") {
            ++s.shopVideos;
        } else if (type == "stack_end") {
            ++s.stackingGames;
        }
    }
    return s;
}

}  // namespace snackline
