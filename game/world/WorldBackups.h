#pragma once
// Where a world keeps the earlier versions of its World.info: Worlds/<name>/Backups/World.info.1
// (the newest) to World.info.5 (the oldest). Saving a world keeps the file it replaces there
// (engine::WriteFileKeepingBackups); orvanta-tool lists and restores them.
#include <filesystem>
#include <string_view>

#include "engine/platform/Paths.h"

namespace orvanta {

inline constexpr int kWorldBackupsKept = 5;

// Worlds/<name>/World.info under the data root.
inline std::filesystem::path WorldInfoPath(std::string_view worldName,
                                           const std::filesystem::path& dataRoot = engine::Paths::DataRoot()) {
    return dataRoot / "Worlds" / worldName / "World.info";
}

// The backup folder of the world whose World.info is at worldInfo.
inline std::filesystem::path WorldBackupFolder(const std::filesystem::path& worldInfo) {
    return worldInfo.parent_path() / "Backups";
}

}  // namespace orvanta
