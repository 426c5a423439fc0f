#pragma once
// Programmer errors. The handler is replaceable so tests can turn a failed assertion into a
// test failure instead of an abort.
#include <functional>
#include <string_view>

namespace engine {

using AssertHandler = std::function<void(std::string_view condition, std::string_view why,
                                         std::string_view file, int line)>;

// Installs a handler and returns the previous one. An empty handler restores the default,
// which logs the failure and aborts.
AssertHandler SetAssertHandler(AssertHandler handler);
void AssertFailed(std::string_view condition, std::string_view why, std::string_view file, int line);

}  // namespace engine

#define ENGINE_ASSERT(cond, why)                                       \
    do {                                                               \
        if (!(cond)) ::engine::AssertFailed(#cond, (why), __FILE__, __LINE__); \
    } while (false)
