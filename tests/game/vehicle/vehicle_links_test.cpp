// Re-linking what design records cannot hold directly: the drawn pipes, the interstage shrouds and
// the fuel-flow sharing lists, in flight (where spacecraft reuse part ids) and in the assembly
// building after a part moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/flight/StagingParts.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/VehicleLinks.h"
#include "game/world/SpacecraftBuilder.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using test::Record;
using test::VehicleScene;
using Ids = std::vector<int32_t>;

constexpr float kPi = 3.1415927f;
constexpr engine::Vector3 kHubOrigin{0.0f, 0.0f, -0.2f};  // m, the hub's pipe origin in its frame

Parts Piped(Parts record, Piping piping) {
    record.piping = {std::move(piping)};
    return record;
}

// The hub's one pipe, from origin 0 to end point 1 of the tank `to`.
Piping HubPipeTo(int32_t to) { return {{}, {}, {to}, {}, {1}, {}}; }
// The tank's two end points; end point 1 receives the pipe of origin 0 of `from` (0: none).
Piping TankEndsFrom(int32_t from) { return {{}, {}, {}, {0, from}, {}, {0, 0}}; }

const Pipe& HubPipe(const engine::GameObject& hub) { return *hub.GetComponent<pipeManager>()->pipeConstructor.at(0); }

// The height of the highest point of a mesh.
float TopOf(const engine::Mesh& mesh) {
    float top = -INFINITY;
    for (const engine::Vector3& v : mesh.vertices()) top = std::max(top, v.y);
    return top;
}

// Three spacecraft that all use ids 1 to 4 the same way, laid out differently: hub 1 at the
// origin piped to end point 1 of tank 2, and tank 4 standing `gap` above separator 3. The links
// found in flight must stay inside each spacecraft.
TEST(FlightLinks, EverySpacecraftLinksItsOwnParts) {
    struct Craft {
        const char* name;
        engine::Vector3 tankAt;  // m, tank 2 in the spacecraft's frame
        float gap;               // m, from the separator's top to the bottom of tank 4
        engine::Vector3 placed;  // m, the spacecraft root in the scene
        float turned;            // degrees about the scene's z axis
    };
    const Craft crafts[] = {
        {"first", {3.0f, 0.0f, 0.0f}, 1.0f, {0.0f, 0.0f, 0.0f}, 0.0f},
        {"second", {0.0f, -4.0f, 1.0f}, 2.0f, {50.0f, 0.0f, 0.0f}, 90.0f},
        {"third", {-2.0f, 1.0f, 0.0f}, 0.5f, {0.0f, -30.0f, 20.0f}, 180.0f},
    };
    constexpr float kSeparatorY = 10.0f, kSeparatorHalfHeight = 0.3f, kTankHalfHeight = 1.0f;  // m
    VehicleScene s;
    std::vector<engine::GameObject*> roots;
    for (const Craft& c : crafts) {
        engine::GameObject& root = SpacecraftBuilder::InstantiateSpaceCraft(c.name, {}, {}, {});
        root.transform().setPosition(c.placed);
        root.transform().setEulerAngles({0.0f, 0.0f, c.turned});
        const float tankY = kSeparatorY + kSeparatorHalfHeight + c.gap + kTankHalfHeight;
        for (const Parts& record : {Piped(Record("Hub", 1, {2}), HubPipeTo(2)),
                                    Piped(Record("Tank", 2, {1}, c.tankAt), TankEndsFrom(1)),
                                    Record("Separator", 3, {4}, {0.0f, kSeparatorY, 0.0f}),
                                    Record("Tank", 4, {3}, {0.0f, tankY, 0.0f})})
            ASSERT_NE(SpacecraftBuilder::InstantiatePart(record, root, false), nullptr);
        roots.push_back(&root);
    }
    // What building a world spacecraft does once its parts are in place.
    for (engine::GameObject* root : roots) {
        connectSpacecraftPipes(*root);
        UpdateFairings(*root);
    }
    UpdateAllPipeManagerData();

    for (size_t k = 0; k < roots.size(); ++k) {
        const Craft& c = crafts[k];
        const engine::Transform& root = roots[k]->transform();
        const engine::GameObject& hub = root.GetChild(0).gameObject();
        const engine::GameObject& tank = root.GetChild(1).gameObject();
        const engine::GameObject& separator = root.GetChild(2).gameObject();

        const Pipe& pipe = HubPipe(hub);
        EXPECT_EQ(pipe.PointB, c.tankAt + test::kTankEndPoints[1]) << c.name << ": the pipe ends at its own tank";
        ASSERT_NE(pipe.pipeMeshFilter->sharedMesh(), nullptr) << c.name;

        const auto* shroud = separator.GetComponent<StageSeparator>()->DecouplerFairing->GetComponent<engine::MeshFilter>();
        ASSERT_NE(shroud->sharedMesh(), nullptr) << c.name << ": the shroud is built";
        EXPECT_NEAR(TopOf(*shroud->sharedMesh()), c.gap, 1e-4f) << c.name << ": the shroud reaches its own tank 4";

        const pipeManager& hubNode = *hub.GetComponent<pipeManager>();
        const pipeManager& tankNode = *tank.GetComponent<pipeManager>();
        // The hub shares with tank 2 twice over: along its pipe and as an attached part.
        ASSERT_EQ(hubNode.connectedPipeManagers.size(), 2u) << c.name;
        for (const auto& node : hubNode.connectedPipeManagers) EXPECT_EQ(node.get(), &tankNode) << c.name;
        EXPECT_NEAR(hubNode.connectedTankVolume.at(0), 2.0f * kPi, 1e-4f) << c.name << ": the tank's capacity";
        ASSERT_EQ(tankNode.connectedPipeManagers.size(), 1u) << c.name;
        EXPECT_EQ(tankNode.connectedPipeManagers[0].get(), &hubNode) << c.name;
        EXPECT_TRUE(root.GetChild(3).gameObject().GetComponent<pipeManager>()->connectedPipeManagers.empty())
            << c.name << ": a separator has no node to share with";
    }
}

