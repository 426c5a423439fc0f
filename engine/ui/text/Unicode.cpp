/*
 * Converts between UTF-8 and code points and decides where a line of text may wrap. DecodeUtf8
 * yields characters together with their byte offsets, so a position found among the characters can
 * be mapped back to the source bytes. MayBreakBetween looks at one pair of neighbours and combines
 * the space, ideograph and punctuation tests below, with prohibitions taking precedence over
 * permissions. The functions keep no state between calls.
 */
#include "engine/ui/text/Unicode.h"

namespace engine::ui::text {

// Each pass of the loop adds one offset and one character, which keeps the two arrays in step. For
// the bytes E2 82 AC the lead gives 2, and two steps of six bits give 0x82 and then 0x20AC. Empty
// text gives no characters and the single offset 0.
void DecodeUtf8(std::string_view s, std::u32string& out, std::vector<uint32_t>& offsets) {
    out.clear();
    offsets.clear();
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        offsets.push_back(static_cast<uint32_t>(i));
        const auto b0 = static_cast<unsigned char>(s[i]);
        int length = 0;
        char32_t c = 0;
        char32_t min = 0;
        if (b0 < 0x80) {
            length = 1;
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            length = 2;
            c = b0 & 0x1F;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3;
            c = b0 & 0x0F;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4;
            c = b0 & 0x07;
            min = 0x10000;
        }
        // Length is still 0 for a stray continuation byte or a lead of F8 and above; the second
        // test keeps the loop below from reading past the end.
        bool ok = length > 0 && i + static_cast<size_t>(length) <= n;
        for (int k = 1; ok && k < length; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) ok = false;
            else c = (c << 6) | (b & 0x3F);
        }
        // The bytes C0 80 decode to 0, which is below the two-byte minimum 0x80, so this overlong
        // form is rejected.
        if (ok && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            // Skip the lead byte and any continuation bytes that follow it.
            out.push_back(U'\uFFFD');
            ++i;
            while (i < n && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(length);
    }
    offsets.push_back(static_cast<uint32_t>(n));
}

// Expects a valid code point, as surrogates and values above 0x10FFFF are not checked for here.
void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// U+2007 is left out because it is a no-break space, as is U+00A0.
bool IsBreakingSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000' || (c >= 0x2000 && c <= 0x200A && c != 0x2007); }

bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||    // radicals, CJK punctuation, kana, Han
           (c >= 0xAC00 && c <= 0xD7AF) ||    // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||    // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);    // supplementary ideographs
}

namespace {

// Characters a line should not start with (closing punctuation, small kana, prolonged sound mark).
bool NoLineStart(char32_t c) {
    switch (c) {
        case U'、': case U'。': case U'，': case U'．': case U'・': case U'：': case U'；': case U'！':
        case U'？': case U'）': case U'」': case U'』': case U'】': case U'〕': case U'》': case U'〉':
        case U'ー': case U'ぁ': case U'ぃ': case U'ぅ': case U'ぇ': case U'ぉ': case U'っ': case U'ゃ':
        case U'ゅ': case U'ょ': case U'ァ': case U'ィ': case U'ゥ': case U'ェ': case U'ォ': case U'ッ':
        case U'ャ': case U'ュ': case U'ョ': case U'々': case U')': case U']': case U'}': case U',':
        case U'.': case U'!': case U'?': case U':': case U';':
            return true;
        default: return false;
    }
}

// Characters a line should not end with (opening brackets).
bool NoLineEnd(char32_t c) {
    switch (c) {
        case U'（': case U'「': case U'『': case U'【': case U'〔': case U'《': case U'〈': case U'(':
        case U'[': case U'{':
            return true;
        default: return false;
    }
}

}  // namespace

// The order of the tests matters. U+3000 and the CJK punctuation also count as ideographic, so the
// refusals must come before the last line. A break is allowed between 日 and 本 but not between 本
// and 。, and a space followed by '!' gives none either.
bool MayBreakBetween(char32_t previous, char32_t next) {
    if (IsBreakingSpace(next)) return false;  // spaces stay at the end of the line before
    if (NoLineStart(next) || NoLineEnd(previous)) return false;
    if (IsBreakingSpace(previous)) return true;
    if (previous == U'-' || previous == U'\u2010' || previous == U'/') return true;
    return IsIdeographic(previous) || IsIdeographic(next);
}

}  // namespace engine::ui::text
