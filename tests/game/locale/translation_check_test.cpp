// The check of a translation table: the faults that keep a table from being read as its author
// meant (with the line and column where each begins), and the keys without a text per language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/locale/Languages.h"
#include "game/locale/TranslationCheck.h"

namespace orvanta {
namespace {

struct Where {
    size_t line;
    size_t column;
    bool operator==(const Where&) const = default;
};

void PrintTo(const Where& w, std::ostream* os) { *os << w.line << ":" << w.column; }

std::vector<Where> Places(const std::vector<TableFault>& faults) {
    std::vector<Where> places;
    for (const TableFault& fault : faults) places.push_back({fault.line, fault.column});
    return places;
}

struct FaultCase {
    const char* name;
    const char* text;
    const char* language;  // "" : no column asked for
    std::vector<Where> faults;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class TableFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TableFaults, AreFoundWhereTheyBegin) {
    const FaultCase& c = GetParam();
    const std::vector<TableFault> faults = FindTableFaults(c.text, c.language);
    EXPECT_EQ(Places(faults), c.faults);
    for (const TableFault& fault : faults) EXPECT_FALSE(fault.reason.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableFaults,
    ::testing::Values(
        FaultCase{"QuotedCommasAndDoubledQuotes", "key,english,french\ng,\"Hello, world\",\"dit \"\"oui\"\"\"\n", "french", {}},
        FaultCase{"EmptyText", "", "", {{0, 0}}},
        FaultCase{"OnlyLineBreaks", "\r\n\n\r", "english", {{0, 0}}},
        FaultCase{"HeaderOnly", "key,english\n", "english", {}},
        // Blank lines, CR LF and lone CR each count as the file's own lines.
        FaultCase{"UnclosedQuoteInAMiddleCell", "key,english,french\r\n\r\nfirst,One,Un\rk,\"open, a,b\nlast,L,D\n", "",
                  {{4, 3}}},
        // Read alone, the last cell loses its quote and looks right; the fault is still there.
        FaultCase{"UnclosedQuoteInTheLastCell", "key,english,french\nk,One,\"Un\n", "", {{2, 7}}},
        // A cell written across two lines: the game splits it, leaving a quote open on each line.
        FaultCase{"QuotedCellAcrossLines", "key,english\nk,\"one\ntwo\",x\n", "", {{2, 3}, {3, 4}}},
        // The column counts characters, not bytes ("á" is two bytes).
        FaultCase{"ColumnInCharacters", "key,english\nk,Olá \"x\n", "", {{2, 7}}},
        // The header is split without quoting: its quote makes a column name, not a fault.
        FaultCase{"QuoteInTheHeader", "\"key,english\nk,v\n", "english", {}},
        FaultCase{"LanguageWithoutAColumn", "\n\nkey,english\nk,\"v\n", "french", {{3, 0}, {4, 3}}},
        // Bytes that are not UTF-8, where they start: a stray byte, a sequence cut short, an
        // overlong form, a surrogate, a value past U+10FFFF. Four-byte characters are fine.
        FaultCase{"NotUtf8",
                  "key,english\nk,Clo\xff\xfese\nc,\xe2\x82\nl,\xc0\xaf\ns,\xed\xa0\x80\nh,\xf4\x90\x80\x80\nok,\xf0\x9f\x9a\x80 \xc3\xa1\n",
                  "", {{2, 6}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// A header of the key column and every language of the game, and one line per key whose cells
// are given by language index (absent languages at the end of the line are left off).
std::string Header() {
    std::string header = "key";
    for (std::string_view language : kLanguageNames) header += "," + std::string(language);
    return header + "\n";
}

std::string FullLine(const std::string& key, const std::string& lastCell) {
    std::string line = key;
    for (size_t i = 0; i + 1 < kLanguageNames.size(); ++i) line += ",t" + std::to_string(i);
    return line + "," + lastCell + "\n";
}

const TranslationCheckReport::Language& Of(const TranslationCheckReport& report, std::string_view name) {
    return report.languages.at(static_cast<size_t>(LanguageIndex(name)));
}

TEST(CheckTranslations, ATableWithEveryTextInEveryLanguageIsOk) {
    const std::vector<std::string> required = {"a"};
    const TranslationCheckReport report = CheckTranslations(Header() + FullLine("a", "x") + FullLine("b", "y"), required);
    EXPECT_TRUE(report.faults.empty());
    EXPECT_EQ(report.keys, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(report.languages.size(), kLanguageNames.size());
    EXPECT_TRUE(report.ok());
}

TEST(CheckTranslations, AnUnclosedQuoteFailsTheCheckEvenWhenEveryCellHasAText) {
    const TranslationCheckReport report = CheckTranslations(Header() + FullLine("a", "x") + FullLine("b", "\"y"), {});
    for (const auto& language : report.languages) EXPECT_TRUE(language.missing.empty() && language.empty.empty());
    // "b" and eleven cells ",t0" to ",t10" and a comma: the quote is character 37 of line 3.
    EXPECT_EQ(Places(report.faults), (std::vector<Where>{{3, 37}}));
    EXPECT_FALSE(report.ok());
}

TEST(CheckTranslations, SortsKeysWithoutATextByLanguage) {
    // Thai is the last column: the short line has no Thai cell, the blank line an empty one (a
    // line-feed escape alone counts as text), a repeated key takes its last line, and a required key
    // without any line is missing everywhere.
    std::string text = Header() + FullLine("full", "x") + FullLine("blank", "") + FullLine("escape", "\\n");
    text += "short,only english\n" + FullLine("again", "") + FullLine("again", "z");
    const std::vector<std::string> required = {"full", "needed"};
    const TranslationCheckReport report = CheckTranslations(text, required);
    EXPECT_EQ(report.keys, (std::vector<std::string>{"full", "blank", "escape", "short", "again", "needed"}));
    const auto& thai = Of(report, "thai");
    EXPECT_EQ(thai.missing, (std::vector<std::string>{"short", "needed"}));
    EXPECT_EQ(thai.empty, (std::vector<std::string>{"blank"}));
    const auto& english = Of(report, "english");
    EXPECT_EQ(english.missing, (std::vector<std::string>{"needed"}));
    EXPECT_TRUE(english.empty.empty());
    EXPECT_FALSE(report.ok());
}

TEST(CheckTranslations, ALanguageWithoutAColumnMissesEveryKey) {
    const std::vector<std::string> required = {"needed"};
    const TranslationCheckReport report = CheckTranslations("key,english,french\nk,Key,Clé\n", required);
    EXPECT_TRUE(report.faults.empty());
    EXPECT_TRUE(Of(report, "french").inHeader);
    EXPECT_EQ(Of(report, "french").missing, (std::vector<std::string>{"needed"}));
    const auto& german = Of(report, "german");
    EXPECT_FALSE(german.inHeader);
    EXPECT_EQ(german.missing, (std::vector<std::string>{"k", "needed"}));
    EXPECT_FALSE(report.ok());
}

}  // namespace
}  // namespace orvanta
