// The design library on disk: saving the assembly area (and what a save refuses), loading a
// design back, the legacy turn of old designs, renaming and deleting, the design and spacecraft
// thumbnails and the "delete everything" command.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DesignLibraryScene.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Png.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/world/DeleteRocket.h"
#include "game/world/SpacecraftThumb.h"
#include "tests/support/LogCapture.h"

namespace orvanta::test {
namespace {

using engine::Vector3;

// A failed read is recorded as a non-fatal failure and an empty SavedRocket is handed back, so the
// caller's comparisons go on with no name and no parts instead of touching the value of a failed
// result.
SavedRocket ReadBack(const fs::path& path) {
    auto design = ReadDesign(path);
    EXPECT_TRUE(design.ok()) << (design.ok() ? "" : design.error());
    return design.ok() ? design.value() : SavedRocket{};
}

// Names come in the order of the design's part list and duplicates are kept, so comparing with an
// expected vector checks count and order as well as the names.
std::vector<std::string> NamesOf(const SavedRocket& design) {
    std::vector<std::string> names;
    for (const Parts& part : design.Parts) names.push_back(part.name);
    return names;
}

// --- saving ------------------------------------------------------------------------------------

using SaveTest = DesignLibraryScene;

TEST_F(SaveTest, AnEmptyAssemblyAreaSavesNothingAndAsksForSomethingToBeBuilt) {
    Step();
    // Both kinds of save are tried, since the working copy goes to another folder than a named
    // design and must be refused on an empty area just the same.
    for (const bool persistent : {false, true}) {
        EXPECT_FALSE(Save("Empty", persistent));
        EXPECT_EQ(FadeText(), "fadetext.buildsomething");
    }
    // FilesUnder lists regular files only, so the folders the fixture made under Rockets do not
    // count; the list covers designs, thumbnails and the working copy together.
    EXPECT_TRUE(FilesUnder(data("Rockets")).empty());
    EXPECT_TRUE(Windows().empty());
}

TEST_F(SaveTest, TheMainVehicleIsSavedWithoutLoosePartsAndItsThumbnailFollowsOneFrameLater) {
    engine::GameObject& probe = AddPart("Probe", {0.0f, 3.0f, 0.0f});
    // Passing the probe connects the tank to it through Utility::idConnect, which is what makes it
    // part of the main vehicle. The second tank gets no such connection and must therefore be
    // missing from the saved names.
    AddPart("Tank", {0.0f, 1.5f, 0.0f}, &probe);
    AddPart("Tank", {6.0f, 1.0f, 0.0f});  // lying loose in the area
    Step();
    CallScene::CurrentRocket = "Alpha";
    // SaveFile is called directly because the Save helper also runs a frame, which would take the
    // picture and hide the state between the two steps.
    ASSERT_TRUE(save.SaveFile(false));
    // The design is on disk at once; the picture is taken when the camera has drawn its frame.
    const SavedRocket saved = ReadBack(design("Alpha"));
    EXPECT_EQ(saved.name, "Alpha");
    EXPECT_EQ(saved.version_number, DesignFileVersion());
    EXPECT_EQ(NamesOf(saved), (std::vector<std::string>{"Probe", "Tank"}));
    // Between the request and the next frame the camera object is active and no file exists yet;
    // after the frame the file exists and the camera is off again. The camera's active state thus
    // shows whether a picture is pending.
    EXPECT_FALSE(fs::exists(thumb("Alpha")));
    EXPECT_TRUE(thumbs.gameObject().activeSelf());
    Step();
    auto picture = engine::ReadPng(thumb("Alpha"));
    ASSERT_TRUE(picture.ok()) << picture.error();
    EXPECT_EQ(picture.value().width, 512);
    EXPECT_EQ(picture.value().height, 512);
    EXPECT_FALSE(thumbs.gameObject().activeSelf());
    EXPECT_EQ(FadeText(), "fadetext.savedprogress");
}

TEST_F(SaveTest, TheThumbnailCameraFramesTheVehicleFromTheFront) {
    // Probe (half-height 0.5) at height 3 over a tank (half-height 1) at 1.5, 2 m to the side:
    // top 3.5, bottom 0.5, centred at 2 between them and at the mean of their positions across.
    engine::GameObject& probe = AddPart("Probe", {1.0f, 3.0f, 4.0f});
    AddPart("Tank", {3.0f, 1.5f, 2.0f}, &probe);
    Step();
    CallScene::CurrentRocket = "Framed";
    // No frame follows, because the camera is already placed, sized and given its target inside
    // SaveFile, and the values can be read before the picture is taken.
    ASSERT_TRUE(save.SaveFile(false));
    const engine::Camera& camera = *thumbs.gameObject().GetComponent<engine::Camera>();
    // Across, the mean of the two parts is x = (1 + 3) / 2 = 2 and z = (4 + 2) / 2 = 3. The camera
    // stands 50 m further along +z, at 53, and looks back along -z.
    EXPECT_TRUE(Vector3::Distance(camera.transform().position(), {2.0f, 2.0f, 53.0f}) < 1e-4f);
    EXPECT_TRUE(Vector3::Distance(camera.transform().forward(), {0.0f, 0.0f, -1.0f}) < 1e-4f);
    EXPECT_TRUE(camera.orthographic);
    // The vehicle is 3.5 - 0.5 = 3 m high; half of that plus a margin of 2 gives a size of 3.5.
    EXPECT_FLOAT_EQ(camera.orthographicSize, 3.0f * 0.5f + 2.0f);
    ASSERT_TRUE(camera.targetTexture);
    EXPECT_EQ(camera.targetTexture->width(), 512);
    EXPECT_EQ(camera.targetTexture->depth(), 16);
}

TEST_F(SaveTest, SavingUnderAnExistingNameReplacesTheDesignAndItsThumbnail) {
    // Both old files are told apart by content: the old design has no parts, and the old thumbnail
    // is plain text that ReadPng cannot read, so a successful read proves that it was replaced.
    WriteText(design("Alpha"), "{\"name\": \"Alpha\", \"Parts\": []}");
    WriteText(thumb("Alpha"), "an old picture");
    engine::GameObject& probe = AddPart("Probe", {0.0f, 2.0f, 0.0f});
    AddPart("Tank", {0.0f, 0.5f, 0.0f}, &probe);
    ASSERT_TRUE(Save("Alpha"));
    EXPECT_EQ(ReadBack(design("Alpha")).Parts.size(), 2u);
    EXPECT_TRUE(engine::ReadPng(thumb("Alpha")).ok());
    // Only the two files of the design; every write went through a temporary file that is gone.
    EXPECT_EQ(FilesUnder(data("Rockets")), (std::vector<std::string>{"Saves/Alpha.build", "Thumbs/Alpha.png"}));
}

TEST_F(SaveTest, TheWorkingCopyIsSavedWithoutAThumbnail) {
    AddPart("Probe", {0.0f, 2.0f, 0.0f});
    ASSERT_TRUE(Save("Beta", true));
    // Save has already run one frame; this second one gives a thumbnail requested by mistake
    // another chance to show up in the file list.
    Step();
    EXPECT_EQ(FilesUnder(data("Rockets")), (std::vector<std::string>{"Persistent/Persistent.build"}));
    // The working copy's file name is fixed, so the design's own name survives only inside the
    // file.
    EXPECT_EQ(ReadBack(data("Rockets/Persistent/Persistent.build")).name, "Beta");
    EXPECT_FALSE(thumbs.gameObject().activeSelf());
}

TEST_F(SaveTest, TheThumbnailBelongsToTheDesignThatAskedForItEvenIfTheNameChangesBeforeThePicture) {
    AddPart("Probe", {0.0f, 2.0f, 0.0f});
    Step();
    CallScene::CurrentRocket = "Gamma";
    ASSERT_TRUE(save.SaveFile(false));
    // The name changes after the request but before the frame that takes the picture. The path
    // must therefore be settled at the request; reading CurrentRocket when the picture is taken
    // would store Gamma's vehicle as Delta.
    CallScene::CurrentRocket = "Delta";
    Step();
    EXPECT_TRUE(fs::exists(thumb("Gamma")));
    EXPECT_FALSE(fs::exists(thumb("Delta")));
}

TEST_F(SaveTest, ANameThatWouldLeaveTheDesignFolderIsRefusedWithTheErrorWindow) {
    // These two files lie exactly where the first two names would lead from Rockets/Saves:
    // "../evil" to Rockets/evil.build and "../Persistent/Persistent" to the working copy. Their
    // text shows an overwrite that a list of file names could not.
    WriteText(data("Rockets/evil.build"), "untouched");
    WriteText(data("Rockets/Persistent/Persistent.build"), "untouched");
    AddPart("Probe", {0.0f, 2.0f, 0.0f});
    Step();
    const std::vector<std::string> before = FilesUnder(root.path());
    // The names cover parent steps, subfolders with either separator, a bare ".." and an absolute
    // path. The absolute one matters because joining it to a folder with the path operator / drops
    // the folder altogether on Linux.
    for (const std::string name : {"../evil", "../Persistent/Persistent", "a/b", "a\\b", "..", "/tmp/evil"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Save(name));
        const std::vector<TemplateWindow*> windows = Windows();
        ASSERT_FALSE(windows.empty());
        EXPECT_EQ(windows.back()->TitleText->text(), "window.error");
        EXPECT_EQ(windows.back()->HeadingText->text(), "window.couldnotsave");
        EXPECT_EQ(windows.back()->DescriptionText->text(), "window.couldnotsaveprogress");
        EXPECT_GT(windows.back()->TitleText->color().r, 0.8f);  // red
        EXPECT_LT(windows.back()->TitleText->color().g, 0.2f);
        EXPECT_EQ(windows.back()->windowFunction, 0);
        EXPECT_FALSE(thumbs.gameObject().activeSelf());
    }
    EXPECT_EQ(FilesUnder(root.path()), before);
    EXPECT_EQ(ReadText(data("Rockets/evil.build")), "untouched");
    EXPECT_EQ(ReadText(data("Rockets/Persistent/Persistent.build")), "untouched");
}

TEST_F(SaveTest, AFailedWriteShowsTheErrorWindowAndKeepsTheOldThumbnail) {
    fs::create_directories(design("Blocked"));  // a folder where the design file would go
    WriteText(thumb("Blocked"), "the old picture");
    AddPart("Probe", {0.0f, 2.0f, 0.0f});
    EXPECT_FALSE(Save("Blocked"));
    // A further frame after the one in Save, so that a thumbnail requested despite the failed
    // write would have replaced the old picture by now.
    Step();
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(ReadText(thumb("Blocked")), "the old picture");
    EXPECT_TRUE(fs::is_directory(design("Blocked")));
}

// A full disk, as a fault that stops root too (tests run as root here, where a read-only folder
// does not stop a write): the design is a link to a device that is always full. The link and the
// old thumbnail stay as they were, the player sees the error window, and the next save to a good
// place works.
TEST_F(SaveTest, ADiskThatRefusesTheDesignKeepsTheOldOneShowsTheErrorWindowAndTheGameGoesOn) {
    AddPart("Probe", {0.0f, 2.0f, 0.0f});
    fs::create_symlink("/dev/full", design("Full"));
    WriteText(thumb("Full"), "the old picture");
    engine::test::LogCapture log;
    EXPECT_FALSE(Save("Full"));
    Step();
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_TRUE(log.contains("Design \"Full\" not saved: " + design("Full").string())) << log.text();
    // is_symlink looks at the link itself and does not follow it. Had a finished temporary file
    // been renamed over the design, a regular file would stand here instead.
    EXPECT_TRUE(fs::is_symlink(design("Full")));
    EXPECT_EQ(ReadText(thumb("Full")), "the old picture");
    // A failed save must leave no state behind that blocks the next one, so the same RocketSave is
    // used again with the same construction.
    EXPECT_TRUE(Save("Elsewhere"));
    EXPECT_EQ(ReadBack(design("Elsewhere")).Parts.size(), 1u);
}

TEST_F(SaveTest, TheWorkingCopyIsSavedWhenTheGamePausesResumesOrQuits) {
    AddPart("Probe", {0.0f, 2.0f, 0.0f});
    Step();
    // Each event gets its own design name, so the name read back tells which event wrote the file.
    // No frame runs in between: the write has to happen within the call, as after a quit no later
    // frame can be relied on.
    CallScene::CurrentRocket = "Paused";
    world.SendApplicationPause(true);
    EXPECT_EQ(ReadBack(data("Rockets/Persistent/Persistent.build")).name, "Paused");
    CallScene::CurrentRocket = "Resumed";
    world.SendApplicationPause(false);
    EXPECT_EQ(ReadBack(data("Rockets/Persistent/Persistent.build")).name, "Resumed");
    CallScene::CurrentRocket = "Quit";
    world.Quit();
    EXPECT_EQ(ReadBack(data("Rockets/Persistent/Persistent.build")).name, "Quit");
}

TEST_F(SaveTest, TheCurrentDesignNameFollowsTheNameFieldEveryFrame) {
    auto& field = world.CreateGameObject("RocketName", &ui.transform()).AddComponent<engine::ui::InputField>();
    // The fixture leaves RocketName unset, which lets the other tests assign
    // CallScene::CurrentRocket by hand. Once a field is set, its text is copied over that value in
    // each frame.
    save.RocketName = &field;
    field.setText("Typed");
    Step();
    EXPECT_EQ(CallScene::CurrentRocket, "Typed");
}

// --- loading -----------------------------------------------------------------------------------

using LoadTest = DesignLibraryScene;

TEST_F(LoadTest, ASavedDesignIsBuiltAgainAndCanBeSavedAgainUnchanged) {
    engine::GameObject& probe = AddPart("Probe", {0.0f, 3.0f, 0.0f});
    AddPart("Tank", {0.0f, 1.5f, 0.0f}, &probe);
    ASSERT_TRUE(Save("Round trip"));
    // The text is kept now because the second save goes to the same file and replaces it.
    const std::string first = ReadText(design("Round trip"));
    ClearConstruction();
    // Cleared so that the name found after the load can only have come from the load.
    CallScene::CurrentRocket.clear();

    // The build camera's pivot turns its forward side to the design's middle, 10 m away.
    engine::GameObject& pivot = world.CreateGameObject("Pivot");
    pivot.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    engine::GameObject& camera = world.CreateGameObject("Main Camera", &pivot.transform());
    camera.setTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    auto& field = world.CreateGameObject("RocketName", &ui.transform()).AddComponent<engine::ui::InputField>();
    save.RocketName = &field;

    save.LoadFile("Round trip", false);
    EXPECT_EQ(field.text(), "Round trip");
    EXPECT_EQ(CallScene::CurrentRocket, "Round trip");
    ASSERT_EQ(construction.transform().childCount(), 2);
    EXPECT_EQ(construction.transform().GetChild(0).gameObject().name(), "Probe");
    EXPECT_TRUE(Vector3::Distance(construction.transform().GetChild(1).localPosition(), {0.0f, 1.5f, 0.0f}) < 1e-5f);
    // The middle here is the mean of the part positions, (3 + 1.5) / 2 = 2.25, not the middle
    // between top and bottom that the thumbnail camera uses, which would be 2. The pivot's forward
    // is +x after its 90 degree turn, so 10 m back from (0, 2.25, 0) is (-10, 2.25, 0).
    EXPECT_TRUE(Vector3::Distance(pivot.transform().position(), {-10.0f, 2.25f, 0.0f}) < 1e-4f);
    EXPECT_EQ(FadeText(), "fadetext.loadedrocket");
    ASSERT_TRUE(Save("Round trip"));
    // The whole text is compared, so ids, links, part order and the written form of the numbers
    // must all survive the round trip, not just the fields that other checks look at.
    EXPECT_EQ(ReadText(design("Round trip")), first);
}

TEST_F(LoadTest, TheWorkingCopyIsLoadedWhenTheAssemblyBuildingOpens) {
    SavedRocket working;
    working.name = "Work in progress";
    working.version_number = "1.0.0";
    Parts probe;
    probe.name = "Probe";
    probe.id = 1;
    probe.id_father = -1;
    working.Parts.push_back(probe);
    // The file has to be in place before the first frame. RocketSave exists since the fixture was
    // built, but it loads the working copy only when it starts, which happens in that frame.
    ASSERT_TRUE(WriteDesign(data("Rockets/Persistent/Persistent.build"), working).ok());
    Step();  // RocketSave starts
    EXPECT_EQ(CallScene::CurrentRocket, "Work in progress");
    ASSERT_EQ(construction.transform().childCount(), 1);
    // Loading must also mark the main vehicle; a save leaves out parts that do not belong to it.
    EXPECT_TRUE(construction.transform().GetChild(0).gameObject().GetComponent<Part>()->isPartOfMainRocket);
}

TEST_F(LoadTest, OnlyDesignsOlderThan087GetTheirSideSeparatorsTurned) {
    const std::string part =
        R"({"name": "SideSeparator", "id": 1, "id_father": -1, "pos": {"x": 0, "y": 1, "z": 0}, "rot": {"x": 0, "y": 0, "z": 0}})";
    // The right factor acts first: a quarter turn about y, then one about x. The record's own
    // rotation is zero, so a design that is not turned must come out as the identity.
    const engine::Quaternion turned = engine::Quaternion::Euler(90.0f, 0.0f, 0.0f) * engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    // The cases need a comparison from the major number down. 1.0.0 is newer than 0.8.7 although
    // its last two numbers are smaller, and 0.7.9 is older although its last number is larger. An
    // empty or absent version counts as old.
    const struct {
        std::string versionKey;
        bool turn;
    } cases[] = {
        {R"("version_number": "0.8.7",)", false}, {R"("version_number": "1.0.0",)", false},
        {R"("version_number": "0.8.6",)", true},  {R"("version_number": "0.7.9",)", true},
        {R"("version_number": "",)", true},       {"", true},
    };
    // Lets RocketSave start, with no working copy on disk, before the first design is loaded.
    Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.versionKey.empty() ? "no version_number" : c.versionKey);
        // Takes away the part of the case before, so that the single child checked below is the
        // one just loaded.
        ClearConstruction();
        WriteText(design("Old"), "{\"name\": \"Old\", " + c.versionKey + " \"Parts\": [" + part + "]}");
        save.LoadFile("Old", false);
        ASSERT_EQ(construction.transform().childCount(), 1);
        const engine::Quaternion rotation = construction.transform().GetChild(0).localRotation();
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1 instead of comparing components.
        EXPECT_NEAR(std::fabs(engine::Quaternion::Dot(rotation, c.turn ? turned : engine::Quaternion::identity())),
                    1.0f, 1e-5f);
    }
}

