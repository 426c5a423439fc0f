#pragma once
// The planet catalogue: one record per body with its colour, parent, size and launch sites. The
// launch step reads the sites from it, the spacecraft list a planet's colour.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/DoubleVector.h"
#include "engine/math/Vector3.h"

namespace orvanta {

// A launch site on a planet.
struct LaunchLocation {
    std::string name;                // the site's name, also its button's object name
    std::string planet_name;         // the planet object it stands on
    engine::DoubleVector3 position;  // m from the planet's centre, scene frame (y up)
    engine::Vector3 forward;         // horizontal direction the vehicle's forward axis faces
    engine::Ref<engine::GameObject> launch_tower;  // the site's tower, a scene object (not stored)

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("planet_name", planet_name);
        v("position", position);
        v("forward", forward);
    }
};

struct Planet {
    std::string name;                    // the body's object name
    engine::Color characteristic_color;  // orbit line and map icon
    std::string orbiting;                // the parent's name; empty for the root
    float mass = 0.0f;                   // kg
    float radius = 0.0f;                 // m, the solid body
    float atmosphere_radius = 0.0f;      // m from the centre to the top of the atmosphere
    std::vector<LaunchLocation> launch_locations;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("characteristic_color", characteristic_color);
        v("orbiting", orbiting);
        v("mass", mass);
        v("radius", radius);
        v("atmosphere_radius", atmosphere_radius);
        v("launch_locations", launch_locations);
    }
};

struct OrvantaPlanets {
    std::vector<Planet> celestial_bodies;

    // The record of that name, or null.
    const Planet* Find(std::string_view name) const {
        for (const Planet& planet : celestial_bodies)
            if (planet.name == name) return &planet;
        return nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("celestial_bodies", celestial_bodies);
    }
};

}  // namespace orvanta
