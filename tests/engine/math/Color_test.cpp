/*
 * Checks the conversions between float colours and byte colours, the HSV conversions and the
 * colour arithmetic against worked values. Tables drive the byte and HSV cases, with a trace
 * naming the failing row. The byte tests pin down the rounding rule as well as the results, so a
 * different rounding mode fails even where it is off by a single step.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

// A float channel and the byte it must become.
struct ByteCase {
    float channel;
    std::uint8_t byte;
};

TEST(Color32Conversion, RoundsToNearestWithHalvesToEven) {
    // The first four channels are exactly 0.5, 1.5, 2.5 and 3.5 after scaling by 255.
    const ByteCase cases[] = {
        {0.00196078443f, 0}, {0.00588235306f, 2}, {0.00980392192f, 2}, {0.0137254903f, 4},
        {0.5f, 128},         {0.0f, 0},           {1.0f, 255},         {-0.5f, 0},
        {1.7f, 255},         {0.2f, 51},          {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    // One value fills all four channels, so alpha is held to the same rule. Halves go to the even
    // byte (2.5 gives 2, 127.5 gives 128), values outside 0 to 1 are clamped, and NaN becomes 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        const Color32 bytes(Color(c.channel, c.channel, c.channel, c.channel));
        EXPECT_EQ(bytes, Color32(c.byte, c.byte, c.byte, c.byte));
    }
    const float halves[] = {0.5f, 1.5f, 2.5f, 3.5f};
    // Guards the table itself: if these products were not exact halves, the first rows would no
    // longer test ties.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(cases[i].channel * 255.0f, halves[i]);
}

TEST(Color32Conversion, BytesRoundTripThroughColor) {
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        // Green runs against red and blue, so a mix-up of channels shows.
        const Color32 original(byte, static_cast<std::uint8_t>(255 - value), byte, 255);
        const Color asFloat = original;
        EXPECT_EQ(Color32(asFloat), original);
    }
    EXPECT_EQ(Color(Color32(255, 0, 51, 0)), Color(1.0f, 0.0f, 0.2f, 0.0f));
}

struct HsvCase {
    Color rgb;
    float h, s, v;
};

TEST(ColorHsv, KnownColoursBothWays) {
    const HsvCase cases[] = {
        {Color::red(), 0.0f, 1.0f, 1.0f},
        {Color::yellow(), 1.0f / 6.0f, 1.0f, 1.0f},
        {Color::green(), 1.0f / 3.0f, 1.0f, 1.0f},
        {Color::cyan(), 0.5f, 1.0f, 1.0f},
        {Color::blue(), 2.0f / 3.0f, 1.0f, 1.0f},
        {Color::magenta(), 5.0f / 6.0f, 1.0f, 1.0f},
        {Color::gray(), 0.0f, 0.0f, 0.5f},
        {Color::black(), 0.0f, 0.0f, 0.0f},
        {Color(0.2f, 0.4f, 0.8f), 0.6111111f, 0.75f, 0.8f},
        {Color(0.8f, 0.4f, 0.6f), 0.9166667f, 0.5f, 0.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rgb.r << ", " << c.rgb.g << ", " << c.rgb.b);
        // Starting from -1, which no row expects, an output that is left unwritten fails.
        float h = -1.0f, s = -1.0f, v = -1.0f;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
        // The way back starts from the table's values, not the computed ones, so errors in the two
        // directions cannot cancel out. For (0.2, 0.4, 0.8), s = 0.6 / 0.8 = 0.75 and h = (4 - 0.2
        // / 0.6) / 6 = 0.6111.
        const Color back = Color::HSVToRGB(c.h, c.s, c.v);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5f);
        EXPECT_EQ(back.a, 1.0f);
    }
    // Hue wraps round; bright values stay above 1 unless clamped.
    EXPECT_EQ(Color::HSVToRGB(1.5f, 1.0f, 1.0f), Color::cyan());
    EXPECT_EQ(Color::HSVToRGB(0.5f, 1.0f, 2.0f), Color(0.0f, 2.0f, 2.0f));
    // Passing false as the fourth argument clamps the channels to 1.
    EXPECT_EQ(Color::HSVToRGB(0.5f, 1.0f, 2.0f, false), Color::cyan());
}

TEST(ColorTest, ArithmeticInterpolationAndGrayscale) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
    EXPECT_EQ(Color::LerpUnclamped(Color::clear(), Color::red(), 2.0f), Color(2.0f, 0.0f, 0.0f, 2.0f));
    EXPECT_EQ(Color::white() * Color(0.5f, 0.25f, 1.0f, 0.5f), Color(0.5f, 0.25f, 1.0f, 0.5f));
    // Addition includes alpha, so two opaque colours sum to an alpha of 2.
    EXPECT_EQ(Color::red() + Color::green(), Color(1.0f, 1.0f, 0.0f, 2.0f));
    EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::green().grayscale(), 0.587f, 1e-6f);
    // Byte interpolation rounds as well: 127.5 becomes 128 and 1.5 becomes 2.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 10, 3, 255), 0.5f), Color32(128, 5, 2, 128));
    EXPECT_EQ(Color().a, 1.0f);
}

}  // namespace
}  // namespace engine
