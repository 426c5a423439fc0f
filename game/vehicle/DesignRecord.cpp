#include "game/vehicle/DesignRecord.h"

#include <charconv>
#include <string>
#include <unordered_set>

#include "engine/platform/Files.h"

namespace orvanta {
namespace {

constexpr DesignVersion kFixUpVersion{0, 8, 7};

// A decimal integer with an optional sign, nothing else (no spaces, no fraction).
bool ParsePiece(std::string_view piece, int32_t& out) {
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty()) return false;
    const char* end = piece.data() + piece.size();
    const auto [ptr, ec] = std::from_chars(piece.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

}  // namespace

std::string DesignFileVersion() { return ORVANTA_VERSION; }

engine::Result<DesignVersion> ParseDesignVersion(std::string_view versionNumber) {
    if (versionNumber.empty()) return DesignVersion{};
    std::string_view pieces[3];
    std::size_t count = 0;
    std::string_view rest = versionNumber;
    while (count < 3) {
        const std::size_t dot = rest.find('.');
        pieces[count++] = rest.substr(0, dot);
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    const std::string quoted = "\"" + std::string(versionNumber) + "\"";
    if (count < 3) return engine::Error{"version " + quoted + " has fewer than three pieces"};
    int32_t values[3] = {};
    for (std::size_t i = 0; i < 3; ++i)
        if (!ParsePiece(pieces[i], values[i]))
            return engine::Error{"version " + quoted + ": \"" + std::string(pieces[i]) + "\" is not a whole number"};
    return DesignVersion{values[0], values[1], values[2]};
}

engine::Result<bool> IsOlderThan087(std::string_view versionNumber) {
    auto version = ParseDesignVersion(versionNumber);
    if (!version) return engine::Error{version.error()};
    return version.value() < kFixUpVersion;
}

std::string DesignToText(const SavedRocket& design) { return engine::RecordToText(design) + "\n"; }

engine::Result<SavedRocket> DesignFromText(std::string_view text, std::string_view fileName,
                                           std::vector<std::string>* problems) {
    SavedRocket design;
    if (engine::Result<void> read = engine::RecordFromText(text, fileName, design, problems); !read)
        return engine::Error{read.error()};
    // The two unused arrays are never filled: whatever a file holds there is not read.
    for (Parts& part : design.Parts)
        for (Piping& piping : part.piping) {
            piping.pipe_type.clear();
            piping.pipe_radius.clear();
        }
    return design;
}

namespace {

// What a hand edit or a broken tool can leave in the attachment graph of a design that still
// reads: parts repeating an id (only the first of them is ever linked to or given a section) and
// links to ids no part has (they attach to nothing). The game builds such a design as it is; the
// log says what it will not join up.
void FindGraphFaults(const SavedRocket& design, std::vector<std::string>& problems) {
    std::unordered_set<int32_t> ids;
    std::size_t repeats = 0, firstRepeat = 0;
    for (std::size_t i = 0; i < design.Parts.size(); ++i)
        if (!ids.insert(design.Parts[i].id).second && repeats++ == 0) firstRepeat = i;
    if (repeats > 0)
        problems.push_back("Parts: " + std::to_string(repeats) + (repeats == 1 ? " part repeats" : " parts repeat") +
                           " the id of an earlier part (the first: Parts[" +
                           std::to_string(firstRepeat) + "] with id " + std::to_string(design.Parts[firstRepeat].id) +
                           "); links reach only the first part of each id");
    constexpr std::size_t kReported = 5;  // parts named one by one; the rest are counted
    std::size_t unlinked = 0;
    for (std::size_t i = 0; i < design.Parts.size(); ++i) {
        std::string missing;
        for (int32_t id : design.Parts[i].id_connected)
            if (!ids.contains(id)) missing += (missing.empty() ? "" : ", ") + std::to_string(id);
        if (missing.empty()) continue;
        if (unlinked++ < kReported)
            problems.push_back("Parts[" + std::to_string(i) + "].id_connected: no part has the id " + missing +
                               "; the link attaches to nothing");
    }
    if (unlinked > kReported)
        problems.push_back("Parts: " + std::to_string(unlinked - kReported) +
                           (unlinked - kReported == 1 ? " more part links" : " more parts link") + " to ids no part has");
}

}  // namespace

engine::Result<SavedRocket> ReadDesign(const std::filesystem::path& path) {
    auto text = engine::ReadTextFile(path);
    if (!text) return engine::Error{text.error()};
    std::vector<std::string> problems;
    auto design = DesignFromText(text.value(), path.string(), &problems);
    if (design) FindGraphFaults(design.value(), problems);
    engine::record_detail::LogProblems(path.string(), problems);
    return design;
}

engine::Result<void> WriteDesign(const std::filesystem::path& path, const SavedRocket& design) {
    return engine::SaveRecord(path, design);
}

}  // namespace orvanta
