// orvanta-tool translate / translations: the texts of keys in one language, and the check that the
// translation table holds every key the game uses in all twelve languages.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/tool/ToolCommands.h"
#include "engine/platform/Files.h"
#include "game/locale/CSVAsset.h"
#include "game/locale/Languages.h"
#include "game/locale/TranslationCheck.h"
#include "game/locale/TranslationKeys.h"
#include "game/locale/TranslationManager.h"

namespace orvanta::tool {
namespace {

// The table of --csv FILE (its text kept in `storage`), else the one built into the game. False,
// with a message, when the file cannot be read.
bool ReadTable(const std::optional<std::string>& csvPath, std::string& storage, CSVAsset& table) {
    if (!csvPath) {
        table = AllLanguagesAsset();
        return true;
    }
    engine::Result<std::string> read = engine::ReadTextFile(*csvPath);
    if (!read) {
        std::fprintf(stderr, "orvanta-tool: %s\n", read.error().c_str());
        return false;
    }
    storage = std::move(read).value();
    table = CSVAsset{*csvPath, storage};
    return true;
}

// A text on one line: line feeds written as the table writes them, "\n".
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

}  // namespace

int Translate(const std::vector<std::string>& args) {
    std::optional<std::string> csv, language;
    std::vector<std::string> keys;
    for (size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--csv" || args[i] == "--lang") && i + 1 < args.size()) {
            (args[i] == "--csv" ? csv : language) = args[i + 1];
            ++i;
        } else if (args[i] == "--csv" || args[i] == "--lang") {
            std::fprintf(stderr, "orvanta-tool translate: %s needs a value\n", args[i].c_str());
            return 2;
        } else {
            keys.push_back(args[i]);
        }
    }
    if (!language || keys.empty()) {
        std::fputs("Usage: orvanta-tool translate [--csv FILE] --lang LANG KEY...\n", stderr);
        return 2;
    }
    if (LanguageIndex(*language) < 0) {
        std::fprintf(stderr, "orvanta-tool translate: unknown language '%s'\n", language->c_str());
        return 2;
    }
    std::string storage;
    CSVAsset table;
    if (!ReadTable(csv, storage, table)) return 1;
    TranslationManager::appStrings.reset();
    const bool loaded = TranslationManager::LoadTranslations(&table, *language);
    for (const std::string& key : keys) std::printf("%s\n", OneLine(TranslationManager::Text(key)).c_str());
    return loaded ? 0 : 1;
}

int Translations(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "check" || (args.size() != 1 && args.size() != 3) ||
        (args.size() == 3 && args[1] != "--csv")) {
        std::fputs("Usage: orvanta-tool translations check [--csv FILE]\n", stderr);
        return 2;
    }
    std::string storage;
    CSVAsset table;
    if (!ReadTable(args.size() == 3 ? std::optional<std::string>(args[2]) : std::nullopt, storage, table)) return 1;
    const std::vector<std::string> required = GameContentTranslationKeys();
    const TranslationCheckReport report = CheckTranslations(table.csvFile.value_or(""), required);
    for (const TranslationCheckReport::Language& language : report.languages) {
        if (!language.inHeader) {
            std::printf("%s: no column in the header (%zu keys missing)\n", language.name.c_str(), report.keys.size());
            continue;
        }
        if (language.missing.empty() && language.empty.empty()) continue;
        std::printf("%s: %zu missing, %zu empty\n", language.name.c_str(), language.missing.size(), language.empty.size());
        for (const std::string& key : language.missing) std::printf("  missing  %s\n", key.c_str());
        for (const std::string& key : language.empty) std::printf("  empty    %s\n", key.c_str());
    }
    if (!report.ok()) return 1;
    std::printf("%zu keys, each with a text in all %zu languages\n", report.keys.size(), kLanguageNames.size());
    return 0;
}

}  // namespace orvanta::tool
