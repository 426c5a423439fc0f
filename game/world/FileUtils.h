#pragma once
// File helpers of the game: reading the read-only data shipped with the game (the example
// designs and their thumbnails), and copying a folder tree (the quicksave).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

class FileUtils {
public:
    // The address of a shipped file: its path in the read-only data folder
    // (engine::Paths::ShippedDataDir()), filename being relative to that folder.
    static std::string GetStreamingAssetsPath(std::string_view filename);
    // The shipped file as text, or as raw bytes; absent when it cannot be read (never throws).
    static std::optional<std::string> StreamingAssetsReadAllText(std::string_view filename);
    static std::optional<std::vector<uint8_t>> StreamingAssetsReadAllBytes(std::string_view filename);

    // Copies a folder tree, merging: creates destDir (and missing parents), copies every subfolder
    // recursively, then every file of sourceDir over the file of the same name. Files of the
    // destination without a counterpart stay. Each file is replaced atomically. Errors (a missing
    // source, access denied) are thrown as std::filesystem::filesystem_error.
    static void CopyDirectory(const std::filesystem::path& sourceDir, const std::filesystem::path& destDir);
};

}  // namespace orvanta
