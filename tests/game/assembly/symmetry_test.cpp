// Symmetric placement: a fin put on a tank's side with a symmetry count of 3 or 4 is placed that
// many times, evenly round the tank; each copy is an ordinary part. The group moves, turns and
// goes as one while the count is above 1, and undo brings it back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "game/vehicle/DesignRecord.h"
#include "tests/game/assembly/AssemblyScene.h"

namespace orvanta::test {
namespace {

using engine::Vector3;

class Symmetry : public AssemblyScene, public ::testing::WithParamInterface<int> {
protected:
    // Drags a fin out of the catalogue onto the tank's right side and lets it go there.
    engine::GameObject& PlaceFin() {
        editor.NextInstantiate = catalogue->IndexOf("Fin") + 1;
        editor.CreatePartFromCatalogue();
        engine::GameObject& fin = *ConstructionHandler::SelectedObject;
        PointAt({1.6f, 2.0f, 0.0f});
        SearchAndPlace();
        editor.Deselect();
        return fin;
    }
    std::vector<engine::GameObject*> Fins() const {
        std::vector<engine::GameObject*> fins;
        for (engine::GameObject* part : PartsInHall())
            if (part->name() == "Fin") fins.push_back(part);
        return fins;
    }
    // The fins' directions round the tank's axis, in degrees [0, 360), sorted.
    std::vector<float> Angles(const engine::GameObject& tank) const {
        std::vector<float> angles;
        for (const engine::GameObject* fin : Fins()) {
            const Vector3 d = fin->transform().position() - tank.transform().position();
            angles.push_back(engine::Mathf::Repeat(std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg + 0.01f, 360.0f) - 0.01f);
        }
        std::sort(angles.begin(), angles.end());
        return angles;
    }
};

TEST_P(Symmetry, AFinOnATankSideIsPlacedEvenlyRoundTheTank) {
    const int n = GetParam();
    ConstructionHandler::simmetryQuantity = n;
    engine::GameObject& tank = AddPart("Fuel Tank", {0.0f, 2.0f, 0.0f});
    engine::GameObject& fin = PlaceFin();
    const std::vector<engine::GameObject*> fins = Fins();
    ASSERT_EQ(fins.size(), static_cast<size_t>(n));
    const std::vector<float> angles = Angles(tank);
    std::vector<float> expected;
    for (int k = 0; k < n; ++k) expected.push_back(std::fmod(90.0f + 360.0f * static_cast<float>(k) / static_cast<float>(n), 360.0f));
    std::sort(expected.begin(), expected.end());
    for (int k = 0; k < n; ++k) EXPECT_NEAR(angles[static_cast<size_t>(k)], expected[static_cast<size_t>(k)], 0.05f);
    std::vector<int32_t> ids;
    for (engine::GameObject* f : fins) {
        const Part& part = P(*f);
        ids.push_back(part.id);
        EXPECT_EQ(part.id_father, P(tank).id);
        EXPECT_EQ(part.id_connected, std::vector<int32_t>{P(tank).id});
        EXPECT_TRUE(part.isPartOfMainRocket);
        EXPECT_NEAR((f->transform().position() - tank.transform().position()).magnitude(),
                    (fin.transform().position() - tank.transform().position()).magnitude(), 1e-4f);
        EXPECT_EQ(serializeDataFromPart(*f).simmetry, 1) << "design files keep their format";
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "every copy has its own id";
    EXPECT_EQ(P(tank).id_connected.size(), static_cast<size_t>(n));
    EXPECT_EQ(SymmetryPartners(fin).size(), static_cast<size_t>(n - 1));

    // One undo takes the whole group away; redo puts it back.
    history.Undo();
    Step();
    EXPECT_TRUE(Fins().empty());
    EXPECT_TRUE(P(tank).id_connected.empty());
    history.Redo();
    Step();
    EXPECT_EQ(Fins().size(), static_cast<size_t>(n));
    EXPECT_EQ(P(tank).id_connected.size(), static_cast<size_t>(n));
}

// Moving one fin up with the move tool moves all; undo brings all back.
TEST_P(Symmetry, TheGroupMovesAsOneAndComesBackAsOne) {
    const int n = GetParam();
    ConstructionHandler::simmetryQuantity = n;
    engine::GameObject& tank = AddPart("Fuel Tank", {0.0f, 2.0f, 0.0f});
    engine::GameObject& fin = PlaceFin();
    const std::vector<float> before = Angles(tank);
    editor.Tool = ConstructionHandler::ToolTypes::Move;
    editor.SimpleSelect(fin);
    ASSERT_EQ(editor.symmetryPartners.size(), static_cast<size_t>(n - 1));
    editor.SelectedDirection = {0.0f, 1.0f, 0.0f};
    editor.distanceToAxisCenter = 0.0f;
    PointAt({fin.transform().position().x, 2.5f, 0.0f});
    editor.MoveAlongAxis();
    editor.SimpleDeselect();
    for (engine::GameObject* f : Fins()) EXPECT_NEAR(f->transform().position().y, 2.5f, 1e-3f);
    const std::vector<float> after = Angles(tank);
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < after.size(); ++k) EXPECT_NEAR(after[k], before[k], 0.05f);
    history.Undo();
    for (engine::GameObject* f : Fins()) EXPECT_NEAR(f->transform().position().y, 2.0f, 1e-4f);
}

// Picking one fin up and dropping it on the interface deletes the group; undo restores it.
TEST_P(Symmetry, DroppingOneFinOnTheInterfaceDeletesTheGroupAndUndoRestoresIt) {
    const int n = GetParam();
    ConstructionHandler::simmetryQuantity = n;
    engine::GameObject& tank = AddPart("Fuel Tank", {0.0f, 2.0f, 0.0f});
    engine::GameObject& fin = PlaceFin();
    editor.selectedFixed = false;
    editor.SelectPart(fin);
    editor.DeleteOnDrop();
    Step();
    EXPECT_TRUE(Fins().empty());
    EXPECT_TRUE(P(tank).id_connected.empty());
    history.Undo();
    Step();
    EXPECT_EQ(Fins().size(), static_cast<size_t>(n));
    EXPECT_EQ(P(tank).id_connected.size(), static_cast<size_t>(n));
}

INSTANTIATE_TEST_SUITE_P(Counts, Symmetry, ::testing::Values(3, 4));

// With the count at 1 the same drop places one fin, and a fin on the axis of the part below is
// never copied.
TEST_F(AssemblyScene, CountOneOrAPartOnTheAxisIsPlacedOnce) {
    engine::GameObject& tank = AddPart("Fuel Tank", {0.0f, 2.0f, 0.0f});
    editor.NextInstantiate = catalogue->IndexOf("Fin") + 1;
    editor.CreatePartFromCatalogue();
    PointAt({1.6f, 2.0f, 0.0f});
    SearchAndPlace();
    editor.Deselect();
    ConstructionHandler::simmetryQuantity = 4;
    editor.NextInstantiate = catalogue->IndexOf("Engine Medium") + 1;
    editor.CreatePartFromCatalogue();
    PointAt({0.0f, 0.5f, 0.0f});  // just under the tank's bottom point
    SearchAndPlace();
    editor.Deselect();
    EXPECT_EQ(PartsInHall().size(), 3u);
    EXPECT_EQ(P(tank).id_connected.size(), 2u);
}

}  // namespace
}  // namespace orvanta::test
