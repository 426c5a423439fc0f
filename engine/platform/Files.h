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

// --- Rotating backups ------------------------------------------------------------------------
// The last `keep` versions of a file are kept in a folder of their own as "<name>.1" (the newest)
// to "<name>.<keep>" (the oldest). Backups are copies, so the file itself is never moved or
// touched by keeping one, and a backup that cannot be made leaves everything as it was.

// Where backup `index` (1 = the newest) of `file` lives in `folder`.
std::filesystem::path BackupPath(const std::filesystem::path& file, const std::filesystem::path& folder, int index);

// Copies the file as it is now into the folder as backup 1, the others moving one place older and
// the one past `keep` dropped. Nothing to keep (no file yet) is a success. The copy is written
// completely (atomically, as "<name>.new") before any backup moves, so on a full disk or an
// unwritable folder the earlier backups stay as they are. The folder is created when missing.
Result<void> RotateBackups(const std::filesystem::path& file, const std::filesystem::path& folder, int keep);

// Replaces the file atomically with `bytes`, keeping what it held before as backup 1. A backup
// that cannot be made is logged (file, folder, reason) and the save goes on; a save that changes
// nothing keeps no backup, so repeated saves do not push older versions out.
Result<void> WriteFileKeepingBackups(const std::filesystem::path& file, std::string_view bytes,
                                     const std::filesystem::path& folder, int keep);

struct BackupFile {
    int index = 0;                // 1 = the newest
    std::filesystem::path path;
    std::uint64_t size = 0;       // bytes
    std::int64_t modified = 0;    // seconds since 1970-01-01 UTC
};
// The regular files among backups 1 .. keep, newest first.
std::vector<BackupFile> ListBackups(const std::filesystem::path& file, const std::filesystem::path& folder, int keep);

// Brings backup `index` back as the file, atomically; the file as it was becomes backup 1 first.
// When the current file cannot be kept as a backup, or the backup cannot be read, nothing changes
// and the reason is returned.
Result<void> RestoreBackup(const std::filesystem::path& file, const std::filesystem::path& folder, int index,
                           int keep);

}  // namespace engine
