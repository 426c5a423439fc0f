// The game's folder tree and the example designs: a fresh installation, the second start, pieces
// deleted by hand, the first-run pop-ups, and the folder copy of the quicksave.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "game/world/FileUtils.h"
#include "game/world/FirstTimePopup.h"
#include "game/world/GameFolders.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

// Paths relative to the data root, parents ahead of their children. Only "Rockets", "Worlds" and
// "GameSettings" are handed to GameFolders by name; the folders below them are its own doing.
const std::vector<std::string> kTree = {
    "Rockets",   "Rockets/Saves",           "Rockets/Templates",           "Rockets/Persistent",
    "Rockets/Thumbs", "Worlds",             "Worlds/DefaultWorld",         "Worlds/DefaultWorld/SpaceCrafts",
    "Worlds/DefaultWorld/Thumbs", "Worlds/Quicksave", "Worlds/Quicksave/SpaceCrafts", "Worlds/Quicksave/Thumbs",
    "GameSettings",
};

// Makes the parent folders as needed and replaces an existing file. Binary mode keeps zero bytes
// and line ends as given, and the temporary stream is closed at the end of the statement, so the
// file is complete on return.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// An unreadable file gives a marker text instead of an exception, so a comparison fails with a
// message that says what happened.
std::string Read(const fs::path& path) {
    auto text = engine::ReadTextFile(path);
    return text ? text.value() : "<unreadable>";
}

// A data root and a shipped data folder with three examples: "Hopper" and "Orbiter" with
// thumbnails, "Lander" without one.
class GameFoldersTest : public ::testing::Test {
protected:
    // Both paths are process-wide settings, so they are pointed at this test's own folders before
    // each test.
    void SetUp() override {
        engine::Paths::SetDataRoot(data / "Orvanta");  // not there yet, as on a fresh installation
        engine::Paths::SetShippedDataDir(shipped.path());
        Write(shipped / "Rockets/Saves/Hopper.build", "{\"name\": \"Hopper\"}");
        // The length is spelled out because the text holds a zero byte, at which a plain literal
        // would end: 9 bytes up to and including the zero, and 6 for "hopper". A copy that treated
        // the file as a C string would lose the tail.
        Write(shipped / "Rockets/Thumbs/Hopper.png", std::string("\x89PNG\r\n\x1a\n\0hopper", 15));
        Write(shipped / "Rockets/Saves/Orbiter.build", "{\"name\": \"Orbiter\"}");
        Write(shipped / "Rockets/Thumbs/Orbiter.png", "orbiter picture");
        Write(shipped / "Rockets/Saves/Lander.build", "{\"name\": \"Lander\"}");
    }

    fs::path Root() const { return engine::Paths::DataRoot(); }

    // One start of the title scene: the welcome pop-up (hidden), the folder set-up, and a
    // first-run pop-up started in the next frame.
    struct Start {
        // Null when the welcome stayed hidden. Use it only for a comparison with null: the object
        // belonged to the world inside StartGame(), which is gone when the function returns.
        engine::GameObject* welcome;
        bool popupStayed;
    };
    // Each call builds a new world and drops it at the end, so only the files and the static
    // firstTimeInGame carry over from one start to the next.
    Start StartGame() {
        engine::World world;
        engine::GameObject& welcome = world.CreateGameObject("Welcome");
        welcome.SetActive(false);
        world.CreateGameObject("FileSystem")
            .AddComponent<GameFolders>(std::vector<std::string>{"Rockets", "Worlds", "GameSettings"},
                                       std::vector<std::string>{"Hopper", "Orbiter", "Lander"}, &welcome);
        // Read before any frame has run: the folders are set up while the component is being
        // added, not at a later step.
        const bool welcomeShown = welcome.activeSelf();
        engine::GameObject& popup = world.CreateGameObject("FirstRunTips");
        // Added after GameFolders, so firstTimeInGame is already settled when the pop-up starts.
        popup.AddComponent<FirstTimePopup>();
        // Two frames, so that a pop-up which starts in the first and removes itself is gone from
        // the world when it is looked up.
        world.Step(0.02);
        world.Step(0.02);
        return {welcomeShown ? &welcome : nullptr, world.Find("FirstRunTips") != nullptr};
    }

