// The translation table built into the game: its header, a text in every cell, and every key the
// game uses, both the keys written in the code and those formed from the game's content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "game/locale/CSVAsset.h"
#include "game/locale/Languages.h"
#include "game/locale/TranslationCheck.h"
#include "game/locale/TranslationKeys.h"
#include "game/locale/TranslationManager.h"
#include "tests/support/LogCapture.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

std::string_view Table() { return AllLanguagesAsset().csvFile.value(); }

// Every line of the table after the header, as cells.
std::vector<std::vector<std::string>> Rows() {
    std::vector<std::vector<std::string>> rows;
    const auto lines = TranslationManager::SplitCsvLines(Table());
    for (size_t i = 1; i < lines.size(); ++i) rows.push_back(TranslationManager::SplitCsvLine(lines[i]));
    return rows;
}

std::set<std::string> TableKeys() {
    std::set<std::string> keys;
    for (const auto& row : Rows()) keys.insert(row.front());
    return keys;
}

TEST(ShippedTable, HeaderIsTheKeyColumnAndTheTwelveLanguagesInSelectorOrder) {
    const auto lines = TranslationManager::SplitCsvLines(Table());
    ASSERT_FALSE(lines.empty());
    std::vector<std::string_view> expected = {"key"};
    expected.insert(expected.end(), kLanguageNames.begin(), kLanguageNames.end());
    EXPECT_EQ(TranslationManager::SplitCsvHeader(lines.front()), expected);
}

TEST(ShippedTable, EveryLineHasOneKeyOnceAndATextInEveryLanguage) {
    std::map<std::string, int> seen;
    for (const auto& row : Rows()) {
        ++seen[row.front()];
        EXPECT_EQ(row.size(), kLanguageNames.size() + 1) << "line of key \"" << row.front() << "\"";
        EXPECT_FALSE(row.front().empty());
        for (size_t c = 1; c < row.size(); ++c)
            EXPECT_FALSE(TranslationManager::UnescapeLineFeeds(row[c]).empty())
                << "key \"" << row.front() << "\", " << kLanguageNames[c - 1];
    }
    for (const auto& [key, count] : seen) EXPECT_EQ(count, 1) << "key \"" << key << "\" is on several lines";
}

TEST(ShippedTable, LoadsInEveryLanguageWithoutALogLine) {
    engine::test::LogCapture log;
    for (std::string_view language : kLanguageNames) {
        ASSERT_TRUE(TranslationManager::LoadTranslations(&AllLanguagesAsset(), language)) << language;
        EXPECT_EQ(TranslationManager::appStrings->size(), TableKeys().size()) << language;
    }
    EXPECT_TRUE(log.lines().empty());
}

// The keys the game forms from its content, checked with the same report as
// `orvanta-tool translations check`.
TEST(ShippedTable, HoldsTheKeysOfTheLossCausesMissionsPlanetsAndParts) {
    const std::vector<std::string> required = GameContentTranslationKeys();
    // Five causes, seven missions, the eleven bodies from the Sun to Europa and thirty parts at least.
    EXPECT_GE(required.size(), 5u + 14u + 11u + 90u);
    for (const char* key : {"failure.overheat", "mission7.description", "planets.the Sun.displayname",
                            "planets.Phobos.displayname", "Fuel Tank.displayname", "Fuel Tank.description",
                            "Engine Small"})
        EXPECT_NE(std::find(required.begin(), required.end(), key), required.end()) << key;
    const TranslationCheckReport report = CheckTranslations(Table(), required);
    for (const auto& language : report.languages) {
        EXPECT_TRUE(language.inHeader) << language.name;
        for (const auto& key : language.missing) ADD_FAILURE() << language.name << ": missing " << key;
        for (const auto& key : language.empty) ADD_FAILURE() << language.name << ": empty " << key;
    }
    EXPECT_TRUE(report.ok());
}

// --- keys written in the code --------------------------------------------------------------

