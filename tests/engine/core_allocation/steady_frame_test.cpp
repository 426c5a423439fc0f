// A running scene whose objects neither change nor wait allocates nothing per frame.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

// Fills a world with 500 objects that get all three update callbacks, a tenth of which also run an
// endless routine, and compares a global allocation count before and after 100 frames.
struct Busy : Component {
    int calls = 0;
    void FixedUpdate() override { ++calls; }
    void Update() override { ++calls; }
    void LateUpdate() override { ++calls; }
};

struct Waiting : Component {
    Routine Loop() {
        for (;;) {
            // Alternates both kinds of wait, so that resuming and waiting again are measured too.
            co_await NextFrame{};
            co_await Seconds{0.05};
        }
    }
    void Start() override { StartRoutine(Loop()); }
};

TEST(SteadyFrame, AllocatesNothingOnceEveryObjectHasStarted) {
    World world;
    for (int i = 0; i < 500; ++i) {
        GameObject& o = world.CreateGameObject("busy");
        o.AddComponent<Busy>();
        if (i % 10 == 0) o.AddComponent<Waiting>();
    }
    for (int i = 0; i < 10; ++i) world.Step(0.02);  // starts, first waits, vectors at their size

    const uint64_t before = test::AllocationCount();
    // Mixed frame lengths vary the number of fixed steps per frame, from none to three.
    for (int i = 0; i < 100; ++i) world.Step(i % 3 == 0 ? 0.05 : 0.016);
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    // Proves the callbacks ran: 110 frames give 220 update calls, and nearly 3 s add over 140
    // fixed steps.
    EXPECT_GT(world.objects().front()->GetComponent<Busy>()->calls, 300);

    const uint64_t beforeCreate = test::AllocationCount();
    world.CreateGameObject("new");
    EXPECT_GT(test::AllocationCount(), beforeCreate) << "the counter must see allocations for this test to mean anything";
}

}  // namespace
}  // namespace engine
