#pragma once
// A typeface for interface text. A family is found through fontconfig in the interface language;
// characters it lacks are drawn from fallback fonts found per character, so every script of the
// translations shows (Latin, Cyrillic, Chinese, Japanese, Korean, Devanagari, Thai).
#include <memory>
#include <string>

namespace engine::ui {

class Font {
public:
    // The family as fontconfig names it: "sans-serif", "monospace", "DejaVu Sans", "Noto Sans:bold".
    static std::shared_ptr<Font> Get(const std::string& family);
    // "sans-serif".
    static std::shared_ptr<Font> Default();
    // One font file and nothing else: characters it lacks are left out. A file that cannot be
    // read gives a font that draws nothing (logged).
    static std::shared_ptr<Font> FromFile(const std::string& path);

    const std::string& name() const { return name_; }
    bool fromFile() const { return fromFile_; }

    // The interface language as a BCP 47 tag ("en", "ja", "zh-cn", "ko", "hi", "th"...): picks the
    // regional forms of Han characters and the faces tried first. "en" by default.
    static const std::string& language();
    static void SetLanguage(const std::string& language);

    Font(std::string name, bool fromFile) : name_(std::move(name)), fromFile_(fromFile) {}

private:
    std::string name_;
    bool fromFile_;
};

}  // namespace engine::ui
