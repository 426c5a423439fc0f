#pragma once
// Whole-file reading and atomic replacement. Errors name the path and the system's reason.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {

// The largest file the readers take: far above any design, world, settings file or picture the
// game writes, and low enough that a wrong path (a disk image, a log) fails at once.
inline constexpr std::uint64_t kMaxReadFileSize = 64ull * 1024 * 1024;  // bytes, 64 MiB

// Regular files only, of at most kMaxReadFileSize bytes: anything else (a device, a pipe, a
// folder) is refused without reading, with the path and the reason.
Result<std::string> ReadTextFile(const std::filesystem::path& path);
Result<std::vector<uint8_t>> ReadBinaryFile(const std::filesystem::path& path);

// Writes "<name>.tmp-<pid>" in the target's folder, flushes it to disk and renames it over the
// target, so readers see either the old file or the new one, never a part of it. On failure the
// old file is untouched and the temporary file is removed. The folder must exist.
// Only regular files are written: a link is followed to the file it names, which is replaced in
// its own folder while the link stays a link; a folder, a device, a pipe or a socket is refused
// (with the path and the reason) and left as it is.
Result<void> WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
Result<void> WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Creates the folder and any missing parents; succeeds if it already exists as a folder.
Result<void> EnsureDirectory(const std::filesystem::path& path);

}  // namespace engine
