#pragma once
// What the flight layer asks of the layers above it, which it cannot include: the persistent
// world (save, remove a record, split a vehicle into its sections), the scene flow (messages,
// reports, pause, the scene's play time) and the flight controller's actions (clearing its target,
// its effects). The flight layer owns the slots; WireGameLayers (game/scenes) fills
// them once at start. An empty slot does nothing and answers as a scene without that layer would:
// not paused, no play time, no effect.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class AudioSource;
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
    // Three keys joined by spaces; one key with the check mark beside it.
    std::function<void(std::string_view key1, std::string_view key2, std::string_view key3)> fadeText3;
    std::function<void(std::string_view key)> fadeTextCheckMark;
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
    void FadeText3(std::string_view key1, std::string_view key2, std::string_view key3) const {
        if (fadeText3) fadeText3(key1, key2, key3);
    }
    void FadeTextCheckMark(std::string_view key) const {
        if (fadeTextCheckMark) fadeTextCheckMark(key);
    }
    bool GamePaused() const { return gamePaused && gamePaused(); }
    float PlayTime() const { return playTime ? playTime() : 0.0f; }
    std::string Text(std::string_view key) const { return text ? text(key) : std::string(key); }
};

struct FlightControlHooks {
    // Clears the controller's target, with or without the player's message. (The controller's
    // plain values are read directly: game/flight/ControlState.h.)
    std::function<void(bool withMessage)> unsetTarget;
    // The crash effect and the small effect of a lost part, at a scene position.
    std::function<void(const engine::Vector3& at)> explosion;
    std::function<void(const engine::Vector3& at)> smallExplosion;
    // Airflow and water cues: a splash at a scene position facing a direction, the wind sound's
    // volume (0 to 0.1), the sonic boom played at full volume, the camera shaken by an amount.
    std::function<void(const engine::Vector3& at, const engine::Vector3& facing)> splash;
    std::function<void(float volume)> windVolume;
    std::function<void()> sonicBoom;
    std::function<void(float amount)> cameraShake;
    // The controller recomputes the next stage (after a separation changed the vehicle, or a
    // part went back to the stage list).
    std::function<void()> findNextStage;

    void UnsetTarget(bool withMessage) const {
        if (unsetTarget) unsetTarget(withMessage);
    }
    void FindNextStage() const {
        if (findNextStage) findNextStage();
    }
    void CameraShake(float amount) const {
        if (cameraShake) cameraShake(amount);
    }
};

}  // namespace orvanta
