// Every file the game reads, broken every way a player, a crash or a full disk can leave it: each
// corpus file (tests/corpus/<loader>/) and each thing that can stand where a file should (a folder,
// links that lead nowhere, round in a loop or to a device, a named pipe) goes through the game's own
// loader. None may crash (these tests run under the address and undefined-behaviour sanitizers),
// each must say what is wrong with the file in a line that names it, and none may change anything
// in the data folder.
//
// World.info, the quicksave and the settings profile go through the record reader with the game's
// own record types (World, SettingsProfile). Height maps are pictures, read as thumbnails are.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Files.h"
#include "engine/platform/Png.h"
#include "engine/platform/Records.h"
#include "game/locale/CSVAsset.h"
#include "game/locale/SettingsManager.h"
#include "game/locale/TranslationCheck.h"
#include "game/locale/TranslationKeys.h"
#include "game/locale/TranslationManager.h"
#include "game/vehicle/DesignRecord.h"
#include "game/vehicle/Utility.h"
#include "game/world/WorldRecord.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(ORVANTA_SOURCE_ASSETS).parent_path() / "tests" / "corpus";

// What a loader made of a file: whether it took it, and the reason it gives when it did not.
struct Outcome {
    bool accepted = false;
    std::string error;
};

template <class T>
Outcome LoadRecordFile(const fs::path& path) {
    T record;
    auto loaded = engine::LoadRecord(path, record);
    return {loaded.ok(), loaded.ok() ? "" : loaded.error()};
}

struct Loader {
    const char* name;
    std::vector<const char*> corpus;  // folders under tests/corpus
    const char* place;                // where the game keeps such a file, under the data root
    std::function<Outcome(const fs::path&)> load;
};

const std::vector<Loader>& Loaders() {
    static const std::vector<Loader> loaders = {
        {"Design", {"design"}, "Rockets/Saves/Broken.build",
         [](const fs::path& path) -> Outcome {
             auto design = ReadDesign(path);
             if (!design) return {false, design.error()};
             auto older = IsOlderThan087(design.value().version_number);
             if (!older) return {false, path.string() + ": " + older.error()};
             Utility::findSections(design.value());
             return {true, ""};
         }},
        {"World", {"world"}, "Worlds/DefaultWorld/World.info", LoadRecordFile<World>},
        {"Quicksave", {"quicksave"}, "Worlds/Quicksave/World.info", LoadRecordFile<World>},
        {"Settings", {"settings"}, "GameSettings/SettingsProfile.txt", LoadRecordFile<SettingsProfile>},
        {"Translations", {"translations"}, "Mods/all_languages.csv",
         [](const fs::path& path) -> Outcome {
             auto text = engine::ReadTextFile(path);
             if (!text) return {false, text.error()};
             // As "orvanta-tool translations check --csv FILE" reads a table: its faults by line, and
             // the keys the game asks for that it has no text for.
             std::string said;
             for (const TableFault& f : FindTableFaults(text.value(), "english"))
                 said += path.string() + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) + ": " +
                         f.reason + "\n";
             const std::vector<std::string> keys = GameContentTranslationKeys();
             const TranslationCheckReport report = CheckTranslations(text.value(), keys);
             for (const auto& language : report.languages)
                 if (language.name == "english" && (!language.missing.empty() || !language.empty.empty()))
                     said += path.string() + ": " + std::to_string(language.missing.size() + language.empty.size()) +
                             " keys have no english text\n";
             const CSVAsset asset{path.string(), text.value()};
             const bool loaded = TranslationManager::LoadTranslations(&asset, "english");
             return {loaded && said.empty(), said};
         }},
        {"Thumbnail", {"thumbnails"}, "Rockets/Thumbs/Broken.png",
         [](const fs::path& path) -> Outcome {
             auto image = engine::ReadPng(path);
             return {image.ok(), image.ok() ? "" : image.error()};
         }},
        {"HeightMap", {"heightmaps"}, "Heightmaps/Earth.png",
         [](const fs::path& path) -> Outcome {
             auto image = engine::ReadPng(path);
             return {image.ok(), image.ok() ? "" : image.error()};
         }},
        {"InputScript", {"input"}, "play.txt",
         [](const fs::path& path) -> Outcome {
             engine::World world;
             auto script = engine::ScriptedInput::Load(path);
             if (!script) return {false, path.string() + ": cannot be read"};
             for (int frame = 0; frame < 8 && !world.quitting(); ++frame) world.Step(0.02);
             return {script->malformedLines() == 0, ""};
         }},
    };
    return loaders;
}

