// orvanta-tool as a player, a modder or a script runs it: output, exit codes, errors.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "game/locale/Languages.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

using engine::test::CommandResult;

// Runs the command line tool as a separate process and checks what a calling script sees: exit
// code, standard output and standard error. In these tests 0 is success, 2 is a command line the
// tool refuses, and 1 is a well-formed request that could not be met. Tool hands back one captured
// text, while ToolStreams keeps the streams apart so that standard output can be parsed as JSON
// beside its diagnostics. Tests that need input write it into a temporary directory first, and
// successive runs share only what is on disk there.
CommandResult Tool(const std::string& arguments) {
    return engine::test::RunCommand(std::string(ORVANTA_TOOL) + " " + arguments);
}

// One run of the tool: the arguments as typed after its name, and a text that must occur somewhere
// in the output, so the wording around it may change freely.
struct ToolCase {
    const char* arguments;
    int exitCode;
    const char* outputContains;
};

class ToolCommands : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolCommands, ExitWithTheirDocumentedCodes) {
    const ToolCase& c = GetParam();
    const CommandResult run = Tool(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.outputContains), std::string::npos) << c.arguments << "\n" << run.output;
}

// The orbit refusals cover different limits. 1e40 lies above the largest float, 1e-50 would round
// to zero, and 1e-40 fits only as a subnormal float, below the smallest normal one of about
// 1.18e-38. -4e14 fits a float but is refused as mu, and 1e400 is beyond even a double. The
// expected text repeats the option with its value as typed, which shows that the message points at
// the right argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolCommands,
    ::testing::Values(ToolCase{"--help", 0, "orbit"}, ToolCase{"", 2, "Usage"}, ToolCase{"warp", 2, "unknown command"},
                      ToolCase{"orbit kepler --M 1 --e 0.5", 0, "EccentricAnomaly"},
                      ToolCase{"orbit kepler --M one --e 0.5", 2, "orvanta-tool orbit"},
                      ToolCase{"orbit bodies", 0, "Earth"},
                      // Values a 32-bit float cannot hold, which the game's orbit maths takes mu and t in.
                      ToolCase{"orbit propagate --r 7e5,0,0 --v 0,3000,0 --mu 1e40 --t 10", 2, "--mu 1e40"},
                      ToolCase{"orbit propagate --r 7e5,0,0 --v 0,3000,0 --mu 1e-50 --t 10", 2, "--mu 1e-50"},
                      ToolCase{"orbit elements --r 7e5,0,0 --v 0,3000,0 --mu 1e-40", 2, "--mu 1e-40"},
                      ToolCase{"orbit elements --r 7e5,0,0 --v 0,3000,0 --mu -4e14", 2, "--mu -4e14"},
                      ToolCase{"orbit propagate --r 7e5,0,0 --v 0,3000,0 --mu 4e12 --t 1e39", 2, "--t 1e39"},
                      ToolCase{"orbit propagate --r 7e5,0,0 --v 0,3000,0 --mu 4e12 --t -1e39", 2, "--t -1e39"},
                      ToolCase{"orbit propagate --r 7e5,nan,0 --v 0,3000,0 --mu 4e12 --t 10", 2, "--r 7e5,nan,0"},
                      ToolCase{"orbit propagate --r 7e5,0,0 --v 0,1e400,0 --mu 4e12 --t 10", 2, "--v 0,1e400,0"},
                      ToolCase{"design info /nonexistent/craft.build", 1, "/nonexistent/craft.build"},
                      ToolCase{"design info /dev/zero", 1, "/dev/zero: cannot read: not a regular file"},
                      ToolCase{"catalogue", 0, "Fuel Tank"}));

// The velocity is at right angles to the position and v^2 = mu / r, so the eccentricity is 0 and
// the semi-major axis equals the radius.
TEST(ToolCommands, OrbitElementsOfACircularOrbitAreConsistentJson) {
    // A circular orbit of radius 7e6 m about a body with mu 4e14: speed sqrt(mu / r).
    const CommandResult run = Tool("orbit elements --r 7000000,0,0 --v 0,0,7559.289460184544 --mu 4e14");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    auto parsed = engine::ParseJson(run.output, "orbit elements");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_NEAR(parsed.value()["Eccentricity"].get<double>(), 0.0, 1e-6);
    // A 32-bit float near 7e6 moves in steps of 0.5, so the tolerance of 1 m is two such steps.
    EXPECT_NEAR(parsed.value()["SemiMajorAxis"].get<double>(), 7e6, 1.0);
}

