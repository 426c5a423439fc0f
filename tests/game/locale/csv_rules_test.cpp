// The CSV rules of the translation table: lines, quoted cells, line-feed escapes, the header,
// repeated keys, short lines, and the failures that keep the previous table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/locale/TranslationManager.h"
#include "tests/support/LogCapture.h"

namespace orvanta {
namespace {

using Cells = std::vector<std::string>;

struct LineCase {
    const char* line;
    Cells cells;
};

// Each row runs as a test of its own, so one broken rule does not hide the others.
class SplitCsvLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(SplitCsvLineCases, FollowsTheQuotedCellRule) {
    EXPECT_EQ(TranslationManager::SplitCsvLine(GetParam().line), GetParam().cells);
}

// Each quote flips between inside and outside, and only a comma outside ends a cell; quotes at
// both ends are trimmed afterwards. In the row with mid"dle,x" the first quote opens, the comma is
// kept as text, the second quote closes, and trimming removes only that last quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCsvLineCases,
    ::testing::Values(
        LineCase{"greeting,\"Hello, world\",Olá", {"greeting", "Hello, world", "Olá"}},
        LineCase{"a,b,", {"a", "b", ""}},                                   // a trailing comma ends with an empty cell
        LineCase{"", {""}},
        LineCase{"k, spaced ,x", {"k", " spaced ", "x"}},                   // spaces are kept
        LineCase{"k,\"\"\"quoted\"\"\",x", {"k", "quoted", "x"}},           // every quote at both ends goes
        LineCase{"k,\"say \"\"hi\"\" now\",x", {"k", "say \"\"hi\"\" now", "x"}},  // inner doubled quotes stay
        LineCase{"k,\"open, never closed", {"k", "open, never closed"}},    // the rest of the line is one cell
        LineCase{"k,mid\"dle,x\",y", {"k", "mid\"dle,x", "y"}},             // a quote inside a cell flips too
        LineCase{"k,\"\",x", {"k", "", "x"}}));

TEST(SplitCsvLines, BreaksAtEveryLineEndAndDropsEmptyLines) {
    const std::vector<std::string_view> expected = {"one", "two", "three", "four", "five"};
    // A CRLF may count as two line ends, because the empty piece between them is dropped anyway.
    // The views returned point into the input, which must outlive them; a literal does.
    EXPECT_EQ(TranslationManager::SplitCsvLines("one\r\ntwo\rthree\nfour\n\n\r\n\r\rfive\n"), expected);
    EXPECT_TRUE(TranslationManager::SplitCsvLines("\r\n\n\r").empty());
    EXPECT_TRUE(TranslationManager::SplitCsvLines("").empty());
}

TEST(SplitCsvHeader, SplitsAtEveryCommaWithoutQuoting) {
    // Unlike in data lines, a quoted comma still splits here, which gives four names, with the
    // quotes and the leading space kept. The trailing comma adds an empty name.
    const std::vector<std::string_view> expected = {"key", "\"english", " portuguese\"", ""};
    EXPECT_EQ(TranslationManager::SplitCsvHeader("key,\"english, portuguese\","), expected);
}

TEST(UnescapeLineFeeds, TurnsTheThreeEscapesIntoLineFeeds) {
    // The C++ literal holds a backslash followed by the letter n, as the table's text does, not a
    // line feed.
    EXPECT_EQ(TranslationManager::UnescapeLineFeeds("Line one\\nLine two"), "Line one\nLine two");
    // The other two escapes have a space after the backslash, with a small or a capital N; the
    // space disappears with them.
    EXPECT_EQ(TranslationManager::UnescapeLineFeeds("a\\ nb\\ Nc"), "a\nb\nc");
    // Other backslashes, and a capital N right after the backslash, are text.
    EXPECT_EQ(TranslationManager::UnescapeLineFeeds("C:\\path\\Nope\\"), "C:\\path\\Nope\\");
    // Two backslashes and an n: the first stays as text, and the second forms the escape with the
    // n.
    EXPECT_EQ(TranslationManager::UnescapeLineFeeds("\\\\n"), "\\\n");
}

class LoadTranslationsTest : public ::testing::Test {
protected:
    // The asset lives only for this call, so look-ups afterwards work only if the table owns its
    // strings.
    static bool Load(const std::string& text, std::string_view language) {
        const CSVAsset asset{"test", text};
        return TranslationManager::LoadTranslations(&asset, language);
    }
    // The fallback is a text that no table here contains, so a missing key cannot pass for a
    // translation.
    static std::string TextOf(std::string_view key) { return TranslationManager::TranslateText(key, "<fallback>"); }

