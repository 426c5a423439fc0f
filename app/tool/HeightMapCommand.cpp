// orvanta-tool heightmaps: draws the height map of every body with a solid surface from the game's
// own noise and writes it as a grey PNG to <folder>/Terrain/<body>.png (the shipped data by default).
//   heightmaps [--into FOLDER] [--size WIDTHxHEIGHT] [--body NAME]
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/tool/ToolCommands.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Png.h"
#include "game/surface/HeightMapGenerator.h"
#include "game/surface/PlanetSurfaces.h"

namespace orvanta::tool {
namespace {

constexpr const char* kUsage = "Usage: orvanta-tool heightmaps [--into FOLDER] [--size WIDTHxHEIGHT] [--body NAME]\n";

// Splits at the first x and demands that each number fill its side completely, so 1024x512 gives
// 1024 and 512 while 1024x512px is refused. Each side must be from 2 to 8192. Width and height may
// already be overwritten when it returns false, so a caller must not go on using them after a
// refusal.
bool ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    // from_chars skips no spaces and stops at the first character that is not part of the number.
    // For 10a4x512 it stops at the a, short of the x, and the pointer test fails; a number too
    // large for int sets ec instead.
    const auto w = std::from_chars(begin, begin + x, width);
    const auto h = std::from_chars(begin + x + 1, begin + text.size(), height);
    return w.ec == std::errc() && w.ptr == begin + x && h.ec == std::errc() && h.ptr == begin + text.size() &&
           width >= 2 && height >= 2 && width <= 8192 && height <= 8192;
}

}  // namespace

int HeightMaps(const std::vector<std::string>& args) {
    std::filesystem::path into = engine::Paths::ShippedDataDir();
    int width = 1024, height = 512;
    std::string only;
    // Options come in pairs of name and value, hence the step of two; a name left without a value
    // gets the usage text. When an option is repeated, the last one wins.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        if (args[i] == "--into") {
            into = args[i + 1];
        } else if (args[i] == "--size") {
            if (!ParseSize(args[i + 1], width, height)) {
                std::fprintf(stderr, "orvanta-tool heightmaps: '%s' is not a size such as 1024x512\n", args[i + 1].c_str());
                return 2;
            }
        } else if (args[i] == "--body") {
            only = args[i + 1];
            // Checked here because the drawing loop merely skips names that do not match: a
            // misspelt body would otherwise write nothing and still exit with 0.
            if (!FindSurface(only)) {
                std::fprintf(stderr, "orvanta-tool heightmaps: '%s' has no solid surface in the solar system\n",
                             only.c_str());
                return 2;
            }
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // Reached only once all arguments have been accepted, so a bad one leaves no folder behind.
    if (engine::Result<void> made = engine::EnsureDirectory(into / kTerrainFolder); !made) {
        std::fprintf(stderr, "orvanta-tool heightmaps: %s\n", made.error().c_str());
        return 1;
    }
    for (const SurfaceDefinition& surface : SurfaceTable()) {
        if (!only.empty() && only != surface.body) continue;
        const std::filesystem::path path = HeightMapPath(into, surface.body);
        const engine::Image image = GenerateHeightMap(surface, width, height);
        // The first failed write ends the command; maps written before it stay on disk.
        if (engine::Result<void> written = engine::WritePng(path, image, engine::PngFormat::Grey); !written) {
            std::fprintf(stderr, "orvanta-tool heightmaps: %s\n", written.error().c_str());
            return 1;
        }
        // Printed after the write succeeded, so standard output lists finished files only.
        std::printf("%s\n", path.string().c_str());
    }
    return 0;
}

}  // namespace orvanta::tool
