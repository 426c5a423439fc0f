// The build tool as the player works it: taps, long presses and small slips of the finger, parts
// dragged out of the catalogue and dropped back onto it, the catalogue panel's tabs.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Texture2D.h"
#include "engine/ui/Text.h"
#include "game/assembly/EditorControls.h"
#include "tests/game/assembly/AssemblyScene.h"

namespace orvanta::test {
namespace {

using BuildTool = AssemblyScene;

// A tank in the middle of the screen; what a press on it does, by how long it lasts and how far
// the pointer slips before the release.
TEST_F(BuildTool, ATapSelectsALongPressPicksUpAndATwelvePixelSlipDoesNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> frames;
        bool selected;
        bool fixed;
    };
    const Case cases[] = {
        {"tap", {"press 640 360", "release"}, true, true},
        {"tap slipping 11 pixels", {"press 640 360", "move 651 360", "release"}, true, true},
        {"tap slipping 12 pixels", {"press 640 360", "move 652 360", "release"}, false, false},
        {"long press", {"press 640 360", "wait 40"}, true, false},
        {"long press slipping 12 pixels", {"press 640 360", "move 640 372", "wait 40"}, false, false},
    };
    for (const Case& c : cases) {
        for (engine::GameObject* part : PartsInHall()) DestroyPart(*part);
        ConstructionHandler::SelectedObject = {};
        Step();
        engine::GameObject& tank = AddPart("Fuel Tank", {0.0f, 2.0f, 0.0f});
        Play(c.frames);
        EXPECT_EQ(ConstructionHandler::SelectedObject.get() == &tank, c.selected) << c.what;
        EXPECT_EQ(editor.selectedFixed, c.fixed) << c.what;
        Play({"release 640 360"});
        editor.Deselect();
    }
}

// A tap on a part that is selected ends the selection; so does a tap on nothing.
TEST_F(BuildTool, ASecondTapEndsTheSelection) {
    engine::GameObject& tank = AddPart("Fuel Tank", {0.0f, 2.0f, 0.0f});
    Play({"press 640 360", "release"});
    ASSERT_EQ(ConstructionHandler::SelectedObject.get(), &tank);
    Play({"press 640 360", "release"});
    EXPECT_FALSE(ConstructionHandler::SelectedObject);
    EXPECT_FALSE(editor.selectedFixed);
}

class CatalogueDrag : public AssemblyScene {
protected:
    CatalogueDrag() {
        engine::GameObject& strip = InterfaceStrip("Catalogue", 1100.0f, 1280.0f);
        strip.AddComponent<PInstantiate>().Part = catalogue->IndexOf("Fuel Tank");
    }
};

// Dragged out of the catalogue the part appears; brought back onto the panel and let go, it is
// gone, and nothing is left to undo.
TEST_F(CatalogueDrag, AFreshPartDroppedBackOnTheCatalogueIsDeleted) {
    Script({"press 1190 360", "move 640 600", "wait 6", "move 645 600", "move 1190 360", "release"});
    Step(10);
    ASSERT_EQ(PartsInHall().size(), 1u);
    ASSERT_TRUE(ConstructionHandler::SelectedObject);
    EXPECT_EQ(PartsInHall().front()->name(), "Fuel Tank");
    Step(4);
    EXPECT_TRUE(PartsInHall().empty());
    EXPECT_FALSE(ConstructionHandler::SelectedObject);
    EXPECT_TRUE(history.undoStack.empty());
}

// Dropped in the hall instead, it stays, and undo takes it away again.
TEST_F(CatalogueDrag, AFreshPartDroppedInTheHallStaysAndCanBeUndone) {
    Play({"press 1190 360", "move 640 600", "wait 6", "move 645 600", "release"}, 2);
    ASSERT_EQ(PartsInHall().size(), 1u);
    ASSERT_EQ(history.undoStack.size(), 1u);
    history.Undo();
    Step();
    EXPECT_TRUE(PartsInHall().empty());
}

// A catalogue button pressed and let go without a drag makes nothing and waits for nothing.
TEST_F(CatalogueDrag, ATapOnACatalogueButtonLeavesNothingWaiting) {
    Play({"press 1190 360", "release"}, 3);
    EXPECT_EQ(editor.NextInstantiate, -2);
    EXPECT_TRUE(PartsInHall().empty());
}

// The first tab lists the basic parts; the control parts (category 0) are the second tab.
TEST_F(AssemblyScene, TheControlPartsAreTheSecondCatalogueTab) {
    engine::GameObject& panel = world.CreateGameObject("CataloguePanel", &canvas.transform());
    auto& selection = panel.AddComponent<ChangePartSelection>();
    selection.PL = catalogue;
    for (int k = 0; k < 3; ++k) selection.ItemsGrid.push_back(&world.CreateGameObject("Grid", &panel.transform()));
    selection.BuildButtons();
    auto listed = [&](int grid) {
        std::vector<std::string> names;
        for (engine::Transform* button : selection.ItemsGrid[static_cast<size_t>(grid)]->transform().children())
            names.push_back(button->gameObject().name());
        return names;
    };
    std::vector<std::string> basic, control, propellant;
    for (int32_t i = 0; i < catalogue->count(); ++i) {
        const std::string name = catalogue->Parts[static_cast<size_t>(i)].name();
        if (catalogue->IsBasicPart[static_cast<size_t>(i)]) basic.push_back(name);
        if (catalogue->PartsType[static_cast<size_t>(i)] == 0) control.push_back(name);
        if (catalogue->PartsType[static_cast<size_t>(i)] == 1) propellant.push_back(name);
    }
    EXPECT_EQ(listed(0), basic);
    EXPECT_EQ(listed(1), control);
    EXPECT_EQ(listed(2), propellant);
    EXPECT_NE(std::find(control.begin(), control.end(), "Probe"), control.end());
    // Each button carries its own catalogue index.
    for (engine::Transform* button : selection.ItemsGrid[1]->transform().children())
        EXPECT_EQ(catalogue->PartsType[static_cast<size_t>(button->gameObject().GetComponent<PInstantiate>()->Part)], 0);
}

}  // namespace
}  // namespace orvanta::test

