#include "engine/platform/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Builds the document from the parser's events. Unlike nlohmann's own builder it keeps the
// position of every failure, including a number too large for a double.
class DocumentBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(number_integer_t value) { return Put(value); }
    bool number_unsigned(number_unsigned_t value) { return Put(value); }
    bool number_float(number_float_t value, const string_t&) { return Put(value); }
    bool string(string_t& value) { return Put(std::move(value)); }
    bool binary(binary_t& value) { return Put(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(string_t& name) {
        pendingKey_ = &(*open_.back())[name];
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const Json::exception& error) {
        failed_ = true;
        position_ = position;
        reason_ = error.what();
        return false;
    }

    bool failed() const { return failed_; }
    std::size_t position() const { return position_; }
    const std::string& reason() const { return reason_; }
    Json& document() { return document_; }

private:
    Json* Place(Json value) {
        if (open_.empty()) {
            document_ = std::move(value);
            return &document_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *pendingKey_ = std::move(value);
        return pendingKey_;
    }
    bool Put(Json value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json container) {
        open_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json document_;
    // The containers being filled, outermost first. Only the innermost one grows, so the
    // pointers to its ancestors stay valid.
    std::vector<Json*> open_;
    Json* pendingKey_ = nullptr;
    bool failed_ = false;
    std::size_t position_ = 0;
    std::string reason_;
};

// nlohmann's messages read "[json.exception.parse_error.101] parse error at line 3, column 5:
// syntax error while parsing ..."; the location is given separately, so keep the reason only.
std::string ReasonOnly(std::string message) {
    if (message.starts_with('[')) {
        const auto close = message.find("] ");
        if (close != std::string::npos) message.erase(0, close + 2);
    }
    if (message.starts_with("parse error")) {
        const auto colon = message.find(": ");
        if (colon != std::string::npos) message.erase(0, colon + 2);
    }
    return message;
}

// Line and column (both from 1, the column in characters) of the byte at `position` (from 1).
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t position) {
    const std::size_t end = std::min(position > 0 ? position - 1 : 0, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

std::string PathText(const json_detail::KeyPath& path) {
    std::vector<const json_detail::KeyPath*> chain;
    for (const json_detail::KeyPath* node = &path; node->parent; node = node->parent) chain.push_back(node);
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

// Floats beyond this round to infinity when narrowed from double: FLT_MAX plus half its spacing.
constexpr double kFloatOverflow = (2.0 - 1.0 / 16777216.0) * 0x1p127;

}  // namespace

std::string DumpJson(const Json& json) { return json.dump(2, ' ', false, Json::error_handler_t::replace); }

Result<Json> ParseJson(std::string_view text, std::string_view fileName) {
    DocumentBuilder builder;
    Json::sax_parse(text, &builder);
    if (builder.failed()) {
        const auto [line, column] = LineAndColumn(text, builder.position());
        std::string message(fileName);
        message += ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + ReasonOnly(builder.reason());
        return Error{std::move(message)};
    }
    return std::move(builder.document());
}

Result<Json> LoadJson(const std::filesystem::path& path) {
    Result<std::string> text = ReadTextFile(path);
    if (!text) return Error{text.error()};
    return ParseJson(text.value(), path.string());
}

Result<void> SaveJson(const std::filesystem::path& path, const Json& json) {
    std::string text = DumpJson(json);
    text += '\n';
    return WriteFileAtomic(path, text);
}

namespace json_detail {

void Report(Problems* problems, const KeyPath& path, std::string_view reason) {
    if (!problems) return;
    std::string message = PathText(path);
    message.append(": ").append(reason);
    problems->push_back(std::move(message));
}

void ReportWrongType(Problems* problems, const KeyPath& path, std::string_view expected, const Json& found) {
    if (!problems) return;
    std::string reason = "expected ";
    reason.append(expected).append(", found ").append(found.type_name());
    Report(problems, path, reason);
}

namespace {

// JSON has no NaN or infinity: such a value is written as null, so the file stays valid JSON and
// a reader sees that the number was lost instead of a believable 0.
Json WriteNonFinite(bool nan, const KeyPath& path, Problems* problems) {
    Report(problems, path, std::string(nan ? "nan" : "infinity") + " cannot be stored, written as null");
    return Json(nullptr);
}

// null reads back as NaN; so do the strings "NaN", "Infinity" and "-Infinity" that other JSON
// writers use, as the values they name.
std::optional<double> NonFiniteValue(const Json& json) {
    if (json.is_null()) return std::numeric_limits<double>::quiet_NaN();
    if (!json.is_string()) return std::nullopt;
    const std::string& text = json.get_ref<const std::string&>();
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

}  // namespace

Json WriteFloat(float value, const KeyPath& path, Problems* problems) {
    if (!std::isfinite(value)) return WriteNonFinite(std::isnan(value), path, problems);
    // The shortest text that reads back to this float, stored as the double that text denotes,
    // so the document prints it the same way.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    std::from_chars(text, written.ptr, shortest);
    return Json(shortest);
}

Json WriteDouble(double value, const KeyPath& path, Problems* problems) {
    if (!std::isfinite(value)) return WriteNonFinite(std::isnan(value), path, problems);
    return Json(value);
}

void ReadFloat(const Json& json, float& value, const KeyPath& path, Problems* problems) {
    if (const auto special = NonFiniteValue(json)) {
        value = static_cast<float>(*special);
        return;
    }
    if (!json.is_number()) {
        ReportWrongType(problems, path, "a number", json);
        return;
    }
    const double number = json.get<double>();
    if (!(std::abs(number) < kFloatOverflow)) {
        Report(problems, path, "expected a number in the range of a float, found " + json.dump());
        return;
    }
    value = static_cast<float>(number);
}

void ReadDouble(const Json& json, double& value, const KeyPath& path, Problems* problems) {
    if (const auto special = NonFiniteValue(json)) {
        value = *special;
        return;
    }
    if (!json.is_number()) {
        ReportWrongType(problems, path, "a number", json);
        return;
    }
    const double number = json.get<double>();
    if (!std::isfinite(number)) {
        Report(problems, path, "expected a finite number, found " + json.dump());
        return;
    }
    value = number;
}

bool ReadSigned(const Json& json, int64_t& value) {
    if (json.is_number_unsigned()) {
        const auto number = json.get<uint64_t>();
        if (!std::in_range<int64_t>(number)) return false;
        value = static_cast<int64_t>(number);
        return true;
    }
    if (json.is_number_integer()) {
        value = json.get<int64_t>();
        return true;
    }
    const double number = json.get<double>();
    if (std::trunc(number) != number || number < -0x1p63 || number >= 0x1p63) return false;
    value = static_cast<int64_t>(number);
    return true;
}

bool ReadUnsigned(const Json& json, uint64_t& value) {
    if (json.is_number_unsigned()) {
        value = json.get<uint64_t>();
        return true;
    }
    if (json.is_number_integer()) {
        const auto number = json.get<int64_t>();
        if (number < 0) return false;
        value = static_cast<uint64_t>(number);
        return true;
    }
    const double number = json.get<double>();
    if (std::trunc(number) != number || number < 0.0 || number >= 0x1p64) return false;
    value = static_cast<uint64_t>(number);
    return true;
}

Result<Json> LoadObject(const std::filesystem::path& path) {
    Result<Json> json = LoadJson(path);
    if (json && !json.value().is_object()) {
        return Error{path.string() + ": expected a JSON object at the top level, found " +
                     std::string(json.value().type_name())};
    }
    return json;
}

void LogProblems(const std::filesystem::path& path, const Problems& problems) {
    for (const std::string& problem : problems) Log::Warning(path.string() + ": " + problem);
}

}  // namespace json_detail
}  // namespace engine
