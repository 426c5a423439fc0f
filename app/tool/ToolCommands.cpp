/*
 * Ties the words typed on the command line to the functions that carry them out, and turns option
 * text into numbers. Each row of the table holds a command's name, its help text and a function
 * that takes the argument list and returns an int. Apart from the version command, those functions
 * are defined in other sources and declared here by hand. The table is built on the first request
 * and shared by later callers.
 */
#include "app/tool/ToolCommands.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace orvanta::tool {
namespace {

// The argument list is ignored, so extra words after the command do not make it fail.
int Version(const std::vector<std::string>&) {
    std::printf("%s\n", ORVANTA_VERSION);
    return 0;
}

}  // namespace

// Succeeds only if the whole text is one finite number, and gives an empty optional otherwise, so
// a caller can tell a refused text from a real 0. Parsing does not depend on the locale: the
// decimal separator is a point.
std::optional<double> FiniteNumber(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Three tests, since each catches what the others let through: empty text or "1e999" sets the
    // error, "1.5x" parses but stops at the x, and "inf" or "nan" parse completely but are not
    // finite. A leading space or plus sign is an error too.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// app/tool/OrbitCommand.cpp
int Orbit(const std::vector<std::string>& args);
// app/tool/TranslateCommand.cpp
int Translate(const std::vector<std::string>& args);
// The definition must keep this parameter list and namespace: with other parameters it would be a
// separate overload, and the table's reference to this one would fail to link.
int Translations(const std::vector<std::string>& args);

// app/tool/DesignCommand.cpp
int Design(const std::vector<std::string>& args);
// app/tool/CatalogueCommand.cpp
int Catalogue(const std::vector<std::string>& args);
// app/tool/ExamplesCommand.cpp
int ExampleDesigns(const std::vector<std::string>& args);
// app/tool/HeightMapCommand.cpp
int HeightMaps(const std::vector<std::string>& args);
// app/tool/WorldCommand.cpp
int WorldCommand(const std::vector<std::string>& args);
int LaunchCommand(const std::vector<std::string>& args);
// app/tool/SkyCommand.cpp
int Sky(const std::vector<std::string>& args);
// app/tool/FlyCommand.cpp
int Fly(const std::vector<std::string>& args);
// app/tool/PredictCommand.cpp
int Predict(const std::vector<std::string>& args);
// app/tool/StagesCommand.cpp
int Stages(const std::vector<std::string>& args);
// app/tool/NodeCommand.cpp
int Node(const std::vector<std::string>& args);

// A new command needs a declaration above and a row here. The static is constructed on the first
// call, so it does not depend on the order in which other sources set up their globals, and as it
// is const the returned reference and its rows stay valid until the program ends.
const std::vector<Command>& Commands() {
    // One line per command, in the order --help lists them.
    static const std::vector<Command> commands = {
        {"version", "print the game's version", Version},
        {"design", "info FILE | normalise IN OUT: a vehicle design file as JSON, or rewritten", Design},
        {"catalogue", "every part of the catalogue with its size, mass, capacity and behaviours", Catalogue},
        {"orbit", "elements|propagate|kepler|bodies ...: orbit maths and the solar system as JSON", Orbit},
        {"translate", "[--csv FILE] --lang LANG KEY...: the text of each key in one language (exit 1 if one has none)", Translate},
        {"translations", "check [--csv FILE]: the keys without a text, per language (exit 1 if any)", Translations},
        {"examples", "[--into FOLDER]: build, save and picture the example designs into the shipped data", ExampleDesigns},
        {"heightmaps", "[--into FOLDER] [--size WxH] [--body NAME]: draw the planets' height maps into the shipped data",
         HeightMaps},
        {"world", "info | backups | restore N [--world NAME] | place ID --altitude M [--planet NAME] | place ID --behind OTHER --distance M [--facing prograde|retrograde] [--data-dir D]: the persistent world and its spacecraft, its earlier World.info files, or a spacecraft put on an orbit", WorldCommand},
        {"launch", "DESIGN | --persistent [--site NAME] [--data-dir D]: launch a design into the world; prints its id", LaunchCommand},
        {"sky", "--view NAME | --altitude M --sun DEG --yaw DEG --pitch DEG, --out FILE: picture the sky and sea offscreen", Sky},
        {"fly", "--seconds T [--warp LEVEL] [--throttle P] [--stage] [--design FILE --site NAME] [--data-dir D]: the world's focused spacecraft (or a launched design) flown headless, as JSON", Fly},
        {"predict", "[--data-dir D]: the focused spacecraft's predicted trajectory as the map computes it, as JSON", Predict},
        {"stages", "DESIGN [--body NAME]: the stages as the stage button fires them, with delta-v and thrust-to-weight, as JSON", Stages},
        {"node", "set --in SECONDS --prograde P [--normal N] [--radial R] | clear | info [--data-dir D]: the focused spacecraft's planned burn, with the apsides it leads to, as JSON", Node},
    };
    return commands;
}

}  // namespace orvanta::tool
