/*
 * Checks how records turn into JSON text and back. A record lists its members in a Fields
 * template, which ToJson and FromJson work from; DumpJson and ParseJson turn the Json value into
 * text and back, and SaveRecord and LoadRecord add the file and the log. Many tests use Sample,
 * filled by Filled() and compared by ExpectEqual. Two kinds of trouble are kept apart: malformed
 * text or an unusable file gives an error Result, while a value of the wrong type leaves a line in
 * the problems list and the rest is still read.
 */
#include "engine/platform/JsonDocument.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Stored as its number: Off is 0 and Auto is 2. A name such as "Auto" in a file is refused, and
// moving an enumerator would change what stored numbers mean.
enum class Mode { Off, On, Auto };

// The default amount of 2 is not zero, so tests can tell a missing or refused value from one that
// was read as zero.
struct Tank {
    std::string fuel;
    float amount = 2.0f;  // kg
    // One list of keys and members serves writing and reading: the visitor is handed the member
    // itself, so it can look at it or assign it. Being a template, it takes any visitor that can
    // be called with a key and a member.
    template <class V>
    void Fields(V& v) {
        v("fuel", fuel);
        v("amount", amount);
    }
};

// Declared out of alphabetical order on purpose: files keep declaration order.
struct Sample {
    std::string name;
    int id = 0;
    float mass = 1.5f;  // kg
    double altitude = 0.0;  // m
    bool active = false;
    int64_t big = 0;
    uint8_t small = 0;
    Mode mode = Mode::Off;
    std::vector<int> links;
    std::vector<std::string> labels;
    std::vector<Tank> tanks;
    Tank spare;
    Vector2 uv;
    Vector3 pos;
    Vector4 plane;
    Quaternion rot;
    Color color;
    DoubleVector3 orbitPos;
    DoubleVector2 map;

    template <class V>
    void Fields(V& v) {
        // The order of these calls is the order of the keys in the file and of the problems
        // reported when writing. A new member must be added here as well, or it is neither written
        // nor read.
        v("name", name);
        v("id", id);
        v("mass", mass);
        v("altitude", altitude);
        v("active", active);
        v("big", big);
        v("small", small);
        v("mode", mode);
        v("links", links);
        v("labels", labels);
        v("tanks", tanks);
        v("spare", spare);
        v("uv", uv);
        v("pos", pos);
        v("plane", plane);
        v("rot", rot);
        v("color", color);
        v("orbitPos", orbitPos);
        v("map", map);
    }
};

// Gives members values unlike their defaults, so that one lost on the way is noticed. Several are
// picked to expose a detour through a narrower type.
Sample Filled() {
    Sample s;
    s.name = "Probe \xC3\xA9";
    s.id = -42;
    s.mass = 0.1f;
    s.altitude = 70123.456789012345;
    s.active = true;
    s.big = 9007199254740993;  // beyond the integers a double holds exactly
    s.small = 250;
    s.mode = Mode::Auto;
    s.links = {3, 0, -1};
    s.labels = {"", "b"};
    s.tanks = {{"C", 100.25f}, {"N2H4", 3e-5f}};
    s.spare = {"N", 7.0f};
    s.uv = {0.25f, -0.75f};
    s.pos = {1.0f / 3.0f, -2.5f, 1e10f};
    s.plane = {1, 2, 3, 4};
    s.rot = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    s.color = {0.5f, 0.25f, 1.0f, 0.1f};
    // As floats, the first would lose its 0.1, since neighbouring floats near 6.4 million are 0.5
    // apart, and the second would become zero.
    s.orbitPos = {6.371e6 + 0.1, -1e-300, 0.3};
    s.map = {1.0 / 3.0, 2.0};
    return s;
}

// Comparing the bits tells -0.0 from 0.0, which == treats as equal, and shows a difference in the
// last place.
void ExpectSameBits(float a, float b) { EXPECT_EQ(std::bit_cast<uint32_t>(a), std::bit_cast<uint32_t>(b)) << a << " vs " << b; }
void ExpectSameBits(double a, double b) { EXPECT_EQ(std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(b)) << a << " vs " << b; }

