#pragma once
// JSON documents and the record helpers behind every file the game writes.
//
// A record type lists its fields once, in declaration order:
//     struct Example {
//         std::string name; int id = 0; float mass = 1.5f;
//         template <class V> void Fields(V& v) { v("name", name); v("id", id); v("mass", mass); }
//     };
// ToJson writes the fields as keys in that order. FromJson fills the fields whose keys are present;
// a missing key keeps the field's current value, and so does a value of the wrong type, which is
// also reported through `problems` by its key ("parts[2].mass: expected a number, found string").
//
// Field types: bool, integers, enums (as their integer), float, double, std::string,
// std::vector of any of these, records, and the maths types (Vector2/3/4 and Quaternion with keys
// x, y, z, w; Color with r, g, b, a; DoubleVector2/3 with x, y, z).
// Floats are written in the shortest form that reads back to the same float (0.1f as 0.1), doubles
// likewise. JSON has no NaN or infinity: such a value is written as null and reported; null (and
// the strings "NaN", "Infinity" and "-Infinity") read back as NaN (and the infinities).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/DoubleVector.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/platform/Result.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Pretty-printed with a 2-space indent, no final line break. Invalid UTF-8 in strings is replaced
// by U+FFFD.
std::string DumpJson(const Json& json);
// On malformed input the error reads "<fileName>:<line>:<column>: <reason>" (both from 1; the
// column counts characters).
Result<Json> ParseJson(std::string_view text, std::string_view fileName);
// Reads and parses a file; errors name the path.
Result<Json> LoadJson(const std::filesystem::path& path);
// DumpJson plus a final line break, written atomically.
Result<void> SaveJson(const std::filesystem::path& path, const Json& json);

namespace json_detail {

using Problems = std::vector<std::string>;

// Where a value sits in the document, for problem reports: a chain of keys and array indices.
struct KeyPath {
    const KeyPath* parent = nullptr;
    std::string_view key;  // empty for an array element or the document itself
    std::size_t index = 0;
};

void Report(Problems* problems, const KeyPath& path, std::string_view reason);
void ReportWrongType(Problems* problems, const KeyPath& path, std::string_view expected, const Json& found);

Json WriteFloat(float value, const KeyPath& path, Problems* problems);
Json WriteDouble(double value, const KeyPath& path, Problems* problems);
void ReadFloat(const Json& json, float& value, const KeyPath& path, Problems* problems);
void ReadDouble(const Json& json, double& value, const KeyPath& path, Problems* problems);
// The whole number a JSON value holds: an integer, or a float with no fractional part.
bool ReadSigned(const Json& json, int64_t& value);
bool ReadUnsigned(const Json& json, uint64_t& value);

// LoadJson, requiring an object at the top level.
Result<Json> LoadObject(const std::filesystem::path& path);
// Logs each problem as a warning naming the file.
void LogProblems(const std::filesystem::path& path, const Problems& problems);

// The maths types, listed like records.
template <class V> void FieldsOf(V& v, Vector2& c) { v("x", c.x); v("y", c.y); }
template <class V> void FieldsOf(V& v, Vector3& c) { v("x", c.x); v("y", c.y); v("z", c.z); }
template <class V> void FieldsOf(V& v, Vector4& c) { v("x", c.x); v("y", c.y); v("z", c.z); v("w", c.w); }
template <class V> void FieldsOf(V& v, Quaternion& c) { v("x", c.x); v("y", c.y); v("z", c.z); v("w", c.w); }
template <class V> void FieldsOf(V& v, Color& c) { v("r", c.r); v("g", c.g); v("b", c.b); v("a", c.a); }
template <class V> void FieldsOf(V& v, DoubleVector2& c) { v("x", c.x); v("y", c.y); }
template <class V> void FieldsOf(V& v, DoubleVector3& c) { v("x", c.x); v("y", c.y); v("z", c.z); }

// Accepts any field; only used to recognise record types.
struct FieldProbe {
    template <class F>
    void operator()(std::string_view, F&) {}
};

template <class T>
concept MemberRecord = requires(T& t, FieldProbe& probe) { t.Fields(probe); };
template <class T>
concept BuiltinRecord = requires(T& t, FieldProbe& probe) { FieldsOf(probe, t); };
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
Json WriteValue(const T& value, const KeyPath& path, Problems* problems);
template <class T>
void ReadValue(const Json& json, T& value, const KeyPath& path, Problems* problems);

struct Writer {
    Json& object;
    const KeyPath* parent;
    Problems* problems;

    template <class F>
    void operator()(std::string_view key, const F& field) {
        const KeyPath path{parent, key};
        object[std::string(key)] = WriteValue(field, path, problems);
    }
};

struct Reader {
    const Json& object;
    const KeyPath* parent;
    Problems* problems;

