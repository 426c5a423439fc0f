// orvanta-tool: developer and scripting commands that run the game's own code without a window.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/tool/ToolCommands.h"
#include "game/scenes/GameWiring.h"

// Matches the first argument against the command table and returns the chosen command's result as
// the exit code; help exits with 0, a missing or unknown command with 2.
int main(int argc, char** argv) {
    // Skips the program name: "orvanta-tool x y" gives {x, y}, and command x then receives {y}.
    const std::vector<std::string> args(argv + 1, argv + argc);
    orvanta::WireGameLayers();
    const auto& commands = orvanta::tool::Commands();
    auto usage = [&](std::FILE* out) {
        std::fputs("Usage: orvanta-tool COMMAND [ARGS...]\n\nCommands:\n", out);
        for (const auto& c : commands) std::fprintf(out, "  %-12s %s\n", c.name, c.summary);
    };
    // Must come before the args[0] reads below, which need at least one element.
    if (args.empty()) {
        usage(stderr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "help") {
        usage(stdout);
        return 0;
    }
    for (const auto& c : commands)
        if (args[0] == c.name) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    std::fprintf(stderr, "orvanta-tool: unknown command '%s' (see --help)\n", args[0].c_str());
    return 2;
}
