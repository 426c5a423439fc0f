#pragma once
// The files of a world on disk: where they are, reading "World.info" so that one bad spacecraft
// record cannot cost the others, writing it in one piece, and keeping an unreadable file aside
// instead of letting the next save write over it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/Result.h"
#include "game/world/WorldRecord.h"

namespace orvanta {

class WorldFile {
public:
    static inline constexpr const char* kDefaultWorld = "DefaultWorld";
    static inline constexpr const char* kQuicksave = "Quicksave";

    // "<data root>/Worlds/<worldName>", its "World.info", and a spacecraft's design copy
    // "SpaceCrafts/<id>.build" and thumbnail "Thumbs/<id>.png" in it.
    static std::filesystem::path Folder(const std::string& worldName);
    static std::filesystem::path InfoPath(const std::string& worldName);
    static std::filesystem::path DesignCopyPath(const std::string& worldName, int32_t id);

    enum class Status {
        Missing,     // no file: a world without spacecraft
        Read,        // read (values of the wrong type keep their defaults and are logged)
        Unreadable,  // exists but cannot be read or is not a world: `error` says why
    };
    struct ReadResult {
        Status status = Status::Missing;
        World world;
        std::string error;
    };
    // Reads a world file. A number that is not a number (written as null) reads as NaN; such
    // records are kept here and dropped by the callers that build spacecraft from them.
    static ReadResult Read(const std::filesystem::path& path);
    // Replaces the file atomically (a temporary file in the same folder, renamed over it), making
    // the folder if it is missing. A failure leaves the old file as it was.
    static engine::Result<void> Write(const std::filesystem::path& path, const World& world);

    // Renames an unreadable file to "<name>.unreadable-<UTC date>-<time>" next to it (a number is
    // added when that name is taken). Returns the new path, or nothing when it cannot be moved.
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path);

    // Whether a record's position, velocity and rotation are all finite numbers: only then can
    // a spacecraft be built or propagated from it.
    static bool HasFiniteState(const SpaceCrafts& record);
};

}  // namespace orvanta
