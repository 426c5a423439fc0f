#include "game/locale/TranslationCheck.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "game/locale/Languages.h"
#include "game/locale/TranslationManager.h"

namespace orvanta {
namespace {

// The line breaks in a stretch of text: CR LF, a lone CR and a lone LF count one each.
size_t LineBreaks(std::string_view text) {
    size_t breaks = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') ++breaks;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return breaks;
}

// The character at a byte offset of a UTF-8 line, counted from 1.
size_t ColumnOf(std::string_view line, size_t offset) {
    size_t column = 1;
    for (size_t i = 0; i < offset; ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++column;
    return column;
}

// The offset of the double quote that opened a cell still open at the end of the line, following
// the quoted-cell rule (every quote flips the flag; a comma only ends a cell outside quotes); npos
// when the line ends outside quotes.
size_t UnclosedQuote(std::string_view line) {
    bool inQuotes = false;
    size_t opened = std::string_view::npos;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '"') continue;
        inQuotes = !inQuotes;
        if (inQuotes) opened = i;
    }
    return inQuotes ? opened : std::string_view::npos;
}

}  // namespace

namespace {

// Where the first byte that does not belong to well-formed UTF-8 sits in text (overlong forms,
// surrogates and values past U+10FFFF included), or npos.
size_t FirstBadUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        unsigned lowest = 0x80, highest = 0xBF;  // the second byte's range
        if (b < 0x80) length = 1;
        else if (b >= 0xC2 && b <= 0xDF) length = 2;
        else if (b >= 0xE0 && b <= 0xEF) length = 3, lowest = b == 0xE0 ? 0xA0 : 0x80, highest = b == 0xED ? 0x9F : 0xBF;
        else if (b >= 0xF0 && b <= 0xF4) length = 4, lowest = b == 0xF0 ? 0x90 : 0x80, highest = b == 0xF4 ? 0x8F : 0xBF;
        else return i;
        if (i + length > text.size()) return i;
        for (size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if (k == 1 ? (c < lowest || c > highest) : (c < 0x80 || c > 0xBF)) return i;
        }
        i += length;
    }
    return std::string_view::npos;
}

}  // namespace

std::vector<TableFault> FindTableFaults(std::string_view csvText, std::string_view language) {
    std::vector<TableFault> faults;
    const std::vector<std::string_view> lines = TranslationManager::SplitCsvLines(csvText);
    if (lines.empty()) {
        faults.push_back({0, 0, "the table has no line, not even the header of the key and language columns"});
        return faults;
    }
    // The lines are views into the text: the breaks before each one give its number in the file.
    size_t lineNumber = 1 + LineBreaks(csvText.substr(0, static_cast<size_t>(lines.front().data() - csvText.data())));
    if (!language.empty()) {
        const std::vector<std::string_view> header = TranslationManager::SplitCsvHeader(lines.front());
        if (std::find(header.begin(), header.end(), language) == header.end())
            faults.push_back({lineNumber, 0, "the header has no column named \"" + std::string(language) + "\""});
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        const size_t previousEnd = static_cast<size_t>(lines[i - 1].data() + lines[i - 1].size() - csvText.data());
        const size_t start = static_cast<size_t>(lines[i].data() - csvText.data());
        lineNumber += LineBreaks(csvText.substr(previousEnd, start - previousEnd));
        if (const size_t bad = FirstBadUtf8(lines[i]); bad != std::string_view::npos)
            faults.push_back({lineNumber, ColumnOf(lines[i], bad),
                              "bytes that are not UTF-8 start here, so the text cannot be shown as written"});
        const size_t quote = UnclosedQuote(lines[i]);
        if (quote == std::string_view::npos) continue;
        faults.push_back({lineNumber, ColumnOf(lines[i], quote),
                          "the quoted cell that opens here is never closed, so the rest of the line reads as one cell"});
    }
    return faults;
}

bool TranslationCheckReport::ok() const {
    if (!faults.empty()) return false;
    return std::all_of(languages.begin(), languages.end(), [](const Language& l) {
        return l.inHeader && l.missing.empty() && l.empty.empty();
    });
}

TranslationCheckReport CheckTranslations(std::string_view csvText, std::span<const std::string> required) {
    TranslationCheckReport report;
    report.faults = FindTableFaults(csvText);
    const std::vector<std::string_view> lines = TranslationManager::SplitCsvLines(csvText);
    std::vector<std::string_view> header;
    if (!lines.empty()) header = TranslationManager::SplitCsvHeader(lines.front());

    // The cells of the last line of each key, as the table keeps them.
    std::unordered_map<std::string, std::vector<std::string>> rows;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells = TranslationManager::SplitCsvLine(lines[i]);
        std::string key = cells.front();
        if (!rows.contains(key)) report.keys.push_back(key);
        rows.insert_or_assign(std::move(key), std::move(cells));
    }
    for (const std::string& key : required)
        if (!rows.contains(key) && std::find(report.keys.begin(), report.keys.end(), key) == report.keys.end())
            report.keys.push_back(key);

    for (std::string_view language : kLanguageNames) {
        TranslationCheckReport::Language& result = report.languages.emplace_back();
        result.name = std::string(language);
        const auto column = std::find(header.begin(), header.end(), language);
        result.inHeader = column != header.end();
        const size_t index = static_cast<size_t>(column - header.begin());
        for (const std::string& key : report.keys) {
            const auto row = rows.find(key);
            if (!result.inHeader || row == rows.end() || index >= row->second.size())
                result.missing.push_back(key);
            else if (TranslationManager::UnescapeLineFeeds(row->second[index]).empty())
                result.empty.push_back(key);
        }
    }
    return report;
}

}  // namespace orvanta