// In the assembly building, after a part moved or turned: its own pipes and the pipes that arrive
// at it are pointed again, when both sides of the pipe agree. Hub 1 stands at the origin, tank 2
// at (3, 0, 0), probe 5 (no node) above.
TEST(AssemblyLinks, UpdatePipeFollowsThePartThatMoved) {
    struct Case {
        const char* what;
        bool agreed;                 // the tank knows the hub's pipe
        int32_t moved;               // the part moved, then updated
        engine::Vector3 to;          // m
        float turned;                // degrees about y
        engine::Vector3 expected;    // m, the pipe's end in the hub's frame
    };
    const engine::Vector3 end{3.0f, 0.5f, -1.0f};  // tank end point 1 in the hub's frame, at the start
    const std::vector<Case> cases = {
        {"the hub moved: its own pipe", true, 1, {0.0f, 1.0f, 0.0f}, 0.0f, {3.0f, -0.5f, -1.0f}},
        // Turned a quarter about y, the hub's x runs along the scene's -z and its z along x.
        {"the hub turned", true, 1, {}, 90.0f, {1.0f, 0.5f, 3.0f}},
        {"the tank moved: the pipe arriving there", true, 2, {5.0f, 0.0f, 2.0f}, 0.0f, {5.0f, 0.5f, 1.0f}},
        {"a part without a node", true, 5, {9.0f, 9.0f, 9.0f}, 0.0f, end},
        {"the hub moved, the tank does not know the pipe", false, 1, {0.0f, 1.0f, 0.0f}, 0.0f, {}},
        {"the tank moved, it does not know the pipe", false, 2, {5.0f, 0.0f, 2.0f}, 0.0f, {}},
    };
    for (const Case& c : cases) {
        VehicleScene s;
        CallScene::VABMode = true;
        const AssemblyBuilder builder(*s.catalogue, nullptr);
        engine::GameObject* hub = builder.UpdateOrCreatePart(Piped(Record("Hub", 1, {2}), HubPipeTo(2)));
        builder.UpdateOrCreatePart(Piped(Record("Tank", 2, {1}, {3.0f, 0.0f, 0.0f}), TankEndsFrom(c.agreed ? 1 : 0)));
        builder.UpdateOrCreatePart(Record("Probe", 5, {}, {0.0f, 4.0f, 0.0f}));
        connectPipes();
        EXPECT_EQ(HubPipe(*hub).PointB, c.agreed ? end : engine::Vector3::zero()) << c.what << ": before the move";

        engine::Transform& moved = Utility::idFind(c.moved)->transform();
        moved.setLocalPosition(c.to);
        moved.setLocalEulerAngles({0.0f, c.turned, 0.0f});
        updatePipe(c.moved);
        const Pipe& pipe = HubPipe(*hub);
        EXPECT_EQ(pipe.PointB, c.expected) << c.what;
        if (!c.agreed) continue;
        // The tube was rebuilt to the new length: the hub's capacity follows it.
        const float length = (c.expected - kHubOrigin).magnitude();
        EXPECT_NEAR(hub->GetComponent<Part>()->actualVolume, pipe.pipeWidth * length * kPi * pipe.pipeWidth, 1e-5f)
            << c.what;
    }
}

}  // namespace
}  // namespace orvanta