// --- translate and translations check ----------------------------------------------------------

// A run with its two streams apart: the JSON result on standard output, diagnostics on standard
// error.
struct Streams {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Standard error goes to a file in dir and is read back after the run, so run.output holds
// standard output alone. The redirection stands inside the parentheses, where a redirection
// applied to the whole command cannot undo it. The file is truncated by each run, so one directory
// can serve several runs in turn without old diagnostics showing up in a later result.
Streams ToolStreams(const std::string& arguments, const engine::test::TempDir& dir) {
    const std::filesystem::path errPath = dir / "stderr.txt";
    const CommandResult run =
        engine::test::RunCommand("(" + std::string(ORVANTA_TOOL) + " " + arguments + " 2>'" + errPath.string() + "')");
    std::ifstream in(errPath, std::ios::binary);
    std::ostringstream err;
    err << in.rdbuf();
    return {run.exitCode, run.output, err.str()};
}

// `csv` (when given) is written to table.csv in the run's folder; "TABLE" in the arguments and in
// `errContains` stands for its path.
struct TranslateCase {
    const char* name;
    const char* csv;          // null: the table built into the game
    const char* arguments;
    int exitCode;
    const char* json;         // the whole of standard output as JSON; null: nothing on standard output
    const char* errContains;  // null: nothing on standard error
};

// GoogleTest finds this function by its name and argument type and uses it to print a failing
// case; without it the struct would be shown as raw bytes.
void PrintTo(const TranslateCase& c, std::ostream* os) { *os << c.name; }

// The text is taken by value, so the constants of the case stay as they are. "TABLE:4:8: " becomes
// the path of table.csv followed by ":4:8: ", and a text without the word comes back unchanged.
std::string WithTable(std::string text, const std::filesystem::path& table) {
    for (size_t at = text.find("TABLE"); at != std::string::npos; at = text.find("TABLE", at))
        text.replace(at, 5, table.string());
    return text;
}

class TranslateCommand : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(TranslateCommand, PrintsTheTextsAsJsonAndSaysWhatWasMissing) {
    const TranslateCase& c = GetParam();
    engine::test::TempDir dir;
    const std::filesystem::path table = dir / "table.csv";
    // The stream is a temporary that closes at the end of this statement, so the table is
    // completely on disk before the tool starts. Binary mode keeps the line endings exactly as the
    // case gives them.
    if (c.csv) std::ofstream(table, std::ios::binary) << c.csv;
    const Streams run = ToolStreams(WithTable(c.arguments, table), dir);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    if (c.json) {
        auto parsed = engine::ParseJson(run.out, "standard output");
        ASSERT_TRUE(parsed.ok()) << parsed.error() << "\n" << run.out;
        // Both sides are compared as parsed values, so spacing in the printed JSON does not
        // matter, but an extra or absent field fails the case.
        EXPECT_EQ(parsed.value(), engine::Json::parse(c.json)) << run.out;
    } else {
        EXPECT_EQ(run.out, "");
    }
    if (c.errContains)
        EXPECT_NE(run.err.find(WithTable(c.errContains, table)), std::string::npos) << run.err;
    else
        EXPECT_EQ(run.err, "");
}

// The doubled backslash puts a backslash and an n into the file, not a line break; the expected
// JSON holds a real line feed, so the case also proves that the tool converts the escape. The
// quotes keep the commas inside their cells. The last row ends in a comma, which gives it a French
// cell with nothing in it.
constexpr const char* kTable =
    "key,english,french\n"
    "greeting,\"Hello, world\",\"Bonjour,\\nle monde\"\n"
    "blank,Blank,\n";

// The cases keep two kinds of exit code 1 apart. When the table can be read but a key has no text,
// the JSON is still printed, with the key under "missing" or "empty", and standard error names it.
// When the table cannot be used, standard output stays empty and the message begins with the file
// and, where known, the line and column. The final lambda turns the case name into the test name,
// so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateCommand,
    ::testing::Values(
        TranslateCase{"KeyPresentInTheGamesTable", nullptr, "translate --lang french window.close", 0,
                      R"({"language":"french","texts":{"window.close":"Fermer"},"missing":[],"empty":[]})", nullptr},
        TranslateCase{"QuotedCommaAndLineFeed", kTable, "translate --csv TABLE --lang french greeting", 0,
                      R"({"language":"french","texts":{"greeting":"Bonjour,\nle monde"},"missing":[],"empty":[]})",
                      nullptr},
        TranslateCase{"KeyMissing", kTable, "translate --csv TABLE --lang english greeting farewell", 1,
                      R"({"language":"english","texts":{"greeting":"Hello, world"},"missing":["farewell"],"empty":[]})",
                      "farewell"},
        TranslateCase{"KeyWithAnEmptyCell", kTable, "translate --csv TABLE --lang french blank", 1,
                      R"({"language":"french","texts":{},"missing":[],"empty":["blank"]})", "blank"},
        TranslateCase{"HeaderOnlyTable", "key,english,french\n", "translate --csv TABLE --lang french greeting", 1,
                      R"({"language":"french","texts":{},"missing":["greeting"],"empty":[]})", "greeting"},
        TranslateCase{"EmptyFile", "", "translate --csv TABLE --lang french greeting", 1, nullptr, "TABLE: "},
        // The quote opened in column 8 of line 4 (line 2 is blank) runs to the end of its line.
        TranslateCase{"UnbalancedQuote", "key,english,french\n\ngreeting,Hello,Bonjour\nbroken,\"Two, Deux\nlast,Last,Fin\n",
                      "translate --csv TABLE --lang french greeting", 1, nullptr, "TABLE:4:8: "},
        TranslateCase{"LanguageNotInTheHeader", "key,english\ngreeting,Hello\n",
                      "translate --csv TABLE --lang french greeting", 1, nullptr, "TABLE:1: "},
        TranslateCase{"UnreadableTable", nullptr, "translate --csv /nonexistent/table.csv --lang french greeting", 1,
                      nullptr, "/nonexistent/table.csv"},
        TranslateCase{"UnknownLanguage", nullptr, "translate --lang klingon window.close", 2, nullptr, "unknown language"},
        TranslateCase{"NoKey", nullptr, "translate --lang french", 2, nullptr, "Usage"},
        TranslateCase{"OptionWithoutValue", nullptr, "translate window.close --lang", 2, nullptr, "--lang"},
        TranslateCase{"UnknownOption", nullptr, "translate --language french window.close", 2, nullptr, "--language"}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(TranslationsCheck, TheGamesTableHasATextForEveryKeyInEveryLanguage) {
    engine::test::TempDir dir;
    const Streams run = ToolStreams("translations check", dir);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    auto parsed = engine::ParseJson(run.out, "standard output");
    ASSERT_TRUE(parsed.ok()) << parsed.error() << "\n" << run.out;
    const engine::Json& report = parsed.value();
    EXPECT_GT(report["keys"].get<int>(), 100);
    // With the counts equal and every language of the game looked up below, the report has no room
    // for a language the game does not know.
    ASSERT_EQ(report["languages"].size(), orvanta::kLanguageNames.size());
    for (std::string_view name : orvanta::kLanguageNames) {
        const engine::Json& language = report["languages"][std::string(name)];
        // The whole object is compared, so the column must exist and both lists must be empty; a
        // key that lacks a text appears by name in the failure message.
        EXPECT_EQ(language, engine::Json::parse(R"({"column":true,"missing":[],"empty":[]})")) << name;
    }
}

TEST(TranslationsCheck, ReportsKeysWithoutATextPerLanguage) {
    engine::test::TempDir dir;
    // Only English and French have a column; the short line has no French cell.
    std::ofstream(dir / "table.csv") << "key,english,french\nshort,Short\nblank,Blank,\nfull,Full,Plein\n";
    const Streams run = ToolStreams("translations check --csv '" + (dir / "table.csv").string() + "'", dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("french"), std::string::npos) << run.err;
    auto parsed = engine::ParseJson(run.out, "standard output");
    ASSERT_TRUE(parsed.ok()) << parsed.error() << "\n" << run.out;
    const engine::Json& languages = parsed.value()["languages"];
    // Looks for the key as a JSON string among the elements of the list. The checks ask for single
    // keys because the lists also hold the many keys of the game that this small table lacks.
    const auto has = [](const engine::Json& list, const char* key) {
        return std::find(list.begin(), list.end(), engine::Json(key)) != list.end();
    };
    const engine::Json& english = languages["english"];
    const engine::Json& french = languages["french"];
    EXPECT_TRUE(english["column"].get<bool>());
    EXPECT_FALSE(has(english["missing"], "short"));
    EXPECT_FALSE(has(english["missing"], "full"));
    // The two kinds of gap are reported apart: "short,Short" stops before the French column and
    // counts as missing, while "blank,Blank," has a third cell with nothing in it and counts as
    // empty.
    EXPECT_TRUE(has(french["missing"], "short"));
    EXPECT_TRUE(has(french["empty"], "blank"));
    EXPECT_FALSE(has(french["missing"], "full"));
    EXPECT_FALSE(has(french["empty"], "full"));
    // The keys the game forms from its content are required too: this table lacks them.
    EXPECT_TRUE(has(english["missing"], "window.close") || has(english["missing"], "Fuel Tank.displayname"));
    // A language without a column is still listed, with "column" false, and even "full", which has
    // texts in the other two languages, is missing there.
    EXPECT_FALSE(languages["german"]["column"].get<bool>());
    EXPECT_TRUE(has(languages["german"]["missing"], "full"));
}

TEST(TranslationsCheck, AMalformedTableIsReportedWithItsFileAndLine) {
    engine::test::TempDir dir;
    const std::string table = (dir / "table.csv").string();
    std::ofstream(table) << "key,english\r\nfirst,First\r\nsecond,\"Second\r\n";
    const Streams run = ToolStreams("translations check --csv '" + table + "'", dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(table + ":3:8: "), std::string::npos) << run.err;
}

TEST(TranslationsCheck, BadArgumentsExitWithTwo) {
    engine::test::TempDir dir;
    // In order: no subcommand, an unknown subcommand, an option without its value, and an argument
    // that does not belong there.
    for (const char* arguments : {"translations", "translations verify", "translations check --csv", "translations check extra"}) {
        const Streams run = ToolStreams(arguments, dir);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        EXPECT_NE(run.err.find("Usage"), std::string::npos) << arguments;
    }
}

// A design with its parts pasted twice, the second time as an empty list: normalising keeps the
// parts and warns about the key; writing onto a device is refused and leaves the device alone.
TEST(ToolCommands, DesignNormaliseKeepsTheFirstOfARepeatedKeyAndWritesOnlyFiles) {
    engine::test::TempDir dir;
    const std::string example = std::string(ORVANTA_SOURCE_ASSETS) + "/Rockets/Saves/Sky Hopper.build";
    std::string text = engine::ReadTextFile(example).value();
    // The last closing brace in the text is that of the outermost object, so the second "Parts"
    // lands at the top level, after the real one. The inserted text starts with a comma because it
    // follows the last existing member. A parser that lets the last of two equal keys win would
    // end up with no parts at all.
    text.insert(text.rfind('}'), ",\n  \"Parts\": []\n");
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "pasted.build", text));