    // Last-write times of every file under the data root.
    std::map<fs::path, fs::file_time_type> Stamps() const {
        // Folders are left out. Comparing two of these maps finds files that were added or removed
        // as well as ones rewritten, since the paths are the keys.
        std::map<fs::path, fs::file_time_type> stamps;
        for (const auto& e : fs::recursive_directory_iterator(Root()))
            if (e.is_regular_file()) stamps[e.path()] = e.last_write_time();
        return stamps;
    }

    // The data root is the "Orvanta" folder inside this one, which leaves room beside it for files
    // that lie outside the game's data.
    engine::test::TempDir data;
    engine::test::TempDir shipped;
};

TEST_F(GameFoldersTest, AFreshInstallationGetsTheWholeTreeTheExamplesAndTheWelcome) {
    // Created before the start, since the set-up logs while the component is added.
    engine::test::LogCapture log;
    const Start start = StartGame();
    for (const std::string& folder : kTree) EXPECT_TRUE(fs::is_directory(Root() / folder)) << folder;
    EXPECT_EQ(Read(Root() / "Rockets/Saves/Hopper.build"), "{\"name\": \"Hopper\"}");
    EXPECT_EQ(Read(Root() / "Rockets/Thumbs/Hopper.png"), std::string("\x89PNG\r\n\x1a\n\0hopper", 15));
    EXPECT_EQ(Read(Root() / "Rockets/Saves/Orbiter.build"), "{\"name\": \"Orbiter\"}");
    EXPECT_EQ(Read(Root() / "Rockets/Saves/Lander.build"), "{\"name\": \"Lander\"}");
    // The shipped data has no thumbnail for the lander: none is written, nothing is said.
    EXPECT_FALSE(fs::exists(Root() / "Rockets/Thumbs/Lander.png"));
    // Compares the complete log, so a message about the lander's missing thumbnail would make a
    // fourth line and fail the test. The lines follow the order in which the examples were given.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"StreamingAssets Hopper", "StreamingAssets Orbiter",
                                                     "StreamingAssets Lander"}));
    EXPECT_NE(start.welcome, nullptr);
    EXPECT_TRUE(GameFolders::firstTimeInGame);
    EXPECT_TRUE(start.popupStayed);
}

TEST_F(GameFoldersTest, TheSecondStartRewritesNothingAndFirstRunPopupsGo) {
    StartGame();
    // The settings component writes its profile on the first run; the player edits an example.
    Write(Root() / "GameSettings/SettingsProfile.txt", "{}");
    Write(Root() / "Rockets/Saves/Hopper.build", "{\"name\": \"Hopper\", \"edited\": true}");
    // Taken after the edit, so the player's change is part of the state that has to survive.
    const auto before = Stamps();
    // The flag is static and would still be true from the first start, as both starts run in one
    // process here.
    GameFolders::firstTimeInGame = false;  // a new process

    const Start start = StartGame();
    EXPECT_EQ(start.welcome, nullptr);
    EXPECT_FALSE(GameFolders::firstTimeInGame);
    EXPECT_FALSE(start.popupStayed);
    // Catches an example written again with the same bytes, which a comparison of contents would
    // miss.
    EXPECT_EQ(Stamps(), before);
    EXPECT_EQ(Read(Root() / "Rockets/Saves/Hopper.build"), "{\"name\": \"Hopper\", \"edited\": true}");
}

// Removes an inner folder, a whole folder directly under Rockets, one example's design, another
// example's thumbnail, and a design that is not an example. The next start has to bring back all
// but the last.
TEST_F(GameFoldersTest, DeletedPiecesOfTheTreeAndDeletedExamplesAreBackAtTheNextStart) {
    StartGame();
    Write(Root() / "GameSettings/SettingsProfile.txt", "{}");
    Write(Root() / "Rockets/Saves/Mine.build", "{\"name\": \"Mine\"}");
    fs::remove_all(Root() / "Worlds/Quicksave/Thumbs");
    fs::remove_all(Root() / "Rockets/Templates");
    fs::remove(Root() / "Rockets/Saves/Orbiter.build");
    fs::remove(Root() / "Rockets/Thumbs/Hopper.png");
    fs::remove(Root() / "Rockets/Saves/Mine.build");

    StartGame();
    for (const std::string& folder : kTree) EXPECT_TRUE(fs::is_directory(Root() / folder)) << folder;
    EXPECT_EQ(Read(Root() / "Rockets/Saves/Orbiter.build"), "{\"name\": \"Orbiter\"}");
    // Hopper's design was still there and only its picture was gone, so the two files of an
    // example have to be checked separately.
    EXPECT_EQ(Read(Root() / "Rockets/Thumbs/Hopper.png"), std::string("\x89PNG\r\n\x1a\n\0hopper", 15));
    EXPECT_FALSE(fs::exists(Root() / "Rockets/Saves/Mine.build"));  // the player's own design stays deleted
}

