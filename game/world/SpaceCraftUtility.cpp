#include "game/world/SpaceCraftUtility.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/world/SpaceCraftRecord.h"

namespace orvanta {

SpaceCrafts SpaceCraftToData(const engine::GameObject& sc) {
    SpaceCrafts record;
    record.build_name = sc.name();
    record.rotation = sc.transform().eulerAngles();
    if (const engine::GameObject* planet = RocketManagement::NearestPlanet.get()) record.reference_planet = planet->name();
    const PartGravity* body = sc.GetComponent<PartGravity>();
    if (!body) return record;
    record.id = body->id;
    record.launch_id = body->launch_id;
    record.state = body->state;
    record.velocity = body->totalVelocity;
    record.position = body->position;
    // Apsides that are not finite (elements made from a bad state) are written as a fresh launch
    // writes them, 0, rather than as a lost number.
    const auto apsis = [](double value) {
        const float narrowed = static_cast<float>(value);
        return std::isfinite(narrowed) ? narrowed : 0.0f;
    };
    record.apogee = apsis(body->OE.Apoapsis);
    record.perigee = apsis(body->OE.Periapsis);
    record.throttle = body->ThrottlePower;
    if (body->accomplishments) record.accomplishments = *body->accomplishments;
    return record;
}

}  // namespace orvanta
