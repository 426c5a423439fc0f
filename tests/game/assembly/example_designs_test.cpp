// The example designs as the game builds them from their tables are the designs shipped with it:
// the same parts, ids, links, places, turns, sizes and paints as the files in assets/.
#include <gtest/gtest.h>

#include "game/assembly/ExampleDesigns.h"
#include "game/vehicle/BuildData.h"
#include "game/vehicle/DesignRecord.h"
#include "tests/game/assembly/AssemblyScene.h"
#include "tests/support/LogCapture.h"

namespace orvanta::test {
namespace {

using ExampleTables = AssemblyScene;

TEST_F(ExampleTables, BuildTheShippedDesigns) {
    ASSERT_EQ(ExampleDesigns().size(), 8u);
    for (const ExampleDesign& example : ExampleDesigns()) {
        for (engine::GameObject* part : PartsInHall()) DestroyPart(*part);
        Step();
        engine::test::LogCapture log;
        BuildDesign(example.rows, *catalogue, builder, construction);
        EXPECT_FALSE(log.contains("pipe links")) << example.name << ": every record holds its parts' links\n" << log.text();
        ConstructionHandler::UpdateMainRocketParts();
        const SavedRocket built = ConstructionToBuildData(construction, example.name);
        auto shipped = ReadDesign(std::filesystem::path(ORVANTA_SOURCE_ASSETS) / "Rockets/Saves" / (example.name + ".build"));
        ASSERT_TRUE(shipped.ok()) << example.name;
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

}  // namespace
}  // namespace orvanta::test
