#pragma once
// Checks a translation table: for every language of the game, the keys that have no text in it.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

struct TranslationCheckReport {
    struct Language {
        std::string name;
        bool inHeader = true;               // the header has a column for it
        std::vector<std::string> missing;   // no line, or a line without this language's cell
        std::vector<std::string> empty;     // a cell with no text
    };
    std::vector<Language> languages;        // in the order of kLanguageNames
    std::vector<std::string> keys;          // every key checked, in table order, then the required ones
    bool ok() const;
};

// Reads the table as the game does (same line splitting, header, cells and last-line-wins rule)
// and checks, for each language of kLanguageNames, every key of the table plus every key of
// `required` (keys the game uses that the table must hold).
TranslationCheckReport CheckTranslations(std::string_view csvText, std::span<const std::string> required);

}  // namespace orvanta
