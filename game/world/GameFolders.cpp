#include "game/world/GameFolders.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "game/world/FileUtils.h"

namespace orvanta {
namespace fs = std::filesystem;
namespace {

// Subfolders made under a top folder of that name.
std::vector<std::string_view> SubfoldersOf(std::string_view folder) {
    if (folder == "Rockets") return {"Saves", "Templates", "Persistent", "Thumbs"};
    if (folder == "Worlds")
        return {"DefaultWorld", "DefaultWorld/SpaceCrafts", "DefaultWorld/Thumbs",
                "Quicksave",    "Quicksave/SpaceCrafts",    "Quicksave/Thumbs"};
    return {};
}

// Creates the folder (and the data root above it on a fresh installation); an existing folder is
// left as it is. Throws on failure.
void MakeFolder(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return;
    fs::create_directories(path);
}

// An example's name names a file in Rockets/Saves/ only: no folder separators, no "." or "..".
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Whether anything is at the path, a link included, dangling or not (a design on a drive that is
// not mounted): whatever is there is the player's and is never replaced by an example. A path
// that cannot be looked at counts as taken.
bool Taken(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

}  // namespace

GameFolders::GameFolders() : Folders{"Rockets", "Worlds", "GameSettings"}, ExampleRockets(ShippedExampleRockets()) {}

GameFolders::GameFolders(std::vector<std::string> folders, std::vector<std::string> exampleRockets,
                         engine::GameObject* welcome)
    : Folders(std::move(folders)), Welcome(welcome), ExampleRockets(std::move(exampleRockets)) {}

void GameFolders::Awake() {
    const fs::path root = engine::Paths::DataRoot();
    try {
        for (const std::string& name : Folders) {
            MakeFolder(root / name);
            for (std::string_view sub : SubfoldersOf(name)) MakeFolder(root / name / sub);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("GameFolders: cannot make the game's folders under ") + root.string() + ": " +
                           e.what());
        return;
    }
    if (!Exists(root / "GameSettings" / "SettingsProfile.txt")) {
        if (Welcome) Welcome->SetActive(true);
        firstTimeInGame = true;
    }
    CopyExampleRockets();
}

void GameFolders::CopyExampleRockets() {
    const fs::path root = engine::Paths::DataRoot();
    for (const std::string& name : ExampleRockets) {
        engine::Log::Info("StreamingAssets " + name);
        if (!IsPlainName(name)) {
            engine::Log::Warning("Example design \"" + name + "\" skipped: the name is not a plain file name");
            continue;
        }
        try {
            const fs::path design = root / "Rockets" / "Saves" / (name + ".build");
            if (std::optional<std::string> text = FileUtils::StreamingAssetsReadAllText("Rockets/Saves/" + name + ".build");
                text && !Taken(design)) {
                if (engine::Result<void> written = engine::WriteFileAtomic(design, *text); !written) {
                    engine::Log::Warning("Example design \"" + name + "\" not copied: " + written.error());
                    continue;
                }
            }
            const fs::path thumb = root / "Rockets" / "Thumbs" / (name + ".png");
            if (std::optional<std::vector<uint8_t>> bytes = FileUtils::StreamingAssetsReadAllBytes("Rockets/Thumbs/" + name + ".png");
                bytes && !Taken(thumb)) {
                if (engine::Result<void> written = engine::WriteFileAtomic(thumb, std::span<const uint8_t>(*bytes)); !written)
                    engine::Log::Warning("Thumbnail of example design \"" + name + "\" not copied: " + written.error());
            }
        } catch (const std::exception& e) {
            engine::Log::Warning("Example design \"" + name + "\" skipped: " + e.what());
        }
    }
}

std::vector<std::string> GameFolders::ShippedExampleRockets() {
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path saves = engine::Paths::ShippedDataDir() / "Rockets" / "Saves";
    for (fs::directory_iterator it(saves, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        if (file.extension() == ".build" && it->is_regular_file(ec)) names.push_back(file.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace orvanta
