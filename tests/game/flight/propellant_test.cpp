// Fuel-flow nodes on their own: sharing between connected tanks and drawing propellant.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta {
namespace {

// A vehicle of bare tanks: each a part with a node, attached as listed.
struct Tanks {
    engine::World world;
    // Declared after world because members initialise in declaration order, and this initialiser
    // already creates an object in that world.
    engine::GameObject& root = world.CreateGameObject("Vehicle");
    std::vector<pipeManager*> nodes;

    // Builds a part whose node is either a tank or, with engine set, an engine, never both. The
    // ids in connected may name parts added later, because nothing is resolved here. Mass is
    // volume times density, so at the default 800 a volume of 0.25 weighs 200 kg.
    pipeManager& Add(int32_t id, std::vector<int32_t> connected, const char* fluid, float capacity, float volume,
                     float density = 800.0f, bool engine = false) {
        engine::GameObject& object = world.CreateGameObject("Tank", &root.transform());
        Part& part = object.AddComponent<Part>();
        part.id = id;
        part.id_connected = std::move(connected);
        part.Mass = 100.0f;
        part.actualVolume = capacity;
        pipeManager& node = object.AddComponent<pipeManager>();
        node.typeOfTank = !engine;
        node.typeOfEngine = engine;
        node.fluidContent.chemical_formula = fluid;
        node.fluidContent.density = density;
        node.fluidContent.volume = volume;
        nodes.push_back(&node);
        return node;
    }
    // Run this after the last Add, so that the nodes a part names by id exist when the connections
    // are looked up.
    void Link() {
        for (pipeManager* node : nodes) node->UpdateConnectedPipeManagers();
    }
    float Dt() {
        world.Step(0.02);  // a frame of a known length, for the draws made after it
        return engine::Time::deltaTime();
    }
};

TEST(Sharing, OnePassGivesAttachedTanksOfOneFluidTheSameFillRatio) {
    Tanks t;
    pipeManager& a = t.Add(1, {2, 3, 4}, "C", 1.0f, 1.0f);
    pipeManager& b = t.Add(2, {1}, "C", 3.0f, 0.0f);
    pipeManager& solid = t.Add(3, {1}, "N", 2.0f, 2.0f);
    pipeManager& engine = t.Add(4, {1}, "C", 1.0f, 0.5f, 800.0f, true);
    t.Link();
    ASSERT_EQ(a.connectedPipeManagers.size(), 1u);  // neither the other fluid nor the engine
    EXPECT_TRUE(engine.connectedPipeManagers.empty());

    // Together the two tanks hold 1 in a capacity of 1 + 3 = 4, a ratio of 0.25, so a ends with
    // 0.25 x 1 and b with 0.25 x 3 = 0.75. With the ratios equal, b's own call must not shift
    // anything back.
    a.Share();
    b.Share();
    EXPECT_FLOAT_EQ(a.fluidContent.volume, 0.25f);
    EXPECT_FLOAT_EQ(b.fluidContent.volume, 0.75f);
    EXPECT_FLOAT_EQ(solid.fluidContent.volume, 2.0f);
    EXPECT_FLOAT_EQ(engine.fluidContent.volume, 0.5f);
    // The masses follow the contents.
    EXPECT_FLOAT_EQ(a.partComponent->actualMass, 100.0f + 0.25f * 800.0f);
    EXPECT_FLOAT_EQ(b.partComponent->actualMass, 100.0f + 0.75f * 800.0f);
}

TEST(Sharing, DrainingOneTankOfAChainDrainsTheWholeChainWithinFrames) {
    Tanks t;
    pipeManager& top = t.Add(1, {2}, "C", 2.0f, 2.0f);
    pipeManager& middle = t.Add(2, {1, 3}, "C", 2.0f, 2.0f);
    pipeManager& bottom = t.Add(3, {2}, "C", 2.0f, 0.0f);  // the one an engine drained
    t.Link();
    // top and bottom are not attached to each other, so volume reaches bottom by way of middle and
    // needs several frames to level out at 4 / 3 in each of the equal tanks.
    for (int frame = 0; frame < 30; ++frame) t.world.Step(0.02);
    for (const pipeManager* node : {&top, &middle, &bottom}) EXPECT_NEAR(node->fluidContent.volume, 4.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(top.fluidContent.volume + middle.fluidContent.volume + bottom.fluidContent.volume, 4.0f, 1e-5f);
}

TEST(Drawing, DeliversAtMostWhatIsLeftAndOnlyOfItsOwnFluid) {
    struct Case {
        const char* what;
        const char* asked;
        float massLeft, flow;  // kg, kg/s
        float fraction;
        float drawnPerSecond;  // kg per second of frame
    };
    // The fraction weighs the mass left against one second's flow, not one frame's: 2 kg against 5
    // kg/s gives 0.4, and a 0.02 s frame then draws 0.4 x 5 x 0.02 = 0.04 kg.
    const Case cases[] = {
        {"2 kg left, 5 kg/s asked", "C", 2.0f, 5.0f, 0.4f, 2.0f},
        {"plenty left", "C", 100.0f, 5.0f, 1.0f, 5.0f},
        {"another fluid", "N", 100.0f, 5.0f, 0.0f, 0.0f},
        {"nothing asked", "C", 100.0f, 0.0f, 0.0f, 0.0f},
        {"empty", "C", 0.0f, 5.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Tanks t;
        pipeManager& tank = t.Add(1, {}, "C", 1.0f, c.massLeft / 800.0f);
        const float dt = t.Dt();
        // Read after Dt has stepped the world, so that the difference below holds the draw made by
        // Use alone.
        const float before = tank.fluidContent.fluidMass();
        EXPECT_FLOAT_EQ(tank.Use(c.asked, c.flow), c.fraction) << c.what;
        EXPECT_NEAR(before - tank.fluidContent.fluidMass(), c.drawnPerSecond * dt, 1e-4f) << c.what;
        EXPECT_GE(tank.fluidContent.volume, 0.0f) << c.what;
    }
}

}  // namespace
}  // namespace orvanta
