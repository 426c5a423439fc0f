# Turns the translation table assets/translations/all_languages.csv into one C++ source, so the
# game carries every text inside the binary, byte for byte.
# Usage: cmake -DCSV=<all_languages.csv> -DOUT=<generated .cpp> -P EmbedTranslations.cmake
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/WriteIfChanged.cmake")
file(READ "${CSV}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Sixteen bytes a line: "0xAB," each.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
set(content "// Generated from assets/translations/all_languages.csv by game/locale/EmbedTranslations.cmake. Do not edit.
#include <cstddef>

namespace orvanta::detail {

extern const unsigned char kAllLanguagesCsv[];
extern const size_t kAllLanguagesCsvSize;
// One byte more than the table, so an empty table still makes a valid array.
const unsigned char kAllLanguagesCsv[] = {
    ${bytes}0x00};
const size_t kAllLanguagesCsvSize = ${size};

}  // namespace orvanta::detail
")
write_if_changed("${OUT}" "${content}")
