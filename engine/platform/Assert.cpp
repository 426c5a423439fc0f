/*
 * Sends each failed assertion to one shared, replaceable handler, or logs it and aborts when none
 * is set.
 */
#include "engine/platform/Assert.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "engine/platform/Log.h"

namespace engine {
namespace {

AssertHandler& CurrentHandler() {
    // Built on first use, so static initializers in other files can already install a handler or
    // assert.
    static AssertHandler handler;
    return handler;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    return std::exchange(CurrentHandler(), std::move(handler));
}

void AssertFailed(std::string_view condition, std::string_view why, std::string_view file, int line) {
    if (const AssertHandler& handler = CurrentHandler()) {
        handler(condition, why, file, line);
        // If the handler returns, the caller runs on past the failed condition.
        return;
    }
    std::string message = "Assertion failed: ";
    message.append(condition).append(" (").append(why).append(") at ").append(file);
    message.append(":").append(std::to_string(line));
    Log::Error(message);
    std::abort();
}

}  // namespace engine
