#pragma once
// The game's part catalogue: every template, in catalogue order, with its names, category,
// icon and the paint materials. Entry 0 ("Capsule") is what a design's unknown part becomes.
#include <memory>

#include "game/vehicle/PartsList.h"

namespace orvanta {

// Builds the catalogue. With icons, every template is drawn from its kept tree, which needs a
// running world (engine::World::current()); without, the sprites are empty.
std::shared_ptr<PartsList> MakePartsCatalogue(bool withIcons = true);

}  // namespace orvanta
