#pragma once
// Where the game's files live.
#include <filesystem>

namespace engine {

class Paths {
public:
    // The writable data root: the folder given with SetDataRoot (the --data-dir option), else
    // $XDG_DATA_HOME/Orvanta when that variable holds an absolute path, else
    // $HOME/.local/share/Orvanta. The folder is not created here.
    static std::filesystem::path DataRoot();
    // A relative folder is taken relative to the current folder at the time of the call.
    // An empty path returns to the default.
    static void SetDataRoot(const std::filesystem::path& folder);

    // The read-only data shipped with the game: "<folder of the executable>/data" in the installed
    // layout, else the source tree's assets/ folder (runs from a build tree).
    static std::filesystem::path ShippedDataDir();
    // Overrides ShippedDataDir (tests); an empty path returns to the default.
    static void SetShippedDataDir(const std::filesystem::path& folder);

    // The folder holding the running executable (empty if the system does not say).
    static std::filesystem::path ExecutableDir();
};

}  // namespace engine