void ExpectEqual(const Sample& a, const Sample& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.id, b.id);
    ExpectSameBits(a.mass, b.mass);
    ExpectSameBits(a.altitude, b.altitude);
    EXPECT_EQ(a.active, b.active);
    EXPECT_EQ(a.big, b.big);
    EXPECT_EQ(a.small, b.small);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.links, b.links);
    EXPECT_EQ(a.labels, b.labels);
    // A fatal check, because the loop below indexes both lists by the size of the first. It ends
    // only this helper; the calling test goes on.
    ASSERT_EQ(a.tanks.size(), b.tanks.size());
    for (std::size_t i = 0; i < a.tanks.size(); ++i) {
        EXPECT_EQ(a.tanks[i].fuel, b.tanks[i].fuel);
        ExpectSameBits(a.tanks[i].amount, b.tanks[i].amount);
    }
    EXPECT_EQ(a.spare.fuel, b.spare.fuel);
    ExpectSameBits(a.spare.amount, b.spare.amount);
    for (auto [x, y] : {std::pair{a.uv.x, b.uv.x}, {a.uv.y, b.uv.y}, {a.pos.x, b.pos.x}, {a.pos.y, b.pos.y},
                        {a.pos.z, b.pos.z}, {a.plane.x, b.plane.x}, {a.plane.w, b.plane.w}, {a.rot.y, b.rot.y},
                        {a.rot.w, b.rot.w}, {a.color.r, b.color.r}, {a.color.a, b.color.a}}) {
        ExpectSameBits(x, y);
    }
    ExpectSameBits(a.orbitPos.x, b.orbitPos.x);
    ExpectSameBits(a.orbitPos.y, b.orbitPos.y);
    ExpectSameBits(a.orbitPos.z, b.orbitPos.z);
    ExpectSameBits(a.map.x, b.map.x);
    ExpectSameBits(a.map.y, b.map.y);
}

// Takes a record through the whole chain: Json value, text, Json value, new record. One problems
// list serves both directions and must stay empty.
Sample ThroughText(const Sample& s) {
    std::vector<std::string> problems;
    Result<Json> parsed = ParseJson(DumpJson(ToJson(s, &problems)), "sample.json");
    EXPECT_TRUE(problems.empty());
    // What follows << is evaluated only when the check fails, so error() here and front() below
    // are not called on a success or an empty list.
    EXPECT_TRUE(parsed) << parsed.error();
    Sample back;
    FromJson(parsed.value(), back, &problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    return back;
}

TEST(JsonRecordTest, EveryFieldTypeSurvivesTheTextRoundTrip) {
    const Sample original = Filled();
    const Sample back = ThroughText(original);
    ExpectEqual(original, back);
    // Comparing the text as well covers components that ExpectEqual does not list, such as
    // plane.y.
    EXPECT_EQ(DumpJson(ToJson(back)), DumpJson(ToJson(original)));
}

TEST(JsonRecordTest, WrittenFormKeepsDeclarationOrderAndTheDocumentedShapes) {
    Sample s;
    s.links = {1, 2};
    s.tanks = {{"C", 0.1f}};
    s.color = {1, 0, 0, 1};
    const std::string text = DumpJson(ToJson(s));
    // Shapes to keep: two spaces of indent, an empty array as [] on its key's line, an enum as a
    // number, and floating-point fields with a decimal even when whole (2.0, not 2), which sets
    // them apart from integers.
    EXPECT_EQ(text,
              R"({
  "name": "",
  "id": 0,
  "mass": 1.5,
  "altitude": 0.0,
  "active": false,
  "big": 0,
  "small": 0,
  "mode": 0,
  "links": [
    1,
    2
  ],
  "labels": [],
  "tanks": [
    {
      "fuel": "C",
      "amount": 0.1
    }
  ],
  "spare": {
    "fuel": "",
    "amount": 2.0
  },
  "uv": {
    "x": 0.0,
    "y": 0.0
  },
  "pos": {
    "x": 0.0,
    "y": 0.0,
    "z": 0.0
  },
  "plane": {
    "x": 0.0,
    "y": 0.0,
    "z": 0.0,
    "w": 0.0
  },
  "rot": {
    "x": 0.0,
    "y": 0.0,
    "z": 0.0,
    "w": 1.0
  },
  "color": {
    "r": 1.0,
    "g": 0.0,
    "b": 0.0,
    "a": 1.0
  },
  "orbitPos": {
    "x": 0.0,
    "y": 0.0,
    "z": 0.0
  },
  "map": {
    "x": 0.0,
    "y": 0.0
  }
})");
}

