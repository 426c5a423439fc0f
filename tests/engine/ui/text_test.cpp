// Interface text: every script of the translations finds a font and draws glyphs with ink;
// shaping, line breaking, alignment, truncation, carets, broken UTF-8 and missing fonts.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ProcessState.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/LogCapture.h"

namespace engine::test {
namespace {

using ui::HorizontalWrapMode;
using ui::TextAnchor;
using ui::TextGenerationSettings;
using ui::TextGenerator;
using ui::VerticalWrapMode;

// The highest coverage inside the glyph's place on its atlas page.
int InkOf(const TextGenerator& g, const ui::TextGlyphQuad& q) {
    const Texture2D& page = *g.textures()[static_cast<size_t>(q.texture)];
    const int x0 = static_cast<int>(q.uv.xMin() * page.width()), x1 = static_cast<int>(q.uv.xMax() * page.width());
    const int y0 = static_cast<int>(q.uv.yMin() * page.height()), y1 = static_cast<int>(q.uv.yMax() * page.height());
    int ink = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ink = std::max(ink, static_cast<int>(page.GetPixel32(x, y).r));
    return ink;
}

TextGenerationSettings Settings(Vector2 extents, int fontSize = 20) {
    TextGenerationSettings s;
    s.fontSize = fontSize;
    s.extents = extents;
    return s;
}

struct ScriptCase {
    const char* language;
    const char* text;
};

// The same line in the twelve languages of the translation table.
const ScriptCase kTranslations[] = {
    {"english", "Launch the rocket"},   {"french", "Lancer la fusée, équipage prêt"},
    {"german", "Rakete starten: Größe ändern"}, {"spanish", "¿Lanzar el cohete? Año"},
    {"portuguese", "Lançar o foguete, ação"},   {"italian", "Lancia il razzo, è pronto"},
    {"russian", "Запустить ракету"},    {"chinese", "发射火箭到轨道"},
    {"japanese", "ロケットを発射する"}, {"korean", "로켓을 발사하다"},
    {"hindi", "रॉकेट लॉन्च करें"},      {"thai", "ปล่อยจรวดขึ้นสู่อวกาศ"},
};

class TranslationScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(TranslationScriptTest, EveryCharacterFindsAFontAndEveryClusterDrawsInk) {
    LogCapture log;
    TextGenerator g;
    TextGenerationSettings s = Settings({2000.0f, 200.0f}, 24);
    ASSERT_TRUE(g.Populate(GetParam().text, s));
    EXPECT_FALSE(log.contains("no installed font has")) << log.lines().front();
    // Every cluster that is not a space has at least one glyph with a picture.
    int clusters = 0;
    for (int i = 0; i < g.characterCount(); ++i)
        if (g.caretStops()[static_cast<size_t>(i)].valid && GetParam().text[g.ByteOfCharacterIndex(i)] != ' ') ++clusters;
    ASSERT_GT(clusters, 0);
    EXPECT_GE(static_cast<int>(g.quads().size()), clusters);
    for (const ui::TextGlyphQuad& q : g.quads()) {
        EXPECT_GT(q.rect.width, 0.0f);
        EXPECT_GT(InkOf(g, q), 128) << "a glyph of \"" << GetParam().text << "\" drew no ink";
    }
    // The line is as tall as the text size asks, give or take the font's line gap.
    EXPECT_GT(g.size().y, 24.0f * 0.9f);
    EXPECT_LT(g.size().y, 24.0f * 2.0f);
}

INSTANTIATE_TEST_SUITE_P(TwelveLanguages, TranslationScriptTest, ::testing::ValuesIn(kTranslations),
                         [](const auto& tested) { return std::string(tested.param.language); });

TEST(TextShapingTest, DevanagariConjunctsAndThaiMarksAreShapedNotMappedOneToOne) {
    TextGenerator g;
    // क + ् + ष forms one conjunct glyph (or two with a half form), never three.
    ASSERT_TRUE(g.Populate("क्ष", Settings({500.0f, 100.0f})));
    EXPECT_LT(g.glyphCount(), 3);
    // The vowel sign ि is written before its consonant: one cluster, caret stops only around it.
    ASSERT_TRUE(g.Populate("कि", Settings({500.0f, 100.0f})));
    EXPECT_TRUE(g.caretStops()[0].valid);
    EXPECT_FALSE(g.caretStops()[1].valid);
    // The Thai tone mark sits over its consonant instead of taking a place of its own.
    ASSERT_TRUE(g.Populate("ป่", Settings({500.0f, 100.0f})));
    ASSERT_EQ(g.quads().size(), 2u);
    const Rect consonant = g.quads()[0].rect, mark = g.quads()[1].rect;
    EXPECT_GT(mark.center().x, consonant.xMin());
    EXPECT_LT(mark.center().x, consonant.xMax() + 1.0f);
    EXPECT_GT(mark.yMin(), consonant.center().y);
}

// The width of the text on one line, in units.
float WidthOf(const std::string& text) {
    TextGenerator g;
    TextGenerationSettings s = Settings({0.0f, 100.0f});
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_TRUE(g.Populate(text, s));
    return g.size().x;
}

TEST(TextLayoutTest, LinesBreakAtSpacesAndBetweenIdeographsAndNeverOverflowTheWidth) {
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;  // the characters of each line, trailing spaces included
    };
    const float twoWords = WidthOf("one two") + 1.0f;
    const float twoIdeographs = WidthOf("发射") + 1.0f;
    const float fiveLetters = WidthOf("mmmmm") + 0.5f;
    const Case cases[] = {
        {"one two three four", 10000.0f, {"one two three four"}},
        // The space after "two" hangs past the edge; "three four" does not fit after it.
        {"one two three four", twoWords, {"one two ", "three ", "four"}},
        {"first\nsecond", 10000.0f, {"first\n", "second"}},
        {"end\n", 10000.0f, {"end\n", ""}},
        {"发射火箭到轨道", twoIdeographs, {"发射", "火箭", "到轨", "道"}},
        // A word wider than the line is cut where it overflows.
        {"mmmmmmmmmmmmmm", fiveLetters, {"mmmmm", "mmmmm", "mmmm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextGenerator g;
        ASSERT_TRUE(g.Populate(c.text, Settings({c.width, 1000.0f})));
        std::vector<std::string> lines;
        for (const ui::TextLine& l : g.lines()) {
            const uint32_t from = g.ByteOfCharacterIndex(l.firstCharacter), to = g.ByteOfCharacterIndex(l.endCharacter);
            lines.push_back(c.text.substr(from, to - from));
            EXPECT_LE(l.width, c.width + 0.01f);
        }
        EXPECT_EQ(lines, c.lines);
        // Lines stack downwards without overlapping.
        for (size_t i = 1; i < g.lines().size(); ++i)
            EXPECT_LE(g.lines()[i].top, g.lines()[i - 1].top - g.lines()[i - 1].height + 0.01f);
    }
}

TEST(TextLayoutTest, AlignmentTruncationAndLineSpacing) {
    TextGenerator g;
    TextGenerationSettings s = Settings({300.0f, 100.0f});
    s.alignment = TextAnchor::LowerRight;
    ASSERT_TRUE(g.Populate("right", s));
    float right = 0.0f, bottom = 0.0f;
    for (const auto& q : g.quads()) {
        right = std::max(right, q.rect.xMax());
        bottom = std::min(bottom, q.rect.yMin());
    }
    EXPECT_NEAR(right, 300.0f, 3.0f);   // the last glyph ends at the right edge
    EXPECT_NEAR(bottom, -100.0f, 8.0f);  // the line's bottom (descent) at the bottom edge

    s.alignment = TextAnchor::MiddleCenter;
    ASSERT_TRUE(g.Populate("centre", s));
    float left = 1e9f;
    right = 0.0f;
    for (const auto& q : g.quads()) {
        left = std::min(left, q.rect.xMin());
        right = std::max(right, q.rect.xMax());
    }
    EXPECT_NEAR(left + right, 300.0f, 4.0f);

    // Three lines in a box two and a half lines high: the third is truncated away.
    s = Settings({300.0f, 1000.0f});
    ASSERT_TRUE(g.Populate("a", s));
    s.extents.y = g.lines()[0].height * 2.5f;
    ASSERT_TRUE(g.Populate("a\nb\nc", s));
    ASSERT_EQ(g.lines().size(), 3u);
    EXPECT_TRUE(g.lines()[1].visible);
    EXPECT_FALSE(g.lines()[2].visible);
    EXPECT_EQ(g.quads().size(), 2u);
    // A box lower than one line still shows that line (and only it).
    s.extents.y = g.lines()[0].height * 0.8f;
    ASSERT_TRUE(g.Populate("a\nb", s));
    EXPECT_TRUE(g.lines()[0].visible);
    EXPECT_FALSE(g.lines()[1].visible);
    EXPECT_EQ(g.quads().size(), 1u);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    ASSERT_TRUE(g.Populate("a\nb\nc", s));
    EXPECT_EQ(g.quads().size(), 3u);
    const float single = g.lines()[1].top - g.lines()[0].top;
    s.lineSpacing = 2.0f;
    ASSERT_TRUE(g.Populate("a\nb\nc", s));
    EXPECT_NEAR(g.lines()[1].top - g.lines()[0].top, 2.0f * single, 0.01f);
}

TEST(TextLayoutTest, GlyphsAreDrawnAtScreenResolutionOnScaledCanvases) {
    TextGenerator g;
    TextGenerationSettings s = Settings({1000.0f, 100.0f});
    ASSERT_TRUE(g.Populate("Hg", s));
    const float unscaled = g.quads()[0].rect.height;
    s.pixelScale = 2.0f;
    ASSERT_TRUE(g.Populate("Hg", s));
    // The same size in interface units, from a glyph drawn twice as large.
    EXPECT_NEAR(g.quads()[0].rect.height, unscaled, 1.0f);
    const Texture2D& page = *g.textures()[static_cast<size_t>(g.quads()[0].texture)];
    EXPECT_NEAR(g.quads()[0].uv.height * page.height(), 2.0f * unscaled, 2.0f);
}

TEST(TextCaretTest, CharacterIndicesMapToBytesAndPointsToTheNearestStop) {
    TextGenerator g;
    const std::string text = "aé日\nb";
    ASSERT_TRUE(g.Populate(text, Settings({1000.0f, 200.0f})));
    ASSERT_EQ(g.characterCount(), 5);
    EXPECT_EQ(g.ByteOfCharacterIndex(2), 3u);  // after 'a' (1 byte) and 'é' (2 bytes)
    EXPECT_EQ(g.ByteOfCharacterIndex(5), text.size());
    EXPECT_EQ(g.CharacterIndexOfByte(4), 2);  // inside '日' rounds down to its start
    const auto& stops = g.caretStops();
    EXPECT_LT(stops[0].x, stops[1].x);
    EXPECT_LT(stops[1].x, stops[2].x);
    EXPECT_EQ(stops[4].line, 1);
    // A point just right of 'a' on the first line, and one far right of the second line.
    const float firstLineY = g.lines()[0].top - g.lines()[0].height * 0.5f;
    const float secondLineY = g.lines()[1].top - g.lines()[1].height * 0.5f;
    EXPECT_EQ(g.CharacterIndexAt({stops[1].x + 0.1f, firstLineY}), 1);
    EXPECT_EQ(g.CharacterIndexAt({500.0f, firstLineY}), 3);  // before the line break
    EXPECT_EQ(g.CharacterIndexAt({500.0f, secondLineY}), 5);
    EXPECT_EQ(g.CharacterIndexAt({-50.0f, -500.0f}), 4);
}

TEST(TextRobustnessTest, BrokenUtf8AndUnknownCharactersAreReplacedOrLeftOutWithoutFailing) {
    LogCapture log;
    TextGenerator g;
    // A stray continuation byte, a cut-off sequence and an encoded surrogate.
    ASSERT_TRUE(g.Populate(std::string("a\x80z\xE6\x97") + "\xED\xA0\x80" + "b", Settings({1000.0f, 100.0f})));
    EXPECT_EQ(g.characterCount(), 6);  // a, U+FFFD, z, U+FFFD, U+FFFD, b
    // A private-use character no font has: logged once, the rest still drawn.
    ASSERT_TRUE(g.Populate("x\xF4\x8F\xBF\xBDy", Settings({1000.0f, 100.0f})));
    EXPECT_TRUE(log.contains("no installed font has the character U+10FFFD"));
    EXPECT_EQ(g.quads().size(), 2u);
}

TEST(TextRobustnessTest, AMissingCharacterIsReportedAgainAfterAFreshStartOfTheProcessState) {
    LogCapture log;
    TextGenerator g;
    ASSERT_TRUE(g.Populate("\xF4\x8F\xBF\xBC", Settings({1000.0f, 100.0f})));  // U+10FFFC
    ProcessState::ResetAll();
    ASSERT_TRUE(g.Populate("\xF4\x8F\xBF\xBC", Settings({1000.0f, 100.0f})));
    EXPECT_EQ(log.count("no installed font has the character U+10FFFC"), 2);
}

TEST(TextComponentTest, ATextWhoseFontFileIsMissingLogsAndDrawsNothing) {
    LogCapture log;
    UiScene scene;
    auto& text = scene.Add<ui::Text>("Title", Rect(10, 10, 200, 40));
    text.setFont(ui::Font::FromFile("/nonexistent/Orvanta-Missing.ttf"));
    text.setText("Orvanta");
    scene.Step(2);
    EXPECT_TRUE(scene.graphics->overlayBatch().empty());
    EXPECT_TRUE(log.contains("Orvanta-Missing.ttf"));
    EXPECT_EQ(log.count("Text 'Title': no font could be found"), 1);  // once, not every frame
}

TEST(TextComponentTest, ACanvasDrawsItsTextsAsGlyphAtlasTrianglesInTheTextRectangle) {
    UiScene scene;
    auto& text = scene.Add<ui::Text>("Label", Rect(40, 100, 200, 40));
    text.setText("Orbit");
    text.setColor(Color::yellow());
    scene.Step();
    const UIBatch& batch = scene.graphics->overlayBatch();
    ASSERT_FALSE(batch.commands().empty());
    for (const UIDrawCommand& c : batch.commands()) {
        EXPECT_TRUE(c.alphaTexture);
        EXPECT_TRUE(c.texture);
    }
    for (const UIVertex& v : batch.vertices()) {
        EXPECT_GE(v.position.x, 40.0f);
        EXPECT_LE(v.position.x, 240.0f);
        EXPECT_GE(v.position.y, 100.0f);
        EXPECT_LE(v.position.y, 140.0f);
        EXPECT_EQ(v.color, Color32(255, 255, 0, 255));
    }
    EXPECT_EQ(batch.indices().size(), 5u * 6u);
}

TEST(TextPictureTest, EveryLanguageOfTheTranslationsLightsPixelsInsideItsOwnRectangle) {
    UiScene scene(GraphicsMode::Offscreen, 640, 480);
    SKIP_WITHOUT_OFFSCREEN(scene);
    constexpr int kRow = 38;
    int row = 0;
    for (const ScriptCase& c : kTranslations) {
        auto& text = scene.Add<ui::Text>(c.language, Rect(10, 480.0f - kRow * (row + 1), 600, kRow));
        text.setText(c.text);
        text.setFontSize(22);
        text.setColor(Color::white());
        ++row;
    }
    const Image shot = scene.Shot();
    std::vector<int> lit(std::size(kTranslations), 0);
    int outside = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            if (PixelAt(shot, x, y).r < 128) continue;
            const int r = (479 - y) / kRow;
            if (x >= 10 && x < 610 && r < static_cast<int>(lit.size())) ++lit[static_cast<size_t>(r)];
            else ++outside;
        }
    for (size_t i = 0; i < lit.size(); ++i)
        EXPECT_GT(lit[i], 150) << kTranslations[i].language << " drew (almost) nothing";
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace engine::test
