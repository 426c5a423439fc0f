// The design lists: the planner's list and the assembly building's load panel, their order and
// entries, unreadable files, search, far buttons, selection by the player's clicks (and drags of
// the list that end on a button), and the commands on the selected design.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DesignLibraryScene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Png.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/world/ButtonLoadSystem.h"
#include "game/world/ListButtonTemplate.h"
#include "game/world/ListRockets.h"
#include "game/world/LoadButtonScroll.h"
#include "tests/support/GraphicsScene.h"
#include "tests/support/LogCapture.h"

namespace orvanta::test {
namespace {

using engine::GameObject;

// A design file with `parts` probes.
std::string DesignText(const std::string& name, int parts) { return DesignToText(ProbeDesign(name, parts)); }

// A fixture that writes design files under a temporary data root, lets the list components turn
// them into buttons, and reads the result back from the children of list.container. Buttons are
// named after their file ("Alpha.build"), the working copy's button is "Persistent", and helpers
// look them up by that name at each call, because a rebuild replaces the objects. Clicks go
// through a pointer script and the event system, so files have to be written first, then the list
// filled, then the script played.
class ListTest : public DesignLibraryScene {
protected:
    ListTest() {
        // The drag test moves the pointer 10 and 11 pixels. With this threshold far above both,
        // the event system treats the two alike, and the difference between them has to come from
        // the list's own rule.
        events.setPixelDragThreshold(100);  // so a press that moves a little still clicks
        list.scroll->InputName = &Field("InputName");
        list.scroll->Search = &Field("Search");
        list.scroll->SelectedCraftOptions = &world.CreateGameObject("SelectedCraftOptions", &ui.transform());
    }
    // The script is dropped while the world and the list it plays on still exist.
    ~ListTest() override { input.reset(); }

    // Makes a new field under the canvas at each call; it does not look up an existing one. The
    // world owns the object, so the reference is good as long as the world keeps it.
    engine::ui::InputField& Field(const std::string& name) {
        return world.CreateGameObject(name, &ui.transform()).AddComponent<engine::ui::InputField>();
    }
    // Writes the file first and sets its time afterwards, because writing stamps it with the
    // current time. A larger secondsOld means an older file: 60 sorts behind 30 in a newest-first
    // list. Only the last write is moved back, not the time the file was made.
    void Design(const std::string& name, int parts, int secondsOld = 0) {
        WriteText(design(name), DesignText(name, parts));
        fs::last_write_time(design(name), fs::file_time_type::clock::now() - std::chrono::seconds(secondsOld));
    }
    // The planner's list, filled at its start.
    ListRockets& Planner() {
        // The template has to be set before the frame that starts the component, since the buttons
        // are made from it. The files a test wants listed must be on disk by then too, or the test
        // has to call SearchFiles() afterwards.
        ListRockets& planner = list.container->AddComponent<ListRockets>();
        planner.ButtonTemplate = MakeListButtonTemplate();
        Step();
        return planner;
    }
    // Returns the buttons in child order, which is the order the tests compare. Children without a
    // ButtonLoadSystem are skipped; buttons hidden by a search are kept.
    std::vector<GameObject*> Buttons() const {
        std::vector<GameObject*> buttons;
        for (engine::Transform* child : list.container->transform().children())
            if (child->gameObject().GetComponent<ButtonLoadSystem>()) buttons.push_back(&child->gameObject());
        return buttons;
    }
    // Gives object names, not the text on the cards: "Newer.build" where the card says "Newer".
    // With shownOnly, buttons that a search has switched off are left out.
    std::vector<std::string> ButtonNames(bool shownOnly = false) const {
        std::vector<std::string> names;
        for (GameObject* button : Buttons())
            if (!shownOnly || button->activeSelf()) names.push_back(button->name());
        return names;
    }
    // A missing name is recorded as a failure and the first button is returned, so that the caller
    // can go on; gtest's ASSERT macros cannot be used in a function that returns a value. The list
    // must hold at least one button for this.
    GameObject& Button(const std::string& objectName) const {
        for (GameObject* button : Buttons())
            if (button->name() == objectName) return *button;
        ADD_FAILURE() << "no button " << objectName;
        return *Buttons().front();
    }
    std::string Label(const std::string& objectName) const { return FindListButtonParts(Button(objectName)).nameLabel->text(); }
    // Plays a pointer script from the next frame on and runs the frames.
    void Play(const std::string& script, int frames) {
        // Each call replaces the script of the call before. The number of frames has to cover the
        // waits in the script: the drags below wait twice for one frame and are given 4.
        input = std::make_unique<engine::ScriptedInput>(script, "list test");
        Step(frames);
    }
    // Gives "x y" as the pointer script wants it, with dx shifting only x. The layout is brought
    // up to date first, because buttons made or moved since the last frame would otherwise report
    // an old position.
    std::string CentreOf(const std::string& objectName, float dx = 0.0f) const {
        engine::ui::Canvas::ForceUpdateCanvases();
        const engine::Vector2 c = Button(objectName).GetComponent<engine::ui::RectTransform>()->screenCenter();
        return std::to_string(c.x + dx) + " " + std::to_string(c.y);
    }
    void Click(const std::string& objectName) { Play("click " + CentreOf(objectName) + "\n", 3); }

