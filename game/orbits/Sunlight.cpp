/*
 * Looks up the player once in Awake and, on each Update, turns the light to look from its own
 * position towards the player's.
 */
#include "game/orbits/Sunlight.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace orvanta {

void Sunlight::Awake() {
    player_ = world().Find(kPlayerName);
    if (!player_)
        engine::Log::Warning("Sunlight on " + gameObject().name() + ": no object \"" + kPlayerName +
                             "\" to aim the sun light at; the light keeps its direction");
}

void Sunlight::Update() {
    engine::GameObject* light = sunLight.get();
    engine::GameObject* player = player_.get();
    // Either reference may be empty; the light then keeps the rotation it has.
    if (!light || !player) return;
    light->transform().LookAt(player->transform().position());
}

}  // namespace orvanta