    const CommandResult run = Tool("design normalise '" + (dir / "pasted.build").string() + "' '" +
                                   (dir / "out.build").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("duplicate key \"Parts\""), std::string::npos) << run.output;
    // The untouched example goes through the same command to give the text to compare with, so the
    // test does not depend on how the stored file is laid out.
    ASSERT_EQ(Tool("design normalise '" + example + "' '" + (dir / "example.build").string() + "'").exitCode, 0);
    const std::string out = engine::ReadTextFile(dir / "out.build").value();
    // A line break right after the bracket means that the list has entries; the pasted empty list
    // would not look like this. It guards the comparison below, which would also hold if both
    // outputs had lost their parts.
    EXPECT_NE(out.find("\"Parts\": [\n"), std::string::npos) << out;
    EXPECT_EQ(out, engine::ReadTextFile(dir / "example.build").value());

    struct stat before {};
    // The device is recorded before the run so that it can be compared afterwards. Replacing a
    // file by renaming another over it would leave a regular file at this path, which the type
    // check would notice, and the device number shows that it is still the same device.
    ASSERT_EQ(stat("/dev/full", &before), 0);
    const CommandResult full = Tool("design normalise '" + example + "' /dev/full");
    EXPECT_EQ(full.exitCode, 1) << full.output;
    EXPECT_NE(full.output.find("/dev/full: cannot replace: not a regular file but a character device"),
              std::string::npos)
        << full.output;
    struct stat after {};
    ASSERT_EQ(stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
}

// The refusal is one line that names the option, the value and the reason; nothing goes to stdout.
TEST(ToolCommands, OrbitRefusesAFloatOutOfRangeInOneLine) {
    // Standard error alone: the subshell sends it where standard output was and drops the latter.
    const CommandResult run = engine::test::RunCommand(
        std::string("(") + ORVANTA_TOOL + " orbit propagate --r 7e5,0,0 --v 0,3000,0 --mu 1e40 --t 10 2>&1 >/dev/null)");
    EXPECT_EQ(run.exitCode, 2);
    // The comparison is exact, including the final line break, so a second line such as a usage
    // text would fail it. 3.40282e+38 is the largest 32-bit float to six digits.
    EXPECT_EQ(run.output, "orvanta-tool orbit: --mu 1e40: beyond the range of a 32-bit float (at most 3.40282e+38)\n");
}

// The solvers near a parabola, through the tool: an anomaly that satisfies Kepler's equation, and a
// standing vehicle that falls straight down (t = sqrt(r0^3 / (2 mu)) (sqrt(x (1 - x)) + acos(sqrt(x)))
// with x = r / r0 = 1/2 at t = sqrt(r0^3 / (2 mu)) (1/2 + pi/4)).
TEST(ToolCommands, OrbitSolvesNearAParabola) {
    const CommandResult kepler = Tool("orbit kepler --M 0.18356 --e 0.975");
    ASSERT_EQ(kepler.exitCode, 0) << kepler.output;
    auto solved = engine::ParseJson(kepler.output, "orbit kepler");
    ASSERT_TRUE(solved.ok()) << solved.error();
    const double anomaly = solved.value()["EccentricAnomaly"].get<double>();
    EXPECT_NEAR(anomaly, 1.0084, 1e-4);
    // Puts the anomaly back into M = E - e sin(E), which tests the solution without relying on the
    // rounded 1.0084 above. The tolerance of 1e-12 needs double precision all the way through to
    // the printed digits: floats near 0.18 are about 1.5e-8 apart.
    EXPECT_NEAR(anomaly - 0.975 * std::sin(anomaly), 0.18356, 1e-12);

    const double r0 = 8e5, mu = 4e12;
    // atan(1) is pi / 4. With these values the root is sqrt(64000), about 252.98 s, and t is about
    // 325.18 s.
    const double t = std::sqrt(r0 * r0 * r0 / (2.0 * mu)) * (0.5 + std::atan(1.0));
    const CommandResult fall = Tool("orbit propagate --r 800000,0,0 --v 0,0,0 --mu 4e12 --t " + std::to_string(t));
    ASSERT_EQ(fall.exitCode, 0) << fall.output;
    auto state = engine::ParseJson(fall.output, "orbit propagate");
    ASSERT_TRUE(state.ok()) << state.error();
    // Scene frame: x along the fall; t was rounded to a float and to the digits printed.
    EXPECT_NEAR(state.value()["position"]["x"].get<double>(), r0 / 2.0, 1.0) << fall.output;
    // Falling from r0 to r0 / 2 gives v^2 = 2 mu (2 / r0 - 1 / r0) = 2 mu / r0 = 1e7, so about
    // 3162 m/s, negative because the vehicle moves towards the centre. At that speed an error of
    // 1e-4 s in t shifts the position by about 0.3 m, which is why the position is allowed a whole
    // metre.
    EXPECT_NEAR(state.value()["velocity"]["x"].get<double>(), -std::sqrt(2.0 * mu / r0), 1e-2) << fall.output;
}

}  // namespace

