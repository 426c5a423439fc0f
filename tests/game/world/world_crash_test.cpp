// A save of World.info cut short at any moment leaves the old world or the new one, never a mix:
// a child process saving a world of 1000 spacecraft is killed at random moments, and the file is
// read back after each kill.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform/Files.h"
#include "engine/platform/Random.h"
#include "game/world/WorldFile.h"
#include "tests/game/world/WorldScene.h"
#include "tests/support/TempDir.h"

namespace orvanta::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

World BigWorld(int32_t focus, double offset) {
    World w;
    w.rocket_focused_id = focus;
    w.lastGeneratedRocketName = "Design " + std::to_string(focus);
    for (int32_t id = 1; id <= 1000; ++id) {
        SpaceCrafts c = Craft(id, "Craft " + std::to_string(id));
        c.position.x += offset * id;
        c.velocity.y += offset;
        w.spacecrafts.push_back(c);
    }
    w.planets = {{"Earth", offset}, {"Moon", -offset}};
    return w;
}

std::string TextOf(const fs::path& path) {
    engine::Result<std::string> text = engine::ReadTextFile(path);
    return text ? text.value() : "<unreadable: " + text.error() + ">";
}

// Starts a child process that saves the world and ends.
pid_t StartSave(const fs::path& path, const World& world) {
    const pid_t child = fork();
    if (child == 0) {
        const bool written = static_cast<bool>(WorldFile::Write(path, world));
        _exit(written ? 0 : 1);
    }
    EXPECT_GT(child, 0);
    return child;
}

// Waits for the child; whether it ended by itself after a successful save.
bool Saved(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether a save has begun to touch the disk in the world's folder: a file beside World.info (a
// temporary file), or World.info no longer the size it had.
bool WritingBegun(const fs::path& path, std::uintmax_t sizeBefore) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(path.parent_path(), error))
        if (entry.path().filename() != path.filename()) return true;
    const std::uintmax_t size = fs::file_size(path, error);
    return !error && size != sizeBefore;
}

TEST(WorldCrashTest, ASaveKilledAtAnyMomentLeavesTheOldWorldOrTheNewOneWhole) {
    engine::test::TempDir dir;
    const World worlds[2] = {BigWorld(1, 0.5), BigWorld(2, 0.25)};
    // The two files as a save writes them; both read back as their worlds.
    const fs::path probe = dir / "World.info";
    std::string texts[2];
    for (int i : {1, 0}) {
        ASSERT_TRUE(WorldFile::Write(probe, worlds[i]));
        texts[i] = TextOf(probe);
        const WorldFile::ReadResult read = WorldFile::Read(probe);
        ASSERT_EQ(read.status, WorldFile::Status::Read);
        ASSERT_EQ(read.world.spacecrafts.size(), 1000u);
        EXPECT_EQ(read.world.rocket_focused_id, worlds[i].rocket_focused_id);
    }
    ASSERT_NE(texts[0], texts[1]);

    // Four worlds in folders of their own are saved side by side, so the 100 kills take a quarter
    // of the time; each save replaces the world its folder holds with the other one.
    constexpr int kLanes = 4;
    fs::path paths[kLanes];
    int held[kLanes];
    for (int lane = 0; lane < kLanes; ++lane) {
        paths[lane] = dir / std::to_string(lane) / "World.info";
        fs::create_directories(paths[lane].parent_path());
        held[lane] = lane % 2;
    }
    // How long four saves side by side take here, so the kills spread over the whole of one.
    const auto start = Clock::now();
    pid_t first[kLanes];
    for (int lane = 0; lane < kLanes; ++lane) first[lane] = StartSave(paths[lane], worlds[held[lane]]);
    for (int lane = 0; lane < kLanes; ++lane) ASSERT_TRUE(Saved(first[lane]));
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    for (int lane = 0; lane < kLanes; ++lane) ASSERT_EQ(TextOf(paths[lane]), texts[held[lane]]);

    // Half the kills fall at a moment anywhere in the save; the other half at a moment within
    // the first 3 ms after the save began to write to the disk, the short stretch where a
    // careless save would leave half a file.
    engine::Random random(20261225);
    int seen[2] = {0, 0};
    for (int round = 0; round < 100; round += kLanes) {
        pid_t children[kLanes];
        bool anywhere[kLanes];
        std::chrono::microseconds delays[kLanes];
        std::optional<Clock::time_point> killAt[kLanes];
        bool done[kLanes] = {};
        const auto begun = Clock::now();
        for (int lane = 0; lane < kLanes; ++lane) {
            anywhere[lane] = (round / kLanes + lane) % 2 == 0;
            delays[lane] = std::chrono::microseconds(
                static_cast<long>(random.Range(0.0f, 1.0f) * (anywhere[lane] ? 1.2f * span.count() : 3000.0f)));
            if (anywhere[lane]) killAt[lane] = begun + delays[lane];
            children[lane] = StartSave(paths[lane], worlds[1 - held[lane]]);
        }
        for (int left = kLanes; left > 0;) {
            const auto now = Clock::now();
            for (int lane = 0; lane < kLanes; ++lane) {
                if (done[lane]) continue;
                int status = 0;
                if (waitpid(children[lane], &status, WNOHANG) == children[lane]) {
                    done[lane] = true;  // the save ended before its moment came
                    --left;
                    continue;
                }
                if (!killAt[lane] && WritingBegun(paths[lane], texts[held[lane]].size())) killAt[lane] = now + delays[lane];
                if (killAt[lane] && now >= *killAt[lane]) {
                    kill(children[lane], SIGKILL);
                    Saved(children[lane]);
                    done[lane] = true;
                    --left;
                }
            }
        }
        for (int lane = 0; lane < kLanes; ++lane) {
            SCOPED_TRACE("kill " + std::to_string(round + lane) + (anywhere[lane] ? " anywhere in the save, " : " after writing began, ") +
                         std::to_string(delays[lane].count()) + " us");
            const std::string text = TextOf(paths[lane]);
            const int next = 1 - held[lane];
            const int found = text == texts[held[lane]] ? held[lane] : text == texts[next] ? next : -1;
            ASSERT_NE(found, -1) << "the file holds neither world";
            ++seen[found == held[lane] ? 0 : 1];
            held[lane] = found;
            // What a killed save left beside the file (its temporary file, the backups) goes, so the next
            // round sees when its own save begins to write.
            for (const auto& entry : fs::directory_iterator(paths[lane].parent_path()))
                if (entry.path().filename() != paths[lane].filename()) fs::remove_all(entry.path());
        }
    }
    // The kills fell both before the new file replaced the old one and after.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

}  // namespace
}  // namespace orvanta::test
