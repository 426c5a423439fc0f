/*
 * Turns the command line into an exit code: 2 for a bad argument, 0 after help or version text,
 * otherwise whatever the game returns.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
    const auto parsed = orvanta::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "orvanta: %s\n", parsed.error.c_str());
        return 2;
    }
    // Help wins when version is asked for too.
    if (parsed.options.showHelp) {
        std::fputs(orvanta::HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.showVersion) {
        std::printf("orvanta %s\n", ORVANTA_VERSION);
        return 0;
    }
    return orvanta::RunGame(parsed.options);
}
