// What the program does around a recording: the content's fingerprint, the data directory's files at
// the start of a session, the checks before a replay, and the summary `snackline replay info` prints.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/Recording.h"

namespace snackline {

// FNV-1a (64 bits, as 16 hex digits) over every regular file under the folder: its path relative to the
// folder and its bytes, in path order. It tells one content from another, not a forgery from the real one.
// The sample promotion (promo_sample/) is left out: the game fetches it over the web, never from here,
// and the page packs it only when promo.json points at it, so the page and the desktop agree either way.
std::string ContentFingerprint(const std::filesystem::path& contentDir);

// The regular files directly in the data directory (the save file, its kept-aside copies, the
// preferences), at most `capBytes` in all; links, folders and anything larger are left out.
std::map<std::string, std::vector<uint8_t>> SnapshotDataDir(const std::filesystem::path& dataDir,
                                                            size_t capBytes = 8u << 20);

// The header of a session about to start: this program's version, the content's fingerprint and the
// data directory's files; the caller fills in the seed and what the session is played on.
RecordingHeader SessionHeader(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir);

// Why the recording cannot be replayed into this program with this content; empty when it can.
std::string ReplayRefusal(const Recording& recording, const std::string& contentFingerprint);

// Puts the data directory's files as the session found them into `dir` (created when missing), where the
// replay plays; false with the reason.
bool WriteRecordedFiles(const Recording& recording, const std::filesystem::path& dir, std::string& error);

// What a session did, read from its events stream (one JSON object a line).
struct SessionSummary {
    int levelsStarted = 0, levelsCompleted = 0;
    int firstLevel = 0, lastLevel = 0;
    int64_t coinsAtStart = 0, coinsAtEnd = 0;
    int64_t coinsEarned = 0, coinsSpent = 0;
    int purchases = 0;  // coin payments (shop buys)
    int adsShown = 0, shopVideos = 0, stackingGames = 0;
};
SessionSummary SummariseEvents(const std::vector<std::string>& lines, int64_t coinsAtStart);

}  // namespace snackline
