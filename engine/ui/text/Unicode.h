#pragma once
// UTF-8 decoding and the line-break rules interface text uses.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui::text {

// The characters of the text; a malformed sequence (a stray byte, an overlong form, a surrogate,
// a cut-off sequence) becomes U+FFFD. byteOffsets[i] is where character i starts; one more entry
// holds the length of the text.
void DecodeUtf8(std::string_view utf8, std::u32string& characters, std::vector<uint32_t>& byteOffsets);
void AppendUtf8(char32_t c, std::string& out);

// Spaces a line may end in without them counting towards its width.
bool IsBreakingSpace(char32_t c);
// Han, kana, Hangul syllables and full-width forms: a line may break on either side of them.
bool IsIdeographic(char32_t c);
// A line may break between these two characters (before `next`), leaving `previous` at the end.
bool MayBreakBetween(char32_t previous, char32_t next);

}  // namespace engine::ui::text
