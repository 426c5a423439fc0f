/*
 * Checks the file helpers against a real file system: what is written reads back byte for byte,
 * and what cannot be read or replaced gives an error with the path or the system's reason. The
 * tests work in a temporary folder and drive WriteFileAtomic, ReadTextFile, ReadBinaryFile and
 * EnsureDirectory. Several failure tests list that folder with Entries before and after the call,
 * so a leftover temporary file shows up as an extra name. Many expected reasons are the system's
 * own error texts, and some cases need pipes, links or device nodes.
 */
#include "engine/platform/Files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Names of everything in a folder, to spot leftover temporary files.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    // The iterator gives names in no fixed order, so they are sorted to compare with a plain list.
    // Only one level is listed: a subfolder appears by name, its contents do not.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FilesTest, WrittenBytesReadBackExactly) {
    test::TempDir dir;
    // The \r\n and the three-byte character would change if some step translated line ends or
    // re-encoded the content.
    const std::string text = "line one\nline two\r\n\xE2\x82\xAC";
    ASSERT_TRUE(WriteFileAtomic(dir / "a.txt", text));
    EXPECT_EQ(ReadTextFile(dir / "a.txt").value(), text);

    const std::vector<uint8_t> bytes = {0, 255, 10, 0, 13, 128};
    ASSERT_TRUE(WriteFileAtomic(dir / "b.bin", std::span<const uint8_t>(bytes)));
    EXPECT_EQ(ReadBinaryFile(dir / "b.bin").value(), bytes);

    ASSERT_TRUE(WriteFileAtomic(dir / "empty", ""));
    EXPECT_EQ(ReadTextFile(dir / "empty").value(), "");

    // Replacing a longer file leaves nothing of the old content, and no temporary file.
    ASSERT_TRUE(WriteFileAtomic(dir / "a.txt", "short"));
    EXPECT_EQ(ReadTextFile(dir / "a.txt").value(), "short");
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"a.txt", "b.bin", "empty"}));
}

TEST(FilesTest, LargeFileReadsCompletely) {
    test::TempDir dir;
    std::vector<uint8_t> bytes(300000);
    // i * 7 alone repeats every 256 bytes; adding i / 256 moves each block on by one. Byte 0 is 0
    // and byte 256 is 1792 + 1, which is 1 after the cast, so a block read in place of its
    // neighbour is noticed.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    ASSERT_TRUE(WriteFileAtomic(dir / "big", std::span<const uint8_t>(bytes)));
    EXPECT_EQ(ReadBinaryFile(dir / "big").value(), bytes);
}

TEST(FilesTest, StaleTemporaryFileOfAnEarlierRunIsReplaced) {
    test::TempDir dir;
    // The name holds this process's own pid, as a file left by an earlier process with the same
    // number would. The write must succeed although the name is taken, and the leftover must be
    // gone afterwards.
    const auto stale = dir / ("World.info.tmp-" + std::to_string(getpid()));
    ASSERT_TRUE(WriteFileAtomic(stale, "half a world"));
    ASSERT_TRUE(WriteFileAtomic(dir / "World.info", "{}"));
    EXPECT_EQ(ReadTextFile(dir / "World.info").value(), "{}");
    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST(FilesTest, ReadErrorsNameThePathAndReason) {
    test::TempDir dir;
    const auto missing = dir / "missing.build";
    Result<std::string> text = ReadTextFile(missing);
    ASSERT_FALSE(text);
    EXPECT_THAT(text.error(), HasSubstr(missing.string()));
    EXPECT_THAT(text.error(), HasSubstr("No such file or directory"));

    // Linux lets a folder be opened for reading and fails only at the read, so a reader that
    // checks just the open would miss this case.
    Result<std::vector<uint8_t>> folder = ReadBinaryFile(dir.path());
    ASSERT_FALSE(folder);
    EXPECT_THAT(folder.error(), HasSubstr(dir.path().string()));
    EXPECT_THAT(folder.error(), HasSubstr("Is a directory"));
}

// A reader takes regular files of bounded size only: a device or a pipe may never end (or
// never start), and a file past the limit is not one the game wrote.
TEST(FilesTest, ReadersRefuseWhatIsNotARegularFileOfBoundedSize) {
    test::TempDir dir;
    const auto pipe = dir / "Pipe.build";
    // Nobody writes to this pipe, so a plain blocking open for reading would wait forever and hang
    // the test instead of failing it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // One byte over the limit; sparse, so it takes no room on the disk.
    const auto huge = dir / "Huge.build";
    // truncate() does not create files, so an empty one must be there to stretch.
    ASSERT_TRUE(WriteFileAtomic(huge, ""));
    ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(kMaxReadFileSize) + 1), 0);
    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    // The last reason spells out 64 MiB, while the file's size follows kMaxReadFileSize; a new
    // limit has to be carried into this text as well.
    const Case cases[] = {
        {"/dev/zero", "not a regular file but a character device"},
        {pipe, "not a regular file but a named pipe"},
        {huge, "larger than the 64 MiB limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Result<std::string> text = ReadTextFile(c.path);
        ASSERT_FALSE(text);
        EXPECT_THAT(text.error(), HasSubstr(c.path.string() + ": "));
        EXPECT_THAT(text.error(), HasSubstr(c.reason));
        Result<std::vector<uint8_t>> bytes = ReadBinaryFile(c.path);
        ASSERT_FALSE(bytes);
        EXPECT_THAT(bytes.error(), HasSubstr(c.reason));
    }
}