TEST_F(LoadTest, AnUnreadableDesignEndsTheLoadWithAnErrorInTheLog) {
    Step();
    // Capturing begins after the first frame, so messages from the start of RocketSave cannot
    // satisfy the checks below.
    engine::test::LogCapture log;
    WriteText(design("Broken"), "{\"name\": \"Broken\", \"Parts\": [");
    save.LoadFile("Broken", false);
    save.LoadFile("Missing", false);
    save.LoadFile("../Persistent/Persistent", false);
    EXPECT_EQ(construction.transform().childCount(), 0);
    EXPECT_TRUE(log.contains("Broken.build"));
    EXPECT_TRUE(log.contains("Missing.build"));
    // No working copy exists in this test, so a load from that path would fail anyway. The quoted
    // name in the message shows that the name itself was refused.
    EXPECT_TRUE(log.contains("\"../Persistent/Persistent\" not loaded"));
    // A version that is not three numbers: the parts are there, the load stops at the test.
    WriteText(design("Odd"), R"({"name": "Odd", "version_number": "1.2", "Parts": [{"name": "Probe", "id": 1, "id_father": -1}]})");
    save.LoadFile("Odd", false);
    EXPECT_EQ(construction.transform().childCount(), 1);
    EXPECT_TRUE(log.contains("\"1.2\""));
    // The success message comes after the version test, so a load that stops there must not show
    // it even though the part has been built.
    EXPECT_NE(FadeText(), "fadetext.loadedrocket");
}

