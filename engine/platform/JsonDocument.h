#pragma once
// Raw JSON documents, for the few places that need a whole document rather than a record:
// developer tools that print reports, and tests that look at the written form.
//
// This is the backend-facing header of the record files: it includes the JSON library, so it is
// included from .cpp files only, never from another header. Game code reads and writes records
// through engine/platform/Records.h, and values written by hand go through a RecordSink.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Records.h"
#include "engine/platform/Result.h"

namespace engine {

// Objects keep their keys in file (or declaration) order.
using Json = nlohmann::ordered_json;

// Pretty-printed with a 2-space indent, no final line break. Invalid UTF-8 in strings is replaced
// by U+FFFD.
std::string DumpJson(const Json& json);
// On malformed input the error reads "<fileName>:<line>:<column>: <reason>" (both from 1; the
// column counts characters); so does nesting deeper than kMaxJsonDepth. A key repeated in one
// object keeps its first value; the repeat is added to `problems` with both lines.
Result<Json> ParseJson(std::string_view text, std::string_view fileName, std::vector<std::string>* problems = nullptr);

// A RecordSink that builds a document.
class JsonWriter final : public RecordSink {
public:
    void BeginObject(std::size_t size) override;
    void Key(std::string_view key) override;
    void EndObject() override;
    void BeginArray(std::size_t size) override;
    void EndArray() override;
    void Bool(bool value) override;
    void Signed(int64_t value) override;
    void Unsigned(uint64_t value) override;
    void Float(float value) override;
    void Double(double value) override;
    void String(std::string_view value) override;
    void Null() override;

    // The document written so far; the writer starts over.
    Json Take();

private:
    Json* Place(Json value);

    Json document_;
    // The containers being filled, outermost first. Only the innermost one grows, so the
    // pointers to its ancestors stay valid.
    std::vector<Json*> open_;
};

// A RecordSource over a document, which must outlive the nodes read from it.
class JsonReader final : public RecordSource {
public:
    static RecordNode NodeOf(const Json& json) { return RecordNode{&json}; }

    bool ReadBool(RecordNode node, bool& value, const KeyPath& path, Problems* problems) const override;
    bool ReadString(RecordNode node, std::string& value, const KeyPath& path, Problems* problems) const override;
    bool ReadFloat(RecordNode node, float& value, const KeyPath& path, Problems* problems) const override;
    bool ReadDouble(RecordNode node, double& value, const KeyPath& path, Problems* problems) const override;
    bool ReadSigned(RecordNode node, int64_t& value, int64_t min, int64_t max, const KeyPath& path,
                    Problems* problems) const override;
    bool ReadUnsigned(RecordNode node, uint64_t& value, uint64_t max, const KeyPath& path,
                      Problems* problems) const override;
    bool ReadArray(RecordNode node, std::size_t& size, const KeyPath& path, Problems* problems) const override;
    RecordNode Element(RecordNode array, std::size_t index) const override;
    bool ReadObject(RecordNode node, const KeyPath& path, Problems* problems) const override;
    RecordNode Member(RecordNode object, std::string_view key) const override;
};

// A record as a document (see Records.h for what is written and reported).
template <class T>
Json ToJson(const T& value, std::vector<std::string>* problems = nullptr) {
    JsonWriter writer;
    WriteRecord(writer, value, problems);
    return writer.Take();
}

// Reads a record from a document (see Records.h).
template <class T>
void FromJson(const Json& json, T& value, std::vector<std::string>* problems = nullptr) {
    const JsonReader reader;
    record_detail::ReadValue(reader, JsonReader::NodeOf(json), value, record_detail::KeyPath{}, problems);
}

// What `write(RecordSink&)` writes, as a document: for values written by hand.
template <class Write>
Json WriteJson(Write&& write) {
    JsonWriter writer;
    write(static_cast<RecordSink&>(writer));
    return writer.Take();
}

}  // namespace engine
