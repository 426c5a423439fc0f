// A save of World.info cut short at any moment leaves the old world or the new one, never a mix:
// a child process saving a world of 1000 spacecraft is killed at random moments, and the file is
// read back after each kill.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// Saves the world in a child process, killed after `delay` unless it is left out; true when the
// child was still saving when it was killed.
bool SaveInChild(const fs::path& path, const World& world, std::optional<std::chrono::microseconds> delay) {
    const pid_t child = fork();
    if (child == 0) {
        const bool written = static_cast<bool>(WorldFile::Write(path, world));
        _exit(written ? 0 : 1);
    }
    EXPECT_GT(child, 0);
    if (delay) {
        std::this_thread::sleep_for(*delay);
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!delay) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return WIFSIGNALED(status);
}

TEST(WorldCrashTest, ASaveKilledAtAnyMomentLeavesTheOldWorldOrTheNewOneWhole) {
    engine::test::TempDir dir;
    const fs::path path = dir / "World.info";
    const World worlds[2] = {BigWorld(1, 0.5), BigWorld(2, 0.25)};
    // The two files as a save writes them; both read back as their worlds.
    std::string texts[2];
    for (int i : {1, 0}) {
        ASSERT_TRUE(WorldFile::Write(path, worlds[i]));
        texts[i] = TextOf(path);
        const WorldFile::ReadResult read = WorldFile::Read(path);
        ASSERT_EQ(read.status, WorldFile::Status::Read);
        ASSERT_EQ(read.world.spacecrafts.size(), 1000u);
        EXPECT_EQ(read.world.rocket_focused_id, worlds[i].rocket_focused_id);
    }
    ASSERT_NE(texts[0], texts[1]);

    // How long one save takes in a child here, so the kills spread over the whole of it.
    const auto start = Clock::now();
    SaveInChild(path, worlds[1], std::nullopt);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    ASSERT_EQ(TextOf(path), texts[1]);

    engine::Random random(20261225);
    int held = 1;
    int seen[2] = {0, 0};
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        const int next = 1 - held;
        const auto delay = std::chrono::microseconds(static_cast<long>(random.Range(0.0f, 1.2f) * span.count()));
        SaveInChild(path, worlds[next], delay);
        const std::string text = TextOf(path);
        const int found = text == texts[held] ? held : text == texts[next] ? next : -1;
        ASSERT_NE(found, -1) << "after a kill at " << delay.count() << " us of " << span.count()
                             << " us the file holds neither world";
        ++seen[found];
        held = found;
    }
    // The kills fell both before and after the new file replaced the old one.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

}  // namespace
}  // namespace orvanta::test
