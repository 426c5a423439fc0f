#pragma once
// Runs a shell command line and collects what it printed, for tests of the real binaries.
#include <string>

namespace engine::test {

struct CommandResult {
    int exitCode = -1;   // -1 when the command could not be started or did not exit normally
    std::string output;  // standard output and standard error together
};

CommandResult RunCommand(const std::string& commandLine);

}  // namespace engine::test
