/*
 * Binds the path, read and write functions to the DefaultWorld folder and turns the read status of
 * WorldFile into one result: either a world, or a reason that has been logged with the path.
 */
#include "game/world/WorldInfo.h"

#include "engine/platform/Log.h"
#include "game/world/WorldFile.h"

namespace orvanta {

std::filesystem::path DefaultWorldFolder() { return WorldFile::Folder(WorldFile::kDefaultWorld); }

std::filesystem::path WorldInfoPath() { return WorldFile::InfoPath(WorldFile::kDefaultWorld); }

engine::Result<World> ReadWorldInfo() {
    WorldFile::ReadResult read = WorldFile::Read(WorldInfoPath());
    if (read.status != WorldFile::Status::Read) {
        const std::string reason = read.status == WorldFile::Status::Missing ? "there is no world yet" : read.error;
        engine::Log::Warning("World not read from " + WorldInfoPath().string() + ": " + reason);
        return engine::Error{reason};
    }
    // read.world is a member of a local, so a plain return would copy every spacecraft record.
    return std::move(read.world);
}

engine::Result<void> WriteWorldInfo(const World& world) {
    auto saved = WorldFile::Write(WorldInfoPath(), world);
    if (!saved) engine::Log::Error("World not written to " + WorldInfoPath().string() + ": " + saved.error());
    return saved;
}

}  // namespace orvanta