    // These members are initialised before the constructor's body runs, which already uses events
    // and list; world and ui come from the base class and exist before them.
    engine::ui::EventSystem& events = world.CreateGameObject("EventSystem").AddComponent<engine::ui::EventSystem>();
    CraftList list = MakeCraftList(world, ui.transform());
    std::unique_ptr<engine::ScriptedInput> input;
};

// "Empty" is the most recently written file here, so if the filter on parts failed it would stand
// ahead of "Newer" and the order check would catch it.
TEST_F(ListTest, ThePlannerListsTheWorkingCopyFirstThenDesignsWithPartsNewestWrittenFirst) {
    WriteText(data("Rockets/Persistent/Persistent.build"), DesignText("Being built", 2));
    Design("Older", 2, 60);
    Design("Newer", 1, 30);
    Design("Empty", 0, 0);  // no parts: not offered for launch
    // The text breaks off inside the Parts array, so it cannot be parsed. The same text is
    // compared at the end to show that reading did not alter the file.
    WriteText(design("Corrupt"), "{\"name\": \"Corrupt\", \"Parts\": [{");
    WriteText(data("Rockets/Saves/notes.txt"), "not a design");
    // Two by two pixels of four bytes make the 16 bytes. The width of 2 is what identifies this
    // picture on the card below.
    ASSERT_TRUE(engine::WritePng(thumb("Older"), engine::Image{2, 2, std::vector<uint8_t>(16, 200)}).ok());
    // The capture has to exist before the list is filled, or the report about the corrupt file
    // would be missed.
    engine::test::LogCapture log;
    Planner();

    EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"Persistent", "Newer.build", "Older.build"}));
    const ListButtonParts working = FindListButtonParts(Button("Persistent"));
    EXPECT_EQ(working.nameLabel->text(), "Last edited");
    EXPECT_EQ(working.nameLabel->color(), ListRockets::kPersistentColor);
    EXPECT_EQ(working.partsLabel->text(), "2 parts");
    EXPECT_EQ(Label("Newer.build"), "Newer");
    EXPECT_EQ(FindListButtonParts(Button("Newer.build")).partsLabel->text(), "1 parts");
    // Older shows its thumbnail, clamped and filtered; Newer keeps the template's picture.
    const ListButtonParts older = FindListButtonParts(Button("Older.build"));
    ASSERT_TRUE(older.thumbnail->sprite().texture);
    EXPECT_EQ(older.thumbnail->sprite().texture->width(), 2);
    EXPECT_EQ(older.thumbnail->sprite().texture->wrapMode(), engine::WrapMode::Clamp);
    EXPECT_EQ(older.thumbnail->sprite().texture->filterMode(), engine::FilterMode::Bilinear);
    EXPECT_NE(FindListButtonParts(Button("Newer.build")).thumbnail->sprite().texture, older.thumbnail->sprite().texture);
    // The corrupted file is left out and reported; it and every other file stay as they were.
    EXPECT_TRUE(log.contains("Corrupt.build"));
    EXPECT_EQ(ReadText(design("Corrupt")), "{\"name\": \"Corrupt\", \"Parts\": [{");
    // The five are Older, Newer, Empty, Corrupt and notes.txt. The working copy and the thumbnail
    // are kept in other folders.
    EXPECT_EQ(FilesUnder(data("Rockets/Saves")).size(), 5u);
}

