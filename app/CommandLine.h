#pragma once
// The orvanta command line: what the player or a test asked the run to do.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

enum class GraphicsMode { Windowed, Offscreen, Headless };

struct LaunchOptions {
    GraphicsMode graphics = GraphicsMode::Windowed;
    std::optional<long> frames;          // stop after this many frames
    std::optional<double> fixedDt;       // seconds per frame instead of the wall clock
    std::optional<std::string> dataDir;  // data root instead of ~/.local/share/Orvanta
    std::optional<std::string> scene;    // first scene instead of the title scene
    std::optional<uint64_t> seed;        // seed of the shared random source
    std::optional<std::string> inputScript;  // replay this input script instead of the player's devices
    std::optional<std::string> screenshot;   // write a PNG of the last frame here when the run ends
    std::optional<std::string> recordInput;  // write what the player does here as an input script
    bool showHelp = false;
    bool showVersion = false;
};

struct ParseOutcome {
    LaunchOptions options;
    std::string error;  // empty when the command line was understood
};

ParseOutcome ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace orvanta
