// Optional record fields: an empty one has no key in the text (and the object's size counts only
// the keys written), a present one reads back whole, a missing key keeps the field, and a value
// that is not an object empties it and is reported by its key.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Records.h"

namespace engine {
namespace {

struct Burn {
    double seconds = 0.0;
    DoubleVector3 velocity;
    template <class V>
    void Fields(V& v) {
        v("seconds", seconds);
        v("velocity", velocity);
    }
};

struct Craft {
    int id = 0;
    std::optional<Burn> burn;
    float throttle = 0.0f;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("burn", burn);
        v("throttle", throttle);
    }
};

TEST(OptionalRecordField, WrittenOnlyWhenPresentAndReadBackWhole) {
    Craft empty;
    empty.id = 3;
    empty.throttle = 0.5f;
    EXPECT_EQ(RecordToText(empty), "{\n  \"id\": 3,\n  \"throttle\": 0.5\n}");

    Craft full = empty;
    full.burn = Burn{-12.5, {1.0, 2.0, 3.0}};
    const std::string text = RecordToText(full);
    EXPECT_NE(text.find("\"burn\": {"), std::string::npos) << text;
    Craft back;
    ASSERT_TRUE(RecordFromText(text, "craft", back));
    ASSERT_TRUE(back.burn.has_value());
    EXPECT_EQ(back.burn->seconds, -12.5);
    EXPECT_EQ(back.burn->velocity, DoubleVector3(1.0, 2.0, 3.0));
    EXPECT_EQ(back.throttle, 0.5f);

    struct Case {
        const char* what;
        const char* text;
        bool kept;           // the field read as present
        std::size_t problems;
    };
    const Case cases[] = {
        {"no key: the field as it was", R"({"id": 1})", true, 0},
        {"not an object: emptied and reported", R"({"burn": [1, 2]})", false, 1},
        {"an empty object: present with its defaults", R"({"burn": {}})", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Craft read = full;
        std::vector<std::string> problems;
        ASSERT_TRUE(RecordFromText(c.text, "craft", read, &problems));
        EXPECT_EQ(read.burn.has_value(), c.kept);
        EXPECT_EQ(problems.size(), c.problems);
        for (const std::string& problem : problems) EXPECT_NE(problem.find("burn"), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace engine
