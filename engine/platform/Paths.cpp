/*
 * Works out the folders the game reads from and writes to. An override held in one shared
 * PathOverrides object wins; without one, a query looks at the environment, the user database or
 * the running executable afresh. No result is cached, so an override set later takes effect on the
 * next query.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace engine {
namespace {

struct PathOverrides {
    std::filesystem::path dataRoot;
    std::filesystem::path shippedData;
};

PathOverrides& Overrides() {
    static PathOverrides overrides;
    return overrides;
}

// An environment variable holding an absolute path; relative values are ignored as the XDG
// base directory rules ask.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    return value;
}

std::filesystem::path HomeFolder() {
    std::filesystem::path home = AbsoluteFromEnvironment("HOME");
    if (!home.empty()) return home;
    // Without a usable HOME the user database is asked. sysconf returns -1 when there is no fixed
    // limit, and 16384 bytes are then used; the buffer must outlive found, whose strings point
    // into it.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path Paths::DataRoot() {
    if (!Overrides().dataRoot.empty()) return Overrides().dataRoot;
    const std::filesystem::path xdg = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (!xdg.empty()) return xdg / "Orvanta";
    return HomeFolder() / ".local" / "share" / "Orvanta";
}

void Paths::SetDataRoot(const std::filesystem::path& folder) {
    std::error_code ec;
    // Made absolute at once, so a later change of the working folder does not move the data root.
    // On failure absolute returns an empty path, which would mean no override, so the next line
    // keeps the folder as given.
    Overrides().dataRoot = folder.empty() ? folder : std::filesystem::absolute(folder, ec);
    if (ec) Overrides().dataRoot = folder;
}

std::filesystem::path Paths::ShippedDataDir() {
    if (!Overrides().shippedData.empty()) return Overrides().shippedData;
    const std::filesystem::path executable = ExecutableDir();
    if (!executable.empty()) {
        std::error_code ec;
        std::filesystem::path installed = executable / "data";
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return ORVANTA_SOURCE_ASSETS;
}

// Stored as given: unlike in SetDataRoot, a relative folder is resolved against the working folder
// whenever it is used.
void Paths::SetShippedDataDir(const std::filesystem::path& folder) { Overrides().shippedData = folder; }

std::filesystem::path Paths::ExecutableDir() {
    std::error_code ec;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return executable.parent_path();
}

}  // namespace engine