// Designs the player keeps elsewhere, linked into the data root: a link to a file, and links
// into a drive that is not mounted (they dangle). A link is the player's: none is replaced or
// followed to write an example.
TEST_F(GameFoldersTest, LinksInTheDataRootAreLeftAlone) {
    const fs::path drive = data / "unmounted-drive";  // never made
    Write(data / "elsewhere/Orbiter.build", "{\"name\": \"My orbiter\"}");
    fs::create_directories(Root() / "Rockets/Saves");
    fs::create_directories(Root() / "Rockets/Thumbs");
    // Checking whether these exist follows the link and answers no, as the target is missing. Only
    // a look at the link itself shows that the name is taken; writing through it would aim at the
    // player's drive.
    fs::create_symlink(drive / "Hopper.build", Root() / "Rockets/Saves/Hopper.build");
    fs::create_symlink(drive / "Hopper.png", Root() / "Rockets/Thumbs/Hopper.png");
    // This link leads to an existing file, so writing through it would replace the player's design
    // with the example.
    fs::create_symlink(data / "elsewhere/Orbiter.build", Root() / "Rockets/Saves/Orbiter.build");

    StartGame();
    // is_symlink looks at the entry itself, so it holds for the dangling links too.
    for (const char* link : {"Rockets/Saves/Hopper.build", "Rockets/Thumbs/Hopper.png", "Rockets/Saves/Orbiter.build"})
        EXPECT_TRUE(fs::is_symlink(Root() / link)) << link;
    EXPECT_EQ(fs::read_symlink(Root() / "Rockets/Saves/Hopper.build"), drive / "Hopper.build");
    EXPECT_EQ(fs::read_symlink(Root() / "Rockets/Thumbs/Hopper.png"), drive / "Hopper.png");
    EXPECT_FALSE(fs::exists(drive));
    EXPECT_EQ(Read(data / "elsewhere/Orbiter.build"), "{\"name\": \"My orbiter\"}");
    // What no link stands for is copied as before.
    EXPECT_EQ(Read(Root() / "Rockets/Saves/Lander.build"), "{\"name\": \"Lander\"}");
    // Orbiter's design is a link but its thumbnail is not, so the thumbnail is still copied.
    EXPECT_EQ(Read(Root() / "Rockets/Thumbs/Orbiter.png"), "orbiter picture");
}

// The inner folders belong to their top entry: naming "Rockets" brings its subfolders, and leaving
// out "Worlds" leaves out everything below it.
TEST_F(GameFoldersTest, WithoutAWorldsEntryItsTreeIsNotMade) {
    engine::World world;
    world.CreateGameObject("FileSystem")
        .AddComponent<GameFolders>(std::vector<std::string>{"Rockets", "GameSettings"}, std::vector<std::string>{});
    EXPECT_TRUE(fs::is_directory(Root() / "Rockets/Thumbs"));
    EXPECT_FALSE(fs::exists(Root() / "Worlds"));
    EXPECT_TRUE(GameFolders::firstTimeInGame);  // no welcome object to show, the flag is still set
}

