// Undo and redo of the editor's edits: the depth of the history, parts made and deleted coming
// back with their ids, links and positions, a new edit clearing redo, and moves and turns of a
// whole group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"
#include "game/ui/TemplateWindow.h"
#include "game/world/DeleteRocket.h"
#include "tests/game/assembly/AssemblyScene.h"

namespace orvanta::test {
namespace {

using engine::Vector3;
using Undo = AssemblyScene;

// The part's record as the design file would hold it.
Parts Record(const engine::GameObject& part) { return serializeDataFromPart(part); }

engine::GameObject* ById(int32_t id) { return Utility::idFind(id); }

std::vector<int32_t> Sorted(std::vector<int32_t> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A probe with a tank under it and an engine under the tank.
struct Stack {
    engine::GameObject* probe;
    engine::GameObject* tank;
    engine::GameObject* engine;
};

class UndoStack : public AssemblyScene {
protected:
    Stack Build() {
        Stack s{};
        s.probe = &AddPart("Probe", {0.0f, 4.25f, 0.0f});
        s.tank = &AddPart("Fuel Tank", {0.0f, 3.0f, 0.0f}, s.probe);
        s.engine = &AddPart("Engine Medium", {0.0f, 1.25f, 0.0f}, s.tank);
        return s;
    }
    // One edit with the move tool: the part is selected, put at x, and let go.
    void MoveTo(engine::GameObject& part, float x) {
        editor.SimpleSelect(part);
        Vector3 p = part.transform().position();
        p.x = x;
        part.transform().setPosition(p);
        editor.SimpleDeselect();
    }
};

TEST_F(UndoStack, TwentyOfTwentyOneEditsCanBeUndone) {
    const Stack s = Build();
    for (int i = 1; i <= 21; ++i) MoveTo(*s.tank, static_cast<float>(i));
    ASSERT_EQ(history.undoStack.size(), 20u);
    for (int i = 0; i < 25; ++i) history.Undo();
    EXPECT_TRUE(history.undoStack.empty());
    EXPECT_EQ(history.redoStack.size(), 20u);
    EXPECT_FLOAT_EQ(s.tank->transform().position().x, 1.0f) << "the first edit stays";
    for (int i = 0; i < 20; ++i) history.Redo();
    EXPECT_FLOAT_EQ(s.tank->transform().position().x, 21.0f);
}

// The confirmed "delete the construction" window takes the history with the parts: an undo
// afterwards must not bring back parts of a construction the player threw away.
TEST_F(UndoStack, ConfirmingTheDeletionOfTheConstructionClearsUndoAndRedo) {
    const Stack s = Build();
    MoveTo(*s.tank, 2.0f);
    MoveTo(*s.tank, 3.0f);
    history.Undo();
    ASSERT_EQ(history.undoStack.size(), 1u);
    ASSERT_EQ(history.redoStack.size(), 1u);
    world.CreateGameObject("DeleteRocket").AddComponent<DeleteRocket>();
    auto& window = world.CreateGameObject("ConfirmWindow").AddComponent<TemplateWindow>();
    window.windowFunction = 2;
    window.ButtonClick();
    EXPECT_TRUE(world.FindGameObjectsWithTag("RocketPart").empty());
    EXPECT_TRUE(history.undoStack.empty());
    EXPECT_TRUE(history.redoStack.empty());
    history.Undo();
    history.Redo();
    world.Step(0.02);
    EXPECT_TRUE(world.FindGameObjectsWithTag("RocketPart").empty());
}

TEST_F(UndoStack, ANewEditAfterAnUndoClearsRedo) {
    const Stack s = Build();
    MoveTo(*s.tank, 2.0f);
    MoveTo(*s.tank, 3.0f);
    history.Undo();
    ASSERT_EQ(history.redoStack.size(), 1u);
    MoveTo(*s.engine, -1.0f);
    EXPECT_TRUE(history.redoStack.empty());
    history.Redo();
    EXPECT_FLOAT_EQ(s.tank->transform().position().x, 2.0f);
}

// A part made from the catalogue and let go in the hall: undo removes it, redo brings it back
// with the same id.
TEST_F(UndoStack, UndoOfACreationRemovesThePartAndRedoBringsItBackWithItsId) {
    Build();
    editor.NextInstantiate = catalogue->IndexOf("Fin") + 1;
    editor.CreatePartFromCatalogue();
    ASSERT_TRUE(ConstructionHandler::SelectedObject);
    const int32_t id = P(*ConstructionHandler::SelectedObject).id;
    editor.Deselect();
    ASSERT_EQ(PartsInHall().size(), 4u);
    history.Undo();
    Step();
    EXPECT_EQ(PartsInHall().size(), 3u);
    EXPECT_EQ(ById(id), nullptr);
    history.Redo();
    Step();
    ASSERT_NE(ById(id), nullptr);
    EXPECT_EQ(ById(id)->name(), "Fin");
}

// The tank (with the engine under it, group selection) is picked up and dropped on the
// interface: both are gone and the probe holds no link to them. Undo brings both back with
// their ids, positions and links, the probe's link included; redo deletes them again.
TEST_F(UndoStack, UndoOfADeletionByDropRestoresIdsLinksAndPositions) {
    const Stack s = Build();
    const Parts probeBefore = Record(*s.probe), tankBefore = Record(*s.tank), engineBefore = Record(*s.engine);
    editor.selectedFixed = false;
    editor.SelectPart(*s.tank);
    ASSERT_EQ(editor.SelectedGroupObjects.size(), 1u);
    editor.DeleteOnDrop();
    Step();
    ASSERT_EQ(PartsInHall().size(), 1u);
    EXPECT_TRUE(P(*s.probe).id_connected.empty());

    history.Undo();
    Step();
    ASSERT_EQ(PartsInHall().size(), 3u);
    for (const Parts& before : {probeBefore, tankBefore, engineBefore}) {
        engine::GameObject* part = ById(before.id);
        ASSERT_NE(part, nullptr) << before.name;
        const Parts now = Record(*part);
        EXPECT_EQ(now.name, before.name);
        EXPECT_EQ(Sorted(now.id_connected), Sorted(before.id_connected)) << before.name;
        EXPECT_EQ(now.id_father, before.id_father) << before.name;
        EXPECT_TRUE(now.pos == before.pos) << before.name;
    }
    history.Redo();
    Step();
    EXPECT_EQ(PartsInHall().size(), 1u);
    EXPECT_TRUE(P(*ById(probeBefore.id)).id_connected.empty());
}

// Moving the tank with group selection moves the engine under it; one undo puts both back.
TEST_F(UndoStack, UndoOfAGroupMoveRestoresEveryDescendant) {
    const Stack s = Build();
    editor.Tool = ConstructionHandler::ToolTypes::Move;
    editor.SimpleSelect(*s.tank);
    editor.SelectedDirection = {1.0f, 0.0f, 0.0f};
    editor.distanceToAxisCenter = 0.0f;
    PointAt({3.0f, 3.0f, 0.0f});
    editor.MoveAlongAxis();
    EXPECT_NEAR(s.tank->transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(s.engine->transform().position().x, 3.0f, 1e-4f) << "the engine moves with the tank";
    EXPECT_NEAR(s.probe->transform().position().x, 0.0f, 1e-6f) << "the probe above is not the tank's descendant";
    editor.SimpleDeselect();
    EXPECT_EQ(Sorted(P(*s.tank).id_connected), Sorted({P(*s.probe).id, P(*s.engine).id})) << "the move keeps the links";
    history.Undo();
    EXPECT_NEAR(s.tank->transform().position().x, 0.0f, 1e-6f);
    EXPECT_NEAR(s.engine->transform().position().x, 0.0f, 1e-6f);
}

// The rotate tool with snapping on: a sweep of 40 degrees turns the part 30, a further 20 turns it
// another 30 (the remainder is carried over).
TEST_F(Undo, SnappedTurnsCarryTheRemainder) {
    engine::GameObject& tank = AddPart("Fuel Tank", {0.0f, 2.0f, 0.0f});
    engine::GameObject& snap = world.CreateGameObject("RotationSnap");
    world.CreateGameObject("SnapButton", &snap.transform()).AddComponent<engine::ui::Button>().setInteractable(false);
    engine::GameObject& rings = world.CreateGameObject("XYZRotateArrows");
    for (const char* name : {"Y", "Z", "X", "Indicator"}) world.CreateGameObject(name, &rings.transform());
    rings.transform().setPosition(tank.transform().position());
    editor.XYZRotateArrows = &rings;
    editor.SimpleSelect(tank);
    editor.SelectedDirection = {0.0f, 0.0f, 1.0f};
    // About z the pointer angle is atan2(y, x) round the rings' centre in their plane (z = 0).
    auto pointAtAngle = [&](float degrees) {
        const float a = degrees * engine::Mathf::Deg2Rad;
        PointAt({std::cos(a), 2.0f + std::sin(a), 0.0f});
    };
    pointAtAngle(10.0f);
    editor.oldAngle = 10.0f;
    editor.currentAngle = 0.0f;
    const float turns[][2] = {{50.0f, 30.0f}, {70.0f, 60.0f}, {75.0f, 60.0f}};
    for (const auto& [pointer, turned] : turns) {
        pointAtAngle(pointer);
        editor.TurnAboutAxis();
        EXPECT_NEAR(engine::Quaternion::Angle(tank.transform().rotation(), engine::Quaternion::identity()), turned, 1e-2f)
            << "pointer at " << pointer;
    }
    editor.SimpleDeselect();
    history.Undo();
    EXPECT_NEAR(engine::Quaternion::Angle(tank.transform().rotation(), engine::Quaternion::identity()), 0.0f, 1e-2f);
}

// Selecting with the move tool keeps the part attached: its record is the same before and after.
TEST_F(UndoStack, SelectingWithTheMoveToolKeepsTheLinks) {
    const Stack s = Build();
    const Parts before = Record(*s.tank);
    editor.SimpleSelect(*s.tank);
    editor.SimpleDeselect();
    EXPECT_EQ(Record(*s.tank).id_connected, before.id_connected);
}

}  // namespace
}  // namespace orvanta::test

namespace orvanta::test {
namespace {

// The root part (the probe, with the stack under it) dropped on the interface, while a loose fin
// waits in the hall: undo brings the probe back as the root, so the restored stack is the main
// vehicle again (and is what a save writes), not the loose fin.
TEST_F(UndoStack, UndoOfADeletedRootMakesItTheRootAgain) {
    const Stack s = Build();
    const int32_t probeId = P(*s.probe).id;
    AddPart("Fin", {5.0f, 1.0f, 0.0f});
    editor.selectedFixed = false;
    editor.SelectPart(*s.probe);
    editor.DeleteOnDrop();
    Step();
    ASSERT_EQ(PartsInHall().size(), 1u);
    history.Undo();
    Step();
    ASSERT_EQ(PartsInHall().size(), 4u);
    EXPECT_EQ(P(construction.transform().GetChild(0).gameObject()).id, probeId);
    for (engine::GameObject* part : PartsInHall())
        EXPECT_EQ(P(*part).isPartOfMainRocket, part->name() != "Fin") << part->name();
    history.Redo();
    Step();
    EXPECT_EQ(PartsInHall().size(), 1u);
    EXPECT_EQ(PartsInHall().front()->name(), "Fin");
}

// Dragging along an axis the pointer ray runs along moves the part a bounded distance, never to
// an infinite or undefined place.
TEST_F(UndoStack, AMoveAlongTheLineOfSightStaysFinite) {
    const Stack s = Build();
    editor.SimpleSelect(*s.engine);
    editor.SelectedDirection = {0.0f, 0.0f, 1.0f};  // the camera looks along +z
    editor.distanceToAxisCenter = 0.0f;
    editor.pointerPos = Screen({0.0f, 2.0f, 0.0f});  // straight ahead: the ray is the axis
    editor.MoveAlongAxis();
    const Vector3 p = s.engine->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_LT(p.magnitude(), 1000.0f);
    editor.SimpleDeselect();
}

}  // namespace
}  // namespace orvanta::test
