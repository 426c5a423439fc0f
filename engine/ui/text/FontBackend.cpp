/*
 * Finds font files through fontconfig, opens them with FreeType and HarfBuzz, and offers shaping,
 * metrics and glyph bitmaps on top. A caller first gets a chain (an ordered list of faces for a
 * family and language, or for one file), then asks FaceFor which face serves each character, and
 * passes that face to Shape, Metrics and Rasterize. Faces and chains are plain indices into
 * vectors that grow but do not shrink, so an id stays valid as long as the backend. Lookups,
 * failed ones included, are cached, which keeps fontconfig searches and log messages rare.
 */
#include "engine/ui/text/FontBackend.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb.h>

#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/ProcessState.h"
#include "engine/platform/Log.h"

namespace engine::ui::text {

namespace {

// Pads to at least four digits: U+0041, but U+1F600 in full.
std::string Hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// Compares the beginning, so region variants such as "zh-tw" count too.
bool IsCjkLanguage(const std::string& lang) {
    return lang.rfind("ja", 0) == 0 || lang.rfind("ko", 0) == 0 || lang.rfind("zh", 0) == 0;
}

// The language fontconfig is asked for when looking for a face for a character of this script.
std::string LanguageForScript(hb_script_t script, const std::string& textLanguage) {
    switch (script) {
        // Han characters are shared by several languages that draw them differently, so a text
        // language that uses them is kept and others fall back to "zh-cn".
        case HB_SCRIPT_HAN: return IsCjkLanguage(textLanguage) ? textLanguage : "zh-cn";
        case HB_SCRIPT_HIRAGANA:
        case HB_SCRIPT_KATAKANA: return "ja";
        case HB_SCRIPT_HANGUL: return "ko";
        case HB_SCRIPT_THAI: return "th";
        case HB_SCRIPT_DEVANAGARI: return "hi";
        case HB_SCRIPT_CYRILLIC: return "ru";
        case HB_SCRIPT_GREEK: return "el";
        case HB_SCRIPT_ARABIC: return "ar";
        case HB_SCRIPT_HEBREW: return "he";
        default: return textLanguage;
    }
}

}  // namespace

// The library handles and all caches. It owns them: the destructor releases what the constructor
// and LoadFace created.
struct FontBackend::Impl {
    // One font file opened twice: FreeType renders the glyphs and HarfBuzz shapes them. Glyph
    // indices from shaping fit the rendering because both read the same file and face index.
    struct Face {
        std::string path;
        int index = 0;
        std::string name;
        FT_Face ft = nullptr;
        hb_blob_t* blob = nullptr;
        hb_face_t* hbFace = nullptr;
        hb_font_t* hbFont = nullptr;
        // The size FreeType is currently set to; 0 before the first glyph is rendered.
        int ftPixelSize = 0;
        std::unordered_map<int, FaceMetrics> metrics;
    };
    // The faces to try, in order. The first is the primary one; fallbacks found for single
    // characters are added behind it.
    struct Chain {
        std::string family;
        std::string language;
        bool fallbacks = true;
        std::vector<int> faces;
        // The answer per character, -1 for characters no face has.
        std::unordered_map<char32_t, int> resolved;
    };

    FT_Library ft = nullptr;
    FcConfig* config = nullptr;
    hb_buffer_t* buffer = nullptr;
    // Held by pointer so that a Face keeps its address when the vector grows.
    std::vector<std::unique_ptr<Face>> faces;
    std::map<std::pair<std::string, int>, int> faceByFile;
    std::vector<Chain> chains;
    std::map<std::pair<std::string, std::string>, int> chainByKey;
    std::set<char32_t> loggedMissing;

    // Either library may fail to start. The null handle then makes LoadFace or Match return -1, so
    // callers find no faces instead of crashing.
    Impl() {
        if (FT_Init_FreeType(&ft) != 0) {
            ft = nullptr;
            Log::Error("Fonts: FreeType could not be started; interface text will not be drawn");
        }
        config = FcInitLoadConfigAndFonts();
        if (!config) Log::Error("Fonts: fontconfig could not load its configuration; interface text will not be drawn");
        buffer = hb_buffer_create();
    }

    ~Impl() {
        // Faces are closed before the library, since FT_Done_FreeType destroys the faces still
        // open in it.
        for (auto& f : faces) {
            hb_font_destroy(f->hbFont);
            hb_face_destroy(f->hbFace);
            hb_blob_destroy(f->blob);
            if (f->ft) FT_Done_Face(f->ft);
        }
        hb_buffer_destroy(buffer);
        if (config) FcConfigDestroy(config);
        if (ft) FT_Done_FreeType(ft);
    }