std::string ReadSource(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct KeyUse {
    std::string key;
    std::string where;
};

// The tokens of a C++ source that matter here: identifiers, string literals (their text as
// written, escapes untouched) and single punctuation characters. Comments, character literals,
// raw strings and numbers are skipped.
struct Token {
    enum Kind { Identifier, Literal, Punctuation } kind;
    std::string text;
};

std::vector<Token> Tokens(const std::string& s) {
    std::vector<Token> tokens;
    const auto isIdent = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            if (i == std::string::npos) break;
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"' && (i == 0 || !isIdent(s[i - 1]))) {
            const size_t open = s.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
            i = s.find(close, open);
            if (i == std::string::npos) break;
            i += close.size();
        } else if (c == '"' || c == '\'') {
            size_t j = i + 1;
            while (j < s.size() && s[j] != c && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
            if (c == '"') tokens.push_back({Token::Literal, s.substr(i + 1, j - i - 1)});
            i = j + 1;
        } else if (isIdent(c)) {
            size_t j = i;
            while (j < s.size() && isIdent(s[j])) ++j;
            if (!std::isdigit(static_cast<unsigned char>(c))) tokens.push_back({Token::Identifier, s.substr(i, j - i)});
            i = j;
        } else {
            if (!std::isspace(static_cast<unsigned char>(c))) tokens.push_back({Token::Punctuation, std::string(1, c)});
            ++i;
        }
    }
    return tokens;
}

bool IsLookupOrMessage(const std::string& name) {
    return name == "Text" || name == "TranslateText" || name.rfind("GenerateFadeText", 0) == 0 || name == "GenerateWindow";
}

// Shaped like a key of a table namespace: "fadetext.docked", "planner.parts", "window.x.y".
bool IsKeyShaped(const std::string& text, const std::set<std::string>& namespaces) {
    static const std::regex shape(R"(^([a-z][a-z0-9_]*)(\.[A-Za-z0-9_]+)+$)");
    static const std::set<std::string> fileExtensions = {"build", "png", "txt", "json", "info", "csv", "glsl", "log", "wav"};
    std::smatch match;
    return std::regex_match(text, match, shape) && namespaces.contains(match[1].str()) &&
           !fileExtensions.contains(text.substr(text.rfind('.') + 1));
}

// String literals of the game's code that are translation keys:
//   - the literal arguments of the lookups (only the first of TranslateText, whose second is its
//     fallback text) and of the message functions (except the window title
//     colours "Red" and "Blue", and the pieces of a key joined at run time, which begin or end
//     with a full stop);
//   - every literal shaped like a key of one of the table's namespaces (message keys, also the
//     object names of translatable interface texts), except file names.
std::vector<KeyUse> KeysUsedByTheCode(const std::set<std::string>& namespaces) {
    const fs::path root = fs::path(ORVANTA_SOURCE_ASSETS).parent_path();
    std::vector<KeyUse> uses;
    for (const char* folder : {"game", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::vector<Token> tokens = Tokens(ReadSource(entry.path()));
            const std::string where = fs::relative(entry.path(), root).string();
            for (size_t t = 0; t < tokens.size(); ++t) {
                const Token& token = tokens[t];
                if (token.kind == Token::Literal && IsKeyShaped(token.text, namespaces)) uses.push_back({token.text, where});
                if (token.kind != Token::Identifier || !IsLookupOrMessage(token.text) || t + 1 == tokens.size() ||
                    tokens[t + 1].text != "(")
                    continue;
                // TranslateText's second argument is the text shown without an entry, not a key.
                const bool onlyFirstArgument = token.text == "TranslateText";
                int depth = 0;
                int argument = 0;
                for (size_t a = t + 1; a < tokens.size(); ++a) {
                    const Token& arg = tokens[a];
                    if (arg.kind == Token::Punctuation && arg.text == "(") ++depth;
                    if (arg.kind == Token::Punctuation && arg.text == ")" && --depth == 0) break;
                    if (arg.kind == Token::Punctuation && arg.text == "," && depth == 1) ++argument;
                    if (onlyFirstArgument && argument > 0) continue;
                    if (arg.kind != Token::Literal || arg.text.empty() || arg.text == "Red" || arg.text == "Blue") continue;
                    if (arg.text.front() == '.' || arg.text.back() == '.') continue;
                    uses.push_back({arg.text, where});
                }
            }
        }
    }
    return uses;
}

TEST(ShippedTable, HoldsEveryKeyTheCodeUses) {
    const std::set<std::string> keys = TableKeys();
    std::set<std::string> namespaces;
    for (const std::string& key : keys) {
        const size_t dot = key.find('.');
        const std::string first = key.substr(0, dot);
        if (dot != std::string::npos && std::regex_match(first, std::regex("[a-z][a-z0-9_]*"))) namespaces.insert(first);
    }
    for (const char* expected : {"fadetext", "window", "pause", "mission", "failure", "planets", "planner", "spacecraft"})
        EXPECT_TRUE(namespaces.contains(expected)) << expected;

    const std::vector<KeyUse> uses = KeysUsedByTheCode(namespaces);
    for (const KeyUse& use : uses) EXPECT_TRUE(keys.contains(use.key)) << "\"" << use.key << "\" in " << use.where;
}

}  // namespace
}  // namespace orvanta
