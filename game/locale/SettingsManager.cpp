/*
 * Keeps the player's settings, stores them in one profile file and applies them to graphics,
 * interface, language and sound. Start creates the profile if there is none, then ReadSettings
 * checks the stored values, copies them to the widgets and members and loads the translations, and
 * Apply pushes them to the engine and saves. Several setters only change a member and wait for
 * Apply, while others save at once. The effects volume is the exception, being sent to the mixer
 * every frame by Update.
 */
#include "game/locale/SettingsManager.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Records.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/locale/Languages.h"
#include "game/locale/Select.h"
#include "game/locale/TranslationManager.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

fs::path Profile() { return engine::Paths::DataRoot() / "GameSettings" / "SettingsProfile.txt"; }

// "1.3x", as short as the number allows.
std::string ScaleText(float scale) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(scale));
    return std::string(text) + "x";
}

// Returns a usable level whatever the file held: 1.4 becomes 1, -0.2 becomes 0, and NaN or an
// infinity becomes 0.7. Each correction is logged with its key.
float Level(float value, const char* key) {
    if (std::isfinite(value) && value >= 0.0f && value <= 1.0f) return value;
    const float level = std::isfinite(value) ? std::fmin(std::fmax(value, 0.0f), 1.0f) : 0.7f;
    engine::Log::Warning("Settings: " + std::string(key) + " " + std::to_string(value) + " in " + Profile().string() +
                         " is not a level from 0 to 1; " + std::to_string(level) + " is used");
    return level;
}

// A profile that cannot be read is kept next to where it was, named with the time it was found.
void KeepAside(const std::string& reason) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    const fs::path aside = Profile().parent_path() / ("SettingsProfile.unreadable-" + std::string(stamp) + ".txt");
    std::error_code error;
    // The error_code form does not throw, so a failed move is only reported in the log and
    // start-up goes on.
    fs::rename(Profile(), aside, error);
    engine::Log::Error("Settings: " + Profile().string() + " cannot be read (" + reason + "); kept as " +
                       aside.string() + (error ? " (not moved: " + error.message() + ")" : std::string()) +
                       " and replaced by a new profile");
}

}  // namespace

std::string SettingsManager::ProfilePath() { return Profile().string(); }

// Gives null when there is no current world, no object of that name or no such component, so
// callers have to test the result.
SettingsManager* SettingsManager::Find() {
    engine::World* world = engine::World::currentOrNull();
    engine::GameObject* object = world ? world->Find("SettingsManager") : nullptr;
    return object ? object->GetComponent<SettingsManager>() : nullptr;
}

// Sets only the language and the interface scale; the other members are saved with the values they
// hold at the time.
void SettingsManager::FirstRun() {
    language = std::string(LanguageForSystemLocale(SystemLocaleName()));
    GUIScale = kFirstRunGUIScale;
    engine::Log::Info("Settings: first run, language " + language + " from the system's \"" + SystemLocaleName() + "\"");
    SaveSettings();
}

void SettingsManager::Start() {
    std::error_code error;
    // Has to come before ReadSettings, which would otherwise write a new profile without
    // consulting the system's language.
    if (!fs::exists(Profile(), error)) FirstRun();
    ReadSettings();
    Apply();
}

