#pragma once
// What the flight layer asks of the layers above it, which it cannot include: the persistent
// world (save, remove a record, split a vehicle into its sections), the scene flow (messages,
// reports, pause, the scene's play time) and the flight controller (its power value, its mode,
// its target, its effects). The flight layer owns the slots; WireGameLayers (game/scenes) fills
// them once at start. An empty slot does nothing and answers as a scene without that layer would:
// not paused, no play time, power 0, normal control, no target.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace orvanta {

struct FlightWorldHooks {
    // Writes the world (WorldManager::SaveWorld; -1 keeps the focus as it is).
    std::function<void(int32_t focus)> saveWorld;
    // Drops the spacecraft with this id from the world's records.
    std::function<void(int32_t id)> removeIDFromWorld;
    // Splits a vehicle whose attachment graph fell apart into one vehicle per section
    // (SpacecraftBuilder::RearrangeSpacecraft); returns the vehicles, the given root first.
    std::function<std::vector<engine::GameObject*>(engine::GameObject& root)> rearrangeSpacecraft;

    void SaveWorld(int32_t focus) const {
        if (saveWorld) saveWorld(focus);
    }
    void RemoveIDFromWorld(int32_t id) const {
        if (removeIDFromWorld) removeIDFromWorld(id);
    }
};

struct FlightSceneHooks {
    // One fade text of the translation of a key; of two keys joined by a space.
    std::function<void(std::string_view key)> fadeText;
    std::function<void(std::string_view key1, std::string_view key2)> fadeText2;
    // The loss report of the focused vehicle, with its cause ("soil", "spacecraft", "void", ...).
    std::function<void(const std::string& cause)> lossReport;
    // The end-of-flight report after a successful flight.
    std::function<void()> missionSuccessfulWindow;
    // Back to the planner (the focused vehicle is gone and no report is pending).
    std::function<void()> goToRocketsPlanner;
    std::function<bool()> gamePaused;
    // Seconds since the scene opened.
    std::function<float()> playTime;
    // The player's text of a translation key (the key itself without a translation table).
    std::function<std::string(std::string_view key)> text;

    void FadeText(std::string_view key) const {
        if (fadeText) fadeText(key);
    }
    void FadeText2(std::string_view key1, std::string_view key2) const {
        if (fadeText2) fadeText2(key1, key2);
    }
    bool GamePaused() const { return gamePaused && gamePaused(); }
    float PlayTime() const { return playTime ? playTime() : 0.0f; }
    std::string Text(std::string_view key) const { return text ? text(key) : std::string(key); }
};

struct FlightControlHooks {
    // The power the focused vehicle's engines follow, 0 to 10.
    std::function<float()> throttlePower;
    // The throttle control's setting, 0 to 100, as the world records keep it: read when the world
    // is saved, set when a world's focused spacecraft is loaded.
    std::function<float()> throttleSetting;
    std::function<void(float setting)> setThrottleSetting;
    // The controller is in docking control (RCS): the centre of mass is left where it is.
    std::function<bool()> rcsMode;
    // The spacecraft id the controller targets (0 for none), and clearing that target, with or
    // without the player's message.
    std::function<int32_t()> dockingToID;
    std::function<void(bool withMessage)> unsetTarget;
    // The body the focused vehicle's predicted path meets, as the map view found it (empty for
    // none, and whenever the map view is not shown).
    std::function<std::string()> intersectionPlanetName;
    // The crash effect and the small effect of a lost part, at a scene position.
    std::function<void(const engine::Vector3& at)> explosion;
    std::function<void(const engine::Vector3& at)> smallExplosion;

    float ThrottlePower() const { return throttlePower ? throttlePower() : 0.0f; }
    float ThrottleSetting() const { return throttleSetting ? throttleSetting() : 0.0f; }
    void SetThrottleSetting(float setting) const {
        if (setThrottleSetting) setThrottleSetting(setting);
    }
    bool RcsMode() const { return rcsMode && rcsMode(); }
    int32_t DockingToID() const { return dockingToID ? dockingToID() : 0; }
    std::string IntersectionPlanetName() const { return intersectionPlanetName ? intersectionPlanetName() : std::string(); }
};

}  // namespace orvanta
