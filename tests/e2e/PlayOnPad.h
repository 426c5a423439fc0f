#pragma once
// A flight of the end-to-end tests: a shipped example design is copied into a fresh data root,
// `orvanta-tool launch` stands it on its pad, and the game opens the flight scene headless and
// plays a script of tests/e2e/scripts on it. Only for the end-to-end tests, which know where the
// binaries are (ORVANTA_EXE, ORVANTA_TOOL).
#include <filesystem>
#include <string>

#include "tests/support/RunCommand.h"

namespace engine::test {

// `orvanta-tool launch` of a shipped example design into a fresh data root.
inline CommandResult LaunchOnPad(const std::filesystem::path& data, const std::string& design) {
    namespace fs = std::filesystem;
    fs::create_directories(data / "Rockets/Saves");
    fs::copy_file(fs::path(ORVANTA_SOURCE_ASSETS) / "Rockets/Saves" / (design + ".build"),
                  data / "Rockets/Saves" / (design + ".build"));
    return RunCommand(std::string(ORVANTA_TOOL) + " launch \"" + design + "\" --data-dir " + data.string());
}

// The game opening the flight scene headless on the data root and playing a script of
// tests/e2e/scripts. `options` are the game's options besides the scene, the data root and the script.
inline CommandResult PlayScript(const std::filesystem::path& data, const std::string& script, const std::string& options) {
    namespace fs = std::filesystem;
    const fs::path file = fs::path(ORVANTA_SOURCE_ASSETS).parent_path() / "tests/e2e/scripts" / script;
    return RunCommand("LC_ALL=en_US.UTF-8 " + std::string(ORVANTA_EXE) + " --headless " + options +
                      " --scene Launch --data-dir " + data.string() + " --input-script " + file.string());
}

// The game's run, or the launch's when the design could not be launched.
inline CommandResult PlayOnPad(const std::filesystem::path& data, const std::string& design, const std::string& script,
                               const std::string& options) {
    const CommandResult launch = LaunchOnPad(data, design);
    if (launch.exitCode != 0) return launch;
    return PlayScript(data, script, options);
}

}  // namespace engine::test
