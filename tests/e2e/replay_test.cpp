// A recorded session of the real orvanta binary played back: the same files, the same last
// picture, the same number of frames, and the same recording again.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

using engine::test::CommandResult;

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file the game wrote under a data root, by its path there, except the logs (they name the
// folder and the options of the run).
std::map<std::string, std::string> WrittenFiles(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string relative = std::filesystem::relative(entry.path(), root).string();
        if (relative.starts_with("Logs")) continue;
        files[relative] = entry.is_regular_file() ? Read(entry.path()) : "(folder)";
    }
    return files;
}

std::string StoppedLine(const std::filesystem::path& root) {
    std::smatch found;
    const std::string log = Read(root / "Logs" / "orvanta.log");
    static const std::regex stopped("Orvanta stopped after [0-9]+ frames");
    return std::regex_search(log, found, stopped) ? found.str() : "no frame count in:\n" + log;
}

CommandResult Orvanta(const std::string& arguments) {
    return engine::test::RunCommand(std::string(ORVANTA_EXE) + " --offscreen " + arguments);
}

TEST(Replay, ARecordedSessionPlaysBackToTheSameFilesPictureAndFrameCount) {
    engine::test::TempDir dir;
    // The title's first run: past the splash, the welcome and the quality pop-up, with keys,
    // touches, the wheel, a stick and typing on the way, into the settings screen.
    std::ofstream(dir / "session.txt") << "wait 70\nclick WelcomeStartButton\nwait 10\n"
                                          "touch down 0 600 300\nwait 2\ntouch move 0 650 320\nwait 1\ntouch up 0\n"
                                          "click QualityOkButton\nwait 5\nkey down w\nwait 3\nkey up w\nscroll 2\n"
                                          "stick left 0.5 0.25\nwait 5\nstick left 0 0\nclick SettingsButton\nwait 10\n"
                                          "type Apollo 11\\x20\nwait 0.2s\nquit\n";
    const auto recording = dir / "recording.txt";
    const CommandResult recorded = Orvanta("--fixed-dt 0.05 --seed 9 --data-dir " + (dir / "a").string() +
                                           " --input-script " + (dir / "session.txt").string() + " --record-input " +
                                           recording.string() + " --screenshot " + (dir / "a.png").string());
    if (recorded.output.find("null mode") != std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL context on this machine:\n" << recorded.output;
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    EXPECT_EQ(recorded.output.find("Error"), std::string::npos) << recorded.output;

    // The header says how to play the recording back.
    const std::string script = Read(recording);
    std::smatch replay;
    ASSERT_TRUE(std::regex_search(script, replay, std::regex("# replay: orvanta --input-script FILE (.*)\n"))) << script;
    EXPECT_NE(replay[1].str().find("--seed 9 --fixed-dt 0.05 --frames "), std::string::npos) << script;

    const auto again = dir / "again.txt";
    const CommandResult replayed = Orvanta("--input-script " + recording.string() + " " + replay[1].str() +
                                           " --data-dir " + (dir / "b").string() + " --record-input " + again.string() +
                                           " --screenshot " + (dir / "b.png").string());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(replayed.output.find("Error"), std::string::npos) << replayed.output;

    EXPECT_EQ(StoppedLine(dir / "b"), StoppedLine(dir / "a"));
    EXPECT_EQ(WrittenFiles(dir / "b"), WrittenFiles(dir / "a"));
    EXPECT_TRUE(Read(dir / "b.png") == Read(dir / "a.png")) << "the last frames differ";
    EXPECT_EQ(Read(again), script);

    // Without the recording the same run ends on another picture, so the comparison sees the input.
    ASSERT_EQ(Orvanta(replay[1].str() + " --data-dir " + (dir / "c").string() + " --screenshot " +
                      (dir / "c.png").string())
                  .exitCode,
              0);
    EXPECT_FALSE(Read(dir / "c.png") == Read(dir / "a.png"));
}

TEST(Replay, ARecordingThatCannotBeWrittenFailsTheRunAndSaysWhere) {
    engine::test::TempDir dir;
    std::filesystem::create_directories(dir / "taken.txt");
    const CommandResult run = engine::test::RunCommand(std::string(ORVANTA_EXE) + " --headless --frames 3 --data-dir " +
                                                       (dir / "data").string() + " --record-input " +
                                                       (dir / "taken.txt").string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("Input recording not written to " + (dir / "taken.txt").string()), std::string::npos)
        << run.output;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.txt"));
}

}  // namespace

