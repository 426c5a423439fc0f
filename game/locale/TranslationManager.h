#pragma once
// The translation table: every text the game shows is looked up by a key ("fadetext.docked",
// "planets.Earth.displayname") in the table of the player's language, built from the CSV asset
// "all_languages" that holds every key with its text in every language, one column per language.
//
// CSV rules of the table:
//   - the text is split into lines at every CR LF, lone CR or lone LF; empty lines are dropped;
//   - the first line is the header, split at every comma without quoting: the key column, then one
//     column per language, named as in kLanguageNames;
//   - every further line is a key and one cell per language, split by SplitCsvLine, so a cell may
//     hold commas when it is quoted;
//   - in a cell, backslash + "n", backslash + space + "n" and backslash + space + "N" become line feeds;
//   - a key on several lines takes the text of the last one.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "game/locale/CSVAsset.h"

namespace engine {
class GameObject;
}

namespace orvanta {

class PartsList;

class TranslationManager : public engine::Component {
public:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Table = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    // The table of the current language: absent until the first successful load, then replaced
    // whole by every successful load. It survives scene changes.
    static inline std::optional<Table> appStrings;

    // Scene data: the CSV asset (the game's own table unless a scene gives another), the part
    // catalogue whose names and descriptions are translated (none: not translated), and the
    // interface objects collected for translation so far.
    const CSVAsset* all_languages = &AllLanguagesAsset();
    PartsList* OrvantaParts = nullptr;
    std::vector<engine::Ref<engine::GameObject>> allUIChildren;

    // Builds the table for SettingsManager::language from all_languages.
    void LoadTranslations();
    // Builds the table for `language` from `asset`. On a missing asset or text, an empty text or
    // a language missing from the header, logs why and keeps the previous table (returns false).
    static bool LoadTranslations(const CSVAsset* asset, std::string_view language);

    // The text for id; id itself when the table has no non-empty text for it. Logs
    // "String ID not found or translations not loaded: <id>" when the key is absent or no table
    // has been loaded (a key present with an empty text falls back without a log line).
    static std::string Text(std::string_view id);
    // The text for stringId; originalText when the table has no non-empty text for it. Logs
    // "String ID not found: <stringId>" when the key is absent or no table has been loaded.
    static std::string TranslateText(std::string_view stringId, std::string_view originalText);

    // Translates the interface texts under the object "UI" (objects tagged "TranslatableText",
    // keyed by their object name, their current text as the fallback) and the part catalogue
    // ("<part name>.displayname" and "<part name>.description").
    void TranslateGame();

    // The lines of a CSV text: split at CR LF, lone CR and lone LF, empty lines dropped.
    static std::vector<std::string_view> SplitCsvLines(std::string_view text);
    // The cells of one line. A double quote flips an in-quotes flag; a comma outside quotes ends
    // the cell. Double quotes at the start and end of every cell are removed; nothing else is
    // changed (no trimming, no unescaping of doubled quotes).
    static std::vector<std::string> SplitCsvLine(std::string_view line);
    // The cells of the header line, split at every comma with no quoting.
    static std::vector<std::string_view> SplitCsvHeader(std::string_view line);
    // The text of a cell with its line-feed escapes replaced.
    static std::string UnescapeLineFeeds(std::string_view cell);

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(appStrings);
};

}  // namespace orvanta
