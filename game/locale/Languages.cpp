/*
 * Converts between language names and selector indices, and picks the first-run language by
 * reducing a locale name to its lower-case language code and looking that up in a fixed table.
 */
#include "game/locale/Languages.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace orvanta {

int LanguageIndex(std::string_view name) {
    for (size_t i = 0; i < kLanguageNames.size(); ++i)
        if (kLanguageNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::string_view LanguageName(int index) {
    if (index < 0 || index >= static_cast<int>(kLanguageNames.size())) return {};
    return kLanguageNames[static_cast<size_t>(index)];
}

std::string_view LanguageForSystemLocale(std::string_view locale) {
    // The language code is everything before the first territory, script, encoding or modifier
    // separator: "pt_BR.UTF-8" -> "pt", "zh-Hans" -> "zh".
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    struct Mapping {
        std::string_view code;
        std::string_view language;
    };
    // Indonesian appears twice because "in" is the older code for "id". A locale such as "C" or
    // "POSIX" matches no entry and falls through to English.
    static constexpr Mapping kMappings[] = {
        {"pt", "portuguese"}, {"es", "spanish"}, {"ru", "russian"},    {"uk", "ukrainian"},
        {"zh", "chinese"},    {"ja", "japanese"}, {"de", "german"},    {"fr", "french"},
        {"id", "indonesian"}, {"in", "indonesian"}, {"th", "thai"},
    };
    for (const Mapping& m : kMappings)
        if (m.code == code) return m.language;
    return "english";
}

std::string SystemLocaleName() {
    // A variable that is set but empty is skipped: with LC_ALL="" and LANG="de_DE.UTF-8" the
    // result is "de_DE.UTF-8".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return "";
}

}  // namespace orvanta