namespace orvanta::test {
namespace {

// A catalogue button held half a second shows the entry's information: for an engine its thrust,
// efficiency and gimbal range (2 asin(1 / gimbalFactor), a whole number of degrees).
TEST_F(CatalogueDrag, HoldingAButtonShowsThePartsInformation) {
    engine::GameObject& strip = *world.Find("Catalogue");
    strip.GetComponent<PInstantiate>()->Part = catalogue->IndexOf("Engine Medium");
    engine::GameObject& info = world.CreateGameObject("PartInfo", &canvas.transform());
    auto text = [&](const char* name, engine::GameObject& parent) -> engine::ui::Text& {
        engine::GameObject& o = world.CreateGameObject(name, &parent.transform());
        return o.AddComponent<engine::ui::Text>();
    };
    engine::ui::Text& name = text("Name", info);
    engine::ui::Text& mass = text("Mass", info);
    engine::GameObject& engineSection = world.CreateGameObject("Engine", &info.transform());
    engine::ui::Text& thrust = text("Thrust", engineSection);
    engine::ui::Text& gimbal = text("Gimbal", engineSection);
    engine::ui::Text& efficiency = text("Efficiency", engineSection);
    engine::GameObject& bar = world.CreateGameObject("Bar1", &engineSection.transform());
    auto& fill = bar.AddComponent<engine::ui::Image>();
    info.SetActive(false);
    editor.PartInfoPanel = &info;
    Step(15);  // the ready-made texts are fetched 0.2 s after start
    Script({"press 1190 360", "wait 40"});
    Step(12);
    EXPECT_FALSE(info.activeSelf()) << "not before half a second";
    Step(20);
    ASSERT_TRUE(info.activeSelf());
    const int index = catalogue->IndexOf("Engine Medium");
    EXPECT_EQ(name.text(), catalogue->PartsDisplayName[static_cast<size_t>(index)]);
    EXPECT_EQ(mass.text(), editor.readyTexts[2] + " 950kg");
    EXPECT_EQ(thrust.text(), editor.readyTexts[3] + " 14kN");
    EXPECT_EQ(efficiency.text(), editor.readyTexts[5] + " 285s");
    EXPECT_EQ(gimbal.text(), editor.readyTexts[4] + " 14\u00b0");  // 2 asin(1/8) = 14.36 degrees
    EXPECT_NEAR(fill.fillAmount(), 285.0f / 350.0f, 1e-6f);
    EXPECT_TRUE(engineSection.activeSelf());
}

// The symmetry switch steps 1 to 6 and round again; the face split 1 to 5, and its icon is an
// n x n chequer of greys (i + j) / (2n - 2).
TEST_F(AssemblyScene, TheModeSwitchesCycleAndTheSplitIconIsAGreyRamp) {
    auto& symmetry = world.CreateGameObject("SimmetryButton").AddComponent<SimmetryMode>();
    std::vector<int> counts;
    for (int i = 0; i < 7; ++i) {
        symmetry.ChangeSimmetry();
        counts.push_back(ConstructionHandler::simmetryQuantity);
    }
    EXPECT_EQ(counts, (std::vector<int>{2, 3, 4, 5, 6, 1, 2}));
    auto& split = world.CreateGameObject("SubdivisionButton").AddComponent<SubdivisionMode>();
    split.SwitchSimmetry(2);
    EXPECT_EQ(ConstructionHandler::subdivisionQuantity, 3);
    for (int i = 0; i < 3; ++i) split.ChangeSimmetry();
    EXPECT_EQ(ConstructionHandler::subdivisionQuantity, 1) << "3, 4, 5 and round to 1";
    const engine::Sprite icon = SubdivisionMode::Icon(3);
    ASSERT_TRUE(icon.texture);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(icon.texture->GetPixel(j, i).r, (i + j) / 4.0f, 1.0f / 255.0f) << j << "," << i;
    EXPECT_EQ(SubdivisionMode::Icon(1).texture->GetPixel(0, 0), engine::Color::white());
}

}  // namespace
}  // namespace orvanta::test
