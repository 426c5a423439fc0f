#pragma once
// Checks a translation table: the faults that keep it from being read as its author meant, and,
// for every language of the game, the keys that have no text in it.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// One fault of a table's text, where it begins.
struct TableFault {
    size_t line = 0;    // the line of the file, from 1, blank lines counted; 0: the text as a whole
    size_t column = 0;  // the character of that line, from 1; 0: the line as a whole
    std::string reason;
};

// The faults of a table's text: a text without any line (no header); when `language` is given, a
// header without its column; and every line after the header whose quoted cell is never closed:
// the game then reads the rest of that line as one cell, so the texts after the quote land in the
// wrong language or nowhere; and every line after the header with bytes that are not well-formed
// UTF-8 (where they start). The header is split without quoting and has no such fault.
std::vector<TableFault> FindTableFaults(std::string_view csvText, std::string_view language = {});

struct TranslationCheckReport {
    struct Language {
        std::string name;
        bool inHeader = true;               // the header has a column for it
        std::vector<std::string> missing;   // no line, or a line without this language's cell
        std::vector<std::string> empty;     // a cell with no text
    };
    std::vector<TableFault> faults;         // FindTableFaults of the text (a missing column is not one)
    std::vector<Language> languages;        // in the order of kLanguageNames
    std::vector<std::string> keys;          // every key checked, in table order, then the required ones
    bool ok() const;
};

// Reads the table as the game does (same line splitting, header, cells and last-line-wins rule)
// and checks, for each language of kLanguageNames, every key of the table plus every key of
// `required` (keys the game uses that the table must hold).
TranslationCheckReport CheckTranslations(std::string_view csvText, std::span<const std::string> required);

}  // namespace orvanta