TEST_F(GameFoldersTest, AFolderThatCannotBeMadeEndsTheSequenceWithAnError) {
    fs::create_directories(Root());
    // A file holds the name, so a folder cannot be created there. "Worlds" is the second of three
    // entries, which puts one folder before the failure and one after it.
    Write(Root() / "Worlds", "a file where the folder should be");
    engine::test::LogCapture log;
    engine::World world;
    world.CreateGameObject("FileSystem")
        .AddComponent<GameFolders>(std::vector<std::string>{"Rockets", "Worlds", "GameSettings"},
                                   std::vector<std::string>{"Hopper"});
    // What was made before the failure stays. Nothing after it happens: no GameSettings, no
    // examples, and the flag is not set.
    EXPECT_TRUE(fs::is_directory(Root() / "Rockets/Saves"));
    EXPECT_FALSE(fs::exists(Root() / "GameSettings"));
    EXPECT_FALSE(fs::exists(Root() / "Rockets/Saves/Hopper.build"));
    EXPECT_FALSE(GameFolders::firstTimeInGame);
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind with position 0 matches only at the start of the line, so this checks the beginning
    // and leaves the rest of the message open.
    EXPECT_EQ(log.lines()[0].rfind("Error: GameFolders: cannot make the game's folders under " + Root().string(), 0), 0u)
        << log.lines()[0];
}

TEST_F(GameFoldersTest, AnExampleThatFailsIsSkippedAndTheOthersAreCopied) {
    engine::test::LogCapture log;
    engine::World world;
    // No examples are given here, so adding the component only makes the tree. The list is filled
    // and copied by hand below, once the obstacles are in place.
    auto& folders = world.CreateGameObject("FileSystem")
                        .AddComponent<GameFolders>(std::vector<std::string>{"Rockets", "Worlds", "GameSettings"},
                                                   std::vector<std::string>{});
    // A folder in the way of the orbiter's design, a name that is not shipped, and names that
    // would reach outside Rockets/Saves/.
    Write(shipped / "Rockets/Escape.build", "{}");
    Write(shipped / "Rockets/Saves/Sub/Inner.build", "{}");
    // The thumbnail cannot be written over a folder, yet the orbiter's design must still arrive.
    fs::create_directories(Root() / "Rockets/Thumbs/Orbiter.png");
    // "Hopper" comes last on purpose: it is only copied if none of the names before it ends the
    // loop.
    folders.ExampleRockets = {"Orbiter", "Missing", "../Escape", "Sub/Inner", "..", "Hopper"};
    folders.CopyExampleRockets();

    EXPECT_EQ(Read(Root() / "Rockets/Saves/Orbiter.build"), "{\"name\": \"Orbiter\"}");
    EXPECT_TRUE(fs::is_directory(Root() / "Rockets/Thumbs/Orbiter.png"));
    EXPECT_FALSE(fs::exists(Root() / "Rockets/Saves/Missing.build"));
    EXPECT_FALSE(fs::exists(Root() / "Rockets/Escape.build"));
    EXPECT_FALSE(fs::exists(Root() / "Rockets/Saves/Sub"));
    EXPECT_TRUE(fs::exists(Root() / "Rockets/Thumbs/Hopper.png"));
    // One line for each of the six names, the refused ones included.
    EXPECT_EQ(log.count("StreamingAssets "), 6);
    // These are "../Escape", "Sub/Inner" and "..". "Missing" is a plain name that is merely not
    // shipped, so it is not counted.
    EXPECT_EQ(log.count("not a plain file name"), 3);
}

TEST_F(GameFoldersTest, TheGamesDefaultsAreTheThreeFoldersAndEveryShippedExample) {
    Write(shipped / "Rockets/Saves/notes.txt", "not a design");
    engine::World world;
    world.CreateGameObject("FileSystem").AddComponent<GameFolders>();
    // The names come without their extension and in alphabetical order, not in the order the files
    // were written, and notes.txt is left out for not being a .build file.
    EXPECT_EQ(GameFolders::ShippedExampleRockets(), (std::vector<std::string>{"Hopper", "Lander", "Orbiter"}));
    for (const std::string& folder : kTree) EXPECT_TRUE(fs::is_directory(Root() / folder)) << folder;
    EXPECT_TRUE(fs::exists(Root() / "Rockets/Saves/Lander.build"));
    EXPECT_FALSE(fs::exists(Root() / "Rockets/Saves/notes.txt"));
}

// On an active object the set-up runs inside AddComponent, too early for fields set afterwards.
// Switching the object off first delays it until the object wakes.
TEST_F(GameFoldersTest, FieldsSetOnAnInactiveObjectAreUsedWhenItWakes) {
    engine::World world;
    engine::GameObject& system = world.CreateGameObject("FileSystem");
    system.SetActive(false);
    auto& folders = system.AddComponent<GameFolders>();
    folders.Folders = {"Rockets"};
    folders.ExampleRockets = {"Lander"};
    // The data root itself is still missing, so nothing ran while the object was inactive.
    EXPECT_FALSE(fs::exists(Root()));
    system.SetActive(true);
    EXPECT_TRUE(fs::exists(Root() / "Rockets/Saves/Lander.build"));
    // Hopper is shipped too, so its absence shows that the list set by hand was used and not the
    // default of every shipped example.
    EXPECT_FALSE(fs::exists(Root() / "Rockets/Saves/Hopper.build"));
}

