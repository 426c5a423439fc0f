/*
 * Holds the parts of record reading and writing that do not depend on the record's type: number
 * output, problem messages and file access. Problems are text lines gathered in a vector while the
 * record is visited; LoadFile and SaveFile log them under the file's path, then append them to the
 * caller's vector.
 */
#include "engine/platform/Records.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine::record_detail {
namespace {

// A float or a double; a non-finite one is written as 0 and reported.
template <class F>
void WriteNumber(RecordSink& out, F value, const KeyPath& path, Problems* problems) {
    if (!std::isfinite(value)) {
        Report(problems, path, std::string(std::isnan(value) ? "nan" : "infinity") + " cannot be stored, written as null");
        out.Null();
    } else if constexpr (std::is_same_v<F, float>) {
        // Kept apart from Double, since 0.1f widened to a double would come out as
        // 0.10000000149011612.
        out.Float(value);
    } else {
        out.Double(value);
    }
}

}  // namespace

std::string PathText(const KeyPath& path) {
    std::vector<const KeyPath*> chain;
    // Nodes link from the value up to the document, so they are gathered first and printed in
    // reverse; the document's own node has no parent and is left out. The nodes mass, 2, parts
    // become "parts[2].mass".
    for (const KeyPath* node = &path; node->parent; node = node->parent) chain.push_back(node);
    if (chain.empty()) return "(top level)";
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->key.empty()) {
            text += "[" + std::to_string((*it)->index) + "]";
        } else {
            if (!text.empty()) text += '.';
            text += (*it)->key;
        }
    }
    return text;
}

void Report(Problems* problems, const KeyPath& path, std::string_view reason) {
    if (!problems) return;
    std::string message = PathText(path);
    message.append(": ").append(reason);
    problems->push_back(std::move(message));
}

void LogProblems(std::string_view file, const Problems& problems) {
    for (const std::string& problem : problems) Log::Warning(std::string(file) + ": " + problem);
}

void WriteFloat(RecordSink& out, float value, const KeyPath& path, Problems* problems) {
    WriteNumber(out, value, path, problems);
}

void WriteDouble(RecordSink& out, double value, const KeyPath& path, Problems* problems) {
    WriteNumber(out, value, path, problems);
}

Result<void> LoadFile(const std::filesystem::path& path, ReadFunction read, void* record, Problems* problems) {
    Result<std::string> text = ReadTextFile(path);
    if (!text) return Error{text.error()};
    // A separate list, so entries already in the caller's vector are not logged again under this
    // file.
    Problems found;
    Result<void> loaded = ReadText(text.value(), path.string(), read, record, &found);
    if (!loaded) return loaded;
    LogProblems(path.string(), found);
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    return {};
}

Result<void> SaveFile(const std::filesystem::path& path, WriteFunction write, const void* record, Problems* problems) {
    Problems found;
    std::string text = WriteText(write, record, &found);
    // Logged before the write, so lost values are reported even when writing the file fails.
    LogProblems(path.string(), found);
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    text += '\n';
    return WriteFileAtomic(path, text);
}

}  // namespace engine::record_detail