// --- renaming and deleting -----------------------------------------------------------------------

class FilesTest : public DesignLibraryScene {
protected:
    void Design(const std::string& name, bool withThumb = true) {
        // Written straight to disk, so these tests need no construction. The name goes into the
        // JSON unescaped and must not contain quotes or backslashes.
        WriteText(design(name), "{\"name\": \"" + name + "\", \"version_number\": \"1.0.0\", \"Parts\": []}");
        if (withThumb) WriteText(thumb(name), "picture of " + name);
    }
};

TEST_F(FilesTest, ARenamedDesignMovesWithItsThumbnailAndCarriesItsNewName) {
    Design("Old name");
    EXPECT_TRUE(save.RenameCraftFile("Old name", "New name"));
    EXPECT_FALSE(fs::exists(design("Old name")));
    // The name stored inside the design changes too, so moving the file alone would not be enough.
    EXPECT_EQ(ReadBack(design("New name")).name, "New name");
    // The picture still carries the old name in its text, which shows that it was moved as it was
    // and not made anew.
    EXPECT_EQ(ReadText(thumb("New name")), "picture of Old name");
    EXPECT_FALSE(fs::exists(thumb("Old name")));
}

TEST_F(FilesTest, RenamingOntoAnotherDesignOrOutOfTheFolderChangesNothing) {
    Design("Alpha");
    Design("Beta");
    WriteText(data("Rockets/Persistent/Persistent.build"), "working copy");
    const std::vector<std::string> before = FilesUnder(root.path());
    const std::string alpha = ReadText(design("Alpha")), beta = ReadText(design("Beta"));
    engine::test::LogCapture log;
    // Renaming a design to its own name is refused like any other taken name. "../Saves/Alpha"
    // does lead to an existing design, so its refusal shows that the source name is checked as
    // strictly as the target.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"Alpha", "Beta"}, {"Alpha", "Alpha"}, {"Alpha", "../Persistent/Persistent"}, {"Alpha", ".."},
             {"../Saves/Alpha", "Gamma"}, {"Missing", "Gamma"}}) {
        SCOPED_TRACE(from + " -> " + to);
        EXPECT_FALSE(save.RenameCraftFile(from, to));
    }
    EXPECT_EQ(FilesUnder(root.path()), before);
    // The file list compares names only, so contents are checked separately; Alpha written over
    // Beta would leave the list unchanged.
    EXPECT_EQ(ReadText(design("Alpha")), alpha);
    EXPECT_EQ(ReadText(design("Beta")), beta);
    EXPECT_EQ(ReadText(thumb("Beta")), "picture of Beta");
    EXPECT_EQ(ReadText(data("Rockets/Persistent/Persistent.build")), "working copy");
    EXPECT_TRUE(log.contains("already exists"));
}