    // Returns the face's id, or -1 when it cannot be used. Failures are stored as well, so a
    // broken file is opened and logged once however many texts ask for it.
    int LoadFace(const std::string& path, int index) {
        if (auto it = faceByFile.find({path, index}); it != faceByFile.end()) return it->second;
        int id = -1;
        FT_Face face = nullptr;
        if (!ft) {
            // FreeType failed to start: logged once already.
        } else if (FT_Error e = FT_New_Face(ft, path.c_str(), index, &face); e != 0) {
            Log::Error("Fonts: " + path + " (face " + std::to_string(index) + ") could not be read by FreeType (error " +
                       std::to_string(e) + "); it is not used");
        } else if (!FT_IS_SCALABLE(face)) {
            Log::Warning("Fonts: " + path + " has no outlines (a bitmap font); it is not used");
            FT_Done_Face(face);
        } else {
            auto f = std::make_unique<Face>();
            f->path = path;
            f->index = index;
            f->name = std::string(face->family_name ? face->family_name : "?") + " " +
                      (face->style_name ? face->style_name : "");
            f->ft = face;
            f->blob = hb_blob_create_from_file(path.c_str());
            f->hbFace = hb_face_create(f->blob, static_cast<unsigned>(index));
            f->hbFont = hb_font_create(f->hbFace);
            hb_ot_font_set_funcs(f->hbFont);
            id = static_cast<int>(faces.size());
            faces.push_back(std::move(f));
        }
        faceByFile[{path, index}] = id;
        return id;
    }

    bool HasGlyph(int face, char32_t c) const {
        // FreeType returns glyph 0 for a character the font does not map.
        return face >= 0 && FT_Get_Char_Index(faces[static_cast<size_t>(face)]->ft, c) != 0;
    }

    // Builds the fontconfig query; the caller destroys it. The family is parsed as a fontconfig
    // name, so it may carry properties, as in "Sans:bold". A c of 0 means no particular character.
    FcPattern* Pattern(const std::string& family, const std::string& language, char32_t c) const {
        FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
        if (!p) p = FcPatternCreate();
        if (!language.empty()) FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
        FcPatternAddBool(p, FC_SCALABLE, FcTrue);
        // A preference and not a filter: fontconfig may still offer a colour font when nothing
        // fits better.
        FcPatternAddBool(p, FC_COLOR, FcFalse);
        if (c) {
            FcCharSet* set = FcCharSetCreate();
            FcCharSetAddChar(set, c);
            FcPatternAddCharSet(p, FC_CHARSET, set);
            FcCharSetDestroy(set);
        }
        // Fontconfig expects both substitutions, the configuration's first and the defaults
        // second, before a pattern is matched.
        FcConfigSubstitute(config, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        return p;
    }

    // The face fontconfig offers for the family and language (and, when c is given, a face that
    // has c: the best match when it has it, else the first of the sorted list that has).
    int Match(const std::string& family, const std::string& language, char32_t c) {
        if (!config) return -1;
        FcPattern* pattern = Pattern(family, language, c);
        int found = -1;
        FcResult result;
        // Fontconfig returns its closest font even when that lacks the character, so FaceOf has to
        // check it.
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            found = FaceOf(match, c);
            FcPatternDestroy(match);
        }
        if (found < 0 && c) {
            // The sorted list is trimmed of fonts that add no new characters. The loop ends at the
            // first face that has c, so later files are not opened.
            if (FcFontSet* sorted = FcFontSort(config, pattern, FcTrue, nullptr, &result)) {
                for (int i = 0; i < sorted->nfont && found < 0; ++i) found = FaceOf(sorted->fonts[i], c);
                FcFontSetDestroy(sorted);
            }
        }
        FcPatternDestroy(pattern);
        return found;
    }

    // Checks fontconfig's character set first, which spares opening files that cannot help, and
    // then the opened face itself, as the two may disagree. With c = 0 whatever LoadFace returns
    // is passed on, -1 included.
    int FaceOf(FcPattern* font, char32_t c) {
        if (c) {
            FcCharSet* set = nullptr;
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &set) != FcResultMatch || !FcCharSetHasChar(set, c)) return -1;
        }
        FcChar8* file = nullptr;
        // Stays 0, the file's first face, when the pattern names no index.
        int index = 0;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return -1;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        const int face = LoadFace(reinterpret_cast<const char*>(file), index);
        return c && !HasGlyph(face, c) ? -1 : face;
    }

    Face& face(int id) { return *faces[static_cast<size_t>(id)]; }
};

FontBackend& FontBackend::instance() {
    static FontBackend backend;
    return backend;
}

