// The language names: selector order, look-ups, and the first-run choice from the system's language.
#include <gtest/gtest.h>

#include "game/locale/Languages.h"

namespace orvanta {
namespace {

TEST(Languages, NamesFollowTheSelectorOrder) {
    const std::vector<std::string_view> expected = {"english", "portuguese", "spanish", "russian",
                                                    "ukrainian", "chinese",   "japanese", "german",
                                                    "french",  "hindi",      "indonesian", "thai"};
    // The order is part of the contract, because names and indexes are converted into each other;
    // a new language in the middle would shift those after it.
    ASSERT_EQ(std::vector<std::string_view>(kLanguageNames.begin(), kLanguageNames.end()), expected);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(LanguageIndex(LanguageName(i)), i);
    }
    // Look-up is case-sensitive and gives -1 for an unknown name. In the other direction, an index
    // outside 0 to 11 gives an empty name instead of reading past the list.
    EXPECT_EQ(LanguageIndex("English"), -1);
    EXPECT_EQ(LanguageIndex(""), -1);
    EXPECT_EQ(LanguageName(-1), "");
    EXPECT_EQ(LanguageName(12), "");
}

struct LocaleCase {
    const char* locale;
    const char* language;
};

class SystemLocales : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(SystemLocales, ChooseTheSameLanguageOrEnglish) {
    EXPECT_EQ(LanguageForSystemLocale(GetParam().locale), GetParam().language);
}

// Region, encoding and modifier do not affect the choice, nor does case: "DE_de" still gives
// German. Both Chinese forms share one language, and whatever is not recognised, including an
// empty locale, ends at English.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemLocales,
    ::testing::Values(LocaleCase{"pt_BR.UTF-8", "portuguese"}, LocaleCase{"es-MX", "spanish"},
                      LocaleCase{"ru_RU", "russian"}, LocaleCase{"uk_UA.UTF-8", "ukrainian"},
                      LocaleCase{"zh-Hans", "chinese"}, LocaleCase{"zh_TW", "chinese"}, LocaleCase{"ja", "japanese"},
                      LocaleCase{"DE_de", "german"}, LocaleCase{"fr_CA@euro", "french"},
                      LocaleCase{"id_ID", "indonesian"}, LocaleCase{"th_TH", "thai"},
                      LocaleCase{"hi_IN", "english"},  // Hindi only through the selector
                      LocaleCase{"en_GB", "english"}, LocaleCase{"it_IT", "english"}, LocaleCase{"C", "english"},
                      LocaleCase{"", "english"}, LocaleCase{"portuguese", "english"}));

}  // namespace
}  // namespace orvanta
