/*
 * Makes a button choose the launch site by storing its object name in the shared
 * RocketGenerator::launchLocationName, which Update compares with that name to switch the marker.
 */
#include "game/world/SetLaunchSite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/world/ListButtonTemplate.h"
#include "game/world/RocketGenerator.h"

namespace orvanta {

void SetLaunchSite::Set() {
    if (ListPressWasDrag(gameObject())) return;
    RocketGenerator::launchLocationName = gameObject().name();
}

void SetLaunchSite::Update() {
    engine::Transform& t = transform();
    if (t.childCount() < 4) return;
    engine::GameObject& marker = t.GetChild(3).gameObject();
    const bool chosen = RocketGenerator::launchLocationName == gameObject().name();
    // SetActive is called only when the state changes.
    if (marker.activeSelf() != chosen) marker.SetActive(chosen);
}

}  // namespace orvanta