TEST_F(FilesTest, DeletingRemovesTheDesignAndItsThumbnailWhereThereIsOne) {
    Design("With picture");
    Design("Without picture", false);
    save.DeleteCraftFile("With picture");
    // A thumbnail that is not there must not keep the design from being deleted.
    save.DeleteCraftFile("Without picture");
    EXPECT_TRUE(FilesUnder(data("Rockets")).empty());
    // A design that is not there leaves its thumbnail alone; nothing outside the folder goes.
    WriteText(thumb("Gone"), "orphan");
    WriteText(data("Rockets/Persistent/Persistent.build"), "working copy");
    save.DeleteCraftFile("Gone");
    save.DeleteCraftFile("../Persistent/Persistent");
    EXPECT_EQ(ReadText(thumb("Gone")), "orphan");
    EXPECT_EQ(ReadText(data("Rockets/Persistent/Persistent.build")), "working copy");
}

// --- deleting the whole construction -------------------------------------------------------------

TEST_F(SaveTest, DeletingEveryPartEmptiesTheAreaAtOnceAndKeepsTheCatalogue) {
    engine::GameObject& probe = AddPart("Probe", {0.0f, 2.0f, 0.0f});
    AddPart("Tank", {0.0f, 0.5f, 0.0f}, &probe);
    Step();
    const engine::Ref<engine::GameObject> kept = &catalogue->Parts[0].instance();
    world.CreateGameObject("DeleteRocket").AddComponent<DeleteRocket>().Delete();
    // Checked without a frame in between: the parts have to leave the construction within Delete
    // itself, not when destroyed objects are cleared away later.
    EXPECT_EQ(construction.transform().childCount(), 0);
    // The fixture numbers parts from 1, so this is the probe's id; a deleted part must no longer
    // be found by it.
    EXPECT_EQ(Utility::idFind(1), nullptr);
    // Besides being refused, this save runs a frame, so the search by tag that follows sees the
    // world after the deleted parts are gone.
    EXPECT_FALSE(Save("Nothing"));
    EXPECT_TRUE(world.FindGameObjectsWithTag(kPartTag).empty());
    // The catalogue's kept templates are not parts of the scene and stay.
    EXPECT_TRUE(kept);
    // Building a part and saving it again shows that the templates are still usable and that the
    // deletion leaves the area ready for a new design.
    AddPart("Probe", {0.0f, 2.0f, 0.0f});
    EXPECT_TRUE(Save("Something"));
}

