// Where a dragged part attaches and where it is put: tank sides, top and bottom points, faces,
// the floor and the free position, with the game's own catalogue and a camera looking along +z
// from (0, 2, -15).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "tests/game/assembly/AssemblyScene.h"

namespace orvanta::test {
namespace {

using engine::Vector3;
using Connection = ConstructionHandler::SelectedObjectConnectionTypes;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

using AttachmentSearch = AssemblyScene;

// A fin (half-width 0.05 m) held beside a tank (half-width 1 m) at the tank's height: it snaps to
// the side while its axis is less than 1 m farther out than the two half-widths together.
TEST_F(AttachmentSearch, ATankSideTakesAPartUpToOneMetreOutAndNotAtOneMetre) {
    engine::GameObject& tank = AddPart("Fuel Tank", {0.0f, 2.0f, 0.0f});
    engine::GameObject& fin = AddPart("Fin", {0.0f, 6.0f, 0.0f});
    Drag(fin);
    struct Case {
        float beyond;  // m past 1.05
        bool attaches;
    };
    for (const Case c : {Case{0.9f, true}, Case{0.5f, true}, Case{0.2f, true}, Case{1.001f, false}, Case{1.5f, false}}) {
        PointAt({1.05f + c.beyond, 2.0f, 0.0f});
        editor.FindConnection();
        EXPECT_EQ(ConstructionHandler::SelectedObjectConnection == Connection::Face, c.attaches) << c.beyond;
        if (!c.attaches) continue;
        EXPECT_EQ(editor.sOConnectedTo.get(), &tank);
        ExpectNear(editor.hitNormal, {1.0f, 0.0f, 0.0f}, 1e-5f, "straight out to the right");
        ExpectNear(editor.hitPoint, {1.0f, 2.0f, 0.0f}, 1e-4f, "on the tank's surface");
    }
}

// The direction round the tank is rounded to a whole 45 degrees.
TEST_F(AttachmentSearch, TheSideDirectionIsRoundedToAWholeEighthOfATurn) {
    AddPart("Fuel Tank", {0.0f, 2.0f, 0.0f});
    engine::GameObject& fin = AddPart("Fin", {0.0f, 6.0f, 0.0f});
    Drag(fin);
    const float degrees[] = {60.0f, 100.0f, 120.0f, -70.0f};
    const float expected[] = {45.0f, 90.0f, 135.0f, -90.0f};
    for (size_t i = 0; i < std::size(degrees); ++i) {
        const float a = degrees[i] * engine::Mathf::Deg2Rad, e = expected[i] * engine::Mathf::Deg2Rad;
        // The held point lies off the camera's plane: the grab offset moves it along z.
        const Vector3 held{2.0f * std::sin(a), 2.0f, 2.0f * std::cos(a)};
        PointAt({held.x, 2.0f, 0.0f});
        editor.basePosition = {0.0f, 0.0f, -held.z};
        editor.FindConnection();
        ASSERT_EQ(ConstructionHandler::SelectedObjectConnection, Connection::Face) << degrees[i];
        ExpectNear(editor.hitNormal, {std::sin(e), 0.0f, std::cos(e)}, 1e-5f, "normal");
        ExpectNear(editor.hitPoint, {std::sin(e), 2.0f, std::cos(e)}, 1e-4f, "point on the side");
    }
}

// With its axis lying down, a part ignores top and bottom points and tank sides; a face under the
// pointer still takes it.
TEST_F(AttachmentSearch, AHorizontalAxisAttachesOnlyToFaces) {
    engine::GameObject& tank = AddPart("Fuel Tank", {0.0f, 2.0f, 0.0f});
    engine::GameObject& held = AddPart("Fuel Tank", {0.0f, 9.0f, 0.0f}, nullptr, {}, 0.4f);
    Drag(held);
    editor.targetPartRotation = {1.0f, 0.0f, 0.0f};
    struct Case {
        const char* what;
        Vector3 pointer;
        Connection expected;
    };
    const Case cases[] = {
        {"beside the tank, where a side would take it", {1.9f, 2.0f, 0.0f}, Connection::NoConnection},
        {"just above the tank's top point", {0.0f, 3.5f, 0.0f}, Connection::NoConnection},
        {"on the tank's front face", {0.3f, 2.0f, 0.0f}, Connection::Face},
    };
    for (const Case& c : cases) {
        PointAt(c.pointer);
        editor.FindConnection();
        EXPECT_EQ(ConstructionHandler::SelectedObjectConnection, c.expected) << c.what;
    }
    EXPECT_EQ(editor.sOConnectedTo.get(), &tank);
    // Upright, the same point above the top takes the top point.
    editor.targetPartRotation = {0.0f, 1.0f, 0.0f};
    PointAt({0.0f, 3.5f, 0.0f});
    editor.FindConnection();
    EXPECT_EQ(ConstructionHandler::SelectedObjectConnection, Connection::Magnet);
    SearchAndPlace();
    ExpectNear(held.transform().position(), {0.0f, 4.0f, 0.0f}, 1e-4f, "standing on the top point");
}

// Two free top points both within reach of the dragged part's bottom: the one tested last wins,
// and the order of the assembly area decides which that is.
TEST_F(AttachmentSearch, OfTwoCloseTopPointsTheLastTestedWins) {
    for (bool leftFirst : {true, false}) {
        for (engine::GameObject* part : PartsInHall()) DestroyPart(*part);
        Step();
        engine::GameObject* left = nullptr;
        engine::GameObject* right = nullptr;
        if (leftFirst) {
            left = &AddPart("Fuel Tank", {-0.5f, 1.5f, 0.0f}, nullptr, {}, 0.45f);
            right = &AddPart("Fuel Tank", {0.5f, 1.5f, 0.0f}, nullptr, {}, 0.45f);
        } else {
            right = &AddPart("Fuel Tank", {0.5f, 1.5f, 0.0f}, nullptr, {}, 0.45f);
            left = &AddPart("Fuel Tank", {-0.5f, 1.5f, 0.0f}, nullptr, {}, 0.45f);
        }
        engine::GameObject& probe = AddPart("Probe", {0.0f, 8.0f, 0.0f});
        Drag(probe);
        PointAt({0.0f, 4.0f, 0.0f});
        editor.FindConnection();
        ASSERT_EQ(ConstructionHandler::SelectedObjectConnection, Connection::Magnet);
        EXPECT_EQ(editor.sOConnectedTo.get(), leftFirst ? right : left) << "left first: " << leftFirst;
        editor.DestroyMagnets();
        ConstructionHandler::SelectedObject = {};
    }
}

// The free position: centred on the vertical axis within 1 m of it, else on a 0.2 m grid (then
// the 0.1 m grid of every placement).
TEST_F(AttachmentSearch, AFloatingPartIsCentredNearTheAxisAndOnTheGridElsewhere) {
    engine::GameObject& probe = AddPart("Probe", {0.0f, 8.0f, 0.0f});
    Drag(probe);
    struct Case {
        Vector3 pointer;
        Vector3 placed;
    };
    const Case cases[] = {
        {{0.7f, 3.0f, 0.0f}, {0.0f, 3.0f, 0.0f}},
        {{-0.6f, 4.27f, 0.0f}, {0.0f, 4.3f, 0.0f}},
        {{1.33f, 3.05f, 0.0f}, {1.4f, 3.0f, 0.0f}},
        {{-2.51f, 5.0f, 0.0f}, {-2.6f, 5.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        PointAt(c.pointer);
        SearchAndPlace();
        ASSERT_EQ(ConstructionHandler::SelectedObjectConnection, Connection::NoConnection);
        ExpectNear(probe.transform().position(), c.placed, 1e-4f, "free position");
    }
}

// The floor within 10 m takes a part at whole-metre coordinates; farther away it is not offered.
TEST_F(AttachmentSearch, TheFloorTakesPartsAtWholeMetresWithinTenMetres) {
    engine::GameObject& tank = AddPart("Fuel Tank", {0.0f, 8.0f, 0.0f});
    Drag(tank);
    PointAt({2.3f, 0.0f, -6.6f});
    SearchAndPlace();
    ASSERT_EQ(ConstructionHandler::SelectedObjectConnection, Connection::Face);
    EXPECT_EQ(editor.sOConnectedTo.get(), &construction);
    ExpectNear(editor.hitPoint, {2.0f, 0.0f, -7.0f}, 1e-5f, "whole metres");
    ExpectNear(tank.transform().position(), {2.0f, 1.0f, -7.0f}, 1e-4f, "standing on the floor");
    PointAt({0.0f, 0.0f, 8.0f});  // 23 m away
    editor.FindConnection();
    EXPECT_EQ(ConstructionHandler::SelectedObjectConnection, Connection::NoConnection);
}

// A hit on the top of a part goes to the face's centre, unless the part is wider than 1 m: then
// to the hit point rounded to 0.25 m.
TEST_F(AttachmentSearch, ATopFaceGivesItsCentreOrAQuarterMetreGridByWidth) {
    struct Case {
        float width;
        Vector3 expected;
    };
    for (const Case c : {Case{1.0f, {0.0f, 1.5f, 0.0f}}, Case{1.5f, {0.25f, 1.5f, 0.25f}}}) {
        for (engine::GameObject* part : PartsInHall()) DestroyPart(*part);
        Step();
        engine::GameObject& tank = AddPart("Fuel Tank", {0.0f, 0.5f, 0.0f}, nullptr, {}, c.width);
        engine::GameObject& probe = AddPart("Probe", {0.0f, 8.0f, 0.0f});
        Drag(probe);
        PointAt({0.3f, 1.5f, 0.2f});
        editor.FindConnection();
        ASSERT_EQ(ConstructionHandler::SelectedObjectConnection, Connection::Face) << c.width;
        EXPECT_EQ(editor.sOConnectedTo.get(), &tank);
        ExpectNear(editor.hitPoint, c.expected, 1e-4f, c.width > 1.0f ? "quarter-metre grid" : "face centre");
        ConstructionHandler::SelectedObject = {};
        editor.DestroyMagnets();
    }
}

// A face of four corners split 3 x 3: every point lands in the one cell around it, and the
// centre of that cell is the attachment point.
TEST(FaceCell, ThreeByThreeGivesTheCellAroundThePoint) {
    // The corners in the order a face's vertices are collected: the grid runs from c3 (r, k = 0).
    const std::array<Vector3, 4> corners{Vector3(0, 0, 3), Vector3(3, 0, 3), Vector3(3, 0, 0), Vector3(0, 0, 0)};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) {
            const Vector3 centre{column + 0.5f, 0.0f, row + 0.5f};
            for (const Vector3 offset : {Vector3(0.3f, 0, -0.2f), Vector3(-0.45f, 0, 0.4f)}) {
                const auto cell = FaceCell(corners, centre + offset, 3);
                ASSERT_TRUE(cell) << column << "," << row;
                Vector3 mean;
                for (const Vector3& c : *cell) mean += c;
                mean = mean / 4.0f;
                ExpectNear(mean, centre, 1e-5f, "cell centre");
            }
        }
    EXPECT_FALSE(FaceCell(corners, {4.0f, 0.0f, 1.0f}, 3)) << "outside the face: no cell, the whole face is used";
    // Subdivision 1 is the face itself.
    const auto whole = FaceCell(corners, {1.0f, 0.0f, 2.0f}, 1);
    ASSERT_TRUE(whole);
    Vector3 mean;
    for (const Vector3& c : *whole) mean += c;
    ExpectNear(mean / 4.0f, {1.5f, 0.0f, 1.5f}, 1e-5f, "face centre");
}

}  // namespace
}  // namespace orvanta::test
