#pragma once
// One run of the game: the data folder and log, the world, the scene list and the frame loop.
#include "app/CommandLine.h"

namespace orvanta {

// Runs the game as the options ask and returns the process exit code.
int RunGame(const LaunchOptions& options);

}  // namespace orvanta
