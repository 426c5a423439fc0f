// orvanta-tool world backups | restore: the earlier versions a world keeps of its World.info.
//   world backups [--world NAME] [--data-dir D]     lists them as JSON, newest first: index, time
//                                                    (UTC), size and the number of spacecraft
//                                                    (null when the file cannot be read as a world)
//   world restore N [--world NAME] [--data-dir D]   brings backup N back as World.info, atomically;
//                                                    the World.info it replaces becomes backup 1
// The world is DefaultWorld unless NAME is given; the data root is the game's unless D is given.
#include <charconv>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/tool/ToolCommands.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "engine/platform/Paths.h"
#include "game/world/WorldBackups.h"

namespace orvanta::tool {
namespace {

constexpr const char* kUsage =
    "usage: orvanta-tool world backups [--world NAME] [--data-dir D] | restore N [--world NAME] [--data-dir D]";

int Usage() {
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "orvanta-tool world: %s\n", message.c_str());
    return 1;
}

std::string UtcTime(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// How many spacecraft a World.info lists, or null when it cannot be read as a world.
engine::Json SpacecraftCount(const std::filesystem::path& path) {
    const auto text = engine::ReadTextFile(path);
    if (!text) return nullptr;
    const auto json = engine::ParseJson(text.value(), path.string());
    if (!json || !json.value().is_object()) return nullptr;
    const auto found = json.value().find("spacecrafts");
    if (found == json.value().end() || !found->is_array()) return nullptr;
    return found->size();
}

int List(const std::filesystem::path& worldInfo) {
    engine::Json backups = engine::Json::array();
    for (const engine::BackupFile& b : engine::ListBackups(worldInfo, WorldBackupFolder(worldInfo), kWorldBackupsKept)) {
        engine::Json entry = engine::Json::object();
        entry["index"] = b.index;
        entry["time"] = UtcTime(b.modified);
        entry["size"] = b.size;
        entry["spacecraft"] = SpacecraftCount(b.path);
        entry["path"] = b.path.string();
        backups.push_back(std::move(entry));
    }
    engine::Json out = engine::Json::object();
    out["file"] = worldInfo.string();
    out["backups"] = std::move(backups);
    std::printf("%s\n", engine::DumpJson(out).c_str());
    return 0;
}

int Restore(const std::filesystem::path& worldInfo, int index) {
    const std::filesystem::path folder = WorldBackupFolder(worldInfo);
    if (auto restored = engine::RestoreBackup(worldInfo, folder, index, kWorldBackupsKept); !restored)
        return Fail(restored.error());
    engine::Json out = engine::Json::object();
    out["file"] = worldInfo.string();
    out["restored"] = index;
    out["previous_kept_as"] = engine::BackupPath(worldInfo, folder, 1).string();
    std::printf("%s\n", engine::DumpJson(out).c_str());
    return 0;
}

}  // namespace

int WorldBackups(const std::vector<std::string>& args) {
    if (args.empty()) return Usage();
    std::vector<std::string> positional;
    std::optional<std::string> dataDir, world;
    for (size_t i = 1; i < args.size(); ++i) {
        if ((args[i] == "--data-dir" || args[i] == "--world") && i + 1 < args.size() && !args[i + 1].empty()) {
            (args[i] == "--data-dir" ? dataDir : world) = args[i + 1];
            ++i;
        } else if (args[i].starts_with("--")) {
            return Usage();
        } else {
            positional.push_back(args[i]);
        }
    }
    const std::filesystem::path root = dataDir ? std::filesystem::path(*dataDir) : engine::Paths::DataRoot();
    const std::filesystem::path worldInfo = WorldInfoPath(world.value_or("DefaultWorld"), root);
    if (args[0] == "backups" && positional.empty()) return List(worldInfo);
    if (args[0] == "restore" && positional.size() == 1) {
        int index = 0;
        const std::string& n = positional[0];
        const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), index);
        if (ec != std::errc() || end != n.data() + n.size() || index < 1 || index > kWorldBackupsKept) {
            std::fprintf(stderr, "orvanta-tool world restore: N must be 1 to %d, got '%s'\n", kWorldBackupsKept,
                         positional[0].c_str());
            return 2;
        }
        return Restore(worldInfo, index);
    }
    return Usage();
}

}  // namespace orvanta::tool
