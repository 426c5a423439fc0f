// The planner's spacecraft list over a world written by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Png.h"
#include "engine/platform/Records.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/SolarSystem.h"
#include "game/ui/GamePictures.h"
#include "game/vehicle/DesignRecord.h"
#include "game/world/ButtonLoadSystem.h"
#include "game/world/ListButtonTemplate.h"
#include "game/world/ListSpacecrafts.h"
#include "game/world/LoadButtonScroll.h"
#include "game/world/WorldInfo.h"
#include "tests/game/world/FlowScene.h"

namespace orvanta {
namespace {
namespace fs = std::filesystem;

// Runs ListSpacecrafts over small worlds written to the test's data folder. Craft writes a design
// file and returns the matching record, and WriteWorld stores such records in the world file. The
// first Step, or a direct SearchFiles, then turns them into buttons named by spacecraft id. Tests
// read the labels and pictures of those buttons, or select one and let LoadButtonScroll delete the
// spacecraft or take control of it. The world has to be written before the list is built, and the
// changes are checked in the files as well as on screen.
class SpacecraftListTest : public test::FlowScene {
protected:
    SpacecraftListTest() {
        container = &world.CreateGameObject(kLoadCraftsButtonsName, &ui.transform());
        scroll = &container->AddComponent<LoadButtonScroll>();
        list = &container->AddComponent<ListSpacecrafts>();
        list->ButtonTemplate = MakeSpacecraftButtonTemplate();
        list->OrbitIcon = StateIconSprite(FlightStateIcon::Orbit);
        list->LandedIcon = StateIconSprite(FlightStateIcon::Landed);
        list->SuborbitalIcon = StateIconSprite(FlightStateIcon::Suborbit);
        list->EscapeIcon = StateIconSprite(FlightStateIcon::Escape);
        // Each icon gets a texture of its own, so a test can tell which one was chosen by
        // comparing pointers.
        for (engine::Sprite* icon : {&list->CapsuleIcon, &list->ProbeIcon, &list->CapsuleLargeIcon, &list->ModuleIcon})
            *icon = engine::Sprite::FromTexture(std::make_shared<engine::Texture2D>(4, 4));
        list->ep = &SolarSystemCatalogue();
        nothing = &world.CreateGameObject("NoSpacecraftsYet", &ui.transform());
        // Hidden at first, so when the note shows, the list has switched it on.
        nothing->SetActive(false);
        list->NoSpacecraftsYet = nothing;
    }

    // A spacecraft record with its design copy of the named parts.
    SpaceCrafts Craft(int32_t id, double speed, std::vector<std::string> parts, const char* state = "Orbit") {
        SavedRocket design;
        design.name = "Craft " + std::to_string(id);
        design.version_number = DesignFileVersion();
        for (size_t i = 0; i < parts.size(); ++i) {
            Parts p;
            p.name = parts[i];
            // Part ids count from 1 in list order.
            p.id = static_cast<int32_t>(i) + 1;
            design.Parts.push_back(p);
        }
        // The file is on disk as soon as Craft returns, before WriteWorld runs. EXPECT is used
        // because ASSERT needs a function that returns void.
        EXPECT_TRUE(WriteDesign(data("Worlds/DefaultWorld/SpaceCrafts") / (std::to_string(id) + ".build"), design));
        SpaceCrafts craft;
        craft.id = craft.launch_id = id;
        craft.build_name = design.name;
        craft.reference_planet = "Earth";
        craft.state = state;
        // The factors 0.6 and 0.8 keep the length equal to speed: 2.5 gives (1.5, 0, 2), whose
        // length is the root of 2.25 + 4, again 2.5.
        craft.velocity = {speed * 0.6, 0.0, speed * 0.8};
        return craft;
    }

    void WriteWorld(std::vector<SpaceCrafts> crafts, int32_t focus = 0) {
        World w;
        w.rocket_focused_id = focus;
        w.lastGeneratedRocketName = "Sky Hopper";
        // This value and the planet entry are there so that tests can see them survive a rewrite
        // of the world file.
        w.missionInt = 2;
        w.spacecrafts = std::move(crafts);
        w.planets = {{"Earth", 1.25}};
        ASSERT_TRUE(WriteWorldInfo(w));
    }