TEST(FileUtils, ShippedReadersGiveTextBytesOrNothing) {
    engine::test::TempDir shipped;
    engine::Paths::SetShippedDataDir(shipped.path());
    // The length is needed here as well, since the first byte is a zero and the literal would
    // otherwise read as empty.
    Write(shipped / "Rockets/Thumbs/A.png", std::string("\0\1\2\xff", 4));
    EXPECT_EQ(FileUtils::GetStreamingAssetsPath("Rockets/Thumbs/A.png"), (shipped / "Rockets/Thumbs/A.png").string());
    // The byte 0xff has to come back as 255, and the leading zero must not cut the result short.
    EXPECT_EQ(FileUtils::StreamingAssetsReadAllBytes("Rockets/Thumbs/A.png"), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(FileUtils::StreamingAssetsReadAllText("Rockets/Thumbs/A.png"), std::string("\0\1\2\xff", 4));
    // A missing file gives no value, which callers can tell apart from a file that is there but
    // empty.
    EXPECT_EQ(FileUtils::StreamingAssetsReadAllText("Rockets/Saves/None.build"), std::nullopt);
    EXPECT_EQ(FileUtils::StreamingAssetsReadAllBytes("Rockets/Thumbs"), std::nullopt);  // a folder
}

TEST(FileUtils, CopyDirectoryMergesIntoTheDestination) {
    engine::test::TempDir dir;
    Write(dir / "Quicksave/World.info", "saved world");
    Write(dir / "Quicksave/SpaceCrafts/1.build", "craft one");
    Write(dir / "Quicksave/Thumbs/1.png", "thumb one");
    // Folders without any file in them have to be copied as well, at each depth.
    fs::create_directories(dir / "Quicksave/Empty/Deeper");
    Write(dir / "DefaultWorld/World.info", "live world");
    Write(dir / "DefaultWorld/SpaceCrafts/2.build", "craft two");

    FileUtils::CopyDirectory(dir / "Quicksave", dir / "DefaultWorld");
    // Where both sides have a file of the same name, the source's wins.
    EXPECT_EQ(Read(dir / "DefaultWorld/World.info"), "saved world");
    EXPECT_EQ(Read(dir / "DefaultWorld/SpaceCrafts/1.build"), "craft one");
    EXPECT_EQ(Read(dir / "DefaultWorld/SpaceCrafts/2.build"), "craft two");  // no counterpart: stays
    EXPECT_EQ(Read(dir / "DefaultWorld/Thumbs/1.png"), "thumb one");
    EXPECT_TRUE(fs::is_directory(dir / "DefaultWorld/Empty/Deeper"));
    EXPECT_EQ(Read(dir / "Quicksave/World.info"), "saved world");  // the source is untouched
    // No temporary files are left behind.
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    // Into a destination that does not exist yet, parents included.
    FileUtils::CopyDirectory(dir / "Quicksave", dir / "New/Parent/Copy");
    EXPECT_EQ(Read(dir / "New/Parent/Copy/SpaceCrafts/1.build"), "craft one");
}

// Unlike the copying of examples, which logs a problem and goes on, this function throws, so a
// caller has to be ready for a filesystem_error.
TEST(FileUtils, CopyDirectoryPassesErrorsToItsCaller) {
    engine::test::TempDir dir;
    EXPECT_THROW(FileUtils::CopyDirectory(dir / "Missing", dir / "Target"), fs::filesystem_error);
    Write(dir / "Source/World.info", "world");
    // The source is fine this time; the failure comes from the destination, where a file cannot
    // replace a folder.
    fs::create_directories(dir / "Target/World.info");  // a folder where the file goes
    EXPECT_THROW(FileUtils::CopyDirectory(dir / "Source", dir / "Target"), fs::filesystem_error);
}

}  // namespace
}  // namespace orvanta