TEST_F(ListTest, AWorkingCopyWithoutPartsIsNotListedAndRebuildingReplacesEveryButton) {
    WriteText(data("Rockets/Persistent/Persistent.build"), DesignText("Fresh", 0));
    Design("Alpha", 1);
    ListRockets& planner = Planner();
    EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"Alpha.build"}));
    // Two rebuilds with no frame between them. The old buttons must be out of the container at
    // once; if they stayed until the end of the frame, Alpha would be listed several times.
    planner.SearchFiles();
    planner.SearchFiles();
    EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"Alpha.build"}));
}

// Whether the file system records when a file was made.
bool RecordsBirthTime(const fs::path& file) {
    struct statx st {};
    // A successful call is not enough: statx reports in stx_mask which fields it could fill, and
    // the creation time is missing on some file systems.
    return statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME, &st) == 0 && (st.stx_mask & STATX_BTIME);
}

// The two files are set up so that the orders disagree: "First made" is created first but gets a
// write time 10 seconds in the future. By creation "Then made" leads, by last write "First made"
// does, so a list that used the wrong time would show it.
TEST_F(ListTest, TheLoadPanelListsEveryDesignNewestCreatedFirstWithoutTheWorkingCopyOrPartsCounts) {
    WriteText(data("Rockets/Persistent/Persistent.build"), DesignText("Being built", 2));
    Design("First made", 1);
    // Keeps the creation times apart even where the file system's clock advances in coarse steps.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Design("Then made", 0, 0);
    // The first one was written last.
    fs::last_write_time(design("First made"), fs::file_time_type::clock::now() + std::chrono::seconds(10));
    save.ButtonTemplate = MakeListButtonTemplate();
    Step();
    save.SearchFiles();
    const std::vector<std::string> names = ButtonNames();
    ASSERT_EQ(names.size(), 2u);
    // The order by creation can only be checked where the file system keeps that time; the number
    // of entries is checked everywhere.
    if (RecordsBirthTime(design("Then made"))) {
        EXPECT_EQ(names, (std::vector<std::string>{"Then made.build", "First made.build"}));
    }
    EXPECT_EQ(Label("Then made.build"), "Then made");
    // "Then made" has no parts and is listed here all the same, with the parts label left blank
    // instead of showing a count.
    EXPECT_EQ(FindListButtonParts(Button("Then made.build")).partsLabel->text(), "");
    // The planner orders the same files by their last write and leaves out the one without parts.
    Planner();
    EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"Persistent", "First made.build"}));
}

TEST_F(ListTest, SearchIsACaseSensitiveSubstringAndTheRowShrinksToTheButtonsShown) {
    // "Ab" is in "Abacus" and in the middle of "Crab Abyss"; "abacus" and "Tabby" only hold "ab".
    for (const char* name : {"Abacus", "Tabby", "abacus", "Crab Abyss"}) Design(name, 1);
    Planner();
    list.scroll->Search->setText("Ab");
    list.scroll->SearchCrafts();
    std::vector<std::string> shown = ButtonNames(true);
    // The four designs are written with the same age, so their order among themselves is not part
    // of this test and is sorted away.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"Abacus.build", "Crab Abyss.build"}));
    // Two cards of 200 with 16 between them and at both ends.
    EXPECT_FLOAT_EQ(list.container->GetComponent<engine::ui::RectTransform>()->size().x, 2 * 200.0f + 3 * 16.0f);
    // An empty search text matches every name, so the hidden buttons come back without a rebuild
    // from disk.
    list.scroll->Search->setText("");
    list.scroll->SearchCrafts();
    EXPECT_EQ(ButtonNames(true).size(), 4u);
}

