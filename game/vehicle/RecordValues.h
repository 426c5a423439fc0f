#pragma once
// Checks on the values of a design record before they reach a part: a malformed file must not
// put sizes, paints, pipe links or contents into the scene that are not numbers or lie outside
// what the part or the catalogue holds. Each refusal is logged with the part's name and id, the
// value and the reason.
#include <cstdint>

#include "game/vehicle/DesignRecord.h"

namespace orvanta {

class Part;
class PartsList;
class pipeManager;

// Resizes a resizable part to the record's size. A size is refused when it is not made of
// positive finite numbers (a depth of 0 follows the width). A record without a size, or with a
// refused one, leaves the part at its own size, resized to it all the same, so its capacity and
// dry mass are those of that size.
void ResizeFromRecord(const Parts& record, Part& part);

// The paint index, or 0 when the catalogue has no paint of that index.
int32_t PaintOf(const Parts& part, const PCustomize& size, const PartsList& catalogue);

// The node takes the record's pipe links, each list fitted to the node's points (one entry per
// origin, one per end point): entries past them are dropped, missing ones are 0 (no pipe). A list
// of another length is reported with both counts.
void CopyPipeLinks(const Parts& part, const Piping& piping, pipeManager& node);

// The content of a tank of `capacity` m^3, with a volume and a density it can hold: a volume that
// is negative or not a number becomes 0, a density that is not positive becomes 1000, and a
// volume over the capacity becomes the capacity. An amount kept as a mass (files of older
// versions: a mass and no volume) becomes a volume of fluid of density 1000, and the old mass is
// cleared so a tank emptied later is not refilled from it on the next load.
FluidContent ContentOf(const Parts& part, const FluidContent& content, float capacity);

}  // namespace orvanta