// --- spacecraft thumbnails -----------------------------------------------------------------------

class SpacecraftThumbTest : public DesignLibraryScene {
protected:
    SpacecraftThumbTest() {
        // The vehicle stands away from the origin and is turned, so a camera placed along the
        // world's axes or around the origin would fail the position checks.
        vehicle.transform().setPosition({100.0f, 20.0f, 0.0f});
        vehicle.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
        body.id = 7;
        body.spacecraftHeight = 9.0f;
        holder.transform().setPosition({5.0f, 5.0f, 5.0f});
        // The camera starts under a parent that is itself off the origin, so the test can see that
        // a request detaches it.
        camera.transform().SetParent(&holder.transform(), false);
    }

    engine::GameObject& vehicle = world.CreateGameObject("Lander");
    PartGravity& body = vehicle.AddComponent<PartGravity>();
    engine::GameObject& holder = world.CreateGameObject("Holder");
    // Members are initialised in the order they are declared, so this must stay above the camera,
    // which is looked up on its object.
    SpacecraftThumb& thumb128 = MakeSpacecraftThumbCamera(world);
    engine::Camera& camera = *thumb128.gameObject().GetComponent<engine::Camera>();
    fs::path picture = data("Worlds/DefaultWorld/Thumbs/7.png");
};