TEST_F(ListTest, ButtonsFarFromTheMiddleOfTheListHideTheirContentButStayInIt) {
    for (const char* name : {"One", "Two", "Three"}) Design(name, 1);
    Planner();
    // With the scroll rect running, it could move the row back; switched off, the position set
    // below stays in force for the frame.
    list.viewport->GetComponent<engine::ui::ScrollRect>()->setEnabled(false);
    engine::ui::Canvas::ForceUpdateCanvases();
    // The row's left end sits at the viewport's left edge (600 left of its middle); the cards'
    // middles are 116, 332 and 548 along the row. Moved 520 further left: -1004, -788, -572.
    list.container->GetComponent<engine::ui::RectTransform>()->setAnchoredPosition({-520.0f, 0.0f});
    Step();
    std::vector<float> alphas;
    for (GameObject* button : Buttons()) alphas.push_back(button->GetComponent<engine::ui::CanvasGroup>()->alpha());
    // The card at -1004 is hidden and the one at -788 is not, so the limit lies between these
    // distances.
    EXPECT_EQ(alphas, (std::vector<float>{0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Buttons().size(), 3u);
    // A card with alpha 0 would still catch the pointer, so it must stop blocking raycasts as
    // well.
    EXPECT_FALSE(Buttons().front()->GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts());
}

// Covers the whole life of a selection: a real click, a drag that must not change it, a short move
// that still counts as a click, and Unselect(). Each step starts from the selection left by the
// one before, so their order matters.
TEST_F(ListTest, AClickSelectsAButtonAndADragOfTheListThatEndsOnOneDoesNot) {
    WriteText(data("Rockets/Persistent/Persistent.build"), DesignText("Being built", 1));
    Design("Alpha", 1);
    Planner();
    Click("Alpha.build");
    ASSERT_EQ(list.scroll->SelectedCraft.get(), &Button("Alpha.build"));
    EXPECT_EQ(list.scroll->InputName->text(), "Alpha");
    // The selected card hides its own label panel while the input field holds the name; the panel
    // returns when another button is chosen or the selection is taken back.
    EXPECT_FALSE(FindListButtonParts(Button("Alpha.build")).labelPanel->activeSelf());
    EXPECT_TRUE(list.marker->activeSelf());
    // The marker is moved under the button's first child, so it travels with the card when the
    // list scrolls.
    EXPECT_EQ(list.marker->transform().parent(), &Button("Alpha.build").transform().GetChild(0));
    EXPECT_TRUE(list.scroll->SelectedCraftOptions->activeSelf());

    // Pressed on the list 11 pixels to the side of where the release lands: a drag, not a choice.
    Play("press " + CentreOf("Persistent", -11.0f) + "\nwait 1\nmove " + CentreOf("Persistent") +
             "\nwait 1\nrelease\n", 4);
    // Cards are 200 wide, so a press 11 pixels left of the middle is still on the same button as
    // the release. Only the distance can rule the click out.
    EXPECT_EQ(list.scroll->SelectedCraft.get(), &Button("Alpha.build"));
    // Ten pixels is still a click.
    Play("press " + CentreOf("Persistent", -10.0f) + "\nwait 1\nmove " + CentreOf("Persistent") +
             "\nwait 1\nrelease\n", 4);
    EXPECT_EQ(list.scroll->SelectedCraft.get(), &Button("Persistent"));
    EXPECT_TRUE(FindListButtonParts(Button("Alpha.build")).labelPanel->activeSelf());
    EXPECT_FALSE(list.scroll->SelectedCraftOptions->activeSelf());  // no options for the working copy
    EXPECT_TRUE(list.marker->activeSelf());

    list.scroll->Unselect();
    EXPECT_FALSE(list.marker->activeSelf());
    // The marker goes back to the container's parent, outside the row, where replacing the buttons
    // cannot take it along.
    EXPECT_EQ(list.marker->transform().parent(), list.container->transform().parent());
    EXPECT_TRUE(FindListButtonParts(Button("Persistent")).labelPanel->activeSelf());
    // Unselect() takes down what is shown but leaves SelectedCraft pointing at the button.
    EXPECT_EQ(list.scroll->SelectedCraft.get(), &Button("Persistent"));
}

// Starts each test with a filled planner list in the order Persistent, Beta.build (10 seconds
// old), Alpha.build (20 seconds old). Alpha alone has a thumbnail file. The commands are called
// directly on the list, so no pointer script is needed.
class ListCommandTest : public ListTest {
protected:
    void SetUp() override {
        WriteText(data("Rockets/Persistent/Persistent.build"), DesignText("Being built", 1));
        Design("Alpha", 2, 20);
        Design("Beta", 1, 10);
        // Plain text is enough, as the tests only follow the file when it is moved or deleted and
        // recognise it by its content.
        WriteText(thumb("Alpha"), "picture of Alpha");
        planner = &Planner();
    }
    // Selects through the button's own Load() instead of a played click, so no frame passes.
    void Select(const std::string& objectName) { Button(objectName).GetComponent<ButtonLoadSystem>()->Load(false); }

    ListRockets* planner = nullptr;
};

TEST_F(ListCommandTest, DeletingTheSelectedDesignRemovesItsFilesAndItsButtonButNeverTheWorkingCopy) {
    Select("Alpha.build");
    Step();
    list.scroll->DeleteCraft();
    EXPECT_FALSE(fs::exists(design("Alpha")));
    EXPECT_FALSE(fs::exists(thumb("Alpha")));
    // The selection is empty as soon as the command returns; the list of buttons is compared only
    // after a further frame.
    EXPECT_FALSE(list.scroll->SelectedCraft);
    Step();
    EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"Persistent", "Beta.build"}));
    // The marker was hanging under Alpha's button. Had it still been there when the button was
    // destroyed, this pointer would be empty.
    ASSERT_TRUE(list.marker);  // parked before its button went
    EXPECT_FALSE(list.marker->activeSelf());

    Select("Persistent");
    // With the working copy selected, the command must leave both the file and the button in
    // place.
    list.scroll->DeleteCraft();
    Step();
    EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"Persistent", "Beta.build"}));
    EXPECT_TRUE(fs::exists(data("Rockets/Persistent/Persistent.build")));
}

