#pragma once
// The background-spacecraft list on "Spacecrafts": one record per spacecraft of the world while
// the flight scene runs, with whether it exists as a full vehicle now and the simulated seconds
// since its record was brought up to date. The three lists are parallel.
//
// This is the list as the world's loading and saving use it. Moving hidden spacecraft along their
// orbits and turning them into full vehicles and back comes with the flight driver; until then a
// hidden record keeps the values it was loaded with and is written back as it is.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/world/SpaceCraftRecord.h"

namespace orvanta {

class HiddenSpacecraftsManager : public engine::Component {
public:
    std::vector<SpaceCrafts> AllSpacecrafts;
    std::vector<float> AllSpacecraftsPhysicsTimer;  // s
    std::vector<bool> isActive;

    // Appends a record with its timer at 0.
    void Add(SpaceCrafts record, bool active) {
        AllSpacecrafts.push_back(std::move(record));
        AllSpacecraftsPhysicsTimer.push_back(0.0f);
        isActive.push_back(active);
    }
};

}  // namespace orvanta
