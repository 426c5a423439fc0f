// Saving and loading the persistent world with 1000 spacecraft (the goal: 50 ms or less each).
//   BM_SaveWorld: World.info written from the records (JSON built, printed, written atomically
//     with its flush to disk).
//   BM_LoadWorld: World.info read back into the records.
//   BM_WriteWorldText: the same text written atomically without building it: the file system's
//     share of BM_SaveWorld.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/Files.h"
#include "game/world/WorldFile.h"

namespace {

using namespace orvanta;
namespace fs = std::filesystem;

// Ids run from 1 to 1000, so focused id 1 names the first record and the divisions by id never
// meet zero. Every third craft refers to the Moon, 333 in all, the other 667 to the Earth. Values
// change with id: position z falls from 98765.4321 at id 1 to about 98.77 at id 1000.
World ThousandSpacecraft() {
    World w;
    w.rocket_focused_id = 1;
    w.lastGeneratedRocketName = "Mars Voyager";
    w.lastGeneratedRocketLaunchLocation = "Alcantara";
    for (int32_t id = 1; id <= 1000; ++id) {
        SpaceCrafts c;
        c.id = c.launch_id = id;
        c.build_name = "Mars Voyager (Stage)";
        c.reference_planet = id % 3 == 0 ? "Moon" : "Earth";
        c.state = "Orbit";
        c.accomplishments = {"reach_space", "stable_orbit"};
        c.position = {700123.456789 * id / 1000.0, -1234.56789 + id, 98765.4321 / id};
        c.velocity = {7543.21 / id, 12.345 * id, -0.000123 * id};
        c.apogee = 712345.7f + static_cast<float>(id);
        c.perigee = 698765.3f - static_cast<float>(id);
        c.rotation = {0.1f * static_cast<float>(id % 3600), 359.9f, 33.3f};
        c.throttle = 8.0f;
        w.spacecrafts.push_back(c);
    }
    w.planets = {{"Earth", -1.2345678901234}, {"Moon", 2.3456789012345}, {"Mars", 0.5}};
    return w;
}

// mkdtemp writes the unique ending over the six X's in pattern itself, so path can be taken from
// it only afterwards. The folder lasts as long as the object, so each benchmark declares it ahead
// of its loop.
struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "orvanta-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
        // The overload with an error code reports file system errors without throwing; an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

void BM_SaveWorld(benchmark::State& state) {
    // Built once before the loop, so only Write is timed.
    const World world = ThousandSpacecraft();
    Folder folder;
    const fs::path file = folder.path / "World.info";
    for (auto _ : state)
        if (!WorldFile::Write(file, world)) state.SkipWithError("the world could not be written");
}
BENCHMARK(BM_SaveWorld)->Unit(benchmark::kMillisecond);

void BM_LoadWorld(benchmark::State& state) {
    Folder folder;
    const fs::path file = folder.path / "World.info";
    if (!WorldFile::Write(file, ThousandSpacecraft())) state.SkipWithError("the world could not be written");
    for (auto _ : state) {
        // Declared inside the loop body, so freeing the 1000 records is timed together with
        // reading them.
        WorldFile::ReadResult read = WorldFile::Read(file);
        if (read.status != WorldFile::Status::Read) state.SkipWithError("the world could not be read");
        benchmark::DoNotOptimize(read.world.spacecrafts.data());
    }
}
BENCHMARK(BM_LoadWorld)->Unit(benchmark::kMillisecond);

void BM_WriteWorldText(benchmark::State& state) {
    Folder folder;
    const fs::path file = folder.path / "World.info";
    if (!WorldFile::Write(file, ThousandSpacecraft())) state.SkipWithError("the world could not be written");
    // Read back before the loop, so the timed part neither builds the text nor reads it.
    const std::string text = engine::ReadTextFile(file).value();
    for (auto _ : state)
        if (!engine::WriteFileAtomic(file, text)) state.SkipWithError("the text could not be written");
}
BENCHMARK(BM_WriteWorldText)->Unit(benchmark::kMillisecond);

}  // namespace
