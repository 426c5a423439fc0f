// The example designs as the game builds them from their tables are the designs shipped with it:
// the same parts, ids, links, places, turns, sizes and paints as the files in assets/.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "game/assembly/ExampleDesigns.h"
#include "game/flight/PartBehaviours.h"
#include "game/vehicle/BuildData.h"
#include "game/vehicle/DesignRecord.h"
#include "tests/game/assembly/AssemblyScene.h"
#include "tests/support/LogCapture.h"

namespace orvanta::test {
namespace {

using ExampleTables = AssemblyScene;

// Parts are compared by their position in the two lists, so a design whose parts are built in a
// different order fails even when the finished vehicle looks the same.
TEST_F(ExampleTables, BuildTheShippedDesigns) {
    ASSERT_EQ(ExampleDesigns().size(), 8u);
    for (const ExampleDesign& example : ExampleDesigns()) {
        // The previous design has to be gone first, because the whole construction is turned into
        // one record below and leftover parts would be counted with the new ones.
        for (engine::GameObject* part : PartsInHall()) DestroyPart(*part);
        Step();
        // Made anew for each design, after the clearing step, so the check below concerns this
        // build's messages.
        engine::test::LogCapture log;
        BuildDesign(example.rows, *catalogue, builder, construction);
        EXPECT_FALSE(log.contains("pipe links")) << example.name << ": every record holds its parts' links\n" << log.text();
        ConstructionHandler::UpdateMainRocketParts();
        const SavedRocket built = ConstructionToBuildData(construction, example.name);
        auto shipped = ReadDesign(std::filesystem::path(ORVANTA_SOURCE_ASSETS) / "Rockets/Saves" / (example.name + ".build"));
        ASSERT_TRUE(shipped.ok()) << example.name;
        // Fatal, unlike the field checks below, because the loop indexes the shipped list with the
        // built list's indices.
        ASSERT_EQ(built.Parts.size(), shipped.value().Parts.size()) << example.name;
        for (size_t i = 0; i < built.Parts.size(); ++i) {
            const Parts& a = built.Parts[i];
            const Parts& b = shipped.value().Parts[i];
            EXPECT_EQ(a.name, b.name) << example.name << " part " << i;
            EXPECT_EQ(a.id, b.id) << example.name << " " << a.name;
            EXPECT_EQ(a.id_connected, b.id_connected) << example.name << " " << a.name;
            EXPECT_EQ(a.id_father, b.id_father) << example.name << " " << a.name;
            EXPECT_TRUE(a.pos == b.pos) << example.name << " " << a.name;
            EXPECT_TRUE(a.rot == b.rot) << example.name << " " << a.name;
            EXPECT_EQ(a.state, b.state) << example.name << " " << a.name;
            ASSERT_EQ(a.pctm.size(), b.pctm.size()) << example.name << " " << a.name;
            for (size_t k = 0; k < a.pctm.size(); ++k) {
                EXPECT_FLOAT_EQ(a.pctm[k].Width, b.pctm[k].Width) << example.name << " " << a.name;
                EXPECT_FLOAT_EQ(a.pctm[k].Height, b.pctm[k].Height) << example.name << " " << a.name;
                EXPECT_EQ(a.pctm[k].PaintStyle, b.pctm[k].PaintStyle) << example.name << " " << a.name;
            }
        }
    }
}

// A thruster block fires along its own forward and right axes only (the share of the command on
// each): the docking chaser's blocks must together push it along its port's axis, towards the
// target and back, and across it, each straight along the command.
TEST_F(ExampleTables, TheDockingChasersThrustersPushItAlongItsPortAndAcrossIt) {
    // Both calls must return the same lasting list: the iterators are compared with each other and
    // dereferenced further down.
    const auto chaser = std::find_if(ExampleDesigns().begin(), ExampleDesigns().end(),
                                     [](const ExampleDesign& d) { return d.name == "Docking Chaser"; });
    ASSERT_NE(chaser, ExampleDesigns().end());
    BuildDesign(chaser->rows, *catalogue, builder, construction);
    const engine::Transform* port = nullptr;
    std::vector<const engine::Transform*> thrusters;
    // Looks at direct children only, so a port or thruster nested under another part would not be
    // found. With several ports the last one would be used.
    for (const engine::Transform* child : construction.transform().children()) {
        if (child->gameObject().GetComponent<DockingPort>()) port = child;
        if (child->gameObject().GetComponent<RCS>()) thrusters.push_back(child);
    }
    ASSERT_TRUE(port);
    ASSERT_EQ(thrusters.size(), 4u);
    const DockingPort& dockingPort = *port->gameObject().GetComponent<DockingPort>();
    // The port's direction is local to the port; it is turned into world space, where the blocks'
    // axes and the push are expressed.
    const engine::Vector3 facing = port->TransformDirection(dockingPort.disconnectDirection);
    // Right and forward are across the port only while its direction lies along its local y axis.
    for (const engine::Vector3 command : {facing, -facing, port->right(), port->forward()}) {
        engine::Vector3 push;  // in thrusts of one block
        for (const engine::Transform* block : thrusters) {
            const engine::Vector3 forward = block->forward(), right = block->right();
            // This projects the command onto the block's forward-right plane. A command within
            // that plane comes back whole: at 45 degrees to both axes each share is 0.707, and the
            // two pushes add up to 1. A command along the block's up axis gives 0.
            push += forward * engine::Vector3::Dot(forward, command) + right * engine::Vector3::Dot(right, command);
        }
        SCOPED_TRACE(::testing::Message() << "command (" << command.x << ", " << command.y << ", " << command.z
                                          << "), push (" << push.x << ", " << push.y << ", " << push.z << ")");
        EXPECT_GE(engine::Vector3::Dot(push, command), 1.0f) << "at least one block's full thrust";
        // Removing the part along the command leaves the sideways push. A block tilted 45 degrees
        // out of the command's line towards its up axis would give 0.5 along and 0.5 sideways,
        // which another block has to cancel.
        EXPECT_LT((push - command * engine::Vector3::Dot(push, command)).magnitude(), 1e-3f) << "straight along it";
    }
}

}  // namespace
}  // namespace orvanta::test