    // Returns null when no button has that id. Piece and ButtonFor use the result unchecked, so
    // they need an id that is listed.
    engine::GameObject* Button(const std::string& id) {
        const engine::Transform* t = container->transform().Find(id);
        return t ? &t->gameObject() : nullptr;
    }
    std::string Piece(const std::string& id, const char* name) {
        return Button(id)->transform().Find(std::string(kListButtonThumbnail) + "/" + name)->gameObject()
            .GetComponent<engine::ui::Text>()->text();
    }
    // Selects the button as a tap on it would.
    void ButtonFor(const std::string& id) { Button(id)->GetComponent<ButtonLoadSystem>()->Load(false); }
    // Keeps the order of the children and skips inactive ones, so a hidden object under the
    // container is not taken for a spacecraft.
    std::vector<std::string> ListedIds() const {
        std::vector<std::string> ids;
        for (engine::Transform* child : container->transform().children())
            if (child->gameObject().activeSelf()) ids.push_back(child->gameObject().name());
        return ids;
    }

    engine::GameObject* container = nullptr;
    LoadButtonScroll* scroll = nullptr;
    ListSpacecrafts* list = nullptr;
    engine::GameObject* nothing = nullptr;
};

TEST_F(SpacecraftListTest, AWorldWithoutAFileOrWithoutSpacecraftShowsOnlyTheEmptyNote) {
    Step();
    EXPECT_TRUE(nothing->activeSelf());
    EXPECT_TRUE(ListedIds().empty());
    WriteWorld({});
    // Reads the world again without waiting for a frame.
    list->SearchFiles();
    EXPECT_TRUE(nothing->activeSelf());
    EXPECT_TRUE(ListedIds().empty());
}

TEST_F(SpacecraftListTest, EachButtonShowsNameParts_SpeedRoundedHalfToEven_AndWhatItDoesWhere) {
    WriteWorld({Craft(3, 2.5, {"Probe", "Fuel Tank"}), Craft(7, 3.5, {"Capsule"}, "Landed")});
    Step();
    EXPECT_FALSE(nothing->activeSelf());
    ASSERT_EQ(ListedIds(), (std::vector<std::string>{"3", "7"}));
    // A half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves up would
    // show 3 for the first.
    EXPECT_EQ(Piece("3", kSpacecraftSpeedLabel), "2 m/s");
    EXPECT_EQ(Piece("7", kSpacecraftSpeedLabel), "4 m/s");
    const ListButtonParts parts = FindListButtonParts(*Button("3"));
    EXPECT_EQ(parts.nameLabel->text(), "Craft 3");
    // The record returned by Craft is given no part count, so the 2 comes from the two parts in
    // the design copy.
    EXPECT_EQ(parts.partsLabel->text(), "2 " + TranslationManager::Text("planner.parts"));
    EXPECT_EQ(Piece("3", kSpacecraftStateLabel),
              TranslationManager::Text("spacecraft.state.orbit") + " " + TranslationManager::Text("planets.Earth.displayname"));
    EXPECT_EQ(Piece("7", kSpacecraftStateLabel),
              TranslationManager::Text("spacecraft.state.landed") + " " + TranslationManager::Text("planets.Earth.displayname"));
    const auto* mark = Button("3")->transform().Find(std::string(kListButtonThumbnail) + "/" + kSpacecraftPlanetMark)
                           ->gameObject().GetComponent<engine::ui::Image>();
    EXPECT_EQ(mark->color(), SolarSystemCatalogue().Find("Earth")->characteristic_color);
}

TEST_F(SpacecraftListTest, WithoutAThumbnailTheLastCommandPartOfTheDesignGivesThePicture) {
    // Craft 1 ends in a Fin, which is passed over for the Capsule before it; craft 2 ends in a
    // Probe. Taking the first command part instead would swap the two pictures.
    WriteWorld({Craft(1, 0, {"Probe", "Fuel Tank", "Capsule", "Fin"}), Craft(2, 0, {"Capsule", "Probe"})});
    Step();
    EXPECT_EQ(FindListButtonParts(*Button("1")).thumbnail->sprite().texture, list->CapsuleIcon.texture);
    EXPECT_EQ(FindListButtonParts(*Button("2")).thumbnail->sprite().texture, list->ProbeIcon.texture);
    // A thumbnail, when there is one, replaces the icon.
    engine::Image picture;
    // Two by two pixels of four bytes make the 16 bytes below. The width of 2 also sets this
    // picture apart from the icons, which are 4 wide.
    picture.width = picture.height = 2;
    picture.rgba.assign(16, 255);
    ASSERT_TRUE(engine::WritePng(data("Worlds/DefaultWorld/Thumbs/1.png"), picture));
    list->SearchFiles();
    Step();
    const engine::Texture2D* shown = FindListButtonParts(*Button("1")).thumbnail->sprite().texture.get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width(), 2);
}

TEST_F(SpacecraftListTest, ASpacecraftWhoseDesignCopyWasDeletedLeavesTheListAndTheWorld) {
    // Craft 3 keeps its design file but has no parts in it, and it is dropped just like craft 2,
    // whose file is removed.
    WriteWorld({Craft(1, 0, {"Probe"}), Craft(2, 0, {"Probe"}), Craft(3, 0, {})});
    // Comes after WriteWorld, because the Craft calls in its arguments create the file.
    fs::remove(data("Worlds/DefaultWorld/SpaceCrafts/2.build"));
    Step();
    EXPECT_EQ(ListedIds(), std::vector<std::string>{"1"});
    // Read back from disk: the lost spacecraft are taken out of the world file too, not merely
    // left off the list.
    auto w = ReadWorldInfo();
    ASSERT_TRUE(w);
    ASSERT_EQ(w.value().spacecrafts.size(), 1u);
    EXPECT_EQ(w.value().spacecrafts[0].id, 1);
    EXPECT_EQ(w.value().missionInt, 2);  // the rest of the world is kept
    ASSERT_EQ(w.value().planets.size(), 1u);
}

TEST_F(SpacecraftListTest, DeletingRemovesTheRecordAndTheDesignCopyButKeepsTheThumbnail) {
    WriteWorld({Craft(4, 0, {"Probe"}), Craft(5, 0, {"Probe"})});
    // Only the file's presence is checked later, so it need not be a real picture.
    test::WriteFile(data("Worlds/DefaultWorld/Thumbs/4.png"), "png");
    // A design of the library named like the spacecraft's design is not touched.
    test::WriteFile(data("Rockets/Saves/Craft 4.build"), "{\"name\": \"Craft 4\"}");
    Step();
    // DeleteCraft takes no id and works on the selected button, so the selection comes first.
    ButtonFor("4");
    scroll->DeleteCraft();
    Step();
    EXPECT_EQ(ListedIds(), std::vector<std::string>{"5"});
    EXPECT_FALSE(fs::exists(data("Worlds/DefaultWorld/SpaceCrafts/4.build")));
    EXPECT_TRUE(fs::exists(data("Worlds/DefaultWorld/Thumbs/4.png")));
    EXPECT_TRUE(fs::exists(data("Rockets/Saves/Craft 4.build")));
    auto w = ReadWorldInfo();
    ASSERT_TRUE(w);
    ASSERT_EQ(w.value().spacecrafts.size(), 1u);
    EXPECT_EQ(w.value().spacecrafts[0].id, 5);
}

TEST_F(SpacecraftListTest, TakingControlChangesOnlyTheFocusOfTheWorld) {
    WriteWorld({Craft(4, 0, {"Probe"}), Craft(5, 0, {"Probe"})}, 4);
    Step();
    // Read after the list has been built, so anything the listing itself might write is already
    // part of the starting point.
    const auto before = ReadWorldInfo();
    ASSERT_TRUE(before);
    ButtonFor("5");
    scroll->ControlCraft();
    World expected = before.value();
    expected.rocket_focused_id = 5;
    // Comparing the whole text catches a change to any written field, not only the focus. The
    // saved file ends in a newline that RecordToText does not add.
    EXPECT_EQ(engine::ReadTextFile(WorldInfoPath()).value(), engine::RecordToText(expected) + "\n");
}

}  // namespace
}  // namespace orvanta