TEST(JsonRecordTest, ParsedKeysKeepTheirFileOrder) {
    Result<Json> json = ParseJson(R"({"zeta": 1, "alpha": 2, "mid": {"b": 1, "a": 2}})", "order.json");
    ASSERT_TRUE(json);
    EXPECT_EQ(DumpJson(json.value()), "{\n  \"zeta\": 1,\n  \"alpha\": 2,\n  \"mid\": {\n    \"b\": 1,\n    \"a\": 2\n  }\n}");
}

TEST(JsonRecordTest, MissingKeysKeepTheCurrentValues) {
    Sample s = Filled();
    std::vector<std::string> problems;
    // Reading merges into the record, also inside nested objects: spare.amount stays 7 and pos.x
    // and pos.z stay as they were, though spare and pos are in the text.
    FromJson(ParseJson(R"({"id": 7, "spare": {"fuel": "C"}, "pos": {"y": 9}})", "partial.json").value(), s, &problems);
    EXPECT_TRUE(problems.empty());
    Sample expected = Filled();
    expected.id = 7;
    expected.spare.fuel = "C";
    expected.pos.y = 9.0f;
    ExpectEqual(s, expected);
}

TEST(JsonRecordTest, WrongTypesKeepTheValueAndNameTheKey) {
    struct Case {
        const char* json;
        const char* problem;
    };
    // Each text holds one bad value. The range cases lie past a limit: 256 for a uint8_t ending at
    // 255, 3000000000 for an int ending at 2147483647, 1e39 for a float ending near 3.4e38. Nested
    // values are named by their path, as in tanks[1].fuel.
    const Case cases[] = {
        {R"({"name": 5})", "name: expected a string, found number"},
        {R"({"name": null})", "name: expected a string, found null"},
        {R"({"id": "7"})", "id: expected a whole number, found string"},
        {R"({"id": 2.5})", "id: expected a whole number in range, found 2.5"},
        {R"({"id": 3000000000})", "id: expected a whole number in range, found 3000000000"},
        {R"({"small": 256})", "small: expected a whole number in range, found 256"},
        {R"({"small": -1})", "small: expected a whole number in range, found -1"},
        {R"({"mass": true})", "mass: expected a number, found boolean"},
        {R"({"mass": 1e39})", "mass: expected a number in the range of a float"},
        {R"({"active": 1})", "active: expected true or false, found number"},
        {R"({"links": {"a": 1}})", "links: expected an array, found object"},
        {R"({"spare": [1]})", "spare: expected an object, found array"},
        {R"({"spare": {"amount": "full"}})", "spare.amount: expected a number, found string"},
        {R"({"tanks": [{}, {"fuel": 1}]})", "tanks[1].fuel: expected a string, found number"},
        {R"({"pos": {"x": "left"}})", "pos.x: expected a number, found string"},
        {R"({"color": 1})", "color: expected an object, found number"},
        {R"({"mode": "Auto"})", "mode: expected a whole number, found string"},
        {R"({"orbitPos": {"z": [0]}})", "orbitPos.z: expected a number, found array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Sample s = Filled();
        std::vector<std::string> problems;
        FromJson(ParseJson(c.json, "bad.json").value(), s, &problems);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_THAT(problems[0], StartsWith(c.problem));
        Sample expected = Filled();
        // A list is replaced, not merged: the two tanks from Filled() are gone, and both new ones
        // start from Tank's defaults. When the list itself has the wrong type, as in the links
        // case, the old contents stay.
        if (std::string(c.json).find("tanks") != std::string::npos) {
            // The array is read; its bad element keeps a default value in its place.
            expected.tanks = {Tank{}, Tank{}};
        }
        ExpectEqual(s, expected);
    }
}

TEST(JsonRecordTest, BadArrayElementsBecomeDefaultsInPlace) {
    Sample s;
    std::vector<std::string> problems;
    FromJson(ParseJson(R"({"links": [4, "x", 6, 1.0], "labels": ["a", false]})", "a.json").value(), s, &problems);
    // 1.0 counts as a whole number and becomes 1. The refused "x" leaves a 0 at its index, so 6
    // keeps position 2 and the list its length.
    EXPECT_EQ(s.links, (std::vector<int>{4, 0, 6, 1}));
    EXPECT_EQ(s.labels, (std::vector<std::string>{"a", ""}));
    EXPECT_THAT(problems, ElementsAre(StartsWith("links[1]: "), StartsWith("labels[1]: ")));
}

TEST(JsonRecordTest, TopLevelOfTheWrongTypeIsReported) {
    Sample s = Filled();
    std::vector<std::string> problems;
    FromJson(Json::array(), s, &problems);
    EXPECT_THAT(problems, ElementsAre("(top level): expected an object, found array"));
    ExpectEqual(s, Filled());
}

TEST(JsonFloatTest, FloatsAreWrittenInTheirShortestForm) {
    struct Case {
        float value;
        const char* text;
    };
    // The text is the shortest that reads back as the same float; printed as a double, 0.1f would
    // be 0.10000000149011612. From 16777216 (2^24) on, floats are 2 apart, so 16777217.5 lies 1.5
    // above one and 0.5 below the next and becomes 16777218.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1e-7f, "1e-07"},
        {3.4028235e38f, "3.4028235e+38"},
        {-3.4028235e38f, "-3.4028235e+38"},
        {16777216.0f, "16777216.0"},
        {16777218.0f, "16777218.0"},
        {16777217.5f, "16777218.0"},  // not a float: rounds to the nearest one
        {1.0f / 3.0f, "0.33333334"},
        {100.25f, "100.25"},
        {1e-45f, "1e-45"},  // the smallest subnormal
        {-0.0f, "-0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Tank tank{"C", c.value};
        const Json json = ToJson(tank);
        const std::string text = DumpJson(json);
        // amount is the last key, so a line break follows it. Including that break rejects longer
        // text such as 0.10000000149011612, which also starts with 0.1.
        EXPECT_THAT(text, HasSubstr(std::string("\"amount\": ") + c.text + "\n"));
        Tank back;
        FromJson(ParseJson(text, "tank.json").value(), back);
        ExpectSameBits(back.amount, c.value);
    }
}

struct Numbers {
    float f = 0.0f;
    double d = 0.0;
    template <class V>
    void Fields(V& v) {
        v("f", f);
        v("d", d);
    }
};

TEST(JsonFloatTest, ArbitraryFloatsAndDoublesReadBackBitForBit) {
    Random random(2024);
    for (int i = 0; i < 5000; ++i) {
        Numbers n;
        // Random bit patterns, unlike random values in a range, also reach subnormals and very
        // large and small exponents. NaN and infinity are drawn again, as they are written as null
        // and would not come back as they were.
        do {
            n.f = std::bit_cast<float>(random.NextUInt());
        } while (!std::isfinite(n.f));
        do {
            n.d = std::bit_cast<double>((static_cast<uint64_t>(random.NextUInt()) << 32) | random.NextUInt());
        } while (!std::isfinite(n.d));
        Numbers back;
        FromJson(ParseJson(DumpJson(ToJson(n)), "n.json").value(), back);
        ExpectSameBits(back.f, n.f);
        ExpectSameBits(back.d, n.d);
        if (HasFailure()) break;
    }
}

TEST(JsonFloatTest, DoublesUseTheShortestFormToo) {
    Sample s;
    s.altitude = 0.1;
    s.orbitPos = {1.0 / 3.0, 6.371e6, -2.5e-310};
    const std::string text = DumpJson(ToJson(s));
    EXPECT_THAT(text, HasSubstr("\"altitude\": 0.1,"));
    EXPECT_THAT(text, HasSubstr("\"x\": 0.3333333333333333,"));
    EXPECT_THAT(text, HasSubstr("\"y\": 6371000.0,"));
    EXPECT_THAT(text, HasSubstr("\"z\": -2.5e-310\n"));
}

TEST(JsonFloatTest, NonFiniteValuesAreWrittenAsNullAndReported) {
    Sample s;
    s.mass = std::numeric_limits<float>::quiet_NaN();
    s.pos.z = -std::numeric_limits<float>::infinity();
    s.orbitPos.x = std::numeric_limits<double>::infinity();
    s.tanks = {{"C", std::numeric_limits<float>::quiet_NaN()}};
    std::vector<std::string> problems;
    const Json json = ToJson(s, &problems);
    // Problems come in the order of Fields, with the path of the value. An infinity is reported
    // without its sign, though pos.z is negative.
    EXPECT_THAT(problems, ElementsAre("mass: nan cannot be stored, written as null",
                                      "tanks[0].amount: nan cannot be stored, written as null",
                                      "pos.z: infinity cannot be stored, written as null",
                                      "orbitPos.x: infinity cannot be stored, written as null"));
    EXPECT_TRUE(json["mass"].is_null());
    EXPECT_TRUE(json["pos"]["z"].is_null());
    EXPECT_TRUE(json["orbitPos"]["x"].is_null());
    EXPECT_TRUE(json["tanks"][0]["amount"].is_null());
    // Still one valid document, which reads back with the lost numbers as NaN.
    const Result<Json> parsed = ParseJson(DumpJson(json), "nan.json");
    ASSERT_TRUE(parsed) << parsed.error();
    Sample back;
    problems.clear();
    FromJson(parsed.value(), back, &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(std::isnan(back.mass));
    // null holds neither sign nor kind, so the infinities come back as NaN too.
    EXPECT_TRUE(std::isnan(back.pos.z));
    EXPECT_TRUE(std::isnan(back.orbitPos.x));
    EXPECT_TRUE(std::isnan(back.tanks[0].amount));
    EXPECT_EQ(back.pos.x, s.pos.x);
}

TEST(JsonFloatTest, NullAndTheNamesOfNonFiniteNumbersReadAsThoseNumbers) {
    struct Case {
        const char* text;  // the JSON value of "mass" and of "orbitPos.y"
        double expected;   // NaN: any NaN
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {{"null", nan}, {R"("NaN")", nan}, {R"("Infinity")", inf}, {R"("-Infinity")", -inf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Sample s;
        std::vector<std::string> problems;
        const std::string text = std::string(R"({"mass": )") + c.text + R"(, "orbitPos": {"y": )" + c.text + "}}";
        FromJson(ParseJson(text, "special.json").value(), s, &problems);
        EXPECT_TRUE(problems.empty());
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(s.mass));
            EXPECT_TRUE(std::isnan(s.orbitPos.y));
        } else {
            EXPECT_EQ(s.mass, static_cast<float>(c.expected));
            EXPECT_EQ(s.orbitPos.y, c.expected);
        }
    }
    // Other strings are still the wrong type.
    Sample s;
    std::vector<std::string> problems;
    // Case matters: "NaN" is accepted above, "nan" is not, and mass keeps its default.
    FromJson(ParseJson(R"({"mass": "nan"})", "special.json").value(), s, &problems);
    EXPECT_THAT(problems, ElementsAre("mass: expected a number, found string"));
    EXPECT_EQ(s.mass, Sample{}.mass);
}

TEST(JsonParseTest, MalformedInputNamesFileLineAndColumn) {
    struct Case {
        const char* text;
        const char* location;
    };
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\" 2\n}", "Rocket.build:3:7: "},
        {"{\n  \"a\": [1, 2\n", "Rocket.build:3:1: "},
        {"", "Rocket.build:1:1: "},
        {"{\"a\": tru}", "Rocket.build:1:10: "},  // where the literal stops making sense
        {"{}\n\n  x", "Rocket.build:3:3: "},
        // Columns count characters, not bytes: the two accented letters are two bytes each.
        {"{\"\xC3\xA9\xC3\xA9\": ,}", "Rocket.build:1:8: "},
        {"{\n \"a\": 1e400}", "Rocket.build:2:11: "},  // the end of the number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Result<Json> json = ParseJson(c.text, "Rocket.build");
        ASSERT_FALSE(json);
        EXPECT_THAT(json.error(), StartsWith(c.location));
        const std::string reason = json.error().substr(std::string(c.location).size());
        EXPECT_FALSE(reason.empty());
        // The JSON library's messages carry an exception tag and a position of their own; neither
        // may follow the location already given in front.
        EXPECT_THAT(reason, Not(HasSubstr("json.exception")));
        EXPECT_THAT(reason, Not(HasSubstr("line")));
    }
    // 1e400 is beyond a double (about 1.8e308), so the text itself is refused. The 1e39 of an
    // earlier test fits a double and is refused only by the float field.
    EXPECT_THAT(ParseJson("{\"a\": 1e400}", "f.json").error(), HasSubstr("number overflow"));
}

