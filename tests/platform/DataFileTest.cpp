// The data directory's writer and reader: a write replaces whatever is at the target (a link, never
// written through) or fails leaving it as it was, a leftover temporary is removed and never followed or
// opened, and a read takes only a regular file within its cap, never waiting on a FIFO or a device.
#include "platform/DataFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace platform;
using testing_support::TempDir;

namespace {

// A file that cannot be opened gives an empty string instead of an error, so a missing target
// shows up as a mismatch against the expected text. The open follows links.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary that ends with the statement, so the bytes are flushed and the file
// closed before the caller goes on to the writer or reader under test.
void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Asks about the entry itself: a link to a regular file counts as a link here, where
// fs::is_regular_file would follow it and say yes.
bool IsRegular(const fs::path& p) {
    return fs::symlink_status(p).type() == fs::file_type::regular;
}

// The data and outside folders must stay declared before the paths, which are built from them in
// member order. The temp path has to match the name the writer uses, the target's name plus .tmp,
// or the leftover checks would look in the wrong place. The victim is the only entry put in the
// outside folder, which a later count relies on.
struct Dirs {
    TempDir data, outside;
    fs::path target = data.path / "prefs.txt";
    fs::path temp = data.path / "prefs.txt.tmp";
    fs::path victim = outside.path / "victim";
    Dirs() { Put(victim, "outside bytes"); }
};

TEST(DataFileWriter, ReplacesALinkAtTheTargetInsteadOfWritingThroughIt) {
    Dirs d;
    fs::create_symlink(d.victim, d.target);
    const FileWriteResult r = WriteDataFile(d.target, std::string_view("new"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(IsRegular(d.target));
    EXPECT_EQ(Bytes(d.target), "new");
    EXPECT_EQ(Bytes(d.victim), "outside bytes");
    // Uses symlink_status so that a dangling link left under the temporary name would still count
    // as present.
    EXPECT_FALSE(fs::exists(fs::symlink_status(d.temp)));
}

// Whatever is left under the temporary name goes first: a link to a file outside (which an open
// would follow), a FIFO (which an open for writing would wait on for ever), a file of an earlier
// write cut short.
TEST(DataFileWriter, RemovesALeftoverTemporaryWithoutFollowingOrOpeningIt) {
    const struct {
        const char* name;
        // An ASSERT inside one of these lambdas returns from the lambda only; the failure is
        // recorded, but the loop body carries on.
        std::function<void(const Dirs&)> leave;
    } cases[] = {
        {"link to a file outside", [](const Dirs& d) { fs::create_symlink(d.victim, d.temp); }},
        {"link to a folder outside", [](const Dirs& d) { fs::create_symlink(d.outside.path, d.temp); }},
        {"dangling link", [](const Dirs& d) { fs::create_symlink(d.outside.path / "none", d.temp); }},
        {"FIFO", [](const Dirs& d) { ASSERT_EQ(::mkfifo(d.temp.c_str(), 0600), 0); }},
        {"half a write", [](const Dirs& d) { Put(d.temp, "half"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh folders for each case, so nothing left by one case can affect the next.
        Dirs d;
        Put(d.target, "old");
        c.leave(d);
        const FileWriteResult r = WriteDataFile(d.target, std::string_view("new"));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(Bytes(d.target), "new");
        EXPECT_FALSE(fs::exists(fs::symlink_status(d.temp)));
        EXPECT_EQ(Bytes(d.victim), "outside bytes");
        // Opening the dangling link for writing would have created this file.
        EXPECT_FALSE(fs::exists(d.outside.path / "none"));
        // Only the victim may be there. The count also catches a file of any other name dropped
        // through the link to the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(d.outside.path), fs::directory_iterator{}), 1);
    }
}

TEST(DataFileWriter, AFailureLeavesTheOldFileAndNoTemporaryAndSaysWhat) {
    const struct {
        const char* name;
        std::function<void(const Dirs&)> block;
        fs::path (*where)(const Dirs&);
        // The closing colon tells the two paths apart: "prefs.txt:" is not found in a message
        // about "prefs.txt.tmp:", so each case pins which path the error blames.
        const char* named;  // in the error
    } cases[] = {
        {"a directory at the target", [](const Dirs& d) { fs::create_directory(d.target); },
         [](const Dirs& d) { return d.target; }, "prefs.txt:"},
        {"a directory under the temporary name", [](const Dirs& d) { fs::create_directory(d.temp); },
         [](const Dirs& d) { return d.target; }, "prefs.txt.tmp:"},
        {"no folder", [](const Dirs&) {}, [](const Dirs& d) { return d.data.path / "absent" / "prefs.txt"; },
         "absent/prefs.txt.tmp:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dirs d;
        c.block(d);
        const fs::path target = c.where(d);
        // Taken before the write, so the check afterwards compares with what stood there at the
        // start.
        const bool wasDir = fs::is_directory(target);
        // Old content goes in only where a file can be made: not over the blocking directory, and
        // not in the case whose parent folder is absent.
        if (!wasDir && fs::exists(target.parent_path())) Put(target, "old");
        const FileWriteResult r = WriteDataFile(target, std::string_view("new"));
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.named), std::string::npos) << r.error;
        if (wasDir) {
            EXPECT_TRUE(fs::is_directory(target));
        } else if (fs::is_regular_file(target)) {
            EXPECT_EQ(Bytes(target), "old");
        }
        // The temporary is gone unless it was not the writer's own (the blocking directory stays).
        EXPECT_EQ(fs::exists(d.temp), fs::is_directory(d.temp));
    }
}

TEST(DataFileWriter, WritesLargeFilesWhole) {
    Dirs d;
    std::string big(3u << 20, '\0');
    // The pattern repeats every 251 bytes (0, 131, 11, ...), which no power-of-two block size is a
    // multiple of, so a dropped, repeated or swapped block changes the result. It also holds zero
    // bytes, which would cut short anything treating the data as a C string.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
    ASSERT_TRUE(WriteDataFile(d.target, big).ok);
    EXPECT_EQ(Bytes(d.target), big);
}

// What the reader test puts at the target path before reading it; the switch in the loop does the
// planting.
enum class Planted { Regular, LinkToFile, LinkToFolder, DanglingLink, Fifo, LinkToDevice, Folder, Oversized, Nothing };

// What each reading of each thing gives: content files may be links to a file; the data directory takes none.
TEST(DataFileReader, TakesOnlyARegularFileWithinItsCapAndNeverWaits) {
    const struct {
        const char* name;
        Planted planted;
        // The two columns differ only for the link to a file and the dangling link. Followed, a
        // dangling link leads to nothing and is Missing; refused, the link itself is there, so it
        // is Unreadable.
        FileReadStatus follow, refuse;
    } cases[] = {
        {"regular file", Planted::Regular, FileReadStatus::Ok, FileReadStatus::Ok},
        {"link to a file", Planted::LinkToFile, FileReadStatus::Ok, FileReadStatus::Unreadable},
        {"link to a folder", Planted::LinkToFolder, FileReadStatus::Unreadable, FileReadStatus::Unreadable},
        {"dangling link", Planted::DanglingLink, FileReadStatus::Missing, FileReadStatus::Unreadable},
        {"FIFO", Planted::Fifo, FileReadStatus::Unreadable, FileReadStatus::Unreadable},
        {"link to /dev/zero", Planted::LinkToDevice, FileReadStatus::Unreadable, FileReadStatus::Unreadable},
        {"folder", Planted::Folder, FileReadStatus::Unreadable, FileReadStatus::Unreadable},
        {"one byte past the cap", Planted::Oversized, FileReadStatus::Unreadable, FileReadStatus::Unreadable},
        {"nothing", Planted::Nothing, FileReadStatus::Missing, FileReadStatus::Missing},
    };
    // Large enough for both good contents, "inside" (6 bytes) and "outside bytes" (13), while the
    // oversized case writes 17.
    constexpr std::uintmax_t kCap = 16;
    for (const auto& c : cases) {
        for (const LinkRule links : {LinkRule::Follow, LinkRule::Refuse}) {
            SCOPED_TRACE(std::string(c.name) + (links == LinkRule::Follow ? ", links followed" : ", links refused"));
            Dirs d;
            switch (c.planted) {
                case Planted::Regular:
                    Put(d.target, "inside");
                    break;
                case Planted::LinkToFile:
                    fs::create_symlink(d.victim, d.target);
                    break;
                case Planted::LinkToFolder:
                    fs::create_symlink(d.outside.path, d.target);
                    break;
                case Planted::DanglingLink:
                    fs::create_symlink(d.outside.path / "none", d.target);
                    break;
                case Planted::Fifo:
                    // Nobody opens the other end, so a reader that waited for a writer would hang
                    // the test here.
                    ASSERT_EQ(::mkfifo(d.target.c_str(), 0600), 0);
                    break;
                case Planted::LinkToDevice:
                    // The device never reaches an end, so reading until end of file would not
                    // return.
                    fs::create_symlink("/dev/zero", d.target);
                    break;
                case Planted::Folder:
                    fs::create_directory(d.target);
                    break;
                case Planted::Oversized:
                    Put(d.target, std::string(kCap + 1, 'x'));
                    break;
                case Planted::Nothing:
                    break;
            }
            // Filled beforehand so that a read which fails can be seen to leave the caller's bytes
            // alone.
            std::string bytes = "untouched", error;
            const FileReadStatus status = ReadWholeFile(d.target, kCap, links, bytes, error);
            const FileReadStatus expected = links == LinkRule::Follow ? c.follow : c.refuse;
            EXPECT_EQ(status, expected);
            // Error text is expected for Unreadable only; Missing is reported by the status with
            // an empty error.
            EXPECT_EQ(error.empty(), expected != FileReadStatus::Unreadable) << error;
            EXPECT_EQ(error.find(d.target.string()), std::string::npos) << "the caller names the file";
            if (status == FileReadStatus::Ok)
                EXPECT_EQ(bytes, c.planted == Planted::Regular ? "inside" : "outside bytes");
            else
                EXPECT_EQ(bytes, "untouched");
        }
    }
    Dirs d;
    // The other side of the limit: 16 bytes pass where 17 were refused above, this time through
    // ReadDataFile, which takes no link rule.
    Put(d.target, std::string(kCap, 'x'));
    std::string bytes, error;
    EXPECT_EQ(ReadDataFile(d.target, kCap, bytes, error), FileReadStatus::Ok) << "exactly the cap is taken";
    EXPECT_EQ(bytes.size(), kCap);
}

}  // namespace