// A design kept elsewhere and linked into the game's folders: saving writes the linked file
// (atomically, in its own folder) and the link stays a link.
TEST(FilesTest, ReplacingThroughALinkReplacesItsTargetAndKeepsTheLink) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    ASSERT_TRUE(EnsureDirectory(dir / "drive"));
    ASSERT_TRUE(WriteFileAtomic(dir / "drive" / "Rocket.build", "old"));
    fs::create_symlink("drive/Rocket.build", dir / "Rocket.build");  // relative to the link's folder
    fs::create_symlink(dir / "Rocket.build", dir / "Again.build");   // a link to a link
    fs::create_symlink("drive/New.build", dir / "New.build");        // dangling, its folder exists

    ASSERT_TRUE(WriteFileAtomic(dir / "Rocket.build", "new"));
    EXPECT_EQ(ReadTextFile(dir / "drive" / "Rocket.build").value(), "new");
    // Two steps: Again.build leads to Rocket.build, which leads to drive/Rocket.build. Stopping
    // after the first would put a regular file where the second link was.
    ASSERT_TRUE(WriteFileAtomic(dir / "Again.build", "newer"));
    EXPECT_EQ(ReadTextFile(dir / "drive" / "Rocket.build").value(), "newer");
    ASSERT_TRUE(WriteFileAtomic(dir / "New.build", "made"));
    EXPECT_EQ(ReadTextFile(dir / "drive" / "New.build").value(), "made");

    // read_symlink returns the stored target, so this also shows that a relative link was not
    // rewritten as an absolute one.
    EXPECT_EQ(fs::read_symlink(dir / "Rocket.build"), "drive/Rocket.build");
    EXPECT_EQ(fs::read_symlink(dir / "Again.build"), dir / "Rocket.build");
    EXPECT_EQ(fs::read_symlink(dir / "New.build"), "drive/New.build");
    // Neither folder may hold a temporary file. Upper case sorts before lower case, hence drive at
    // the end.
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"Again.build", "New.build", "Rocket.build", "drive"}));
    EXPECT_EQ(Entries(dir / "drive"), (std::vector<std::string>{"New.build", "Rocket.build"}));
}