namespace {

TEST(FlyCommand, ALaunchedDesignStandsOnItsPadAndWaitsUnderWarp) {
    const engine::test::TempDir data;
    const std::string design = std::string(ORVANTA_SOURCE_ASSETS) + "/Rockets/Saves/Sky Hopper.build";
    const CommandResult run = Tool("fly --design '" + design + "' --site Alcantara --seconds 3 --warp 6 --data-dir '" +
                                   data.path().string() + "' 2>/dev/null");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const engine::Json out = engine::Json::parse(run.output);
    EXPECT_EQ(out["state"], "Landed");
    EXPECT_EQ(out["nearest_planet"], "Earth");
    EXPECT_NEAR(out["game_seconds"].get<double>(), 3.0, 1e-9);
    // Only 3 game seconds pass while more than 1000 are simulated, so warp has to run at over 300
    // times on average. The 6 given to --warp is therefore a step, not a factor.
    EXPECT_GT(out["simulated_seconds"].get<double>(), 1000.0) << "warped once at rest";
    // Compared exactly: a vehicle standing on its pad must report zero velocity and not a small
    // remainder, even after the warp.
    EXPECT_EQ(out["velocity"], engine::Json::array({0.0, 0.0, 0.0}));
    EXPECT_TRUE(std::filesystem::exists(data / "Worlds" / "DefaultWorld" / "SpaceCrafts" / "1.build"));
}

TEST(FlyCommand, AStagedDesignAtFullThrottleLiftsOffAndClimbs) {
    const engine::test::TempDir data;
    const std::string design = std::string(ORVANTA_SOURCE_ASSETS) + "/Rockets/Saves/Sky Hopper.build";
    // Runs one ten-second flight with the given options and returns its report. GoogleTest allows
    // ASSERT macros only in functions that return void, so the checks here are EXPECT and the
    // lambda carries on after a failure; output that is not JSON then gives an empty object
    // instead of a parse exception.
    auto fly = [&](const std::string& options) {
        const CommandResult run = Tool("fly --design '" + design + "' --site Alcantara --seconds 10 " + options +
                                       " --data-dir '" + data.path().string() + "' 2>/dev/null");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(engine::Json::accept(run.output)) << run.output;
        return engine::Json::accept(run.output) ? engine::Json::parse(run.output) : engine::Json::object();
    };
    const engine::Json resting = fly("--throttle 100");  // throttle up, but nothing lit
    const engine::Json launched = fly("--throttle 100 --stage");
    EXPECT_EQ(resting["state"], "Landed");
    EXPECT_EQ(resting["parts_staged"], 0);
    EXPECT_EQ(launched["parts_staged"], 1);  // its one engine
    EXPECT_EQ(launched["messages"], engine::Json::array({"Engine Medium fadetext.engineignited"}));
    EXPECT_EQ(launched["state"], "Suborbit");
    // Ten seconds of a climb at over 1 g net: hundreds of metres up.
    EXPECT_GT(launched["altitude"].get<double>() - resting["altitude"].get<double>(), 300.0);
    const engine::Json half = fly("--throttle 50 --stage");
    EXPECT_LT(half["altitude"].get<double>(), launched["altitude"].get<double>());
}

TEST(FlyCommand, RefusesBadArgumentsAndUnknownSites) {
    // 101 is just above the full throttle of 100 and --warp 7 just above the 6 that the tests
    // above fly with, so these lines hold the upper ends of both ranges.
    EXPECT_EQ(Tool("fly --design x.build --site Alcantara --seconds 3 --throttle 101 2>/dev/null").exitCode, 2);
    EXPECT_EQ(Tool("fly --design x.build --site Alcantara --seconds 3 --throttle full 2>/dev/null").exitCode, 2);
    EXPECT_EQ(Tool("fly --site Alcantara --seconds 3 2>/dev/null").exitCode, 2);
    EXPECT_EQ(Tool("fly --design x.build --site Alcantara --seconds -1 2>/dev/null").exitCode, 2);
    EXPECT_EQ(Tool("fly --design x.build --site Alcantara --seconds 3 --warp 7 2>/dev/null").exitCode, 2);
    // The last request is well formed and names a real design, so only the unknown site is left to
    // fail, and the exit code changes from 2 to 1.
    const engine::test::TempDir data;
    const std::string design = std::string(ORVANTA_SOURCE_ASSETS) + "/Rockets/Saves/Sky Hopper.build";
    EXPECT_EQ(Tool("fly --design '" + design + "' --site Atlantis --seconds 1 --data-dir '" + data.path().string() +
                   "' 2>/dev/null")
                  .exitCode,
              1);
}

}  // namespace