namespace {

// The recording is written as the run goes: a run killed before it could end leaves the header and
// every frame played so far, and that file plays back to the same settings the run chose.
TEST(Replay, ARunKilledMidwayLeavesARecordingOfWhatWasPlayed) {
    engine::test::TempDir dir;
    std::ofstream(dir / "session.txt") << "wait 70\nclick WelcomeStartButton\nwait 10\nclick QualityOkButton\nwait 100000\n";
    const std::string recording = (dir / "recording.txt").string();
    const std::string game = std::string(ORVANTA_EXE) + " --headless --fixed-dt 0.05 --seed 4 --data-dir " +
                             (dir / "a").string() + " --input-script " + (dir / "session.txt").string() +
                             " --record-input " + recording;
    // The run is killed (no chance to write anything at the end) once both clicks are in the file;
    // the wait is bounded, not timed: a run that never records them fails below.
    const CommandResult killed = engine::test::RunCommand(
        "(" + game + " >/dev/null 2>&1 & pid=$!; for i in $(seq 1200); do "
        "[ \"$(grep -c '^release' " + recording + " 2>/dev/null)\" -ge 2 ] && break; sleep 0.1; done; "
        "kill -KILL $pid; wait $pid; echo killed $?)");
    EXPECT_NE(killed.output.find("killed 137"), std::string::npos) << killed.output;

    const std::string script = Read(recording);
    EXPECT_TRUE(script.starts_with("# Orvanta input recording: being written (the run had not ended), seed 4, "
                                   "frame time 0.05 s (fixed)\n# replay: orvanta --input-script FILE --seed 4 "
                                   "--fixed-dt 0.05\n"))
        << script;
    size_t releases = 0;
    for (size_t at = script.find("\nrelease"); at != std::string::npos; at = script.find("\nrelease", at + 1)) ++releases;
    EXPECT_EQ(releases, 2u) << script;

    const CommandResult replayed = engine::test::RunCommand(std::string(ORVANTA_EXE) + " --headless --input-script " +
                                                            recording + " --seed 4 --fixed-dt 0.05 --frames 150 --data-dir " +
                                                            (dir / "b").string());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    const std::string settings = "GameSettings/SettingsProfile.txt";
    ASSERT_FALSE(Read(dir / "a" / settings).empty());
    EXPECT_EQ(Read(dir / "b" / settings), Read(dir / "a" / settings));
}

// A flight recorded in the flight scene (the pause menu opened and closed, a quicksave, the
// vehicle and the planets moving on their own) and played back leaves World.info and the quicksave
// byte for byte as the recorded run left them.
TEST(Replay, ARecordedFlightPlaysBackToTheSameWorld) {
    engine::test::TempDir dir;
    const std::filesystem::path example = std::filesystem::path(ORVANTA_SOURCE_ASSETS) / "Rockets" / "Saves" / "Sky Hopper.build";
    for (const char* run : {"a", "b"}) {
        std::filesystem::create_directories(dir / run / "Rockets" / "Saves");
        std::filesystem::copy_file(example, dir / run / "Rockets" / "Saves" / "Sky Hopper.build");
        const CommandResult launched = engine::test::RunCommand(std::string(ORVANTA_TOOL) + " launch 'Sky Hopper' --site Kourou --data-dir " +
                                                                (dir / run).string());
        ASSERT_EQ(launched.exitCode, 0) << launched.output;
    }
    ASSERT_EQ(Read(dir / "a/Worlds/DefaultWorld/World.info"), Read(dir / "b/Worlds/DefaultWorld/World.info"));
    std::ofstream(dir / "flight.txt") << "wait 120\nkey tap escape\nwait 10\nclick ResumeButton\nwait 50\n"
                                         "click QuicksaveButton\nwait 100\nquit\n";
    const auto recording = dir / "recording.txt";
    const CommandResult recorded = engine::test::RunCommand(
        std::string(ORVANTA_EXE) + " --headless --scene Launch --fixed-dt 0.02 --seed 5 --data-dir " + (dir / "a").string() +
        " --input-script " + (dir / "flight.txt").string() + " --record-input " + recording.string());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    EXPECT_EQ(recorded.output.find("event skipped"), std::string::npos) << recorded.output;
    const std::string script = Read(recording);
    EXPECT_NE(script.find("key down escape"), std::string::npos) << script;
    std::smatch replay;
    ASSERT_TRUE(std::regex_search(script, replay, std::regex("# replay: orvanta --input-script FILE (.*)\n"))) << script;
    EXPECT_NE(replay[1].str().find("--scene Launch"), std::string::npos) << script;

    const CommandResult replayed = engine::test::RunCommand(std::string(ORVANTA_EXE) + " --headless --input-script " +
                                                            recording.string() + " " + replay[1].str() + " --data-dir " +
                                                            (dir / "b").string());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    for (const char* file : {"Worlds/DefaultWorld/World.info", "Worlds/Quicksave/World.info"}) {
        SCOPED_TRACE(file);
        const std::string world = Read(dir / "a" / file);
        ASSERT_NE(world.find("\"Sky Hopper\""), std::string::npos) << world;
        EXPECT_TRUE(world == Read(dir / "b" / file)) << "the replayed world differs";
    }
}

}  // namespace
