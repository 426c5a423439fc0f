#include "engine/core/ProcessState.h"

#include <vector>

#include "engine/platform/Assert.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

// The platform layer sits below this one, so its settings are registered from here: the data
// folders, the assertion handler and where the log goes.
const bool platformTracked = ProcessState::Register([] {
    Paths::SetDataRoot({});
    Paths::SetShippedDataDir({});
    SetAssertHandler({});
    Log::CloseFile();
    Log::SetEcho(true);
});

}  // namespace

bool ProcessState::Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void ProcessState::ResetAll() {
    for (const std::function<void()>& reset : Resets()) reset();
}

}  // namespace engine