FontBackend::FontBackend() : impl_(std::make_unique<Impl>()) {
    // A fresh start of the process reports missing characters again: they are looked up anew,
    // while the faces already found stay.
    ProcessState::Register([this] {
        for (Impl::Chain& chain : impl_->chains) std::erase_if(chain.resolved, [](const auto& r) { return r.second < 0; });
        impl_->loggedMissing.clear();
    });
}
FontBackend::~FontBackend() = default;

// The language is part of the key, so one family can have separate chains for "ja" and "ko" with
// different faces for the same Han character. A chain without a primary face is stored too: its id
// is valid and fallbacks can still fill it.
int FontBackend::Chain(const std::string& family, const std::string& language) {
    Impl& m = *impl_;
    if (auto it = m.chainByKey.find({family, language}); it != m.chainByKey.end()) return it->second;
    Impl::Chain chain;
    chain.family = family;
    chain.language = language;
    if (const int primary = m.Match(family, language, 0); primary >= 0) chain.faces.push_back(primary);
    else
        Log::Error("Fonts: fontconfig found no usable font file for the family '" + family + "' (language '" +
                   language + "'); texts in it fall back character by character and may not be drawn");
    const int id = static_cast<int>(m.chains.size());
    m.chains.push_back(std::move(chain));
    m.chainByKey[{family, language}] = id;
    return id;
}

int FontBackend::FileChain(const std::string& path) {
    Impl& m = *impl_;
    // The prefix keeps a file path from meeting a family of the same name in the shared map.
    const std::pair<std::string, std::string> key{"file:" + path, ""};
    if (auto it = m.chainByKey.find(key); it != m.chainByKey.end()) return it->second;
    Impl::Chain chain;
    chain.family = path;
    // A font given as a file is used alone: characters it lacks are left out and not borrowed from
    // installed fonts.
    chain.fallbacks = false;
    if (const int face = m.LoadFace(path, 0); face >= 0) chain.faces.push_back(face);
    const int id = static_cast<int>(m.chains.size());
    m.chains.push_back(std::move(chain));
    m.chainByKey[key] = id;
    return id;
}

// When the family itself matched nothing, this is -1 until the first fallback is added, which then
// becomes the primary face.
int FontBackend::PrimaryFace(int chain) {
    const auto& faces = impl_->chains[static_cast<size_t>(chain)].faces;
    return faces.empty() ? -1 : faces.front();
}

std::string FontBackend::FaceName(int face) const {
    return face >= 0 ? impl_->faces[static_cast<size_t>(face)]->name : std::string("(none)");
}

int FontBackend::FaceFor(int chainId, char32_t c, int previous) {
    Impl& m = *impl_;
    // Keeps spaces, digits and punctuation in the face of the text before them, so "日本 2" need not
    // be split into several runs. The result depends on the neighbour, so it is returned without
    // being stored in the per-character cache.
    if (previous >= 0 && ScriptOf(c) == 0 && m.HasGlyph(previous, c)) return previous;
    Impl::Chain& chain = m.chains[static_cast<size_t>(chainId)];
    if (auto it = chain.resolved.find(c); it != chain.resolved.end()) return it->second;
    int found = -1;
    for (int f : chain.faces)
        if (m.HasGlyph(f, c)) {
            found = f;
            break;
        }
    if (found < 0 && chain.fallbacks) {
        // The script of the character decides the language asked for: a Thai letter in an English
        // text is looked up with "th". A face found this way joins the chain, so the next Thai
        // letter is served without asking fontconfig again.
        const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), c);
        found = m.Match(chain.family, LanguageForScript(script, chain.language), c);
        if (found >= 0 && std::find(chain.faces.begin(), chain.faces.end(), found) == chain.faces.end())
            chain.faces.push_back(found);
    }
    // (A chain without any face already said so when it was made.)
    if (found < 0 && (chain.fallbacks || !chain.faces.empty()) && m.loggedMissing.size() < 64 &&
        m.loggedMissing.insert(c).second)
        Log::Warning("Fonts: no installed font has the character " + Hex(c) + " (family '" + chain.family +
                     "'); it is left out of the text");
    // Stored even when nothing was found, so the costly search is not repeated for each
    // occurrence.
    chain.resolved[c] = found;
    return found;
}