    engine::test::LogCapture log;
};

TEST_F(LoadTranslationsTest, QuotedCellsKeepTheirCommasInEveryLanguage) {
    const std::string csv = "key,english,portuguese\ngreeting,\"Hello, world\",Olá\n";
    ASSERT_TRUE(Load(csv, "english"));
    EXPECT_EQ(TextOf("greeting"), "Hello, world");
    // Were the quoted comma to split the cell, the Portuguese column would hold the rest of the
    // English text.
    ASSERT_TRUE(Load(csv, "portuguese"));
    EXPECT_EQ(TextOf("greeting"), "Olá");
}

TEST_F(LoadTranslationsTest, ReadsLinesWithAnyLineEndAndUnescapesLineFeeds) {
    ASSERT_TRUE(Load("key,english\r\n\r\nfirst,One\\nTwo\rsecond,A\\ nB\n\nthird,C\\ ND\r\n", "english"));
    EXPECT_EQ(TextOf("first"), "One\nTwo");
    EXPECT_EQ(TextOf("second"), "A\nB");
    EXPECT_EQ(TextOf("third"), "C\nD");
    // The header and the empty lines leave no entries behind.
    EXPECT_EQ(TranslationManager::appStrings->size(), 3u);
}

TEST_F(LoadTranslationsTest, TheLastLineOfARepeatedKeyWins) {
    ASSERT_TRUE(Load("key,english\nsame,first\nother,x\nsame,second\n", "english"));
    EXPECT_EQ(TextOf("same"), "second");
}

TEST_F(LoadTranslationsTest, ALineWithoutTheLanguagesCellIsSkipped) {
    // Portuguese is column 2, and the first line has only cells 0 and 1. It is skipped without
    // failing the load.
    ASSERT_TRUE(Load("key,english,portuguese\nshort,Only English\nfull,Yes,Sim\n", "portuguese"));
    EXPECT_FALSE(TranslationManager::appStrings->contains("short"));
    EXPECT_EQ(TextOf("short"), "<fallback>");
    EXPECT_TRUE(log.contains("String ID not found: short"));
    EXPECT_EQ(TextOf("full"), "Sim");
}

TEST_F(LoadTranslationsTest, TheLanguageIsFoundExactlyInTheHeader) {
    // Column names are compared as written: a capital letter or a space is another language.
    EXPECT_FALSE(Load("key,English, english\nk,a,b\n", "english"));
    EXPECT_TRUE(log.contains("Target language not found in CSV header: english"));
    // The column is found by name, not by place: English is the third one here.
    ASSERT_TRUE(Load("key,german,english\nk,Hallo,Hello\n", "english"));
    EXPECT_EQ(TextOf("k"), "Hello");
}

TEST_F(LoadTranslationsTest, ASuccessfulLoadReplacesTheWholeTable) {
    ASSERT_TRUE(Load("key,english\nold,Old\n", "english"));
    ASSERT_TRUE(Load("key,english\nnew,New\n", "english"));
    EXPECT_FALSE(TranslationManager::appStrings->contains("old"));
    EXPECT_EQ(TextOf("new"), "New");
}

struct FailedLoad {
    const char* name;
    std::optional<std::string> text;  // absent: the asset has no text
    const char* language;
    // Without the "Error: " prefix, which the test adds.
    const char* logLine;
};

class FailedLoads : public LoadTranslationsTest, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedLoads, LogTheReasonAndKeepThePreviousTable) {
    // This table does have a Hindi column, so asking for Hindi later can fail only because of the
    // new header.
    ASSERT_TRUE(Load("key,english,hindi\nkept,Kept,रखा\n", "english"));
    // Cleared so that the comparison below sees the lines of the failing load alone.
    log.clear();
    const FailedLoad& c = GetParam();
    CSVAsset asset{"broken", std::nullopt};
    // Without a text, csvFile stays absent, which is reported differently from a text that is
    // present but empty.
    if (c.text) asset.csvFile = *c.text;
    EXPECT_FALSE(TranslationManager::LoadTranslations(&asset, c.language));
    EXPECT_EQ(log.lines(), std::vector<std::string>{std::string("Error: ") + c.logLine});
    // One broken table also holds the key "kept" with another text, so a partial overwrite would
    // show here.
    EXPECT_EQ(TextOf("kept"), "Kept");
}

// The last argument names the tests after the rows. GoogleTest allows only letters, digits and
// underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedLoads,
    ::testing::Values(FailedLoad{"NoText", std::nullopt, "english", "CSV Asset is not assigned."},
                      FailedLoad{"EmptyText", std::string(), "english", "CSV file is empty."},
                      FailedLoad{"OnlyLineBreaks", std::string("\r\n\n\r"), "english", "CSV file is empty."},
                      FailedLoad{"LanguageNotInHeader", std::string("key,english\nkept,Other\n"), "hindi",
                                 "Target language not found in CSV header: hindi"}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(LoadTranslationsTest, NoAssetAtAllIsReportedAndChangesNothing) {
    EXPECT_FALSE(TranslationManager::LoadTranslations(nullptr, "english"));
    EXPECT_TRUE(log.contains("CSV Asset is not assigned."));
    // Expects that no table was ever loaded, so it needs a start without one left by an earlier
    // test.
    EXPECT_FALSE(TranslationManager::appStrings.has_value());
}

// A header without lines is a valid, empty table and the load succeeds, whereas an empty text is a
// failure.
TEST_F(LoadTranslationsTest, AHeaderOnlyTableIsLoadedEmpty) {
    ASSERT_TRUE(Load("key,english\n", "english"));
    ASSERT_TRUE(TranslationManager::appStrings.has_value());
    EXPECT_TRUE(TranslationManager::appStrings->empty());
}

}  // namespace
}  // namespace orvanta
