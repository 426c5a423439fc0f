// orvanta-tool translate / translations: the texts of keys in one language, and the check that the
// translation table holds every key the game uses in all twelve languages. Both print their result
// as JSON on standard output and what went wrong on standard error; a table that cannot be read or
// is malformed gives no result at all, only its faults with the file and line.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/tool/ToolCommands.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "game/locale/CSVAsset.h"
#include "game/locale/Languages.h"
#include "game/locale/TranslationCheck.h"
#include "game/locale/TranslationKeys.h"
#include "game/locale/TranslationManager.h"

namespace orvanta::tool {
namespace {

// The table of --csv FILE (its text kept in `storage`, its name the path), else the one built into
// the game. False, with a message, when the file cannot be read.
bool ReadTable(const char* command, const std::optional<std::string>& csvPath, std::string& storage, CSVAsset& table) {
    if (!csvPath) {
        table = AllLanguagesAsset();
        return true;
    }
    engine::Result<std::string> read = engine::ReadTextFile(*csvPath);
    if (!read) {
        std::fprintf(stderr, "orvanta-tool %s: %s\n", command, read.error().c_str());
        return false;
    }
    storage = std::move(read).value();
    table = CSVAsset{*csvPath, storage};
    return true;
}

// Prints each fault as "FILE:LINE:COLUMN: reason" (or "FILE:LINE:", or "FILE:" for the text as a
// whole); true when there was any.
bool PrintFaults(const char* command, const CSVAsset& table, const std::vector<TableFault>& faults) {
    for (const TableFault& fault : faults) {
        std::string where = table.name;
        if (fault.line > 0) where += ":" + std::to_string(fault.line);
        if (fault.column > 0) where += ":" + std::to_string(fault.column);
        std::fprintf(stderr, "orvanta-tool %s: %s: %s\n", command, where.c_str(), fault.reason.c_str());
    }
    return !faults.empty();
}

void PrintJson(const engine::Json& json) { std::printf("%s\n", engine::DumpJson(json).c_str()); }

engine::Json List(const std::vector<std::string>& keys) {
    engine::Json list = engine::Json::array();
    for (const std::string& key : keys) list.push_back(key);
    return list;
}

}  // namespace

int Translate(const std::vector<std::string>& args) {
    std::optional<std::string> csv, language;
    std::vector<std::string> keys;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool option = args[i] == "--csv" || args[i] == "--lang";
        if (option && i + 1 < args.size()) {
            (args[i] == "--csv" ? csv : language) = args[i + 1];
            ++i;
        } else if (option) {
            std::fprintf(stderr, "orvanta-tool translate: %s needs a value\n", args[i].c_str());
            return 2;
        } else if (args[i].starts_with("--")) {
            std::fprintf(stderr, "orvanta-tool translate: unknown option '%s'\n", args[i].c_str());
            return 2;
        } else if (std::find(keys.begin(), keys.end(), args[i]) == keys.end()) {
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
    if (!ReadTable("translate", csv, storage, table)) return 1;
    if (PrintFaults("translate", table, FindTableFaults(table.csvFile.value_or(""), *language))) return 1;
    TranslationManager::appStrings.reset();
    if (!TranslationManager::LoadTranslations(&table, *language)) return 1;

    // The table as the game reads it: a key without a line (or without this language's cell) is
    // missing, one whose cell holds no text is empty; the game shows its fallback for both.
    engine::Json texts = engine::Json::object();
    std::vector<std::string> missing, empty;
    for (const std::string& key : keys) {
        const auto found = TranslationManager::appStrings->find(key);
        if (found == TranslationManager::appStrings->end())
            missing.push_back(key);
        else if (found->second.empty())
            empty.push_back(key);
        else
            texts[key] = found->second;
    }
    for (const std::string& key : missing)
        std::fprintf(stderr, "orvanta-tool translate: %s: no %s text for '%s' (no line, or no cell in its column)\n",
                     table.name.c_str(), language->c_str(), key.c_str());
    for (const std::string& key : empty)
        std::fprintf(stderr, "orvanta-tool translate: %s: the %s cell of '%s' is empty\n", table.name.c_str(),
                     language->c_str(), key.c_str());
    PrintJson({{"language", *language}, {"texts", texts}, {"missing", List(missing)}, {"empty", List(empty)}});
    return missing.empty() && empty.empty() ? 0 : 1;
}

int Translations(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "check" || (args.size() != 1 && args.size() != 3) ||
        (args.size() == 3 && args[1] != "--csv")) {
        std::fputs("Usage: orvanta-tool translations check [--csv FILE]\n", stderr);
        return 2;
    }
    std::string storage;
    CSVAsset table;
    if (!ReadTable("translations", args.size() == 3 ? std::optional<std::string>(args[2]) : std::nullopt, storage, table))
        return 1;
    const std::vector<std::string> required = GameContentTranslationKeys();
    const TranslationCheckReport report = CheckTranslations(table.csvFile.value_or(""), required);
    if (PrintFaults("translations", table, report.faults)) return 1;

    engine::Json languages = engine::Json::object();
    for (const TranslationCheckReport::Language& language : report.languages) {
        languages[language.name] = {
            {"column", language.inHeader}, {"missing", List(language.missing)}, {"empty", List(language.empty)}};
        if (!language.inHeader)
            std::fprintf(stderr, "orvanta-tool translations: %s: the header has no column for %s\n", table.name.c_str(),
                         language.name.c_str());
        else if (!language.missing.empty() || !language.empty.empty())
            std::fprintf(stderr, "orvanta-tool translations: %s: %s: %zu keys missing, %zu empty\n", table.name.c_str(),
                         language.name.c_str(), language.missing.size(), language.empty.size());
    }
    PrintJson({{"keys", report.keys.size()}, {"languages", languages}});
    return report.ok() ? 0 : 1;
}

}  // namespace orvanta::tool