// With the default brackets the innermost array is empty. With an object opening such as {"k": the
// innermost value is absent, so the text is not valid JSON; that serves only where the depth limit
// stops the reader first.
std::string Nested(std::size_t depth, std::string_view open = "[", std::string_view close = "]") {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

// Nesting is refused past 512 levels, at the bracket that goes too deep, before the reader runs
// out of stack; a deep value that is allowed is read whole, whatever follows it.
TEST(JsonParseTest, NestingBeyondTheLimitIsRefusedWhereItGoesTooDeep) {
    struct Case {
        std::string text;
        const char* error;  // nullptr: parses
    };
    // The outer object is a level too, so 511 arrays inside it reach 512 and are allowed. With 512
    // arrays the last bracket is level 513, and after the five characters of {"a": it is at column
    // 5 + 512 = 517. In the last case level 513 opens after two spaces and 512 openings of five
    // characters: 2 + 2560 + 1 = 2563.
    const Case cases[] = {
        {Nested(512), nullptr},
        {Nested(513), "deep.json:1:513: nesting deeper than 512 levels"},
        {"{\"a\":" + Nested(511) + ",\"b\":0}", nullptr},
        {"{\"a\":" + Nested(512) + ",\"b\":0}", "deep.json:1:517: nesting deeper than 512 levels"},
        {"{\"a\":" + Nested(10000) + ",\"b\":0}", "deep.json:1:517: nesting deeper than 512 levels"},
        {"{\"a\":" + Nested(100000) + ",\"b\":0}", "deep.json:1:517: nesting deeper than 512 levels"},
        {"\n\n  " + Nested(600, "{\"k\":", "}"), "deep.json:3:2563: nesting deeper than 512 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 12) + "... " + std::to_string(c.text.size()) + " bytes");
        Result<Json> json = ParseJson(c.text, "deep.json");
        if (!c.error) {
            ASSERT_TRUE(json) << json.error();
            continue;
        }
        ASSERT_FALSE(json);
        EXPECT_EQ(json.error(), c.error);
    }
    Result<Json> deep = ParseJson("{\"a\":" + Nested(511) + ",\"b\":7}", "deep.json");
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep.value()["b"], 7);
    const Json* inner = &deep.value()["a"];
    std::size_t depth = 0;
    while (inner->is_array() && !inner->empty()) {
        inner = &inner->front();
        ++depth;
    }
    // Nested(511) gives 511 arrays; the walk makes 510 steps and stops at the innermost, which is
    // empty.
    EXPECT_EQ(depth, 510u);
}

// A file with a key twice (edited by hand, or joined from two files) keeps the first value,
// and says so, naming the key and both lines, in the problems and in the log.
TEST(JsonParseTest, DuplicateKeysKeepTheFirstValueAndAreReported) {
    test::TempDir dir;
    test::LogCapture log;
    Log::SetEcho(false);
    const auto path = dir / "twice.build";
    ASSERT_TRUE(WriteFileAtomic(path, "{\n  \"links\": [1, 2],\n  \"id\": 3,\n"
                                      "  \"tanks\": [{\"fuel\": \"C\", \"fuel\": \"N\"}],\n"
                                      "  \"links\": [],\n  \"id\": 4\n}"));
    Sample s;
    std::vector<std::string> problems;
    ASSERT_TRUE(LoadRecord(path, s, &problems));
    Log::SetEcho(true);
    EXPECT_EQ(s.links, (std::vector<int>{1, 2}));
    EXPECT_EQ(s.id, 3);
    ASSERT_EQ(s.tanks.size(), 1u);
    EXPECT_EQ(s.tanks[0].fuel, "C");
    EXPECT_THAT(problems, ElementsAre("tanks[0]: duplicate key \"fuel\" on line 4 ignored, the first one (line 4) is kept",
                                      "(top level): duplicate key \"links\" on line 5 ignored, the first one (line 2) is kept",
                                      "(top level): duplicate key \"id\" on line 6 ignored, the first one (line 3) is kept"));
    for (const std::string& problem : problems) EXPECT_TRUE(log.contains("Warning: " + path.string() + ": " + problem)) << problem;

    // A repeated key whose value is an object: all of it is dropped, and what repeats inside it
    // is reported under its key.
    problems.clear();
    Sample spare;
    FromJson(ParseJson("{\"spare\": {\"fuel\": \"C\"},\n\"spare\": {\"fuel\": \"N\", \"fuel\": \"X\", \"amount\": 9}}",
                       "spare.json", &problems)
                 .value(),
             spare);
    // Nothing leaks in from the dropped object: fuel is not "N", and amount keeps its default
    // rather than 9 because the first spare has none.
    EXPECT_EQ(spare.spare.fuel, "C");
    EXPECT_EQ(spare.spare.amount, 2.0f);
    EXPECT_THAT(problems, ElementsAre("(top level): duplicate key \"spare\" on line 2 ignored, the first one (line 1) is kept",
                                      "spare: duplicate key \"fuel\" on line 2 ignored, the first one (line 2) is kept"));
}

// Objects of any size keep their keys in file order, and a key repeated far apart in a large
// object is found like one in a small object.
TEST(JsonParseTest, LargeObjectsKeepOrderAndFindDuplicates) {
    std::string text = "{";
    // 7919 and 3000 share no factor, so i * 7919 modulo 3000 takes each value from 0 to 2999 once,
    // in scattered order: k0, k1919, k838 and so on. The line breaks put element i on line i + 1.
    for (int i = 0; i < 3000; ++i) text += "\"k" + std::to_string((i * 7919) % 3000) + "\": " + std::to_string(i) + ",\n";
    text += "\"k5\": -1}";
    std::vector<std::string> problems;
    Result<Json> json = ParseJson(text, "wide.json", &problems);
    ASSERT_TRUE(json);
    ASSERT_EQ(json.value().size(), 3000u);
    // "k5" is the key of element 2395 (2395 * 7919 = 5 modulo 3000), on line 2396.
    EXPECT_THAT(problems, ElementsAre("(top level): duplicate key \"k5\" on line 3001 ignored, the first one (line 2396) is kept"));
    int i = 0;
    for (const auto& item : json.value().items()) {
        ASSERT_EQ(item.key(), "k" + std::to_string((i * 7919) % 3000));
        ASSERT_EQ(item.value(), i);
        ++i;
    }
    EXPECT_EQ(json.value()["k5"], 2395);

    // Two large objects side by side share no keys: only the repeat within the second counts.
    std::string pair = "[{";
    // Both objects use k0 to k599, so a search that did not start afresh for the second would
    // report hundreds of repeats.
    for (int k = 0; k < 600; ++k) pair += (k ? ", \"k" : "\"k") + std::to_string(k) + "\": 0";
    pair += "}, {";
    for (int k = 0; k < 600; ++k) pair += (k ? ", \"k" : "\"k") + std::to_string(k) + "\": 1";
    pair += ", \"k3\": 2}]";
    problems.clear();
    Result<Json> both = ParseJson(pair, "pair.json", &problems);
    ASSERT_TRUE(both);
    EXPECT_EQ(both.value()[1].size(), 600u);
    EXPECT_EQ(both.value()[1]["k3"], 1);
    EXPECT_THAT(problems, ElementsAre("[1]: duplicate key \"k3\" on line 1 ignored, the first one (line 1) is kept"));
}

TEST(JsonParseTest, InvalidUtf8IsReplacedWhenWritten) {
    // Neither byte can occur in UTF-8. Each turns into U+FFFD, the three bytes EF BF BD, so
    // writing succeeds but the original bytes are not kept.
    Tank tank{"\xFF\xFE", 1.0f};
    EXPECT_THAT(DumpJson(ToJson(tank)), HasSubstr("\"fuel\": \"\xEF\xBF\xBD\xEF\xBF\xBD\""));
}

// Each test gets a fresh folder and log capture, as the framework builds a new fixture for each.
// TearDown runs even when a fatal check ends a test early, so the echo is switched on again for
// the tests after it.
class JsonFileTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
    test::TempDir dir;
    test::LogCapture log;
};

