#include "game/world/FileUtils.h"

#include <span>
#include <string>
#include <system_error>

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

namespace orvanta {
namespace fs = std::filesystem;
namespace {

// Copies one file over the target with the engine's atomic replacement (temporary file in the
// target's folder, flushed, renamed), so the target is either the old file or the whole new one.
void ReplaceFile(const fs::path& source, const fs::path& target) {
    engine::Result<std::vector<uint8_t>> bytes = engine::ReadBinaryFile(source);
    if (!bytes) throw fs::filesystem_error(bytes.error(), source, std::make_error_code(std::errc::io_error));
    engine::Result<void> written = engine::WriteFileAtomic(target, std::span<const uint8_t>(bytes.value()));
    if (!written) throw fs::filesystem_error(written.error(), target, std::make_error_code(std::errc::io_error));
}

}  // namespace

std::string FileUtils::GetStreamingAssetsPath(std::string_view filename) {
    return (engine::Paths::ShippedDataDir() / fs::path(filename)).string();
}

std::optional<std::string> FileUtils::StreamingAssetsReadAllText(std::string_view filename) {
    engine::Result<std::string> text = engine::ReadTextFile(GetStreamingAssetsPath(filename));
    if (!text) return std::nullopt;
    return std::move(text).value();
}

std::optional<std::vector<uint8_t>> FileUtils::StreamingAssetsReadAllBytes(std::string_view filename) {
    engine::Result<std::vector<uint8_t>> bytes = engine::ReadBinaryFile(GetStreamingAssetsPath(filename));
    if (!bytes) return std::nullopt;
    return std::move(bytes).value();
}

void FileUtils::CopyDirectory(const fs::path& sourceDir, const fs::path& destDir) {
    fs::create_directories(destDir);
    std::vector<fs::path> subfolders;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceDir)) {
        // A linked folder is not followed: a link back up the tree would copy without end.
        if (entry.is_directory()) {
            if (!entry.is_symlink()) subfolders.push_back(entry.path());
        } else if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // Subfolders first: a world's World.info, which names the design copies in SpaceCrafts/, is
    // replaced only after they are, so a copy cut short never leaves it naming copies not there.
    for (const fs::path& folder : subfolders) CopyDirectory(folder, destDir / folder.filename());
    for (const fs::path& file : files) ReplaceFile(file, destDir / file.filename());
}

}  // namespace orvanta