TEST_F(SpacecraftThumbTest, ThePictureWaitsForAFocusedVehicleFollowingTheTargetAndIsStoredUnderItsId) {
    engine::test::LogCapture log;
    thumb128.RequestThumb(vehicle);
    EXPECT_TRUE(log.contains("Requested thumb for height 9"));
    EXPECT_EQ(camera.transform().parent(), nullptr);
    EXPECT_TRUE(camera.gameObject().activeSelf());
    // 9 / 1.8 + 2 = 7, from the height set on the vehicle's PartGravity.
    EXPECT_FLOAT_EQ(camera.orthographicSize, 9.0f / 1.8f + 2.0f);
    ASSERT_TRUE(camera.targetTexture);
    EXPECT_EQ(camera.targetTexture->width(), 128);
    // 50 m behind the vehicle along its own forward axis (+x after its turn), looking along it.
    EXPECT_TRUE(Vector3::Distance(camera.transform().position(), {50.0f, 20.0f, 0.0f}) < 1e-3f);
    EXPECT_TRUE(Vector3::Distance(camera.transform().forward(), {1.0f, 0.0f, 0.0f}) < 1e-5f);

    Step();  // no focused vehicle yet: nothing is written and the camera keeps following
    EXPECT_FALSE(fs::exists(picture));
    // The vehicle rises by 60 m while the request is still waiting; the camera must move with it
    // to 80 in the next frame, keeping its 50 m distance.
    vehicle.transform().setPosition({100.0f, 80.0f, 0.0f});
    Step();
    EXPECT_TRUE(Vector3::Distance(camera.transform().position(), {50.0f, 80.0f, 0.0f}) < 1e-3f);

    // The focused vehicle is the condition the request has been waiting for. The next frame writes
    // the picture under id 7 and switches the camera off, which ends the request.
    RocketManagement::RocketFocused = &vehicle;
    Step();
    auto written = engine::ReadPng(picture);
    ASSERT_TRUE(written.ok()) << written.error();
    EXPECT_EQ(written.value().width, 128);
    EXPECT_FALSE(camera.gameObject().activeSelf());
}

}  // namespace
}  // namespace orvanta::test
