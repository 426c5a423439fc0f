// Rotating backups of a saved file: the last versions are kept newest first, a backup that cannot be
// made never costs the save or the current file, and a backup comes back atomically.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// The tests below also spell this limit out as 5 and 6 and in the message "numbered 1 to 5", so
// those change with it.
constexpr int kKeep = 5;

class BackupsTest : public ::testing::Test {
protected:
    std::filesystem::path World() const { return dir / "Worlds" / "DefaultWorld" / "World.info"; }
    std::filesystem::path Folder() const { return dir / "Worlds" / "DefaultWorld" / "Backups"; }
    // A backup that cannot be read comes back as "(none)", which lets a test compare a missing
    // slot like any other text.
    std::string Backup(int index) const {
        auto text = ReadTextFile(BackupPath(World(), Folder(), index));
        return text ? text.value() : "(none)";
    }
    Result<void> Save(const std::string& text) { return WriteFileKeepingBackups(World(), text, Folder(), kKeep); }
    // Saves "v1" .. "vN".
    void SaveVersions(int count) {
        // Every call starts again at v1, also when the file already holds a later version. A
        // failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(EnsureDirectory(World().parent_path()));
        for (int v = 1; v <= count; ++v) ASSERT_TRUE(Save("v" + std::to_string(v)));
    }

    test::TempDir dir;
    test::LogCapture log;
};

// The first of the seven saves has nothing to back up, so six old versions go through five slots:
// slot 1 holds v6, slot 5 holds v2, and v1 has dropped out.
TEST_F(BackupsTest, TheLastFiveVersionsAreKeptNewestFirst) {
    SaveVersions(7);
    EXPECT_EQ(ReadTextFile(World()).value(), "v7");
    for (int index = 1; index <= kKeep; ++index) EXPECT_EQ(Backup(index), "v" + std::to_string(7 - index));
    EXPECT_FALSE(std::filesystem::exists(BackupPath(World(), Folder(), 6)));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "World.info.new"));

    const std::vector<BackupFile> listed = ListBackups(World(), Folder(), kKeep);
    ASSERT_EQ(listed.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(listed[static_cast<size_t>(i)].index, i + 1);
        EXPECT_EQ(listed[static_cast<size_t>(i)].size, 2u);
        EXPECT_GT(listed[static_cast<size_t>(i)].modified, 1'600'000'000);
    }
}

TEST_F(BackupsTest, TheFirstSaveKeepsNothingAndAnUnchangedSavePushesNothingOut) {
    SaveVersions(1);
    EXPECT_TRUE(ListBackups(World(), Folder(), kKeep).empty());
    SaveVersions(3);  // v1 again (no change), v2, v3
    // The text equals the current file, so no backup is made. Were v3 stored here, it would take
    // slot 1 and move v2 and v1 down.
    ASSERT_TRUE(Save("v3"));
    ASSERT_TRUE(Save("v3"));
    EXPECT_EQ(Backup(1), "v2");
    EXPECT_EQ(Backup(2), "v1");
    EXPECT_EQ(Backup(3), "(none)");
}

// Ways the backup folder can refuse a backup that stop root too: the save still happens, the
// backups already there stay as they were, and the log says why.
struct Blocker {
    const char* name;
    // Runs after three saves, when the folder already exists and holds v2 and v1.
    std::function<void(const std::filesystem::path& folder)> block;
    const char* reason;
};

