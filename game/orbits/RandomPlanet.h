#pragma once
// On a container of alternative planet objects: at creation, exactly one of its children, chosen
// uniformly at random, is active.
#include "engine/core/Component.h"

namespace orvanta {

class RandomPlanet : public engine::Component {
public:
    void Awake() override;
};

}  // namespace orvanta