// Only regular files are replaced: a pipe, a device or a link that leads nowhere usable is
// refused with the reason, and stays what it was.
TEST(FilesTest, WhatIsNotARegularFileIsNotReplaced) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& dir)> prepare;  // empty path: skipped here
        fs::file_type kept;
        const char* reason;
    };
    const Case cases[] = {
        {"a named pipe",
         [](const fs::path& dir) {
             // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a
             // lambda returning a path does not allow.
             EXPECT_EQ(mkfifo((dir / "Rocket.build").c_str(), 0600), 0);
             return dir / "Rocket.build";
         },
         fs::file_type::fifo, "not a regular file but a named pipe"},
        {"a link to a named pipe",
         [](const fs::path& dir) {
             EXPECT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
             fs::create_symlink("pipe", dir / "Rocket.build");
             return dir / "Rocket.build";
         },
         fs::file_type::symlink, "not a regular file but a named pipe"},
        {"a character device made here (root only)",
         [](const fs::path& dir) {
             // Making a device node needs a privilege; where mknod is refused, the empty path
             // tells the loop to pass over this case.
             if (mknod((dir / "null").c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) return fs::path();
             return dir / "null";
         },
         fs::file_type::character, "not a regular file but a character device"},
        {"a link that leads to itself",
         [](const fs::path& dir) {
             fs::create_symlink("Rocket.build", dir / "Rocket.build");
             return dir / "Rocket.build";
         },
         fs::file_type::symlink, "Too many levels of symbolic links"},
        {"a link into a folder that is not there",
         [](const fs::path& dir) {
             // Unlike the dangling link in the test above, the target's folder is missing too, so
             // there is no place to create the file.
             fs::create_symlink(dir / "unmounted" / "Rocket.build", dir / "Rocket.build");
             return dir / "Rocket.build";
         },
         fs::file_type::symlink, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path target = c.prepare(dir.path());
        if (target.empty()) continue;
        const std::vector<std::string> before = Entries(dir.path());
        Result<void> written = WriteFileAtomic(target, "new design");
        ASSERT_FALSE(written);
        EXPECT_THAT(written.error(), HasSubstr(target.string()));
        EXPECT_THAT(written.error(), HasSubstr(c.reason));
        // symlink_status looks at the link itself; status would follow it and report fifo for the
        // link to a pipe.
        EXPECT_EQ(fs::symlink_status(target).type(), c.kept);
        EXPECT_EQ(Entries(dir.path()), before);
    }

    // The system's own null device is refused before anything is written next to it.
    struct stat before {};
    ASSERT_EQ(stat("/dev/null", &before), 0);
    Result<void> written = WriteFileAtomic("/dev/null", "new design");
    ASSERT_FALSE(written);
    EXPECT_THAT(written.error(), HasSubstr("/dev/null: "));
    EXPECT_THAT(written.error(), HasSubstr("not a regular file but a character device"));
    struct stat after {};
    ASSERT_EQ(stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    // st_rdev is the device number the node stands for; with the type check it shows that
    // /dev/null is still the same device.
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_FALSE(fs::exists("/dev/null.tmp-" + std::to_string(getpid())));
}

// Each case prepares a folder where writing `target` must fail, and says why.
struct FailedWrite {
    const char* name;
    std::function<std::filesystem::path(const std::filesystem::path& dir)> prepare;
    const char* reason;
};

TEST(FilesTest, FailedReplaceKeepsTheOldFileAndLeavesNoTemporary) {
    const FailedWrite cases[] = {
        {"folder is a regular file",
         [](const std::filesystem::path& dir) {
             EXPECT_TRUE(WriteFileAtomic(dir / "Saves", "not a folder"));
             return dir / "Saves" / "Rocket.build";
         },
         "Not a directory"},
        {"target is a folder",
         [](const std::filesystem::path& dir) {
             std::filesystem::create_directory(dir / "Rocket.build");
             EXPECT_TRUE(WriteFileAtomic(dir / "Rocket.build" / "inside", "kept"));
             return dir / "Rocket.build";
         },
         "Is a directory"},
        {"folder is missing", [](const std::filesystem::path& dir) { return dir / "Nowhere" / "Rocket.build"; },
         "No such file or directory"},
    };
    for (const FailedWrite& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::filesystem::path target = c.prepare(dir.path());
        const std::vector<std::string> before = Entries(dir.path());

        Result<void> written = WriteFileAtomic(target, "new design");
        ASSERT_FALSE(written);
        EXPECT_THAT(written.error(), HasSubstr(target.string()));
        EXPECT_THAT(written.error(), HasSubstr(c.reason));
        EXPECT_EQ(Entries(dir.path()), before);
    }
    // The loop lists only the top folder, where Rocket.build would look the same even if its
    // contents were lost. This repeats the folder case and looks inside.
    test::TempDir dir;
    std::filesystem::create_directory(dir / "Rocket.build");
    ASSERT_TRUE(WriteFileAtomic(dir / "Rocket.build" / "inside", "kept"));
    ASSERT_FALSE(WriteFileAtomic(dir / "Rocket.build", "new design"));
    EXPECT_EQ(Entries(dir / "Rocket.build"), std::vector<std::string>{"inside"});
    EXPECT_EQ(ReadTextFile(dir / "Rocket.build" / "inside").value(), "kept");
}

TEST(FilesTest, ReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    test::TempDir dir;
    const auto target = dir / "Saves" / "Rocket.build";
    ASSERT_TRUE(EnsureDirectory(target.parent_path()));
    ASSERT_TRUE(WriteFileAtomic(target, "old design"));
    // Creating or renaming an entry needs write permission on the folder, not on the file. 0555
    // takes that away and leaves the file's own mode alone.
    ASSERT_EQ(chmod(target.parent_path().c_str(), 0555), 0);

    Result<void> written = WriteFileAtomic(target, "new design");
    // Restored before any check that may end the test early, because entries in a folder without
    // write permission cannot be deleted at clean-up.
    chmod(target.parent_path().c_str(), 0755);
    ASSERT_FALSE(written);
    EXPECT_THAT(written.error(), HasSubstr("Permission denied"));
    EXPECT_EQ(ReadTextFile(target).value(), "old design");
    EXPECT_EQ(Entries(target.parent_path()), std::vector<std::string>{"Rocket.build"});
}

TEST(FilesTest, EnsureDirectoryCreatesParentsAndRefusesFiles) {
    test::TempDir dir;
    const auto nested = dir / "Worlds" / "DefaultWorld" / "SpaceCrafts";
    ASSERT_TRUE(EnsureDirectory(nested));
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(EnsureDirectory(nested));  // already there

    ASSERT_TRUE(WriteFileAtomic(dir / "GameSettings", "file"));
    // The first path is itself a file, the second needs a file as its parent. Both errors must
    // name the path asked for, not just the part in the way.
    for (const auto& blocked : {dir / "GameSettings", dir / "GameSettings" / "Inner"}) {
        Result<void> made = EnsureDirectory(blocked);
        ASSERT_FALSE(made);
        EXPECT_THAT(made.error(), HasSubstr(blocked.string()));
    }
    EXPECT_EQ(ReadTextFile(dir / "GameSettings").value(), "file");
}

}  // namespace
}  // namespace engine
