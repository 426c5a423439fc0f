#pragma once
// The world manager on the flight scene's "WorldManager": the persistent world's name, the
// counter that numbers the spacecraft built during a flight, and what every spacecraft built here
// is made with (the part catalogue, the re-entry material each vehicle gets a copy of).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/vehicle/PartsList.h"

namespace orvanta {

class WorldManager : public engine::Component {
public:
    // The world being loaded or saved.
    static inline std::string worldName = "DefaultWorld";

    // After a load: the highest spacecraft id of the world plus 1; every spacecraft built during
    // the flight takes the next value.
    int32_t idCounter = 0;
    engine::Ref<engine::GameObject> SpacecraftManager;   // holds the background-spacecraft list
    engine::Ref<engine::GameObject> ThumbCamera;         // the spacecraft thumbnail camera
    engine::Ref<engine::GameObject> launchAgainButton1;
    engine::Ref<engine::GameObject> LoadQuickSaveButton;
    std::shared_ptr<const PartsList> partsList;          // the catalogue spacecraft are built from
    std::shared_ptr<engine::Material> reentryMaterial;   // copied for every vehicle's heating glow

    // The world manager of the running scene (on the object "WorldManager"), or null.
    static WorldManager* Find() {
        engine::GameObject* object = engine::World::current().Find("WorldManager");
        return object ? object->GetComponent<WorldManager>() : nullptr;
    }

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(worldName);
};

}  // namespace orvanta
