// Linked into every game test: the game's layers are wired as the game wires them at start.
#include <gtest/gtest.h>

#include "game/scenes/GameWiring.h"

namespace {

class WiredGame : public ::testing::Environment {
public:
    void SetUp() override { orvanta::WireGameLayers(); }
};

const ::testing::Environment* const kWiredGame = ::testing::AddGlobalTestEnvironment(new WiredGame);

}  // namespace
