// The JSON backend of the record files, over nlohmann-json: the parser's document builder, the
// record sink and source over a document, and the text functions Records.h declares.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <functional>
#include <utility>
#include <vector>

#include "engine/platform/JsonDocument.h"

namespace engine {
namespace {

using record_detail::KeyPath;
using record_detail::Problems;

// Reads the text for the parser and remembers the address of the last character it read, so the
// builder knows where each event comes from (nlohmann's events carry no positions). The lexer
// reads no further than a token's end before handing over a key or an opening bracket.
class TrackedIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackedIterator() = default;
    TrackedIterator(const char* at, const char** last) : at_(at), last_(last) {}

    reference operator*() const {
        *last_ = at_;
        return *at_;
    }
    TrackedIterator& operator++() {
        ++at_;
        return *this;
    }
    TrackedIterator operator++(int) {
        TrackedIterator before = *this;
        ++at_;
        return before;
    }
    bool operator==(const TrackedIterator& other) const { return at_ == other.at_; }

private:
    const char* at_ = nullptr;
    const char** last_ = nullptr;
};

// Line and column (both from 1, the column in characters) of the byte at `offset` (from 0).
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
    const std::size_t end = std::min(offset, text.size());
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

// Builds the document from the parser's events, in time linear in the text:
// - a finished value is moved into its parent, never copied (a copy of a deep value recurses);
// - an object's members are collected and moved into it when it closes, without a lookup per
//   key (nlohmann's ordered objects look each key up from the start);
// - a repeated key is found through a hash index once an object is large, and its value is
//   dropped and reported (the first one is kept; see Records.h);
// - nesting past kMaxJsonDepth is refused where it happens, before anything recurses;
// - every failure keeps its position, including a number too large for a double.
class DocumentBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    DocumentBuilder(std::string_view text, Problems* problems) : text_(text), problems_(problems) {}

    TrackedIterator begin() { return TrackedIterator(text_.data(), &last_); }
    TrackedIterator end() { return TrackedIterator(text_.data() + text_.size(), &last_); }

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(number_integer_t value) { return Put(value); }
    bool number_unsigned(number_unsigned_t value) { return Put(value); }
    bool number_float(number_float_t value, const string_t&) { return Put(value); }
    bool string(string_t& value) { return Put(std::move(value)); }
    bool binary(binary_t& value) { return Put(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(true); }
    bool key(string_t& name);
    bool end_object();
    bool start_array(std::size_t) { return Open(false); }
    bool end_array();
    bool parse_error(std::size_t position, const std::string&, const Json::exception& error) {
        failed_ = true;
        offset_ = position > 0 ? position - 1 : 0;
        reason_ = ReasonOnly(error.what());
        return false;
    }

    bool failed() const { return failed_; }
    std::size_t offset() const { return offset_; }
    const std::string& reason() const { return reason_; }
    Json& document() { return document_; }

private:
    // Objects with at least this many members find repeated keys through a hash index; smaller
    // ones (nearly all) compare the few keys they have.
    static constexpr std::size_t kIndexFrom = 16;

    struct Member {
        std::string key;
        Json value;
        std::size_t offset;  // of the key's closing quote in the text
    };

    // Which member of a large object has a key: open addressing over slots of (hash, member),
    // so a lookup touches one small table and, on a matching hash only, the member.
    class KeyIndex {
    public:
        static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

        bool empty() const { return count_ == 0; }
        void clear() {
            if (count_ == 0) return;
            // A table grown for one huge object is not kept for the small ones after it.
            if (slots_.size() > kKeptSlots) {
                slots_ = {};
            } else {
                std::fill(slots_.begin(), slots_.end(), Slot{});
            }
            count_ = 0;
        }
        uint32_t Find(const std::string& key, const std::vector<Member>& members) const {
            const uint32_t hash = Hash(key);
            for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
                const Slot& slot = slots_[i];
                if (slot.member == kNone) return kNone;
                if (slot.hash == hash && members[slot.member].key == key) return slot.member;
            }
        }
        // A file within the read limit holds far fewer than 2^32 members.
        void Add(const std::string& key, std::size_t member) {
            if ((count_ + 1) * 2 > slots_.size()) Grow();
            Place(Slot{Hash(key), static_cast<uint32_t>(member)});
            ++count_;
        }

    private:
        static constexpr std::size_t kKeptSlots = 1024;
        struct Slot {
            uint32_t hash = 0;
            uint32_t member = kNone;
        };
        static uint32_t Hash(const std::string& key) { return static_cast<uint32_t>(std::hash<std::string>{}(key)); }
        void Place(Slot slot) {
            std::size_t i = slot.hash & (slots_.size() - 1);
            while (slots_[i].member != kNone) i = (i + 1) & (slots_.size() - 1);
            slots_[i] = slot;
        }
        void Grow() {
            std::vector<Slot> old = std::move(slots_);
            slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
            for (const Slot& slot : old)
                if (slot.member != kNone) Place(slot);
        }

        std::vector<Slot> slots_;  // a power of two in size, at most half full
        std::size_t count_ = 0;
    };
    // One open array or object. Frames are reused by the next container at the same depth.
    struct Frame {
        bool object = false;
        Json array;                    // an array's elements
        std::vector<Member> members;   // an object's members, in file order
        KeyIndex index;                // once the object is large
        bool dropNext = false;         // the next value belongs to a repeated key
        std::string dropped;           // that key, for the path of what is inside it
    };
    static_assert(std::is_nothrow_move_constructible_v<Frame>, "frames move when the stack grows");