TEST_F(ListCommandTest, ADesignFileIsDeletedByItsOwnNameWhateverItsRecordSays) {
    // A copy made outside the game still names the original inside.
    WriteText(design("Copy"), DesignText("Beta", 1));
    // The copy was written after the list was filled, so it needs a rebuild to get a button.
    planner->SearchFiles();
    Select("Copy.build");
    // The name read from the record is "Beta" while the button is named "Copy.build". Deleting by
    // the record's name would remove the wrong design, which the two checks below would show.
    EXPECT_EQ(list.scroll->SelectedName(), "Beta");
    list.scroll->DeleteCraft();
    EXPECT_FALSE(fs::exists(design("Copy")));
    EXPECT_TRUE(fs::exists(design("Beta")));
}

TEST_F(ListCommandTest, RenamingFromThePlannerMovesTheDesignAndTheButtonFollowsOnlyOnSuccess) {
    Select("Alpha.build");
    list.scroll->InputName->setText("Gamma");
    list.scroll->RenameCraft2();
    // The same button object is renamed in place, so the selection stays valid without a rebuild.
    EXPECT_EQ(list.scroll->SelectedCraft->name(), "Gamma.build");
    EXPECT_EQ(Label("Gamma.build"), "Gamma");
    // The thumbnail moves along with the design; its text still shows where it came from.
    EXPECT_EQ(ReadText(thumb("Gamma")), "picture of Alpha");
    // Onto an existing design: nothing moves, and the button still stands for its own design.
    list.scroll->InputName->setText("Beta");
    list.scroll->RenameCraft2();
    EXPECT_EQ(list.scroll->SelectedCraft->name(), "Gamma.build");
    EXPECT_EQ(Label("Gamma.build"), "Gamma");
    // Beta's record is read back to show that the refused rename did not write Gamma's design over
    // it.
    EXPECT_EQ(ReadDesign(design("Beta")).value().name, "Beta");
    EXPECT_TRUE(fs::exists(design("Gamma")));
    // The working copy is not renamed.
    Select("Persistent");
    // "Delta" is a free name, so the refusal can only come from the working copy being selected,
    // not from a clash.
    list.scroll->InputName->setText("Delta");
    list.scroll->RenameCraft2();
    EXPECT_EQ(list.scroll->SelectedCraft->name(), "Persistent");
    EXPECT_FALSE(fs::exists(design("Delta")));
}

