#pragma once
// Reading and writing the live world's record file, Worlds/DefaultWorld/World.info, for the menus
// that look at the world or change one field of it (the mission display, the spacecraft list,
// the planner's launch).
#include <filesystem>

#include "engine/platform/Result.h"
#include "game/world/WorldRecord.h"

namespace orvanta {

// Worlds/DefaultWorld under the data root.
std::filesystem::path DefaultWorldFolder();
// Its World.info.
std::filesystem::path WorldInfoPath();

// The world as the file holds it; an error (logged, with the path and the reason) when it is
// missing or cannot be read.
engine::Result<World> ReadWorldInfo();
// Replaces the file atomically; an error (logged) when it cannot be written.
engine::Result<void> WriteWorldInfo(const World& world);

}  // namespace orvanta
