// The main of every test program. After each test the whole process goes back to a fresh start
// (every registered reset of engine::ProcessState runs), so a test sees the same state whether it
// runs alone, as CTest runs it, or after all the others in one process.
#include <gtest/gtest.h>

#include "engine/core/ProcessState.h"
#include "engine/core/World.h"

namespace {

class FreshProcessAfterEachTest : public testing::EmptyTestEventListener {
public:
    // Runs before the result is printed, so a failure added here counts against the test.
    void OnTestEnd(const testing::TestInfo& test) override {
        if (engine::World::currentOrNull())
            ADD_FAILURE() << test.test_suite_name() << "." << test.name()
                          << " left its engine::World alive; the next test could not make its own";
        engine::ProcessState::ResetAll();
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessAfterEachTest);
    return RUN_ALL_TESTS();
}