TEST_F(ListCommandTest, EditingADesignCopiesItOverTheWorkingCopyAndANewBuildStartsEmpty) {
    Select("Beta.build");
    list.scroll->PersistBuildFile();
    EXPECT_EQ(ReadText(data("Rockets/Persistent/Persistent.build")), ReadText(design("Beta")));
    // Editing the working copy itself must leave it as it is: it still holds Beta's text from the
    // step before.
    Select("Persistent");
    list.scroll->PersistBuildFile();
    EXPECT_EQ(ReadText(data("Rockets/Persistent/Persistent.build")), ReadText(design("Beta")));
    // This overload takes the design's name without the extension and does not go by the
    // selection, which is still the working copy.
    planner->PersistBuildFile("Alpha");
    EXPECT_EQ(ReadText(data("Rockets/Persistent/Persistent.build")), ReadText(design("Alpha")));

    // The new build takes its name from this static, which outlives the test's world.
    CallScene::CurrentRocket = "Blank";
    planner->NewPersistentBuild();
    auto working = ReadDesign(data("Rockets/Persistent/Persistent.build"));
    ASSERT_TRUE(working.ok());
    EXPECT_EQ(working.value().name, "Blank");
    EXPECT_TRUE(working.value().Parts.empty());
    planner->SearchFiles();
    // The working copy now has no parts and drops out of the list, so the newest design moves to
    // the front.
    EXPECT_EQ(ButtonNames().front(), "Beta.build");
}

TEST_F(ListCommandTest, LoadingFromTheLoadPanelReplacesThePartsInTheAssemblyArea) {
    // One probe directly under the construction object, then two more attached to it as children,
    // so that loading has to clear a part together with what hangs on it.
    AddPart("Probe", {0.0f, 9.0f, 0.0f});
    AddPart("Probe", {0.0f, 8.0f, 0.0f}, &construction.transform().GetChild(0).gameObject());
    AddPart("Probe", {0.0f, 7.0f, 0.0f}, &construction.transform().GetChild(0).gameObject());
    Select("Beta.build");
    list.scroll->LoadCraft();
    ASSERT_EQ(construction.transform().childCount(), 1);
    // The old root stood at 9, so a height of 1 shows that the remaining child is Beta's probe and
    // not a leftover.
    EXPECT_FLOAT_EQ(construction.transform().GetChild(0).localPosition().y, 1.0f);
    EXPECT_EQ(CallScene::CurrentRocket, "Beta");
    // The world is searched by tag only after a frame, when destroyed parts are gone from it. One
    // tagged object means the old children went with their root.
    Step();
    EXPECT_EQ(world.FindGameObjectsWithTag(kPartTag).size(), 1u);
}

// Runs outside the fixture, with its own data root and a world that really draws, because the
// other tests check the card's data but not its pixels.
TEST(ListPictureTest, AListButtonShowsItsDesignsThumbnailOnScreen) {
    engine::test::TempDir root;
    engine::Paths::SetDataRoot(root.path());
    fs::create_directories(root / "Rockets/Persistent");
    fs::create_directories(root / "Rockets/Thumbs");
    WriteText(root / "Rockets/Saves/Red.build", DesignText("Red", 1));
    engine::Image red{8, 8, {}};
    // 64 pixels of four bytes each, fully opaque.
    for (int i = 0; i < 64; ++i) red.rgba.insert(red.rgba.end(), {230, 20, 20, 255});
    ASSERT_TRUE(engine::WritePng(root / "Rockets/Thumbs/Red.png", red).ok());

    engine::test::GraphicsScene picture(engine::GraphicsMode::Offscreen, 1280, 720);
    // Where no offscreen graphics are available the test is skipped instead of failing.
    SKIP_WITHOUT_OFFSCREEN(picture);
    engine::World& world = picture.world;
    engine::GameObject& ui = world.CreateGameObject("UI");
    ui.AddComponent<engine::ui::Canvas>();
    const CraftList list = MakeCraftList(world, ui.transform());
    list.container->AddComponent<ListRockets>().ButtonTemplate = MakeListButtonTemplate();
    picture.Step();
    const engine::Image screen = picture.Shot();
    ASSERT_EQ(list.container->transform().childCount(), 1);
    // Takes the middle of the button's first child and reads the screen there. The only design has
    // a plain red thumbnail, so the exact pixel does not matter.
    const engine::Vector2 centre = list.container->transform()
                                       .GetChild(0)
                                       .GetChild(0)
                                       .gameObject()
                                       .GetComponent<engine::ui::RectTransform>()
                                       ->screenCenter();
    const engine::test::Rgba at = engine::test::PixelAt(screen, static_cast<int>(centre.x), static_cast<int>(centre.y));
    // The picture is 230, 20, 20; the limits leave room for filtering and rounding.
    EXPECT_GT(at.r, 200);
    EXPECT_LT(at.g, 60);
    EXPECT_LT(at.b, 60);
}

}  // namespace
}  // namespace orvanta::test
