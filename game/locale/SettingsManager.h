#pragma once
// The player's settings: language, graphics quality, frame rate, music and effects (each with a
// switch and a level), interface scale and reflections. They live in process-wide values, are
// shown on the settings screen, applied to the engine and kept in GameSettings/SettingsProfile.txt.
//
// The settings component sits on the object "SettingsManager" of every scene that follows the
// settings; when it starts it reads the profile (the first run writes one, in the system's
// language with the interface at 1.3x), shows and takes its values, loads the translation table
// for its language and applies it all. A profile that cannot be read is kept aside, renamed with
// the time, and replaced by a first-run profile; values out of range are brought into range.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"

namespace engine {
class AudioMixer;
}
namespace engine::ui {
class CanvasScaler;
class Slider;
class Text;
class Toggle;
}  // namespace engine::ui

namespace orvanta {

class Select;

// The profile file's record, keys in this order.
struct SettingsProfile {
    std::string language = "english";
    int32_t graphics_qualitylevel = 3;
    int32_t runtime_fps = 0;           // 1: 60 frames a second; anything else 30
    float sound_musiclevel = 0.7f;     // 0 .. 1
    float sound_soundeffectslevel = 0.7f;
    float gui_scale = 1.2f;            // read as 1.4 below 0.7
    bool camera_joystick = false;      // written false, never read
    bool world_reflections = false;
    bool updown_buttons = false;       // written false, never read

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

class SettingsManager : public engine::Component {
public:
    // --- process-wide ----------------------------------------------------------------------
    static inline bool Music = true;   // not stored: on at every start
    static inline float MusicVolume = 0.7f;
    static inline bool SFX = true;     // not stored: on at every start
    static inline float SFXVolume = 0.7f;
    static inline float GUIScale = 1.2f;
    // One of kLanguageNames (game/locale/Languages.h); "english" until the profile is read.
    static inline std::string language = "english";
    static inline bool world_reflections = false;
    static inline int QualityLevel = 3;

    // The interface scale a profile may hold; below the least it is read as kLowGUIScaleReadAs.
    static constexpr float kMinGUIScale = 0.7f;
    static constexpr float kLowGUIScaleReadAs = 1.4f;
    static constexpr float kMaxGUIScale = 2.0f;
    static constexpr float kFirstRunGUIScale = 1.3f;
    // The width the interface is laid out for at scale 1.
    static constexpr float kReferenceWidth = 1920.0f;

    // What the settings ask of the layers above (filled by WireGameLayers): whether the game is
    // paused (effects fall silent), whether a scene loads behind the loading screen (the music
    // fades out), and telling the player something by translation key (a fade text).
    static inline std::function<bool()> gamePaused;
    static inline std::function<bool()> sceneLoading;
    static inline std::function<void(std::string_view key)> tellPlayer;

    // --- scene data -------------------------------------------------------------------------
    int fps = 0;  // the frame-rate choice: 1 is 60 a second, 0 until the profile is read
    std::shared_ptr<engine::AudioMixer> SoundEffectsMixer;  // exposes "volume" (dB)
    engine::Ref<engine::ui::Slider> MusicVolumeSlider;
    engine::Ref<engine::ui::Toggle> MusicToggle;
    engine::Ref<engine::ui::Slider> SFXVolumeSlider;
    engine::Ref<engine::ui::Toggle> SFXToggle;
    engine::Ref<engine::ui::Slider> GUIScaleSlider;  // tenths: 7 .. 20
    engine::Ref<engine::ui::Text> GUIScaleText;
    engine::Ref<engine::ui::CanvasScaler> canvasScaler;
    engine::Ref<Select> Quality, FramesPerSecond, LanguageSelector, worldReflections;
    // The safe-area adjuster of "UI": put back before the scale changes, placed again after.
    std::function<void()> resetSafeArea;
    std::function<void()> placeSafeArea;

    // The profile's path under the data root.
    static std::string ProfilePath();

    void Start() override;
    void ReadSettings();
    void Apply();
    void SaveSettings();

    void SetQuality(int value);
    void SetQualityInt(int ql);
    void SetFPS(int value);
    void SetLanguage(int value);
    void SetMusicActive(bool state);
    void SetMusicLevel(float value);
    void SetSFXActive(bool state);
    void SetSFXLevel(float value);
    void SetGUIScaleLevel(float value);
    void SetWorldReflections(bool state);

    // The effects follow the pause, the switch and the level every frame.
    void Update() override;

    // The effects mixer's level now: -80 dB while paused or switched off, else SFXVolume x 60 - 40.
    static float EffectsDecibels();

    // The settings component of the running scene (on "SettingsManager"), or null.
    static SettingsManager* Find();

private:
    // The first-run choices: the system's language, the interface at 1.3x; then written.
    void FirstRun();
    void ShowScale(float scale);

    static inline const bool processStateTracked_ = engine::ProcessState::Track(
        Music, MusicVolume, SFX, SFXVolume, GUIScale, language, world_reflections, QualityLevel);
};

}  // namespace orvanta
