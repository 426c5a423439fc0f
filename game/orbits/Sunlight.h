#pragma once
// Turns the scene's directional sun light every frame to look at the object "Player".
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace orvanta {

class Sunlight : public engine::Component {
public:
    static constexpr const char* kPlayerName = "Player";

    engine::Ref<engine::GameObject> sunLight;  // the object carrying the directional light

    // Finds "Player".
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::GameObject> player_;
};

}  // namespace orvanta