TEST_F(JsonFileTest, SavedRecordLoadsBackAndEndsWithALineBreak) {
    const auto path = dir / "Probe.build";
    ASSERT_TRUE(SaveRecord(path, Filled()));
    const std::string text = ReadTextFile(path).value();
    // DumpJson ends at the closing brace; the final line break is added by SaveRecord.
    EXPECT_EQ(text, DumpJson(ToJson(Filled())) + "\n");
    Sample back;
    ASSERT_TRUE(LoadRecord(path, back));
    ExpectEqual(back, Filled());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(JsonFileTest, UnreadableFilesAreErrorsAndLeaveTheRecordAlone) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
        const char* error;
    };
    // In broken.build a good id stands before the error, yet the record must stay as it was, so no
    // member may be set before the whole text has parsed. list.build is valid JSON, but LoadRecord
    // turns the wrong top-level type into an error where FromJson only reports a problem.
    const Case cases[] = {
        {"missing.build", nullptr, "No such file or directory"},
        {"broken.build", "{\n  \"id\": 5,\n  \"mass\": }", ":3:11: "},
        {"list.build", "[1, 2]", "expected a JSON object at the top level, found array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / c.name;
        if (c.content) {
            ASSERT_TRUE(WriteFileAtomic(path, c.content));
        }
        Sample s = Filled();
        Result<void> loaded = LoadRecord(path, s);
        ASSERT_FALSE(loaded);
        EXPECT_THAT(loaded.error(), StartsWith(path.string()));
        EXPECT_THAT(loaded.error(), HasSubstr(c.error));
        ExpectEqual(s, Filled());
    }
}

