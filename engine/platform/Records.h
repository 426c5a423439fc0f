#pragma once
// Record files: the field listings behind every file the game reads and writes.
//
// A record type lists its fields once, in declaration order:
//     struct Example {
//         std::string name; int id = 0; float mass = 1.5f;
//         template <class V> void Fields(V& v) { v("name", name); v("id", id); v("mass", mass); }
//     };
// Writing gives the fields as keys in that order. Reading fills the fields whose keys are present;
// a missing key keeps the field's current value, and so does a value of the wrong type, which is
// also reported through `problems` by its key ("parts[2].mass: expected a number, found string").
//
// Field types: bool, integers, enums (as their integer), float, double, std::string,
// std::vector of any of these, records, std::optional of a record (an empty one writes no key; a
// missing key keeps it as it is, a value that is not an object empties it and is reported), and the maths types (Vector2/3/4 and Quaternion with keys
// x, y, z, w; Color with r, g, b, a; DoubleVector2/3 with x, y, z).
// Floats are written in the shortest form that reads back to the same float (0.1f as 0.1), doubles
// likewise. JSON has no NaN or infinity: such a value is written as null and reported; null (and
// the strings "NaN", "Infinity" and "-Infinity" other writers use) read back as NaN (and the
// infinities), so a reader sees that the number was lost instead of a believable 0.
//
// Files are JSON, pretty-printed with a 2-space indent. Reading refuses containers nested deeper
// than kMaxJsonDepth. A key that appears twice in one object keeps its first value; the later one
// is ignored and reported with both lines. The game never writes a key twice, so a repeat comes
// from a hand edit or from text appended to a file (a paste, a join, a tool that adds at the
// end), and appended text is what most often holds the stray copy (an empty "Parts": [] after
// the real list). Keeping the first is also the predictable rule: nothing added after a key can
// change the value already read, and the dropped value is named in the log, never lost unsaid.
//
// The JSON library stays behind this header: the templates below drive the small RecordSink and
// RecordSource interfaces, implemented over it in Json.cpp. Raw documents, for tools and tests,
// are in engine/platform/JsonDocument.h.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/DoubleVector.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/platform/Result.h"

namespace engine {

// Arrays and objects nested deeper than this are refused on reading
// ("<file>:<line>:<column>: nesting deeper than 512 levels"); the game's own files nest fewer
// than ten levels.
inline constexpr std::size_t kMaxJsonDepth = 512;

namespace record_detail {

using Problems = std::vector<std::string>;

// Where a value sits in the document, for problem reports: a chain of keys and array indices.
struct KeyPath {
    const KeyPath* parent = nullptr;
    std::string_view key;  // empty for an array element or the document itself
    std::size_t index = 0;
};

// "tanks[1].fuel", or "(top level)".
std::string PathText(const KeyPath& path);
void Report(Problems* problems, const KeyPath& path, std::string_view reason);
// Logs each problem as a warning naming the file.
void LogProblems(std::string_view file, const Problems& problems);

}  // namespace record_detail

// One value of a document being read. Only the RecordSource it came from knows what it holds;
// an empty node stands for a key the object does not have.
struct RecordNode {
    const void* value = nullptr;
};

// What record readers ask of a parsed document. Each Read stores the value and returns true, or
// reports a value of the wrong type by its path (and returns false, leaving `value` alone).
class RecordSource {
public:
    using KeyPath = record_detail::KeyPath;
    using Problems = record_detail::Problems;

