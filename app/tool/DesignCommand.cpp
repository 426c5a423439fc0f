// orvanta-tool design: vehicle design files (".build") from the command line.
//   design info FILE           the design as one JSON object: name, version, part count, the
//                              version test, the section of each part, parts by catalogue name
//                              and the names the catalogue does not know
//   design normalise IN OUT    reads a design and writes it back in the game's own format
// A file that cannot be read or parsed, or whose version fails the version test, is reported on
// one line of standard error, with exit code 1.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/tool/ToolCommands.h"
#include "engine/platform/JsonDocument.h"
#include "game/content/PartsCatalogue.h"
#include "game/vehicle/DesignRecord.h"
#include "game/vehicle/Utility.h"

namespace orvanta::tool {
namespace {

constexpr const char* kUsage = "usage: orvanta-tool design info FILE | normalise IN OUT";

int Fail(const std::string& message) {
    std::fprintf(stderr, "orvanta-tool design: %s\n", message.c_str());
    return 1;
}

// The design, or the one-line reason it cannot be used.
engine::Result<SavedRocket> Load(const std::string& path) {
    auto design = ReadDesign(path);
    if (!design) return engine::Error{design.error()};
    if (auto older = IsOlderThan087(design.value().version_number); !older)
        return engine::Error{path + ": " + older.error()};
    return design;
}

int Info(const std::string& path) {
    auto loaded = Load(path);
    if (!loaded) return Fail(loaded.error());
    const SavedRocket& design = loaded.value();
    const auto catalogue = MakePartsCatalogue(false);

    engine::Json byName = engine::Json::object();
    engine::Json unknown = engine::Json::array();
    for (const Parts& part : design.Parts) {
        const int32_t index = catalogue->IndexOf(part.name);
        if (catalogue->Parts[static_cast<size_t>(index)].name() == part.name) {
            byName[part.name] = byName.value(part.name, 0) + 1;
        } else if (std::find(unknown.begin(), unknown.end(), part.name) == unknown.end()) {
            unknown.push_back(part.name);
        }
    }
    engine::Json info = engine::Json::object();
    info["name"] = design.name;
    info["version_number"] = design.version_number;
    info["part_count"] = design.Parts.size();
    info["older_than_0_8_7"] = IsOlderThan087(design.version_number).value();
    info["sections"] = Utility::findSections(design);
    info["parts_by_name"] = std::move(byName);
    info["unknown_parts"] = std::move(unknown);
    std::printf("%s\n", engine::DumpJson(info).c_str());
    return 0;
}

int Normalise(const std::string& in, const std::string& out) {
    auto loaded = Load(in);
    if (!loaded) return Fail(loaded.error());
    // The version stays the file's own: it decides the fix-ups the game applies on loading.
    if (auto written = WriteDesign(out, loaded.value()); !written) return Fail(written.error());
    return 0;
}

}  // namespace

int Design(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "info") return Info(args[1]);
    if (args.size() == 3 && (args[0] == "normalise" || args[0] == "normalize")) return Normalise(args[1], args[2]);
    std::fprintf(stderr, "%s\n", kUsage);
    return 2;
}

}  // namespace orvanta::tool
