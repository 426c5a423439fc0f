/*
 * Reads and writes a world's World.info and names the files around it. Read reports a missing file
 * apart from one that exists but cannot be loaded, so a caller can tell a new world from a damaged
 * one. Write replaces the file while keeping backups, and KeepAside renames a file out of the way
 * without overwriting an earlier one.
 */
#include "game/world/WorldFile.h"

#include <cmath>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Records.h"
#include "game/world/WorldBackups.h"

namespace orvanta {
namespace fs = std::filesystem;
namespace {

bool Finite(const engine::DoubleVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The fields have fixed widths and run from year to second, so names carrying the stamp sort by
// time.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

fs::path WorldFile::Folder(const std::string& worldName) { return engine::Paths::DataRoot() / "Worlds" / worldName; }

fs::path WorldFile::InfoPath(const std::string& worldName) { return Folder(worldName) / "World.info"; }

fs::path WorldFile::DesignCopyPath(const std::string& worldName, int32_t id) {
    return Folder(worldName) / "SpaceCrafts" / (std::to_string(id) + ".build");
}

WorldFile::ReadResult WorldFile::Read(const fs::path& path) {
    ReadResult result;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    // Only a path that does not exist ends here, with the result's initial status. Other lookup
    // errors go on to LoadRecord, as does a dangling link, because symlink_status does not follow
    // links.
    if (status.type() == fs::file_type::not_found) return result;
    engine::Result<void> loaded = engine::LoadRecord(path, result.world);
    if (!loaded) {
        result.status = Status::Unreadable;
        result.error = loaded.error();
        // Discards whatever a failed load had already filled in, so the caller gets a default
        // world.
        result.world = World{};
        return result;
    }
    result.status = Status::Read;
    return result;
}

engine::Result<void> WorldFile::Write(const fs::path& path, const World& world) {
    std::error_code error;
    // A folder that already exists is not an error here.
    fs::create_directories(path.parent_path(), error);
    if (error) return engine::Error{path.parent_path().string() + ": cannot create the folder: " + error.message()};
    // Every save keeps the file it replaces among the world's backups (WorldBackups.h).
    std::vector<std::string> problems;
    // Problems found while making the text are logged but do not stop the save.
    const std::string text = engine::RecordToText(world, &problems) + "\n";
    engine::record_detail::LogProblems(path.string(), problems);
    return engine::WriteFileKeepingBackups(path, text, WorldBackupFolder(path), kWorldBackupsKept);
}

std::optional<fs::path> WorldFile::KeepAside(const fs::path& path) {
    const std::string base = path.filename().string() + ".unreadable-" + UtcStamp();
    fs::path target = path.parent_path() / base;
    std::error_code error;
    // Looks for a free name, since rename would replace an existing file: the plain stamp first,
    // then "-2", "-3" and so on when several are set aside within one second.
    for (int n = 2; fs::exists(fs::symlink_status(target, error)); ++n)
        target = path.parent_path() / (base + "-" + std::to_string(n));
    fs::rename(path, target, error);
    if (error) return std::nullopt;
    return target;
}

// A single NaN or infinite component in position, velocity or rotation makes the whole record
// fail.
bool WorldFile::HasFiniteState(const SpaceCrafts& record) {
    return Finite(record.position) && Finite(record.velocity) && Finite(record.rotation);
}

}  // namespace orvanta
