#include "engine/platform/Files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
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
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FilesTest, WrittenBytesReadBackExactly) {
    test::TempDir dir;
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
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    ASSERT_TRUE(WriteFileAtomic(dir / "big", std::span<const uint8_t>(bytes)));
    EXPECT_EQ(ReadBinaryFile(dir / "big").value(), bytes);
}

TEST(FilesTest, StaleTemporaryFileOfAnEarlierRunIsReplaced) {
    test::TempDir dir;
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

    Result<std::vector<uint8_t>> folder = ReadBinaryFile(dir.path());
    ASSERT_FALSE(folder);
    EXPECT_THAT(folder.error(), HasSubstr(dir.path().string()));
    EXPECT_THAT(folder.error(), HasSubstr("Is a directory"));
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
    ASSERT_EQ(chmod(target.parent_path().c_str(), 0555), 0);

    Result<void> written = WriteFileAtomic(target, "new design");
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
    for (const auto& blocked : {dir / "GameSettings", dir / "GameSettings" / "Inner"}) {
        Result<void> made = EnsureDirectory(blocked);
        ASSERT_FALSE(made);
        EXPECT_THAT(made.error(), HasSubstr(blocked.string()));
    }
    EXPECT_EQ(ReadTextFile(dir / "GameSettings").value(), "file");
}

}  // namespace
}  // namespace engine
