// Game time, fixed steps, routines and delayed calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Checks how a world turns the seconds passed to Step into game time, fixed steps, resumed
// routines and delayed calls. The time tests read the static Time values after a step or from
// inside FixedUpdate. The routine tests start coroutines on a Runner, which write into a shared
// trace as they go, often with the current frame number, so comparing the trace checks both the
// order and the frame of each resumption. Durations are chosen as small sums of 0.02 s frames,
// which keeps the expected frame numbers easy to work out by hand.
struct StepCounter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

struct FixedStepCase {
    double frameSeconds;
    int frames;
    int expectedSteps;
};

class FixedStepsPerFrame : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedStepsPerFrame, MatchTheGameTimeThatPassed) {
    const auto& c = GetParam();
    World world;
    auto& counter = world.CreateGameObject("counter").AddComponent<StepCounter>();
    // Leftover time has to carry over between frames: 100 frames of 0.05 s make 5 s, which is 250
    // steps of 0.02 s, although no single frame holds a whole number of steps.
    for (int i = 0; i < c.frames; ++i) world.Step(c.frameSeconds);
    EXPECT_EQ(counter.steps, c.expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, FixedStepsPerFrame,
                         ::testing::Values(FixedStepCase{0.01, 100, 50},  // one step every other frame
                                           FixedStepCase{0.02, 100, 100},
                                           FixedStepCase{0.05, 100, 250},  // 2 and 3 steps in turn
                                           // a frame of 1 s counts as 1/3 s: 16 or 17 steps
                                           FixedStepCase{1.0, 3, 50}, FixedStepCase{1.0, 1, 16}));

TEST(Time, LongFramesAreCappedAndTimeScaleZeroStopsGameTime) {
    World world;
    world.Step(1.0);
    // Game time takes at most a third of a second from one frame, while the unscaled delta keeps
    // the full second.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
    Time::setTimeScale(0.0f);
    const double before = Time::time();
    world.Step(0.1);
    // Exact comparison is intended: with the scale at zero nothing may be added to game time, not
    // even a rounding error.
    EXPECT_EQ(Time::time(), before);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    // The sum of both frames, 1.0 + 0.1, with neither the cap nor the scale applied.
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1.1);
    EXPECT_EQ(Time::frameCount(), 2);
    Time::setTimeScale(-1.0f);  // refused
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST(Time, DeltaTimeIsTheFixedStepInsideFixedUpdate) {
    struct Probe : Component {
        float seen = 0;
        void FixedUpdate() override { seen = Time::deltaTime(); }
    };
    World world;
    auto& probe = world.CreateGameObject("probe").AddComponent<Probe>();
    world.Step(0.05);
    // The 0.05 s frame holds two fixed steps, and the probe keeps what the last one saw. The
    // frame's own delta has to be back in place once Step returns.
    EXPECT_FLOAT_EQ(probe.seen, 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

// Shared by the Runner routines and the tests; the fixture clears it, so entries from an earlier
// test do not show up in the next.
std::vector<std::string> trace;

struct Runner : Component {
    Routine Count(int n) {
        for (int i = 0; i < n; ++i) {
            trace.push_back("tick " + std::to_string(Time::frameCount()));
            // The wait also follows the last tick, so "done" comes one frame after it: Count(2)
            // ticks in two frames and finishes in the third.
            co_await NextFrame{};
        }
        trace.push_back("done");
    }
    Routine WaitGame(double s) {
        co_await Seconds{s};
        trace.push_back("game " + std::to_string(Time::frameCount()));
    }
    Routine WaitReal(double s) {
        co_await RealSeconds{s};
        trace.push_back("real " + std::to_string(Time::frameCount()));
    }
    Routine Outer() {
        trace.push_back("outer begins");
        co_await Count(2);
        trace.push_back("outer ends");
    }
    Routine Late() {
        co_await EndOfFrame{};
        trace.push_back(lateUpdated ? "end of frame after LateUpdate" : "end of frame too early");
    }
    void LateUpdate() override { lateUpdated = true; }
    bool lateUpdated = false;
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace.clear();
        // The object belongs to the world, so this pointer must not be used once a test has
        // destroyed the runner and stepped on.
        runner = &world.CreateGameObject("runner").AddComponent<Runner>();
    }
    World world;
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenOncePerFrame) {
    runner->StartRoutine(runner->Count(3));
    EXPECT_EQ(trace, (std::vector<std::string>{"tick 0"}));
    // The third step already ends the routine; the fourth shows that nothing more is written
    // afterwards.
    for (int i = 0; i < 4; ++i) world.Step(0.02);
    EXPECT_EQ(trace, (std::vector<std::string>{"tick 0", "tick 1", "tick 2", "done"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    runner->StartRoutine(runner->Outer());
    for (int i = 0; i < 3; ++i) world.Step(0.02);
    // "tick 0" shows that the awaited routine also runs to its first wait inside StartRoutine,
    // before the first step.
    EXPECT_EQ(trace, (std::vector<std::string>{"outer begins", "tick 0", "tick 1", "done", "outer ends"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdate) {
    world.Step(0.0);
    runner->StartRoutine(runner->Late());
    world.Step(0.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"end of frame after LateUpdate"}));
}

TEST_F(RoutineTest, GameTimeWaitsAndDelayedCallsStopWhileTimeScaleIsZero) {
    int calls = 0;
    runner->StartRoutine(runner->WaitGame(0.1));
    runner->StartRoutine(runner->WaitReal(0.1));
    runner->Invoke([&] { ++calls; }, 0.1);
    // Set after both waits and the delayed call have begun, so they have to follow the scale as it
    // changes and not a finishing time fixed in real seconds.
    Time::setTimeScale(0.0f);
    for (int i = 0; i < 20; ++i) world.Step(0.02);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{"real 5"}));  // real time runs on: 5 x 0.02 s

    Time::setTimeScale(1.0f);
    for (int i = 0; i < 5; ++i) world.Step(0.02);
    EXPECT_EQ(calls, 1);
    // The 20 stopped frames add nothing to the wait; the next five supply its 0.1 s, which ends in
    // frame 20 + 5.
    EXPECT_EQ(trace.back(), "game 25");
}

TEST_F(RoutineTest, RepeatingCallsRunUntilCancelled) {
    int calls = 0;
    runner->InvokeRepeating([&] { ++calls; }, 0.05, 0.1);
    for (int i = 0; i < 50; ++i) world.Step(0.02);  // one second: calls at 0.05, 0.15 ... 0.95
    EXPECT_EQ(calls, 10);
    EXPECT_TRUE(runner->IsInvoking());
    runner->CancelInvoke();
    for (int i = 0; i < 50; ++i) world.Step(0.02);
    // Another second would have brought ten more calls.
    EXPECT_EQ(calls, 10);
    EXPECT_FALSE(runner->IsInvoking());
}

TEST_F(RoutineTest, RoutinesAndCallsEndWithTheirComponentOrWhenItsObjectIsDeactivated) {
    int calls = 0;
    runner->StartRoutine(runner->Count(100));
    runner->Invoke([&] { ++calls; }, 0.5);
    world.Step(0.02);
    runner->gameObject().SetActive(false);
    // Switching the object back on does not revive the routine that was dropped when it went off.
    runner->gameObject().SetActive(true);
    EXPECT_EQ(world.routines().runningCount(runner), 0);
    const size_t ticks = trace.size();
    world.Step(0.02);
    EXPECT_EQ(trace.size(), ticks);

    // With the two steps above, 27 frames or 0.54 s have passed since Invoke, just beyond its 0.5
    // s.
    for (int i = 0; i < 25; ++i) world.Step(0.02);
    EXPECT_EQ(calls, 1);  // deactivation does not cancel delayed calls

    runner->Invoke([&] { ++calls; }, 0.1);
    runner->StartRoutine(runner->Count(100));
    world.Destroy(runner->gameObject());
    for (int i = 0; i < 50; ++i) world.Step(0.02);
    EXPECT_EQ(calls, 1);                 // destruction does
    EXPECT_EQ(trace.size(), ticks + 1);  // only the new routine's first tick, run at its start
}

TEST(Destroy, DelayedDestructionHappensAfterItsTime) {
    World world;
    GameObject& doomed = world.CreateGameObject("doomed");
    Ref<GameObject> ref(doomed);
    world.Destroy(doomed, 0.1);
    for (int i = 0; i < 4; ++i) world.Step(0.02);
    // Four frames make 0.08 s, short of the delay; the fifth reaches 0.1 s and the reference turns
    // false.
    EXPECT_TRUE(ref);
    world.Step(0.02);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace engine
