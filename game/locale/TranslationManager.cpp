/*
 * Turns the CSV text into one key-to-text table and writes its texts into the interface and the
 * part catalogue. Loading cuts the text into lines, finds the language's column in the header,
 * then stores that column's unescaped cell under each line's first cell. The table is shared by
 * the whole process, and the static lookups and TranslateGame read it, so a load has to come
 * before them; until then they return their fallbacks.
 */
#include "game/locale/TranslationManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "game/locale/SettingsManager.h"
#include "game/vehicle/PartsList.h"

namespace orvanta {
namespace {

constexpr std::string_view kTranslatableTag = "TranslatableText";

// The non-empty text of a key, or null when the table has none (absent table, absent key or an
// empty cell). `absent` tells whether the key is missing or no table has been loaded.
const std::string* Lookup(std::string_view key, bool& absent) {
    absent = true;
    if (!TranslationManager::appStrings) return nullptr;
    // The table's hash and comparison accept a string_view, so no temporary string is built for
    // the search.
    const auto found = TranslationManager::appStrings->find(key);
    if (found == TranslationManager::appStrings->end()) return nullptr;
    absent = false;
    // The pointer leads into the table and holds only until the next successful load; both callers
    // copy the text at once.
    return found->second.empty() ? nullptr : &found->second;
}

// Every object below root, each before its children.
void CollectDescendants(const engine::GameObject& root, std::vector<engine::Ref<engine::GameObject>>& out) {
    const engine::Transform& t = root.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        engine::GameObject& child = t.GetChild(i).gameObject();
        out.emplace_back(&child);
        CollectDescendants(child, out);
    }
}

}  // namespace

std::vector<std::string_view> TranslationManager::SplitCsvLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    // Runs one step past the last character so that a final line without a line break is added
    // too.
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] != '\r' && text[i] != '\n') continue;
        // The views point into the given text, which must outlive them. "a", two line breaks and
        // "b" give just "a" and "b".
        if (i > start) lines.push_back(text.substr(start, i - start));
        if (!end && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return lines;
}

std::vector<std::string> TranslationManager::SplitCsvLine(std::string_view line) {
    std::vector<std::string> cells;
    bool inQuotes = false;
    size_t cellStart = 0;
    auto addCell = [&](size_t end) {
        // Strips every quote at both ends, not just one pair; a cell made only of quotes becomes
        // empty.
        std::string_view cell = line.substr(cellStart, end - cellStart);
        while (!cell.empty() && cell.front() == '"') cell.remove_prefix(1);
        while (!cell.empty() && cell.back() == '"') cell.remove_suffix(1);
        cells.emplace_back(cell);
    };
    // The line "k","a, b",c gives three cells: k, then a, b with its comma, then c. A quote left
    // open carries its cell to the end of the line.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            inQuotes = !inQuotes;
        } else if (line[i] == ',' && !inQuotes) {
            addCell(i);
            cellStart = i + 1;
            inQuotes = false;
        }
    }
    // The last cell has no comma after it. Adding it here also means the result is never empty,
    // which callers rely on when they take the first cell as the key.
    addCell(line.size());
    return cells;
}

std::vector<std::string_view> TranslationManager::SplitCsvHeader(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (size_t comma = line.find(','); comma != std::string_view::npos; comma = line.find(',', start)) {
        cells.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    // Empty header cells are kept, so a column's index here matches the cell index in the lines
    // below it.
    cells.push_back(line.substr(start));
    return cells;
}

std::string TranslationManager::UnescapeLineFeeds(std::string_view cell) {
    std::string text;
    text.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\') {
            if (i + 1 < cell.size() && cell[i + 1] == 'n') {
                text += '\n';
                i += 1;
                continue;
            }
            if (i + 2 < cell.size() && cell[i + 1] == ' ' && (cell[i + 2] == 'n' || cell[i + 2] == 'N')) {
                text += '\n';
                i += 2;
                continue;
            }
        }
        // Any other backslash stays as written. With two backslashes before an n, the first is
        // copied and the second forms the line feed.
        text += cell[i];
    }
    return text;
}

bool TranslationManager::LoadTranslations(const CSVAsset* asset, std::string_view language) {
    if (!asset || !asset->csvFile) {
        engine::Log::Error("CSV Asset is not assigned.");
        return false;
    }
    const std::vector<std::string_view> lines = SplitCsvLines(*asset->csvFile);
    if (lines.empty()) {
        engine::Log::Error("CSV file is empty.");
        return false;
    }
    const std::vector<std::string_view> header = SplitCsvHeader(lines.front());
    size_t column = 0;
    while (column < header.size() && header[column] != language) ++column;
    // The name must match exactly, including case. In "key,english,german", german is column 2.
    if (column == header.size()) {
        engine::Log::Error("Target language not found in CSV header: " + std::string(language));
        return false;
    }
    // The old table is dropped only here, after all checks have passed.
    Table& table = appStrings.emplace();
    table.reserve(lines.size());
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells = SplitCsvLine(lines[i]);
        // A line too short for this column is skipped, so an earlier line's text for the same key
        // stays in force; an empty cell, in contrast, replaces it.
        if (column >= cells.size()) continue;
        table.insert_or_assign(std::move(cells.front()), UnescapeLineFeeds(cells[column]));
    }
    return true;
}

// The language is read at the time of the call; changing it later has no effect on the table until
// the next load.
void TranslationManager::LoadTranslations() { LoadTranslations(all_languages, SettingsManager::language); }

std::string TranslationManager::Text(std::string_view id) {
    bool absent = false;
    if (const std::string* text = Lookup(id, absent)) return *text;
    if (absent) engine::Log::Info("String ID not found or translations not loaded: " + std::string(id));
    return std::string(id);
}

std::string TranslationManager::TranslateText(std::string_view stringId, std::string_view originalText) {
    bool absent = false;
    if (const std::string* text = Lookup(stringId, absent)) return *text;
    if (absent) engine::Log::Info("String ID not found: " + std::string(stringId));
    return std::string(originalText);
}

void TranslationManager::TranslateGame() {
    if (const engine::GameObject* ui = world().Find("UI")) CollectDescendants(*ui, allUIChildren);
    for (const engine::Ref<engine::GameObject>& object : allUIChildren) {
        if (!object || !object->CompareTag(kTranslatableTag)) continue;
        // The key is the object's name, which translation leaves alone, so another call after
        // loading a different language can replace the text again.
        if (auto* text = object->GetComponent<engine::ui::Text>()) text->setText(TranslateText(object->name(), text->text()));
    }
    if (!OrvantaParts) return;
    PartsList& parts = *OrvantaParts;
    // The descriptions set the length of the pass, and the index ties each one to its template,
    // whose name forms both keys.
    for (size_t i = 0; i < parts.PartsDescription.size(); ++i) {
        // The lists are parallel; an entry without a template or a display name has no key.
        if (i >= parts.Parts.size()) break;
        const std::string& name = parts.Parts[i].name();
        parts.PartsDescription[i] = TranslateText(name + ".description", parts.PartsDescription[i]);
        if (i < parts.PartsDisplayName.size())
            parts.PartsDisplayName[i] = TranslateText(name + ".displayname", parts.PartsDisplayName[i]);
    }
}

}  // namespace orvanta