namespace {

// A world whose focused spacecraft is on a circular orbit 80 km up in the Moon's plane (for the
// bodies of a new world), with or without a prograde node 20 minutes ahead whose burn raises
// the apoapsis to the Moon.
void WriteNodeWorld(const std::filesystem::path& data, bool node) {
    std::filesystem::create_directories(data / "Worlds" / "DefaultWorld");
    // Opening the file truncates it, so a second call replaces the world of the first. The first
    // piece leaves the spacecraft object open; the node, when wanted, begins with a comma and adds
    // one more member, and the last piece closes the spacecraft, the list and the world. The
    // parentheses around the condition are needed because << binds more tightly than ?:.
    std::ofstream(data / "Worlds" / "DefaultWorld" / "World.info") << R"({
  "name": "DefaultWorld", "rocket_focused_id": 1, "missionInt": 0, "planets": [],
  "spacecrafts": [{"id": 1, "launch_id": 1, "build_name": "Sky Hopper", "reference_planet": "Earth", "state": "Orbit",
    "accomplishments": [], "apogee": 0.0, "perigee": 0.0, "rotation": {"x": 0.0, "y": 0.0, "z": 0.0}, "throttle": 0.0,
    "position": {"x": 407378.56877509737, "y": -60389.166796688165, "z": 586928.31780069612},
    "velocity": {"x": -1931.5292574411346, "y": 72.560975516063877, "z": 1348.1127035442341})"
                                                                      << (node ? R"(,
    "maneuver": {"seconds_to_node": 1200.0, "prograde": 941.02790205175779, "normal": 0.0, "radial": 0.0,
                 "planned_velocity": {"x": 3225.5399785642362, "y": -270.2777086019164, "z": 630.13670815051728}})"
                                                                               : "")
                                                                      << "}]}\n";
}

TEST(PredictCommand, AManoeuvreNodeAddsThePlannedTrajectoryThatReachesTheMoon) {
    const engine::test::TempDir data;
    WriteNodeWorld(data.path(), false);
    CommandResult run = Tool("predict --data-dir '" + data.path().string() + "' 2>/dev/null");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    engine::Json out = engine::Json::parse(run.output);
    EXPECT_EQ(out["event"]["kind"], "none") << "the low orbit meets nothing";
    EXPECT_FALSE(out.contains("planned")) << "no node, no planned trajectory";

    // The same spacecraft is written again with only the node added, so whatever the second
    // prediction has beyond the first comes from the node.
    WriteNodeWorld(data.path(), true);
    run = Tool("predict --data-dir '" + data.path().string() + "' 2>/dev/null");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    out = engine::Json::parse(run.output);
    ASSERT_TRUE(out.contains("planned")) << run.output;
    const engine::Json& planned = out["planned"];
    EXPECT_NEAR(planned["node"]["delta_v"].get<double>(), 941.028, 1e-3);
    EXPECT_EQ(planned["event"]["kind"], "enter");
    EXPECT_EQ(planned["event"]["body"], "Moon");
    EXPECT_GT(planned["event"]["time"].get<double>(), 1200.0) << "counted from now, after the node";
    EXPECT_EQ(planned["after"]["reference"], "Moon");
    for (const char* key : {"reference", "shown", "elements", "candidates", "event", "after", "apsides", "points"})
        EXPECT_TRUE(planned.contains(key)) << key;
    // The apoapsis after the burn by vis-viva, mu from the circular orbit itself (mu = r v^2).
    const double r = std::hypot(407378.56877509737, -60389.166796688165, 586928.31780069612);
    const double v = std::hypot(-1931.5292574411346, 72.560975516063877, 1348.1127035442341);
    const double mu = r * v * v, after = v + 941.02790205175779;
    const double a = 1.0 / (2.0 / r - after * after / mu);
    // With the numbers above, r is about 717 km, v about 2357 m/s and the speed after the burn
    // about 3298 m/s, which gives a semi-major axis near 1.71e7 m and an apoapsis near 3.35e7 m.
    // Apsides are measured from the centre of the body, not from its surface. So close to escape
    // speed a small change in speed moves the apoapsis far, hence the wider tolerance of 0.2
    // percent.
    EXPECT_NEAR(planned["apsides"]["apoapsis"].get<double>(), 2.0 * a - r, 0.002 * (2.0 * a - r));
    // A prograde burn on a circular orbit leaves the velocity at right angles to the radius, so
    // the point of the burn becomes the periapsis and keeps the old radius.
    EXPECT_NEAR(planned["apsides"]["periapsis"].get<double>(), r, 0.001 * r);
}

}  // namespace
