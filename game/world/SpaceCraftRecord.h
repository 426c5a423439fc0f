#pragma once
// One spacecraft of the persistent world, as "World.info" lists it. Keys in declaration order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/DoubleVector.h"
#include "engine/math/Vector3.h"

namespace orvanta {

// A planned burn kept with its spacecraft (ManeuverPlan, game/flight, while it flies).
struct SavedManeuver {
    double seconds_to_node = 0.0;     // s from the moment of the record's position and velocity
    double prograde = 0.0;            // m/s along the velocity at the node
    double normal = 0.0;              // m/s along the orbit's pole
    double radial = 0.0;              // m/s outward
    engine::DoubleVector3 planned_velocity;  // m/s, the velocity to have at the node once burned

    template <class V>
    void Fields(V& v) {
        v("seconds_to_node", seconds_to_node);
        v("prograde", prograde);
        v("normal", normal);
        v("radial", radial);
        v("planned_velocity", planned_velocity);
    }
};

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
    std::optional<SavedManeuver> maneuver;  // the planned burn; no key in the file without one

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
        v("maneuver", maneuver);
    }
};

}  // namespace orvanta
