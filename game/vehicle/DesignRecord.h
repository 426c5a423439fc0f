#pragma once
// The design record: one vehicle as plain data, the content of a ".build" file. The same records
// serve saved designs, the working copy of the assembly building, the per-spacecraft copies of
// the world and the undo snapshots. Every record lists its fields once, in the order they are
// written; reading starts from the defaults below and overwrites only the keys a file holds.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/platform/Records.h"
#include "engine/platform/Result.h"

namespace orvanta {

// The content of one tank. The fluid's mass is volume * density; `mass` is only non-zero in
// files of older versions, which kept the amount there.
struct FluidContent {
    std::string chemical_formula;  // "C", "N", "N2H4", ...
    float mass = 0.0f;             // kg, old files only
    float density = 1000.0f;       // kg/m^3
    float volume = 0.0f;           // m^3

    float fluidMass() const { return volume * density; }

    template <class V>
    void Fields(V& v) {
        v("chemical_formula", chemical_formula);
        v("mass", mass);
        v("density", density);
        v("volume", volume);
    }
};

// Size and paint of a resizable or paintable part.
struct PCustomize {
    float Width = 0.0f;   // m, half-width (radius along x)
    float Height = 0.0f;  // m, half-height (origin to top along y)
    float Depth = 0.0f;   // m, half-depth; 0 means "follows Width"
    int32_t PaintStyle = 0;

    template <class V>
    void Fields(V& v) {
        v("Width", Width);
        v("Height", Height);
        v("Depth", Depth);
        v("PaintStyle", PaintStyle);
    }
};

// The pipe links of one part. A pipe from origin i of part A to end point j of part B is kept on
// both sides: A.originPipeEnd_id[i] = B, A.originPipeEnd_pipemanager_id[i] = j, and
// B.endPipeOrigin_id[j] = A, B.endPipeOrigin_pipemanager_id[j] = i. 0 means "not connected".
struct Piping {
    std::vector<int32_t> pipe_type;   // never filled
    std::vector<float> pipe_radius;   // never filled
    std::vector<int32_t> originPipeEnd_id;
    std::vector<int32_t> endPipeOrigin_id;
    std::vector<int32_t> originPipeEnd_pipemanager_id;
    std::vector<int32_t> endPipeOrigin_pipemanager_id;

    template <class V>
    void Fields(V& v) {
        v("pipe_type", pipe_type);
        v("pipe_radius", pipe_radius);
        v("originPipeEnd_id", originPipeEnd_id);
        v("endPipeOrigin_id", endPipeOrigin_id);
        v("originPipeEnd_pipemanager_id", originPipeEnd_pipemanager_id);
        v("endPipeOrigin_pipemanager_id", endPipeOrigin_pipemanager_id);
    }
};

// One part of a design.
struct Parts {
    std::string name;                   // catalogue name, the key the part is rebuilt by
    int32_t id = 0;                     // 1 or greater, unique within the vehicle
    std::vector<int32_t> id_connected;  // attached parts, in the order the connections were made
    int32_t id_father = 0;              // parent in the attachment tree, -1 for the root
    engine::Vector3 pos;                // m, relative to the vehicle's container
    engine::Vector3 rot;                // Euler degrees (z, then x, then y), each in [0, 360)
    int32_t state = 0;                  // activation state, 0 = never activated
    int32_t simmetry = 1;               // always 1
    std::vector<PCustomize> pctm;       // 0 or 1 entries
    std::vector<Piping> piping;         // 0 or 1 entries
    std::vector<FluidContent> fluid;    // 0 or 1 entries

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("id", id);
        v("id_connected", id_connected);
        v("id_father", id_father);
        v("pos", pos);
        v("rot", rot);
        v("state", state);
        v("simmetry", simmetry);
        v("pctm", pctm);
        v("piping", piping);
        v("fluid", fluid);
    }
};

// The whole design.
struct SavedRocket {
    std::string name;
    std::string version_number;  // "major.minor.patch" of the game that wrote it
    std::vector<::orvanta::Parts> Parts;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("version_number", version_number);
        v("Parts", Parts);
    }
};

// --- the version test -------------------------------------------------------------------------

struct DesignVersion {
    int32_t major = 0, minor = 0, patch = 0;
    friend auto operator<=>(const DesignVersion&, const DesignVersion&) = default;
};

// The version written into every design file this build saves: the game's own version. It must
// never fall below 0.8.7, the layout these records have, or every later load would apply the
// fix-ups of older files again (turning the side separators a second time); a test holds it there.
std::string DesignFileVersion();

// Parses "major.minor.patch" (pieces after the third are ignored). An empty string is 0.0.0.
// Fewer than three pieces, or a piece that is not a decimal integer, is an error.
engine::Result<DesignVersion> ParseDesignVersion(std::string_view versionNumber);

// Whether a design needs the fix-ups of files older than 0.8.7; an error when the version
// cannot be parsed (such a file fails to load).
engine::Result<bool> IsOlderThan087(std::string_view versionNumber);

// --- text and files ---------------------------------------------------------------------------

// Pretty-printed text of a design (what a ".build" file holds), keys in declaration order.
std::string DesignToText(const SavedRocket& design);

// Reads a design from text. Malformed JSON, or a top level that is not an object, is an error
// naming `fileName` with line and column. A value of the wrong type keeps the field's default and
// is added to `problems` (when given) by its key path; so is a repeated key, whose first value is
// kept.
engine::Result<SavedRocket> DesignFromText(std::string_view text, std::string_view fileName,
                                           std::vector<std::string>* problems = nullptr);

// Reads a ".build" file; problems with single values are logged as warnings naming the file.
engine::Result<SavedRocket> ReadDesign(const std::filesystem::path& path);
// Replaces the whole file atomically.
engine::Result<void> WriteDesign(const std::filesystem::path& path, const SavedRocket& design);

}  // namespace orvanta