// Ascender and descender in pixels, the latter normally negative, cached per size. Without a face
// both keep the defaults of FaceMetrics.
FaceMetrics FontBackend::Metrics(int faceId, int pixelSize) {
    if (faceId < 0) return {};
    Impl::Face& f = impl_->face(faceId);
    if (auto it = f.metrics.find(pixelSize); it != f.metrics.end()) return it->second;
    // HarfBuzz works in whole numbers, so the scale is set to 1/64 pixel: at size 20 it is 1280,
    // and an ascender of 1216 means 19 pixels.
    hb_font_set_scale(f.hbFont, pixelSize * 64, pixelSize * 64);
    hb_font_extents_t e{};
    FaceMetrics m;
    if (hb_font_get_h_extents(f.hbFont, &e) && e.ascender > 0) {
        m.ascender = static_cast<float>(e.ascender) / 64.0f;
        m.descender = static_cast<float>(e.descender) / 64.0f;
    } else {
        // Fonts without usable horizontal extents fall back to FreeType's values in font units.
        // With 1000 units per em, an ascender of 800 at size 20 gives 800 * 20 / 1000 = 16 pixels.
        const float perUnit = static_cast<float>(pixelSize) / static_cast<float>(f.ft->units_per_EM);
        m.ascender = static_cast<float>(f.ft->ascender) * perUnit;
        m.descender = static_cast<float>(f.ft->descender) * perUnit;
    }
    f.metrics[pixelSize] = m;
    return m;
}

// Appends to out without clearing it. The run's surroundings are handed over as context, so
// letters can join correctly across its edges, but glyphs come back for the run alone.
void FontBackend::Shape(int faceId, int pixelSize, const std::u32string& text, size_t start, size_t count,
                        uint32_t script, const std::string& language, std::vector<ShapedGlyph>& out) {
    Impl::Face& f = impl_->face(faceId);
    hb_buffer_t* b = impl_->buffer;
    hb_buffer_clear_contents(b);
    hb_buffer_add_utf32(b, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(start), static_cast<int>(count));
    // Set explicitly for all scripts, which keeps clusters in ascending order; the line layout
    // walks the glyphs relying on that.
    hb_buffer_set_direction(b, HB_DIRECTION_LTR);
    if (script) hb_buffer_set_script(b, static_cast<hb_script_t>(script));
    if (!language.empty()) hb_buffer_set_language(b, hb_language_from_string(language.c_str(), -1));
    // Fills in just what is still unset, so the script and language given above stay. A script of
    // 0 is guessed from the text here.
    hb_buffer_guess_segment_properties(b);
    // The font object is shared by all sizes, and Metrics or an earlier run may have left another
    // scale on it.
    hb_font_set_scale(f.hbFont, pixelSize * 64, pixelSize * 64);
    hb_shape(f.hbFont, b, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(b, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(b, &n);
    for (unsigned i = 0; i < n; ++i)
        out.push_back({info[i].codepoint, info[i].cluster, static_cast<float>(pos[i].x_advance) / 64.0f,
                       static_cast<float>(pos[i].x_offset) / 64.0f, static_cast<float>(pos[i].y_offset) / 64.0f});
}

// Renders one glyph as 8-bit coverage; false when the face, the size or the glyph cannot be used.
// left and top place the bitmap relative to the pen and the baseline.
bool FontBackend::Rasterize(int faceId, uint32_t glyph, int pixelSize, GlyphBitmap& out) {
    if (faceId < 0) return false;
    Impl::Face& f = impl_->face(faceId);
    if (f.ftPixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(f.ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        f.ftPixelSize = pixelSize;
    }
    // Uses the outline even where the font has embedded bitmaps, and light hinting, which adjusts
    // shapes vertically and leaves their widths alone.
    if (FT_Load_Glyph(f.ft, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = f.ft->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    // A glyph without ink, such as a space, has no rows. It passes and yields an empty bitmap,
    // which counts as success.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.rows > 0) return false;
    out.width = static_cast<int>(bm.width);
    out.rows = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.rows));
    // Source rows may be padded, the copy is not: with width 5 and pitch 8, row 2 is read from
    // byte 16 and written at 10. A negative pitch means the rows are stored bottom up, so they are
    // read in reverse to bring the top row first.
    const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
    for (int y = 0; y < out.rows; ++y) {
        const int sourceRow = bm.pitch < 0 ? out.rows - 1 - y : y;
        std::copy_n(bm.buffer + static_cast<ptrdiff_t>(sourceRow) * pitch, out.width,
                    out.coverage.begin() + static_cast<ptrdiff_t>(y) * out.width);
    }
    return true;
}

// The script as HarfBuzz's tag, or 0 for characters that belong to no single script, such as
// spaces, digits and combining marks. FaceFor takes 0 as leave to stay with the previous face.
uint32_t FontBackend::ScriptOf(char32_t c) {
    const hb_script_t s = hb_unicode_script(hb_unicode_funcs_get_default(), c);
    if (s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN) return 0;
    return static_cast<uint32_t>(s);
}

}  // namespace engine::ui::text
