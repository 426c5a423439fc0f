/*
 * Draws one child index, then sets each child's active state by whether its index is the drawn
 * one.
 */
#include "game/orbits/RandomPlanet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"

namespace orvanta {

void RandomPlanet::Awake() {
    engine::Transform& self = transform();
    const int count = self.childCount();
    // Without children there is no index to draw.
    if (count == 0) return;
    const int chosen = engine::Random::Global().Range(0, count);
    for (int i = 0; i < count; ++i) self.GetChild(i).gameObject().SetActive(i == chosen);
}

}  // namespace orvanta