    // nlohmann's messages read "[json.exception.parse_error.101] parse error at line 3, column 5:
    // syntax error while parsing ..."; the location is given separately, so keep the reason only.
    static std::string ReasonOnly(std::string message) {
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

    std::size_t Here() const { return last_ ? static_cast<std::size_t>(last_ - text_.data()) : 0; }

    // The line (from 1) of a byte, counting line breaks once however many repeats are reported.
    std::size_t LineOf(std::size_t offset) {
        for (; scanned_ < offset && scanned_ < text_.size(); ++scanned_)
            if (text_[scanned_] == '\n') lineBreaks_.push_back(scanned_);
        return 1 + static_cast<std::size_t>(std::lower_bound(lineBreaks_.begin(), lineBreaks_.end(), offset) -
                                            lineBreaks_.begin());
    }

    bool Open(bool object) {
        if (depth_ == kMaxJsonDepth) {
            failed_ = true;
            offset_ = Here();
            reason_ = "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        if (depth_ == frames_.size()) frames_.emplace_back();
        Frame& frame = frames_[depth_++];
        frame.object = object;
        if (!object) frame.array = Json::array();
        return true;
    }

    bool Put(Json value) {
        if (depth_ == 0) {
            document_ = std::move(value);
            return true;
        }
        Frame& frame = frames_[depth_ - 1];
        if (!frame.object) {
            frame.array.push_back(std::move(value));
        } else if (frame.dropNext) {
            frame.dropNext = false;
        } else {
            frame.members.back().value = std::move(value);
        }
        return true;
    }

    // The member of `frame` named `key`, or null.
    static const Member* Find(const Frame& frame, const std::string& key) {
        if (!frame.index.empty()) {
            const uint32_t found = frame.index.Find(key, frame.members);
            return found == KeyIndex::kNone ? nullptr : &frame.members[found];
        }
        for (const Member& member : frame.members)
            if (member.key == key) return &member;
        return nullptr;
    }

    void ReportRepeat(const std::string& key, std::size_t firstOffset, std::size_t offset);

    std::string_view text_;
    Problems* problems_;
    const char* last_ = nullptr;
    Json document_;
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
    std::size_t scanned_ = 0;
    std::vector<std::size_t> lineBreaks_;
    bool failed_ = false;
    std::size_t offset_ = 0;
    std::string reason_;
};

bool DocumentBuilder::key(string_t& name) {
    Frame& frame = frames_[depth_ - 1];
    const std::size_t offset = Here();
    if (const Member* first = Find(frame, name)) {
        ReportRepeat(name, first->offset, offset);
        frame.dropNext = true;
        frame.dropped = std::move(name);
        return true;
    }
    frame.members.push_back(Member{std::move(name), Json(), offset});
    if (!frame.index.empty()) {
        frame.index.Add(frame.members.back().key, frame.members.size() - 1);
    } else if (frame.members.size() == kIndexFrom) {
        for (std::size_t i = 0; i < frame.members.size(); ++i) frame.index.Add(frame.members[i].key, i);
    }
    return true;
}

bool DocumentBuilder::end_object() {
    Frame& frame = frames_[--depth_];
    Json object = Json::object();
    auto& members = object.get_ref<Json::object_t&>();
    // Reserved, so the members (pairs with a const key, copied rather than moved on growth) are
    // placed once.
    members.reserve(frame.members.size());
    for (Member& member : frame.members) members.emplace_back(std::move(member.key), std::move(member.value));
    frame.members.clear();
    frame.index.clear();
    return Put(std::move(object));
}

bool DocumentBuilder::end_array() {
    Json array = std::move(frames_[--depth_].array);
    return Put(std::move(array));
}

void DocumentBuilder::ReportRepeat(const std::string& key, std::size_t firstOffset, std::size_t offset) {
    if (!problems_) return;
    // The path of the object holding the key: each open container below the top is a member or
    // an element of the one before it.
    std::vector<KeyPath> chain(depth_);
    for (std::size_t i = 1; i < depth_; ++i) {
        const Frame& parent = frames_[i - 1];
        chain[i].parent = &chain[i - 1];
        if (!parent.object) {
            chain[i].index = parent.array.size();
        } else {
            chain[i].key = parent.dropNext ? std::string_view(parent.dropped) : std::string_view(parent.members.back().key);
        }
    }
    const std::size_t line = LineOf(offset);
    const std::size_t firstLine = LineOf(firstOffset);
    record_detail::Report(problems_, chain.back(),
                          "duplicate key \"" + key + "\" on line " + std::to_string(line) +
                              " ignored, the first one (line " + std::to_string(firstLine) + ") is kept");
}

void ReportWrongType(Problems* problems, const KeyPath& path, std::string_view expected, const Json& found) {
    if (!problems) return;
    std::string reason = "expected ";
    reason.append(expected).append(", found ").append(found.type_name());
    record_detail::Report(problems, path, reason);
}

const Json& JsonOf(RecordNode node) { return *static_cast<const Json*>(node.value); }

// Floats beyond this round to infinity when narrowed from double: FLT_MAX plus half its spacing.
constexpr double kFloatOverflow = (2.0 - 1.0 / 16777216.0) * 0x1p127;

// The whole number a JSON number holds: an integer, or a float with no fractional part.
bool WholeSigned(const Json& json, int64_t& value) {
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

bool WholeUnsigned(const Json& json, uint64_t& value) {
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

void ReportOutOfRange(Problems* problems, const KeyPath& path, const Json& found) {
    record_detail::Report(problems, path, "expected a whole number in range, found " + found.dump());
}

}  // namespace

std::string DumpJson(const Json& json) { return json.dump(2, ' ', false, Json::error_handler_t::replace); }

Result<Json> ParseJson(std::string_view text, std::string_view fileName, std::vector<std::string>* problems) {
    DocumentBuilder builder(text, problems);
    Json::sax_parse(builder.begin(), builder.end(), &builder);
    if (builder.failed()) {
        const auto [line, column] = LineAndColumn(text, builder.offset());
        std::string message(fileName);
        message += ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + builder.reason();
        return Error{std::move(message)};
    }
    return std::move(builder.document());
}

// --- writing ------------------------------------------------------------------------------------

Json* JsonWriter::Place(Json value) {
    if (open_.empty()) {
        document_ = std::move(value);
        return &document_;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
        auto& elements = parent.get_ref<Json::array_t&>();
        elements.push_back(std::move(value));
        return &elements.back();
    }
    Json& slot = parent.get_ref<Json::object_t&>().back().second;
    slot = std::move(value);
    return &slot;
}

void JsonWriter::BeginObject(std::size_t size) {
    Json* object = Place(Json::object());
    object->get_ref<Json::object_t&>().reserve(size);
    open_.push_back(object);
}

// Keys come from field listings, which name each key once: appended without a lookup.
void JsonWriter::Key(std::string_view key) {
    open_.back()->get_ref<Json::object_t&>().emplace_back(std::string(key), Json());
}

void JsonWriter::EndObject() { open_.pop_back(); }

void JsonWriter::BeginArray(std::size_t size) {
    Json* array = Place(Json::array());
    array->get_ref<Json::array_t&>().reserve(size);
    open_.push_back(array);
}

void JsonWriter::EndArray() { open_.pop_back(); }
void JsonWriter::Bool(bool value) { Place(value); }
void JsonWriter::Signed(int64_t value) { Place(value); }
void JsonWriter::Unsigned(uint64_t value) { Place(value); }
void JsonWriter::Double(double value) { Place(value); }
void JsonWriter::String(std::string_view value) { Place(std::string(value)); }
void JsonWriter::Null() { Place(nullptr); }

void JsonWriter::Float(float value) {
    // The shortest text that reads back to this float, stored as the double that text denotes,
    // so the document prints it the same way.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    std::from_chars(text, written.ptr, shortest);
    Place(shortest);
}

Json JsonWriter::Take() {
    open_.clear();
    return std::move(document_);
}

// --- reading ------------------------------------------------------------------------------------

namespace {

// A number that was lost: null reads back as NaN, and so do the strings "NaN", "Infinity" and
// "-Infinity" that other JSON writers use, as the values they name.
std::optional<double> LostNumber(const Json& json) {
    if (json.is_null()) return std::numeric_limits<double>::quiet_NaN();
    if (!json.is_string()) return std::nullopt;
    const std::string& text = json.get_ref<const std::string&>();
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

}  // namespace

bool JsonReader::ReadBool(RecordNode node, bool& value, const KeyPath& path, Problems* problems) const {
    const Json& json = JsonOf(node);
    if (!json.is_boolean()) {
        ReportWrongType(problems, path, "true or false", json);
        return false;
    }
    value = json.get<bool>();
    return true;
}

bool JsonReader::ReadString(RecordNode node, std::string& value, const KeyPath& path, Problems* problems) const {
    const Json& json = JsonOf(node);
    if (!json.is_string()) {
        ReportWrongType(problems, path, "a string", json);
        return false;
    }
    value = json.get_ref<const std::string&>();
    return true;
}

bool JsonReader::ReadFloat(RecordNode node, float& value, const KeyPath& path, Problems* problems) const {
    const Json& json = JsonOf(node);
    if (const std::optional<double> lost = LostNumber(json)) {
        value = static_cast<float>(*lost);
        return true;
    }
    if (!json.is_number()) {
        ReportWrongType(problems, path, "a number", json);
        return false;
    }
    const double number = json.get<double>();
    if (!(std::abs(number) < kFloatOverflow)) {
        record_detail::Report(problems, path, "expected a number in the range of a float, found " + json.dump());
        return false;
    }
    value = static_cast<float>(number);
    return true;
}

bool JsonReader::ReadDouble(RecordNode node, double& value, const KeyPath& path, Problems* problems) const {
    const Json& json = JsonOf(node);
    if (const std::optional<double> lost = LostNumber(json)) {
        value = *lost;
        return true;
    }
    if (!json.is_number()) {
        ReportWrongType(problems, path, "a number", json);
        return false;
    }
    const double number = json.get<double>();
    if (!std::isfinite(number)) {
        record_detail::Report(problems, path, "expected a finite number, found " + json.dump());
        return false;
    }
    value = number;
    return true;
}

bool JsonReader::ReadSigned(RecordNode node, int64_t& value, int64_t min, int64_t max, const KeyPath& path,
                            Problems* problems) const {
    const Json& json = JsonOf(node);
    if (!json.is_number()) {
        ReportWrongType(problems, path, "a whole number", json);
        return false;
    }
    int64_t whole = 0;
    if (!WholeSigned(json, whole) || whole < min || whole > max) {
        ReportOutOfRange(problems, path, json);
        return false;
    }
    value = whole;
    return true;
}

bool JsonReader::ReadUnsigned(RecordNode node, uint64_t& value, uint64_t max, const KeyPath& path,
                              Problems* problems) const {
    const Json& json = JsonOf(node);
    if (!json.is_number()) {
        ReportWrongType(problems, path, "a whole number", json);
        return false;
    }
    uint64_t whole = 0;
    if (!WholeUnsigned(json, whole) || whole > max) {
        ReportOutOfRange(problems, path, json);
        return false;
    }
    value = whole;
    return true;
}

bool JsonReader::ReadArray(RecordNode node, std::size_t& size, const KeyPath& path, Problems* problems) const {
    const Json& json = JsonOf(node);
    if (!json.is_array()) {
        ReportWrongType(problems, path, "an array", json);
        return false;
    }
    size = json.size();
    return true;
}

RecordNode JsonReader::Element(RecordNode array, std::size_t index) const {
    return NodeOf(JsonOf(array).get_ref<const Json::array_t&>()[index]);
}

bool JsonReader::ReadObject(RecordNode node, const KeyPath& path, Problems* problems) const {
    const Json& json = JsonOf(node);
    if (!json.is_object()) {
        ReportWrongType(problems, path, "an object", json);
        return false;
    }
    return true;
}

RecordNode JsonReader::Member(RecordNode object, std::string_view key) const {
    const Json& json = JsonOf(object);
    const auto found = json.find(key);
    return found == json.end() ? RecordNode{} : NodeOf(*found);
}

// --- the text functions of Records.h ---------------------------------------------------------------

namespace record_detail {

std::string WriteText(WriteFunction write, const void* record, Problems* problems) {
    JsonWriter writer;
    write(writer, record, problems);
    return DumpJson(writer.Take());
}

Result<void> ReadText(std::string_view text, std::string_view fileName, ReadFunction read, void* record,
                      Problems* problems) {
    Problems found;
    Result<Json> json = ParseJson(text, fileName, &found);
    if (!json) return Error{json.error()};
    if (!json.value().is_object()) {
        return Error{std::string(fileName) + ": expected a JSON object at the top level, found " +
                     std::string(json.value().type_name())};
    }
    read(JsonReader(), JsonReader::NodeOf(json.value()), record, &found);
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    return {};
}

}  // namespace record_detail
}  // namespace engine