    virtual bool ReadBool(RecordNode node, bool& value, const KeyPath& path, Problems* problems) const = 0;
    virtual bool ReadString(RecordNode node, std::string& value, const KeyPath& path, Problems* problems) const = 0;
    virtual bool ReadFloat(RecordNode node, float& value, const KeyPath& path, Problems* problems) const = 0;
    virtual bool ReadDouble(RecordNode node, double& value, const KeyPath& path, Problems* problems) const = 0;
    // A whole number (an integer, or a float without a fraction) within [min, max].
    virtual bool ReadSigned(RecordNode node, int64_t& value, int64_t min, int64_t max, const KeyPath& path,
                            Problems* problems) const = 0;
    virtual bool ReadUnsigned(RecordNode node, uint64_t& value, uint64_t max, const KeyPath& path,
                              Problems* problems) const = 0;
    // The number of elements of an array; reports anything else.
    virtual bool ReadArray(RecordNode node, std::size_t& size, const KeyPath& path, Problems* problems) const = 0;
    virtual RecordNode Element(RecordNode array, std::size_t index) const = 0;
    // Whether the node is an object; reports anything else.
    virtual bool ReadObject(RecordNode node, const KeyPath& path, Problems* problems) const = 0;
    // The value of `key` in an object, or an empty node.
    virtual RecordNode Member(RecordNode object, std::string_view key) const = 0;

protected:
    ~RecordSource() = default;
};

// What record writers build a document through, value by value: an object is BeginObject, then
// Key and a value for each member, then EndObject.
class RecordSink {
public:
    // `size` is the number of members or elements that follow.
    virtual void BeginObject(std::size_t size) = 0;
    virtual void Key(std::string_view key) = 0;
    virtual void EndObject() = 0;
    virtual void BeginArray(std::size_t size) = 0;
    virtual void EndArray() = 0;
    virtual void Bool(bool value) = 0;
    virtual void Signed(int64_t value) = 0;
    virtual void Unsigned(uint64_t value) = 0;
    // Finite values only (the writers below turn the others into Null). A float is written in its
    // own shortest form, not in that of the double it widens to.
    virtual void Float(float value) = 0;
    virtual void Double(double value) = 0;
    virtual void String(std::string_view value) = 0;
    // A number that was lost (NaN or an infinity).
    virtual void Null() = 0;

protected:
    ~RecordSink() = default;
};

namespace record_detail {

// A non-finite value is written as null and reported.
void WriteFloat(RecordSink& out, float value, const KeyPath& path, Problems* problems);
void WriteDouble(RecordSink& out, double value, const KeyPath& path, Problems* problems);

// The maths types, listed like records.
template <class V> void FieldsOf(V& v, Vector2& c) { v("x", c.x); v("y", c.y); }
template <class V> void FieldsOf(V& v, Vector3& c) { v("x", c.x); v("y", c.y); v("z", c.z); }
template <class V> void FieldsOf(V& v, Vector4& c) { v("x", c.x); v("y", c.y); v("z", c.z); v("w", c.w); }
template <class V> void FieldsOf(V& v, Quaternion& c) { v("x", c.x); v("y", c.y); v("z", c.z); v("w", c.w); }
template <class V> void FieldsOf(V& v, Color& c) { v("r", c.r); v("g", c.g); v("b", c.b); v("a", c.a); }
template <class V> void FieldsOf(V& v, DoubleVector2& c) { v("x", c.x); v("y", c.y); }
template <class V> void FieldsOf(V& v, DoubleVector3& c) { v("x", c.x); v("y", c.y); v("z", c.z); }

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Accepts any field and counts them: recognises record types, and sizes their objects. An empty
// optional field has no key in the file, so it does not count.
struct FieldCounter {
    std::size_t count = 0;
    template <class F>
    void operator()(std::string_view, F& field) {
        if constexpr (IsOptional<F>::value) {
            if (!field.has_value()) return;
        }
        ++count;
    }
};

template <class T>
concept MemberRecord = requires(T& t, FieldCounter& counter) { t.Fields(counter); };
template <class T>
concept BuiltinRecord = requires(T& t, FieldCounter& counter) { FieldsOf(counter, t); };
template <class T>
concept AnyRecord = MemberRecord<T> || BuiltinRecord<T>;

template <class V, class T>
void VisitFields(V& visitor, T& record) {
    if constexpr (MemberRecord<T>) {
        record.Fields(visitor);
    } else {
        FieldsOf(visitor, record);
    }
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

template <class T>
void WriteValue(RecordSink& out, const T& value, const KeyPath& path, Problems* problems);
template <class T>
void ReadValue(const RecordSource& in, RecordNode node, T& value, const KeyPath& path, Problems* problems);

struct Writer {
    RecordSink& out;
    const KeyPath* parent;
    Problems* problems;

    template <class F>
    void operator()(std::string_view key, const F& field) {
        const KeyPath path{parent, key};
        if constexpr (IsOptional<F>::value) {
            if (!field.has_value()) return;
            out.Key(key);
            WriteValue(out, *field, path, problems);
        } else {
            out.Key(key);
            WriteValue(out, field, path, problems);
        }
    }
};

struct Reader {
    const RecordSource& in;
    RecordNode object;
    const KeyPath* parent;
    Problems* problems;

    template <class F>
    void operator()(std::string_view key, F& field) {
        const RecordNode found = in.Member(object, key);
        if (!found.value) return;
        const KeyPath path{parent, key};
        if constexpr (IsOptional<F>::value) {
            static_assert(AnyRecord<typename F::value_type>, "optional fields hold records");
            field.reset();
            if (!in.ReadObject(found, path, problems)) return;
            field.emplace();
            ReadValue(in, found, *field, path, problems);
        } else {
            ReadValue(in, found, field, path, problems);
        }
    }
};

template <class T>
void WriteValue(RecordSink& out, const T& value, const KeyPath& path, Problems* problems) {
    if constexpr (std::is_same_v<T, bool>) {
        out.Bool(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.String(value);
    } else if constexpr (std::is_enum_v<T>) {
        WriteValue(out, static_cast<std::underlying_type_t<T>>(value), path, problems);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        out.Signed(value);
    } else if constexpr (std::is_integral_v<T>) {
        out.Unsigned(value);
    } else if constexpr (std::is_same_v<T, float>) {
        WriteFloat(out, value, path, problems);
    } else if constexpr (std::is_same_v<T, double>) {
        WriteDouble(out, value, path, problems);
    } else if constexpr (IsVector<T>::value) {
        out.BeginArray(value.size());
        std::size_t index = 0;
        for (const auto& element : value) {
            const KeyPath elementPath{&path, {}, index++};
            WriteValue<typename T::value_type>(out, element, elementPath, problems);
        }
        out.EndArray();
    } else if constexpr (AnyRecord<T>) {
        // Fields() is not const because the same listing also reads; the writer only reads.
        T& record = const_cast<T&>(value);
        FieldCounter counter;
        VisitFields(counter, record);
        out.BeginObject(counter.count);
        Writer writer{out, &path, problems};
        VisitFields(writer, record);
        out.EndObject();
    } else {
        static_assert(kUnsupported<T>, "this field type cannot be stored in records");
    }
}

template <class I>
void ReadInteger(const RecordSource& in, RecordNode node, I& value, const KeyPath& path, Problems* problems) {
    if constexpr (std::is_signed_v<I>) {
        int64_t whole = 0;
        if (in.ReadSigned(node, whole, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), path, problems))
            value = static_cast<I>(whole);
    } else {
        uint64_t whole = 0;
        if (in.ReadUnsigned(node, whole, std::numeric_limits<I>::max(), path, problems)) value = static_cast<I>(whole);
    }
}

template <class T>
void ReadValue(const RecordSource& in, RecordNode node, T& value, const KeyPath& path, Problems* problems) {
    if constexpr (std::is_same_v<T, bool>) {
        in.ReadBool(node, value, path, problems);
    } else if constexpr (std::is_same_v<T, std::string>) {
        in.ReadString(node, value, path, problems);
    } else if constexpr (std::is_enum_v<T>) {
        auto underlying = static_cast<std::underlying_type_t<T>>(value);
        ReadInteger(in, node, underlying, path, problems);
        value = static_cast<T>(underlying);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(in, node, value, path, problems);
    } else if constexpr (std::is_same_v<T, float>) {
        in.ReadFloat(node, value, path, problems);
    } else if constexpr (std::is_same_v<T, double>) {
        in.ReadDouble(node, value, path, problems);
    } else if constexpr (IsVector<T>::value) {
        std::size_t size = 0;
        if (!in.ReadArray(node, size, path, problems)) return;
        // An element of the wrong type becomes a default element, so later elements keep
        // their positions.
        T elements;
        elements.reserve(size);
        for (std::size_t index = 0; index < size; ++index) {
            const KeyPath elementPath{&path, {}, index};
            typename T::value_type element{};
            ReadValue(in, in.Element(node, index), element, elementPath, problems);
            elements.push_back(std::move(element));
        }
        value = std::move(elements);
    } else if constexpr (AnyRecord<T>) {
        if (!in.ReadObject(node, path, problems)) return;
        Reader reader{in, node, &path, problems};
        VisitFields(reader, value);
    } else {
        static_assert(kUnsupported<T>, "this field type cannot be read from records");
    }
}

// The record behind `record`, written to a sink or read from a source; these let the JSON
// backend in Json.cpp call back into the templates above without knowing the record's type.
using WriteFunction = void (*)(RecordSink& out, const void* record, Problems* problems);
using ReadFunction = void (*)(const RecordSource& in, RecordNode node, void* record, Problems* problems);

template <class T>
void WriteTyped(RecordSink& out, const void* record, Problems* problems) {
    WriteValue(out, *static_cast<const T*>(record), KeyPath{}, problems);
}

template <class T>
void ReadTyped(const RecordSource& in, RecordNode node, void* record, Problems* problems) {
    ReadValue(in, node, *static_cast<T*>(record), KeyPath{}, problems);
}

// Pretty-printed JSON text of what `write` writes, without a final line break. Invalid UTF-8 in
// strings is replaced by U+FFFD.
std::string WriteText(WriteFunction write, const void* record, Problems* problems);
// Parses `text` and reads the record from its top level, which must be an object. Malformed
// text, or another top level, is an error naming `fileName` (with line and column for the text).
Result<void> ReadText(std::string_view text, std::string_view fileName, ReadFunction read, void* record,
                      Problems* problems);
// ReadText of a file's content, and WriteText written to a file, logging the problems (see
// LoadRecord and SaveRecord below).
Result<void> LoadFile(const std::filesystem::path& path, ReadFunction read, void* record, Problems* problems);
Result<void> SaveFile(const std::filesystem::path& path, WriteFunction write, const void* record, Problems* problems);

}  // namespace record_detail

// Writes a record through any sink (for values built into a bigger document).
template <class T>
void WriteRecord(RecordSink& out, const T& value, std::vector<std::string>* problems = nullptr) {
    record_detail::WriteValue(out, value, record_detail::KeyPath{}, problems);
}

// The pretty-printed text of a record, without a final line break. Values that JSON cannot hold
// are written as null and added to `problems`.
template <class T>
std::string RecordToText(const T& record, std::vector<std::string>* problems = nullptr) {
    return record_detail::WriteText(&record_detail::WriteTyped<T>, &record, problems);
}

// Reads a record from text. Malformed text, or a top level that is not an object, is an error
// naming `fileName` and leaves the record untouched. Values of the wrong type and repeated keys
// are added to `problems`.
template <class T>
Result<void> RecordFromText(std::string_view text, std::string_view fileName, T& record,
                            std::vector<std::string>* problems = nullptr) {
    return record_detail::ReadText(text, fileName, &record_detail::ReadTyped<T>, &record, problems);
}

// Reads a record file. A file that cannot be read or parsed, or whose top level is not an object,
// is an error and leaves the record untouched. Values of the wrong type and repeated keys are
// logged as warnings naming the file (and added to `problems` if given).
template <class T>
Result<void> LoadRecord(const std::filesystem::path& path, T& record, std::vector<std::string>* problems = nullptr) {
    return record_detail::LoadFile(path, &record_detail::ReadTyped<T>, &record, problems);
}

// Writes a record file atomically, with a final line break. Values that JSON cannot hold are
// written as null and logged as warnings naming the file (and added to `problems` if given).
template <class T>
Result<void> SaveRecord(const std::filesystem::path& path, const T& record,
                        std::vector<std::string>* problems = nullptr) {
    return record_detail::SaveFile(path, &record_detail::WriteTyped<T>, &record, problems);
}

}  // namespace engine