void SettingsManager::ReadSettings() {
    std::error_code error;
    if (!fs::exists(Profile(), error)) {
        SaveSettings();
        return;
    }
    SettingsProfile profile;
    // An unreadable profile is moved aside, a new one is written and then read back. The record is
    // reset in between so that nothing from the failed read survives, and a second failure gives
    // up with the members left as FirstRun set them.
    if (auto read = engine::LoadRecord(Profile(), profile); !read) {
        KeepAside(read.error());
        FirstRun();
        profile = SettingsProfile{};
        if (auto again = engine::LoadRecord(Profile(), profile); !again) return;
    }
    float scale = profile.gui_scale;
    // The negated comparison is also true for NaN, which a plain "less than" would let through.
    if (!(scale >= kMinGUIScale)) scale = kLowGUIScaleReadAs;  // NaN too
    if (scale > kMaxGUIScale) scale = kMaxGUIScale;
    const float music = Level(profile.sound_musiclevel, "sound_musiclevel");
    const float effects = Level(profile.sound_soundeffectslevel, "sound_soundeffectslevel");
    int quality = profile.graphics_qualitylevel;
    if (quality < 0 || quality >= engine::QualitySettings::kPresetCount) {
        quality = std::clamp(quality, 0, engine::QualitySettings::kPresetCount - 1);
        engine::Log::Warning("Settings: graphics_qualitylevel " + std::to_string(profile.graphics_qualitylevel) +
                             " in " + Profile().string() + " is no quality preset; " + std::to_string(quality) + " is used");
    }
    std::string lang = profile.language;
    if (LanguageIndex(lang) < 0) {
        engine::Log::Warning("Settings: the language \"" + lang + "\" in " + Profile().string() +
                             " is not one of the game's; english is used");
        lang = "english";
    }

    // The widgets are set without notifying, since a change handler that saves could write the
    // profile while the members below still hold their old values.
    if (engine::ui::Slider* s = MusicVolumeSlider.get()) s->SetValueWithoutNotify(music);
    // The slider works in tenths, so a scale of 1.3 is position 13; SetGUIScaleLevel divides it
    // back.
    if (engine::ui::Slider* s = GUIScaleSlider.get()) s->SetValueWithoutNotify(scale * 10.0f);
    ShowScale(scale);
    if (engine::ui::Slider* s = SFXVolumeSlider.get()) s->SetValueWithoutNotify(effects);
    if (Select* s = FramesPerSecond.get()) s->value = profile.runtime_fps;
    if (Select* s = Quality.get()) s->value = quality;
    if (Select* s = worldReflections.get()) s->value = profile.world_reflections ? 1 : 0;
    // The profile carries neither on/off switch, so the toggles show the current Music and SFX
    // values.
    if (engine::ui::Toggle* t = MusicToggle.get()) t->SetIsOnWithoutNotify(Music);
    if (engine::ui::Toggle* t = SFXToggle.get()) t->SetIsOnWithoutNotify(SFX);

    MusicVolume = music;
    SFXVolume = effects;
    GUIScale = scale;
    QualityLevel = quality;
    fps = profile.runtime_fps;
    world_reflections = profile.world_reflections;
    language = lang;
    if (Select* s = LanguageSelector.get()) s->value = std::max(LanguageIndex(language), 0);

    // The table must be loaded for the chosen language before TranslateGame puts its texts into
    // the scene.
    TranslationManager::LoadTranslations(&AllLanguagesAsset(), language);
    if (engine::GameObject* controller = world().Find("SceneController"))
        if (auto* translations = controller->GetComponent<TranslationManager>()) translations->TranslateGame();
    if (engine::GameObject* probe = world().Find("Reflection Probe")) probe->SetActive(world_reflections);
}

void SettingsManager::ShowScale(float scale) {
    if (engine::ui::Text* t = GUIScaleText.get()) t->setText(ScaleText(scale));
}

void SettingsManager::Apply() {
    engine::Graphics* graphics = engine::Graphics::current();
    const Select* quality = Quality.get();
    // The selector wins over the member, which is why ReadSettings and SetQualityInt keep the
    // selector's value in step.
    if (quality) QualityLevel = quality->value;
    if (graphics) graphics->SetQualityLevel(QualityLevel);
    // The order matters: the safe area is reset, the canvas is rescaled and laid out at once, and
    // only then is the safe area placed against the new layout.
    if (resetSafeArea) resetSafeArea();
    if (engine::ui::CanvasScaler* scaler = canvasScaler.get()) {
        // The interface grows in proportion to the screen width: at twice the reference width a
        // scale of 1 gives a factor of 2. Without graphics a width of 1280 is assumed.
        const float width = static_cast<float>(graphics ? graphics->screenWidth() : 1280);
        scaler->setScaleFactor(GUIScale * width / kReferenceWidth);
    }
    engine::ui::Canvas::ForceUpdateCanvases();
    if (placeSafeArea) placeSafeArea();
    // Option 1 means 60 frames a second; other values give 30.
    if (graphics) graphics->SetTargetFrameRate(fps == 1 ? 60 : 30);
    SaveSettings();
}

