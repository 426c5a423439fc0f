#pragma once
// Checks on the values of a design record before they reach a part: a malformed file must not
// put sizes, paints or contents into the scene that are not numbers or lie outside what the
// catalogue holds. Each refusal is logged with the part's name and id, the value and the reason.
#include <cstdint>
#include <optional>

#include "game/vehicle/DesignRecord.h"

namespace orvanta {

class PartsList;

// The half-sizes to resize the part to (a depth of 0 follows the width), or nothing when a size is
// not a positive finite number.
struct RecordSize {
    float width, height, depth;
};
std::optional<RecordSize> SizeOf(const Parts& part, const PCustomize& size);

// The paint index, or 0 when the catalogue has no paint of that index.
int32_t PaintOf(const Parts& part, const PCustomize& size, const PartsList& catalogue);

// The tank content with a volume and a density it can hold: a volume that is negative or not a
// number becomes 0, a density that is not positive becomes 1000.
FluidContent ContentOf(const Parts& part, const FluidContent& content);

}  // namespace orvanta
