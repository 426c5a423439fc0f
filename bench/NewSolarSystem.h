#pragma once
// The game's solar system as a new world has it, for the map's benchmarks: its bodies' components
// in the scene's order, and one by name (both valid while the object lives).
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/content/SolarSystem.h"
#include "game/orbits/CelestialBody.h"

namespace orvanta::bench {

struct NewSolarSystem {
    engine::World world;
    std::vector<const CelestialBody*> bodies;

    NewSolarSystem() {
        BuildGameSolarSystem(world);
        world.Step(0.02);  // the bodies start and take their places
        for (engine::GameObject* p : world.FindGameObjectsWithTag(CelestialBody::kTag))
            bodies.push_back(p->GetComponent<CelestialBody>());
    }
    const CelestialBody& Body(const std::string& name) const {
        for (const CelestialBody* b : bodies)
            if (b->gameObject().name() == name) return *b;
        throw std::runtime_error("no body " + name);
    }
};

}  // namespace orvanta::bench
