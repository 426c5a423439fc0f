#include "game/world/DeleteRocket.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/vehicle/Part.h"

namespace orvanta {

void DeleteRocket::Delete() {
    engine::World& scene = world();
    for (engine::GameObject* part : scene.FindGameObjectsWithTag(kPartTag)) {
        // Destruction waits for the end of the frame; until then the part must not count as part
        // of the construction nor be found by its id.
        part->SetActive(false);
        part->transform().SetParent(nullptr, true);
        scene.Destroy(*part);
    }
}

}  // namespace orvanta
