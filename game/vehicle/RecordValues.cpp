/*
 * Turns the raw values of a design record into values a part can take, replacing or dropping the
 * ones that fail and logging a warning for them. ContentOf returns a corrected copy and PaintOf an
 * index, while ResizeFromRecord and CopyPipeLinks write straight into the part or node. Refuse
 * only logs; the substitute value is chosen by its caller.
 */
#include "game/vehicle/RecordValues.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/platform/Log.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta {
namespace {

void Refuse(const Parts& part, const std::string& what) {
    engine::Log::Warning("Design part \"" + part.name + "\" (id " + std::to_string(part.id) + "): " + what);
}

// The isfinite test is needed for infinity, which would pass v > 0; NaN fails either test.
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }

struct RecordSize {
    float width, height, depth;  // m
};

std::optional<RecordSize> SizeOf(const Parts& part, const PCustomize& size) {
    // The check below sees the substituted depth: width 0.5 with depth 0 gives depth 0.5, while
    // width 0 with depth 0 is still refused.
    const float depth = size.Depth == 0.0f ? size.Width : size.Depth;
    if (Positive(size.Width) && Positive(size.Height) && Positive(depth)) return RecordSize{size.Width, size.Height, depth};
    Refuse(part, "size " + std::to_string(size.Width) + " x " + std::to_string(size.Height) + " x " +
                     std::to_string(size.Depth) + " is not made of positive numbers; the part keeps its size");
    return std::nullopt;
}

}  // namespace

void ResizeFromRecord(const Parts& record, Part& part) {
    if (!part.adaptModel) return;
    const std::optional<RecordSize> size = record.pctm.empty() ? std::nullopt : SizeOf(record, record.pctm.front());
    if (size) {
        part.AdaptObject(size->width, size->height, size->depth);
    } else {
        // This call is not redundant: AdaptObject computes actualVolume, which Part::Awake leaves
        // untouched.
        part.AdaptObject(part.Width, part.Height, part.Depth);
    }
}

int32_t PaintOf(const Parts& part, const PCustomize& size, const PartsList& catalogue) {
    if (size.PaintStyle >= 0 && static_cast<size_t>(size.PaintStyle) < catalogue.PaintTypes.size()) return size.PaintStyle;
    Refuse(part, "paint " + std::to_string(size.PaintStyle) + " is not in the catalogue's " +
                     std::to_string(catalogue.PaintTypes.size()) + " paints; paint 0 is used");
    return 0;
}

void CopyPipeLinks(const Parts& part, const Piping& piping, pipeManager& node) {
    auto copy = [&](PipeLinks& links, const std::vector<int32_t>& list, const char* key, const char* points) {
        // A true result leaves nothing to report; otherwise the two sizes decide whether the
        // warning speaks of dropped or missing entries.
        if (links.Assign(list)) return;
        Refuse(part, std::string("pipe links \"") + key + "\": " + std::to_string(list.size()) + " in the record, " +
                         std::to_string(links.size()) + " " + points + " on the part; " +
                         (list.size() > links.size() ? "the extra ones are dropped" : "the missing ones are 0 (no pipe)"));
    };
    copy(node.originPipeEnd_id, piping.originPipeEnd_id, "originPipeEnd_id", "origins");
    copy(node.originPipeEnd_pipemanager_id, piping.originPipeEnd_pipemanager_id, "originPipeEnd_pipemanager_id", "origins");
    copy(node.endPipeOrigin_id, piping.endPipeOrigin_id, "endPipeOrigin_id", "end points");
    copy(node.endPipeOrigin_pipemanager_id, piping.endPipeOrigin_pipemanager_id, "endPipeOrigin_pipemanager_id",
         "end points");
}

FluidContent ContentOf(const Parts& part, const FluidContent& content, float capacity) {
    FluidContent checked = content;
    if (!std::isfinite(checked.volume) || checked.volume < 0.0f) {
        Refuse(part, "fluid volume " + std::to_string(checked.volume) + " is not a volume; the tank is empty");
        checked.volume = 0.0f;
    }
    if (!Positive(checked.density)) {
        Refuse(part, "fluid density " + std::to_string(checked.density) + " is not positive; 1000 is used");
        checked.density = 1000.0f;
    }
    if (!std::isfinite(checked.mass) || checked.mass < 0.0f) {
        Refuse(part, "fluid mass " + std::to_string(checked.mass) + " is not a mass; it is ignored");
        checked.mass = 0.0f;
    }
    // Runs before the capacity check, so the converted volume is limited too: a mass of 500
    // becomes 0.5 m^3 at density 1000, then 0.3 m^3 in a tank that holds 0.3. A recorded density
    // is replaced here.
    if (checked.mass != 0.0f && checked.volume == 0.0f) {
        checked.density = 1000.0f;
        checked.volume = checked.mass / checked.density;
        checked.mass = 0.0f;
    }
    if (checked.volume > capacity) {
        Refuse(part, "fluid volume " + std::to_string(checked.volume) + " m^3 is more than the tank's capacity " +
                         std::to_string(capacity) + " m^3; the tank is full");
        // A negative capacity gives an empty tank rather than a negative volume.
        checked.volume = std::max(capacity, 0.0f);
    }
    return checked;
}

}  // namespace orvanta
