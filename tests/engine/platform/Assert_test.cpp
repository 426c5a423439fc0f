/*
 * Checks that a failed ENGINE_ASSERT hands its condition text, reason, file and line to the
 * installed handler, and that an empty handler brings back the default, which logs and aborts. A
 * handler stays in place until replaced, so the first test puts back the one it found.
 */
#include "engine/platform/Assert.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Log.h"

namespace engine {
namespace {

struct Failure {
    std::string condition, why, file;
    int line = 0;
    int calls = 0;
};

TEST(AssertTest, HandlerReceivesTheFailureAndPassingChecksStaySilent) {
    Failure seen;
    const AssertHandler previous = SetAssertHandler([&](std::string_view c, std::string_view w, std::string_view f, int l) {
        // The braced value is built before it is assigned, so seen.calls + 1 still reads the old
        // count.
        seen = {std::string(c), std::string(w), std::string(f), l, seen.calls + 1};
    });
    const int value = 3;
    ENGINE_ASSERT(value == 3, "never fails");
    EXPECT_EQ(seen.calls, 0);
    // Right only while the failing assertion stands on the very next line.
    const int expectedLine = __LINE__ + 1;
    ENGINE_ASSERT(value > 5, "value must exceed five");
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.condition, "value > 5");
    EXPECT_EQ(seen.why, "value must exceed five");
    EXPECT_NE(seen.file.find("Assert_test.cpp"), std::string::npos);
    EXPECT_EQ(seen.line, expectedLine);

    // Installing another handler hands back the one replaced.
    const AssertHandler mine = SetAssertHandler(previous);
    ASSERT_TRUE(static_cast<bool>(mine));
    mine("a", "b", "c", 1);
    EXPECT_EQ(seen.calls, 2);
}

TEST(AssertDeathTest, DefaultHandlerLogsAndAborts) {
    // The threadsafe style starts the test binary again for the child, which runs this test from
    // its beginning.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SetAssertHandler({});
    EXPECT_DEATH(
        {
            Log::SetEcho(true);
            ENGINE_ASSERT(1 + 1 == 3, "arithmetic");
        },
        "Error: Assertion failed: 1 \\+ 1 == 3 \\(arithmetic\\) at .*Assert_test\\.cpp:[0-9]+");
}

}  // namespace
}  // namespace engine
