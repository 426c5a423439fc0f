#pragma once
// The assembly editor on the scene object "ConstructionHandler": the current tool and the
// catalogue entry waiting to be placed.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace orvanta {

class ConstructionHandler : public engine::Component {
public:
    enum class ToolTypes { Piping = 0, Build = 1, Move = 2, Rotate = 3 };

    ToolTypes Tool = ToolTypes::Build;
    // Catalogue entry waiting to be placed, as index + 1; 0 or less means none (-1 after start
    // or a selection, -2 after a catalogue button was released without dragging).
    int32_t NextInstantiate = -1;

    // The editor of the running scene (on the object "ConstructionHandler"), or null.
    static ConstructionHandler* Find() {
        engine::GameObject* object = engine::World::current().Find("ConstructionHandler");
        return object ? object->GetComponent<ConstructionHandler>() : nullptr;
    }
};

}  // namespace orvanta
