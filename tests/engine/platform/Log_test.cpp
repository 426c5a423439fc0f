/*
 * Exercises the static Log interface by writing lines and reading them back through a capture, a
 * hand-made sink, a file on disk or standard error. Sinks, the open file and the echo switch are
 * process-wide state, so a test that changes one undoes it before it ends or leaves that to the
 * capture's scope. The expected texts fix the line format that every outlet shares.
 */
#include "engine/platform/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

class LogTest : public ::testing::Test {
protected:
    // Echo is a global switch, so it is turned off before each test, whatever the previous one
    // left behind.
    void SetUp() override { Log::SetEcho(false); }
};

TEST_F(LogTest, LinesCarryTheLevelPrefixOnly) {
    test::LogCapture capture;
    Log::Info("Loaded 12 parts");
    Log::Warning("Rockets/Saves/a.build: mass: expected a number, found string");
    Log::Error("Cannot open font");
    Log::Write(LogLevel::Warning, "direct");
    EXPECT_THAT(capture.lines(), ElementsAre("Loaded 12 parts", "Warning: Rockets/Saves/a.build: mass: expected a number, found string",
                                            "Error: Cannot open font", "Warning: direct"));
    // Counts lines holding the prefix: the Warning call and the direct Write match, the Info and
    // Error lines do not.
    EXPECT_EQ(capture.count("Warning: "), 2);
    EXPECT_TRUE(capture.contains("font"));
    EXPECT_FALSE(capture.contains("missing"));
    capture.clear();
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(LogTest, SinkSeesLevelsAndStopsAfterRemoval) {
    std::vector<LogLevel> levels;
    // The sink holds a reference to the local vector, so it has to be removed before the vector
    // goes out of scope.
    const int id = Log::AddSink([&](LogLevel level, std::string_view) { levels.push_back(level); });
    Log::Info("a");
    Log::Error("b");
    Log::RemoveSink(id);
    Log::Warning("c");
    EXPECT_THAT(levels, ElementsAre(LogLevel::Info, LogLevel::Error));
}

TEST_F(LogTest, CaptureStopsAtItsEndAndNestedCapturesBothSeeLines) {
    test::LogCapture outer;
    {
        test::LogCapture inner;
        Log::Info("both");
        EXPECT_THAT(inner.lines(), ElementsAre("both"));
    }
    Log::Info("outer only");
    EXPECT_THAT(outer.lines(), ElementsAre("both", "outer only"));
}

TEST_F(LogTest, SinkMayLogAndRemoveItselfWhileALineIsDelivered) {
    test::LogCapture capture;
    // Declared before the lambda, which captures it by reference: AddSink returns the id only
    // after the lambda has been built.
    int id = 0;
    id = Log::AddSink([&](LogLevel, std::string_view line) {
        if (line == "trigger") {
            Log::RemoveSink(id);
            Log::Info("from sink");
        }
    });
    Log::Info("trigger");
    Log::Info("trigger");
    // The first "trigger" removes the sink and logs from inside it; the second finds no sink, so
    // "from sink" appears once.
    EXPECT_THAT(capture.lines(), ElementsAre("trigger", "from sink", "trigger"));
}

TEST_F(LogTest, FileGetsEveryLineFlushedAndTheOldLogIsKeptAside) {
    test::TempDir dir;
    const auto log = dir / "Logs" / "orvanta.log";

    ASSERT_TRUE(Log::OpenFile(log));  // creates the Logs folder
    Log::Info("first run");
    Log::Warning("careful");
    // Flushed line by line: readable while the file is still open.
    EXPECT_EQ(ReadTextFile(log).value(), "first run\nWarning: careful\n");

    ASSERT_TRUE(Log::OpenFile(log));
    Log::Error("second run");
    Log::CloseFile();
    Log::Info("after close");
    EXPECT_EQ(ReadTextFile(log).value(), "Error: second run\n");
    EXPECT_EQ(ReadTextFile(dir / "Logs" / "orvanta.prev.log").value(), "first run\nWarning: careful\n");

    // A third opening replaces the previous log, so only one older run is kept and "first run" is
    // gone.
    ASSERT_TRUE(Log::OpenFile(log));
    Log::CloseFile();
    EXPECT_EQ(ReadTextFile(dir / "Logs" / "orvanta.prev.log").value(), "Error: second run\n");
}

TEST_F(LogTest, UnopenableFileIsReportedAndLoggingGoesOn) {
    test::TempDir dir;
    // A plain file occupies the folder's name, so the log's folder cannot be created.
    ASSERT_TRUE(WriteFileAtomic(dir / "Logs", "a file, not a folder"));
    test::LogCapture capture;
    EXPECT_FALSE(Log::OpenFile(dir / "Logs" / "orvanta.log"));
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_THAT(capture.lines()[0], ::testing::StartsWith("Error: Cannot open the log file "));
    EXPECT_TRUE(capture.contains((dir / "Logs" / "orvanta.log").string()));
    Log::Info("still logging");
    EXPECT_TRUE(capture.contains("still logging"));
}

TEST_F(LogTest, EchoCopiesLinesToStandardError) {
    ::testing::internal::CaptureStderr();
    Log::SetEcho(true);
    Log::Warning("to stderr");
    Log::SetEcho(false);
    Log::Warning("silent");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Warning: to stderr\n");
}

}  // namespace
}  // namespace engine
