#pragma once
// The twelve languages of the game, in the order of the settings screen's language selector.
// The names are also the column names of the translation table's header.
#include <array>
#include <string>
#include <string_view>

namespace orvanta {

inline constexpr std::array<std::string_view, 12> kLanguageNames = {
    "english", "portuguese", "spanish", "russian",  "ukrainian", "chinese",
    "japanese", "german",    "french",  "hindi",    "indonesian", "thai",
};

// The selector index of a language name (exact, case-sensitive); -1 for a name not in the list.
int LanguageIndex(std::string_view name);

// The language name at a selector index; empty for an index outside the list.
std::string_view LanguageName(int index);

// The language chosen on the very first run from the system's language, given as a locale name
// ("pt_BR.UTF-8", "de-DE", "zh-Hans", "ja"): Portuguese, Spanish, Russian, Ukrainian, Chinese,
// Japanese, German, French, Indonesian and Thai give that language; every other language gives
// "english" (Hindi is reached through the selector only).
std::string_view LanguageForSystemLocale(std::string_view locale);

// The system's language as the locale variables name it (LC_ALL, then LC_MESSAGES, then LANG:
// "de_DE.UTF-8"); empty when none is set.
std::string SystemLocaleName();

}  // namespace orvanta
