#pragma once
// One spacecraft of the persistent world, as "World.info" lists it. Keys in declaration order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/DoubleVector.h"
#include "engine/math/Vector3.h"

namespace orvanta {

struct SpaceCrafts {
    int32_t id = 0;                 // unique in the world; names SpaceCrafts/<id>.build
    int32_t launch_id = 0;          // the launch the vehicle comes from (kept by its stages)
    std::string build_name;         // the spacecraft object's name
    std::string reference_planet;   // the body position and velocity are relative to
    std::string state;              // "Landed", "Suborbit", "Orbit" or "Escape"
    std::vector<std::string> accomplishments;
    engine::DoubleVector3 position; // m from the reference body's centre
    engine::DoubleVector3 velocity; // m/s
    float apogee = 0.0f;            // m from the centre
    float perigee = 0.0f;           // m from the centre
    engine::Vector3 rotation;       // Euler degrees (z, then x, then y), each in [0, 360)
    float throttle = 0.0f;          // the throttle control's setting, 0 to 100

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("launch_id", launch_id);
        v("build_name", build_name);
        v("reference_planet", reference_planet);
        v("state", state);
        v("accomplishments", accomplishments);
        v("position", position);
        v("velocity", velocity);
        v("apogee", apogee);
        v("perigee", perigee);
        v("rotation", rotation);
        v("throttle", throttle);
    }
};

}  // namespace orvanta