// Writes the whole profile from the members, so a single changed setting also saves pending ones
// such as a new language.
void SettingsManager::SaveSettings() {
    SettingsProfile profile;
    profile.language = language;
    profile.graphics_qualitylevel = QualityLevel;
    profile.runtime_fps = fps;
    profile.sound_musiclevel = MusicVolume;
    profile.sound_soundeffectslevel = SFXVolume;
    profile.gui_scale = GUIScale;
    profile.world_reflections = world_reflections;
    if (auto written = engine::SaveRecord(Profile(), profile); !written) {
        // The profile on disk stays as it was; the settings still apply for this session.
        engine::Log::Error("Settings not written to " + Profile().string() + ": " + written.error());
        if (tellPlayer) tellPlayer("fadetext.settingsnotsaved");
    }
}

// Only records the choice; the engine gets it in Apply.
void SettingsManager::SetQuality(int value) { QualityLevel = value; }

void SettingsManager::SetQualityInt(int ql) {
    QualityLevel = ql;
    if (engine::Graphics* graphics = engine::Graphics::current()) graphics->SetQualityLevel(ql);
    // Without this, the next Apply would copy the selector's old value back over the new preset.
    if (Select* s = Quality.get()) s->value = ql;
    SaveSettings();
}

void SettingsManager::SetFPS(int value) { fps = value; }

void SettingsManager::SetLanguage(int value) {
    const std::string_view name = LanguageName(value);
    // An index outside the list leaves the language unchanged.
    if (!name.empty()) language = std::string(name);
}

void SettingsManager::SetMusicActive(bool state) {
    Music = state;
    SaveSettings();
}

void SettingsManager::SetMusicLevel(float value) {
    MusicVolume = value;
    SaveSettings();
}

void SettingsManager::SetSFXActive(bool state) {
    SFX = state;
    if (!state && SoundEffectsMixer) SoundEffectsMixer->SetFloat("volume", engine::AudioMixer::kSilenceDecibels);
    SaveSettings();
}

void SettingsManager::SetSFXLevel(float value) {
    SFXVolume = value;
    if (SoundEffectsMixer) SoundEffectsMixer->SetFloat("volume", value * 80.0f - 80.0f);
    SaveSettings();
}

void SettingsManager::SetGUIScaleLevel(float value) {
    // Updates the member and the label only, so position 13 shows "1.3x" while the canvas keeps
    // its size until Apply.
    GUIScale = value / 10.0f;
    ShowScale(GUIScale);
}

void SettingsManager::SetWorldReflections(bool state) {
    world_reflections = state;
    SaveSettings();
}

// Maps the level linearly to decibels: 0 gives -40, 0.5 gives -10 and 1 gives 20. A pause or the
// switch silences the effects without touching SFXVolume, so the level returns afterwards.
float SettingsManager::EffectsDecibels() {
    const bool paused = gamePaused && gamePaused();
    if (paused || !SFX) return engine::AudioMixer::kSilenceDecibels;
    return SFXVolume * 60.0f - 40.0f;
}

void SettingsManager::Update() {
    // Sent each frame so that pausing and resuming take effect without a separate notification.
    if (SoundEffectsMixer) SoundEffectsMixer->SetFloat("volume", EffectsDecibels());
}

}  // namespace orvanta
