// Process-wide state going back to a fresh start: tracked fields return to their start-up values,
// resets run in the order they were added, and the engine's own clocks and folders are among them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

// Fields of several kinds, as an owner class would hold them.
struct Owner {
    static inline int count = 3;
    static inline std::string name = "start";
    static inline std::optional<std::vector<int>> table;
    static inline const bool tracked = ProcessState::Track(count, name, table);
};

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}
const bool first = ProcessState::Register([] { Trace().push_back("first"); });
const bool second = ProcessState::Register([] { Trace().push_back("second"); });

TEST(ProcessState, TrackedFieldsReturnToTheirStartValuesEveryTime) {
    for (int round = 0; round < 2; ++round) {
        Owner::count = 10 + round;
        Owner::name = "changed";
        Owner::table = std::vector<int>{1, 2};
        ProcessState::ResetAll();
        EXPECT_EQ(Owner::count, 3);
        EXPECT_EQ(Owner::name, "start");
        EXPECT_FALSE(Owner::table.has_value());
    }
}

TEST(ProcessState, ResetsRunInTheOrderTheyWereAdded) {
    EXPECT_TRUE(first && second);
    Trace().clear();
    ProcessState::ResetAll();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first", "second"}));
}

TEST(ProcessState, GameTimeAndTheDataFoldersStartAgain) {
    const std::filesystem::path defaultRoot = Paths::DataRoot();
    const std::filesystem::path defaultShipped = Paths::ShippedDataDir();
    {
        World world;
        Time::setTimeScale(0.5f);
        Time::setFixedDeltaTime(0.01f);
        for (int i = 0; i < 3; ++i) world.Step(0.02);
    }
    Paths::SetDataRoot("/games/elsewhere");
    Paths::SetShippedDataDir("/games/shipped");
    ProcessState::ResetAll();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(Time::time(), 0.0);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Paths::DataRoot(), defaultRoot);
    EXPECT_EQ(Paths::ShippedDataDir(), defaultShipped);
}

}  // namespace
}  // namespace engine
