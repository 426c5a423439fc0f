#pragma once
// Scenery that is only worth drawing up close: the first child of this object is active exactly
// while the focused vehicle is closer than LODDistance to the object.
#include "engine/core/Component.h"

namespace orvanta {

class SimpleLOD : public engine::Component {
public:
    float LODDistance = 1000.0f;  // m

    void Update() override;
};

}  // namespace orvanta