    template <class F>
    void operator()(std::string_view key, F& field) {
        const auto found = object.find(key);
        if (found == object.end()) return;
        const KeyPath path{parent, key};
        ReadValue(*found, field, path, problems);
    }
};

template <class I>
void ReadInteger(const Json& json, I& value, const KeyPath& path, Problems* problems) {
    if (!json.is_number()) {
        ReportWrongType(problems, path, "a whole number", json);
        return;
    }
    if constexpr (std::is_signed_v<I>) {
        int64_t whole = 0;
        if (ReadSigned(json, whole) && std::in_range<I>(whole)) {
            value = static_cast<I>(whole);
            return;
        }
    } else {
        uint64_t whole = 0;
        if (ReadUnsigned(json, whole) && std::in_range<I>(whole)) {
            value = static_cast<I>(whole);
            return;
        }
    }
    Report(problems, path, "expected a whole number in range, found " + json.dump());
}

template <class T>
Json WriteValue(const T& value, const KeyPath& path, Problems* problems) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return WriteFloat(value, path, problems);
    } else if constexpr (std::is_same_v<T, double>) {
        return WriteDouble(value, path, problems);
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        std::size_t index = 0;
        for (const auto& element : value) {
            const KeyPath elementPath{&path, {}, index++};
            array.push_back(WriteValue<typename T::value_type>(element, elementPath, problems));
        }
        return array;
    } else if constexpr (AnyRecord<T>) {
        Json object = Json::object();
        Writer writer{object, &path, problems};
        // Fields() is not const because the same listing also reads; the writer only reads.
        VisitFields(writer, const_cast<T&>(value));
        return object;
    } else {
        static_assert(kUnsupported<T>, "this field type cannot be stored in JSON records");
    }
}

template <class T>
void ReadValue(const Json& json, T& value, const KeyPath& path, Problems* problems) {
    if constexpr (std::is_same_v<T, bool>) {
        if (json.is_boolean()) {
            value = json.get<bool>();
        } else {
            ReportWrongType(problems, path, "true or false", json);
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (json.is_string()) {
            value = json.get<std::string>();
        } else {
            ReportWrongType(problems, path, "a string", json);
        }
    } else if constexpr (std::is_enum_v<T>) {
        auto underlying = static_cast<std::underlying_type_t<T>>(value);
        ReadInteger(json, underlying, path, problems);
        value = static_cast<T>(underlying);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(json, value, path, problems);
    } else if constexpr (std::is_same_v<T, float>) {
        ReadFloat(json, value, path, problems);
    } else if constexpr (std::is_same_v<T, double>) {
        ReadDouble(json, value, path, problems);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            ReportWrongType(problems, path, "an array", json);
            return;
        }
        // An element of the wrong type becomes a default element, so later elements keep
        // their positions.
        T elements;
        elements.reserve(json.size());
        std::size_t index = 0;
        for (const Json& item : json) {
            const KeyPath elementPath{&path, {}, index++};
            typename T::value_type element{};
            ReadValue(item, element, elementPath, problems);
            elements.push_back(std::move(element));
        }
        value = std::move(elements);
    } else if constexpr (AnyRecord<T>) {
        if (!json.is_object()) {
            ReportWrongType(problems, path, "an object", json);
            return;
        }
        Reader reader{json, &path, problems};
        VisitFields(reader, value);
    } else {
        static_assert(kUnsupported<T>, "this field type cannot be read from JSON records");
    }
}

}  // namespace json_detail

template <class T>
Json ToJson(const T& value, std::vector<std::string>* problems = nullptr) {
    return json_detail::WriteValue(value, json_detail::KeyPath{}, problems);
}

template <class T>
void FromJson(const Json& json, T& value, std::vector<std::string>* problems = nullptr) {
    json_detail::ReadValue(json, value, json_detail::KeyPath{}, problems);
}

// Reads a record file. A file that cannot be read or parsed, or whose top level is not an object,
// is an error and leaves the record untouched. Values of the wrong type are logged as warnings
// naming the file (and added to `problems` if given); their fields keep their values.
template <class T>
Result<void> LoadRecord(const std::filesystem::path& path, T& record,
                        std::vector<std::string>* problems = nullptr) {
    Result<Json> json = json_detail::LoadObject(path);
    if (!json) return Error{json.error()};
    std::vector<std::string> found;
    FromJson(json.value(), record, &found);
    json_detail::LogProblems(path, found);
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    return {};
}

// Writes a record file atomically. Values that JSON cannot hold are written as null and logged as
// warnings naming the file (and added to `problems` if given).
template <class T>
Result<void> SaveRecord(const std::filesystem::path& path, const T& record,
                        std::vector<std::string>* problems = nullptr) {
    std::vector<std::string> found;
    const Json json = ToJson(record, &found);
    json_detail::LogProblems(path, found);
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    return SaveJson(path, json);
}

}  // namespace engine
