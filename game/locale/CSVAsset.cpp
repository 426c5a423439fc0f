#include "game/locale/CSVAsset.h"

#include <cstddef>

namespace orvanta::detail {
// Written at build time from assets/translations/all_languages.csv (game/locale/EmbedTranslations.cmake).
extern const unsigned char kAllLanguagesCsv[];
extern const size_t kAllLanguagesCsvSize;
}  // namespace orvanta::detail

namespace orvanta {

const CSVAsset& AllLanguagesAsset() {
    static const CSVAsset asset{
        "all_languages",
        std::string_view(reinterpret_cast<const char*>(detail::kAllLanguagesCsv), detail::kAllLanguagesCsvSize)};
    return asset;
}

}  // namespace orvanta