// Every entry under a folder, links not followed: its kind, and a regular file's bytes and time of
// change.
void Snapshot(const fs::path& folder, const fs::path& root, std::map<std::string, std::string>& entries) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat info {};
        ::lstat(entry.path().c_str(), &info);
        std::string state = std::to_string(info.st_mode) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
                            std::to_string(info.st_mtim.tv_nsec);
        if (S_ISREG(info.st_mode)) state += " " + engine::ReadTextFile(entry.path()).value_or("(unreadable)");
        if (S_ISLNK(info.st_mode)) state += " -> " + fs::read_symlink(entry.path()).string();
        entries[entry.path().lexically_relative(root).string()] = state;
        if (S_ISDIR(info.st_mode)) Snapshot(entry.path(), root, entries);
    }
}
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> entries;
    Snapshot(root, root, entries);
    return entries;
}

void PrintTo(const Loader& loader, std::ostream* out) { *out << loader.name; }

class BrokenFiles : public ::testing::TestWithParam<Loader> {
protected:
    void TearDown() override { TranslationManager::appStrings.reset(); }
};

TEST_P(BrokenFiles, EachCorpusFileIsRefusedOrReportedByNameAndNothingIsRewritten) {
    const Loader& loader = GetParam();
    std::vector<fs::path> files;
    for (const char* folder : loader.corpus)
        for (const auto& entry : fs::directory_iterator(kCorpus / folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << kCorpus;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        engine::test::TempDir data;
        const fs::path at = data / loader.place;
        fs::create_directories(at.parent_path());
        fs::copy_file(file, at);
        const auto before = Snapshot(data.path());
        engine::test::LogCapture log;
        const Outcome outcome = loader.load(at);
        const std::string said = outcome.error + log.text();
        // Refused with a reason that names the file, or taken with what was wrong said in the log.
        EXPECT_NE(said.find(at.string()), std::string::npos)
            << (outcome.accepted ? "taken without a word" : "refused without naming the file") << ":\n" << said;
        EXPECT_EQ(Snapshot(data.path()), before) << "the loader changed the data folder";
    }
}

// What can stand in the place of a file, made at run time.
struct Stand {
    const char* name;
    std::function<void(const fs::path& at, const fs::path& data)> make;
};

const Stand kStands[] = {
    {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directories(at / "inside"); }},
    {"a link to nothing", [](const fs::path& at, const fs::path& data) { fs::create_symlink(data / "gone", at); }},
    {"a loop of links",
     [](const fs::path& at, const fs::path& data) {
         fs::create_symlink(data / "loop", at);
         fs::create_symlink(at, data / "loop");
     }},
    {"a link to a device", [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); }},
    {"a link to a folder", [](const fs::path& at, const fs::path& data) { fs::create_symlink(data, at); }},
    {"a named pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
};

TEST_P(BrokenFiles, AnythingButARegularFileInItsPlaceIsRefusedByName) {
    const Loader& loader = GetParam();
    for (const Stand& stand : kStands) {
        SCOPED_TRACE(stand.name);
        engine::test::TempDir data;
        const fs::path at = data / loader.place;
        fs::create_directories(at.parent_path());
        stand.make(at, data.path());
        const auto before = Snapshot(data.path());
        engine::test::LogCapture log;
        const Outcome outcome = loader.load(at);
        EXPECT_FALSE(outcome.accepted);
        EXPECT_NE((outcome.error + log.text()).find(at.string()), std::string::npos) << outcome.error << log.text();
        EXPECT_EQ(Snapshot(data.path()), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Loaders, BrokenFiles, ::testing::ValuesIn(Loaders()),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace orvanta