TEST_F(JsonFileTest, ValueProblemsAreLoggedWithTheFile) {
    const auto path = dir / "odd.build";
    ASSERT_TRUE(WriteFileAtomic(path, R"({"id": "x", "mass": 4})"));
    Sample s;
    std::vector<std::string> problems;
    // A bad value does not fail the load: id keeps its default, mass is still read, and the
    // problem goes both to the list and to the log.
    ASSERT_TRUE(LoadRecord(path, s, &problems));
    EXPECT_EQ(s.id, 0);
    EXPECT_EQ(s.mass, 4.0f);
    EXPECT_THAT(problems, ElementsAre("id: expected a whole number, found string"));
    EXPECT_THAT(log.lines(), ElementsAre("Warning: " + path.string() + ": id: expected a whole number, found string"));

    log.clear();
    s.mass = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(SaveRecord(path, s));
    EXPECT_THAT(log.lines(), ElementsAre("Warning: " + path.string() + ": mass: nan cannot be stored, written as null"));
}

TEST_F(JsonFileTest, FailedSaveKeepsTheOldFile) {
    // A folder in the file's place makes the replacement fail for root as well, which permission
    // bits would not.
    ASSERT_TRUE(EnsureDirectory(dir / "Probe.build"));
    Result<void> saved = SaveRecord(dir / "Probe.build", Filled());
    ASSERT_FALSE(saved);
    EXPECT_THAT(saved.error(), HasSubstr((dir / "Probe.build").string()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Probe.build"));
}

}  // namespace
}  // namespace engine
