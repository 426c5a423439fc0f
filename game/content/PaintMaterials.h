#pragma once
// The paint materials of the catalogue, indexed by a part's TankPaint (and a design's PaintStyle).
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace orvanta {

struct PaintSheet {
    const char* name;
    engine::Color color;
};

// The paints in index order; index 0 is the paint every paintable part starts with.
const std::vector<PaintSheet>& PaintTable();

// One lit material per paint, named after it.
std::vector<std::shared_ptr<engine::Material>> MakePaintMaterials();

}  // namespace orvanta
