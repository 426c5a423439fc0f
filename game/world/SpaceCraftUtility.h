#pragma once
// World records of live spacecraft.
#include "game/world/SpaceCraftRecord.h"

namespace engine {
class GameObject;
}

namespace orvanta {

class SpaceCraftUtility {
public:
    // The record of a spacecraft root (which carries the vehicle body PartGravity): its id,
    // launch id, state, position and velocity relative to the nearest planet, the root's angles,
    // the apsides of its orbit, its name, the nearest planet's name, its throttle and a copy of its
    // accomplishments. A root without a vehicle body gives a record with only the name and angles.
    static SpaceCrafts SpaceCraftToData(const engine::GameObject& sc);
};

}  // namespace orvanta
