#include "game/world/WorldInfo.h"

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Records.h"

namespace orvanta {

std::filesystem::path DefaultWorldFolder() { return engine::Paths::DataRoot() / "Worlds" / "DefaultWorld"; }

std::filesystem::path WorldInfoPath() { return DefaultWorldFolder() / "World.info"; }

engine::Result<World> ReadWorldInfo() {
    World world;
    if (auto loaded = engine::LoadRecord(WorldInfoPath(), world); !loaded) {
        engine::Log::Warning("World not read from " + WorldInfoPath().string() + ": " + loaded.error());
        return engine::Error{loaded.error()};
    }
    return world;
}

engine::Result<void> WriteWorldInfo(const World& world) {
    auto saved = engine::SaveRecord(WorldInfoPath(), world);
    if (!saved) engine::Log::Error("World not written to " + WorldInfoPath().string() + ": " + saved.error());
    return saved;
}

}  // namespace orvanta