class BackupFaults : public BackupsTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(BackupFaults, TheSaveStillHappensAndOldBackupsStay) {
    SaveVersions(3);
    GetParam().block(Folder());
    ASSERT_TRUE(Save("v4"));
    EXPECT_EQ(ReadTextFile(World()).value(), "v4");
    EXPECT_TRUE(log.contains("No backup of " + World().string())) << log.text();
    EXPECT_TRUE(log.contains(GetParam().reason)) << log.text();
    // The first case has replaced the folder with a file, so there are no old backups left to look
    // at. In the others v2 must still be in slot 1: a failed copy of v3 may not shift the numbered
    // files.
    if (std::filesystem::is_directory(Folder())) {
        EXPECT_EQ(Backup(1), "v2");
        EXPECT_EQ(Backup(2), "v1");
        EXPECT_EQ(Backup(3), "(none)");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackupFaults,
    ::testing::Values(
        Blocker{"AFileWhereTheFolderShouldBe",
                [](const std::filesystem::path& folder) {
                    // The folder has to go first, since a file cannot be written over a directory
                    // of the same name.
                    std::filesystem::remove_all(folder);
                    ASSERT_TRUE(WriteFileAtomic(folder, "not a folder"));
                },
                "cannot create the folder"},
        // The copy would land on a device that is always full: refused before a byte is written.
        Blocker{"TheCopyLeadsToAFullDevice",
                [](const std::filesystem::path& folder) {
                    // World.info.new is the name a new copy has before it becomes backup 1, so
                    // whatever occupies it blocks the backup.
                    std::filesystem::create_symlink("/dev/full", folder / "World.info.new");
                },
                "not a regular file but a character device"},
        Blocker{"AFolderInPlaceOfTheCopy",
                [](const std::filesystem::path& folder) {
                    std::filesystem::create_directories(folder / "World.info.new");
                },
                "Is a directory"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(BackupsTest, AReadOnlyBackupFolderDoesNotStopTheSave) {
    if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    SaveVersions(2);
    // Without write permission on the folder, no file in it can be created or renamed.
    ASSERT_EQ(chmod(Folder().c_str(), 0555), 0);
    Result<void> saved = Save("v3");
    // Permissions are restored before the first assertion, so that a failure there does not leave
    // a folder whose contents cannot be deleted.
    chmod(Folder().c_str(), 0755);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(ReadTextFile(World()).value(), "v3");
    // Slot 1 still holds v1: v2 was overwritten by v3 without being backed up.
    EXPECT_EQ(Backup(1), "v1");
}

TEST_F(BackupsTest, AFolderWhereTheFileShouldBeIsNeitherBackedUpNorReplaced) {
    // Creating a folder inside World.info makes the path of the saved file itself a directory.
    ASSERT_TRUE(EnsureDirectory(World() / "inside"));
    Result<void> saved = Save("v1");
    ASSERT_FALSE(saved);
    EXPECT_THAT(saved.error(), HasSubstr("Is a directory"));
    EXPECT_TRUE(std::filesystem::is_directory(World() / "inside"));
    EXPECT_TRUE(ListBackups(World(), Folder(), kKeep).empty());
}

TEST_F(BackupsTest, RestoringBringsABackupBackAndKeepsTheCurrentFile) {
    SaveVersions(4);  // current v4; backups v3, v2, v1
    ASSERT_TRUE(RestoreBackup(World(), Folder(), 3, kKeep));
    EXPECT_EQ(ReadTextFile(World()).value(), "v1");
    EXPECT_EQ(Backup(1), "v4");
    EXPECT_EQ(Backup(2), "v3");
    EXPECT_EQ(Backup(3), "v2");
    // The restored backup is copied, not taken out: v1 was in slot 3 and moves to slot 4 when v4
    // enters slot 1.
    EXPECT_EQ(Backup(4), "v1");

    // The oldest backup can come back although keeping the current one pushes it out of the set.
    SaveVersions(6);
    // The six saves leave v6 current and v5 to v1 in the slots. Storing v6 pushes v1 out of slot
    // 5, yet v1 is the version wanted, so its text must survive that shift.
    ASSERT_TRUE(RestoreBackup(World(), Folder(), 5, kKeep));
    EXPECT_EQ(ReadTextFile(World()).value(), "v1");
    EXPECT_EQ(Backup(1), "v6");
    EXPECT_EQ(Backup(5), "v2");
}

TEST_F(BackupsTest, ARestoreThatCannotKeepTheCurrentFileChangesNothing) {
    SaveVersions(3);
    // Three saves leave two backups. 0 and 6 lie outside the permitted range, while 3 is a valid
    // number whose file does not exist, hence the different message.
    for (int missing : {0, 3, 6}) {
        Result<void> restored = RestoreBackup(World(), Folder(), missing, kKeep);
        ASSERT_FALSE(restored);
        EXPECT_THAT(restored.error(), HasSubstr(missing == 3 ? "No such file" : "numbered 1 to 5"));
    }
    // The same obstacle that a save merely logs makes a restore fail, because going on would lose
    // v3 with no copy of it.
    std::filesystem::create_symlink("/dev/full", Folder() / "World.info.new");
    Result<void> restored = RestoreBackup(World(), Folder(), 2, kKeep);
    ASSERT_FALSE(restored);
    EXPECT_THAT(restored.error(), HasSubstr("the current file is left as it is"));
    EXPECT_EQ(ReadTextFile(World()).value(), "v3");
    EXPECT_EQ(Backup(1), "v2");
    EXPECT_EQ(Backup(2), "v1");
}

}  // namespace
}  // namespace engine
