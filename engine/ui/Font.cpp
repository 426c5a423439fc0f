/*
 * Shares Font objects through one process-wide cache, and holds the single interface language,
 * "en" until it is set.
 */
#include "engine/ui/Font.h"

#include <map>

#include "engine/core/ProcessState.h"

namespace engine::ui {

namespace {

std::string& currentLanguage() {
    static std::string language = "en";
    return language;
}

// An empty language means "en", so this registered callback puts the default back.
const bool processStateTracked = ProcessState::Register([] { Font::SetLanguage({}); });

std::shared_ptr<Font> Cached(const std::string& name, bool fromFile) {
    static std::map<std::pair<std::string, bool>, std::shared_ptr<Font>> fonts;
    // A miss inserts an empty slot, filled once. The flag in the key keeps a family and a file
    // path of the same spelling apart.
    auto& slot = fonts[{name, fromFile}];
    if (!slot) slot = std::make_shared<Font>(name, fromFile);
    return slot;
}

}  // namespace

std::shared_ptr<Font> Font::Get(const std::string& family) { return Cached(family, false); }
std::shared_ptr<Font> Font::Default() { return Get("sans-serif"); }
std::shared_ptr<Font> Font::FromFile(const std::string& path) { return Cached(path, true); }

const std::string& Font::language() { return currentLanguage(); }
void Font::SetLanguage(const std::string& language) { currentLanguage() = language.empty() ? "en" : language; }

}  // namespace engine::ui
