#include "game/locale/TranslationCheck.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "game/locale/Languages.h"
#include "game/locale/TranslationManager.h"

namespace orvanta {

bool TranslationCheckReport::ok() const {
    return std::all_of(languages.begin(), languages.end(), [](const Language& l) {
        return l.inHeader && l.missing.empty() && l.empty.empty();
    });
}

TranslationCheckReport CheckTranslations(std::string_view csvText, std::span<const std::string> required) {
    TranslationCheckReport report;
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
