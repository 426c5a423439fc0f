#pragma once
// Record types of files whose game loaders are still being written, laid out as the game's
// files are, so the generic record reader can be fuzzed and hardened against them now:
// World.info (and the quicksave's copy) and GameSettings/SettingsProfile.txt. The spacecraft
// record is the game's own.
#include <cstdint>
#include <string>
#include <vector>

#include "game/world/SpaceCraftRecord.h"

namespace orvanta::hardening {

struct PlanetPhase {
    std::string planet_name;
    double EccentricAnomaly = 0.0;  // rad

    template <class V>
    void Fields(V& v) {
        v("planet_name", planet_name);
        v("EccentricAnomaly", EccentricAnomaly);
    }
};

struct WorldRecord {
    std::string name = "DefaultWorld";
    int32_t rocket_focused_id = 0;
    std::string lastGeneratedRocketName;
    std::string lastGeneratedRocketLaunchLocation;
    bool lastGeneratedRocketIsPersistent = false;
    int32_t missionInt = 0;
    std::vector<SpaceCrafts> spacecrafts;
    std::vector<PlanetPhase> planets;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("rocket_focused_id", rocket_focused_id);
        v("lastGeneratedRocketName", lastGeneratedRocketName);
        v("lastGeneratedRocketLaunchLocation", lastGeneratedRocketLaunchLocation);
        v("lastGeneratedRocketIsPersistent", lastGeneratedRocketIsPersistent);
        v("missionInt", missionInt);
        v("spacecrafts", spacecrafts);
        v("planets", planets);
    }
};

struct SettingsRecord {
    std::string language = "english";
    int32_t graphics_qualitylevel = 0;
    int32_t runtime_fps = 1;
    float sound_musiclevel = 0.7f;
    float sound_soundeffectslevel = 0.7f;
    float gui_scale = 1.2f;
    bool camera_joystick = false;
    bool world_reflections = false;
    bool updown_buttons = false;

    template <class V>
    void Fields(V& v) {
        v("language", language);
        v("graphics_qualitylevel", graphics_qualitylevel);
        v("runtime_fps", runtime_fps);
        v("sound_musiclevel", sound_musiclevel);
        v("sound_soundeffectslevel", sound_soundeffectslevel);
        v("gui_scale", gui_scale);
        v("camera_joystick", camera_joystick);
        v("world_reflections", world_reflections);
        v("updown_buttons", updown_buttons);
    }
};

}  // namespace orvanta::hardening
