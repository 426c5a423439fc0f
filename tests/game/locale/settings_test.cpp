// The settings profile: the first run, reading (with values out of range and a profile that
// cannot be read), applying to the engine and the canvas, and the two sound players.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Records.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/locale/ClosePopUp.h"
#include "game/locale/GameAudio.h"
#include "game/locale/SettingsManager.h"
#include "game/locale/TranslationManager.h"
#include "game/world/CallScene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

// Sets the locale variables for one test and puts them back afterwards.
class SystemLanguage {
public:
    // LC_ALL outranks LC_MESSAGES, which outranks LANG, in the POSIX order of locale variables.
    // All three are cleared before LANG is set, so a value from the machine running the tests
    // cannot override the one asked for.
    explicit SystemLanguage(const char* locale) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(name);
            // The value is copied because the pointer from getenv may stop being valid once the
            // environment changes. An empty optional marks a variable that was not set, which
            // differs from one set to an empty text.
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            unsetenv(name);
        }
        setenv("LANG", locale, 1);
    }
    ~SystemLanguage() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The order of the members matters: they are destroyed in reverse, so the world and its components
// go before the graphics they were run with, and the temporary folder goes last.
class SettingsTest : public ::testing::Test {
protected:
    // The data root is set through a static call, so it must point at this test's own folder
    // before Start() creates the manager. The settings folder is made here because an ofstream
    // does not create missing folders.
    SettingsTest() { engine::Paths::SetDataRoot(root.path()); fs::create_directories(root.path() / "GameSettings"); }

    fs::path profile() const { return root.path() / "GameSettings" / "SettingsProfile.txt"; }
    // The stream is a temporary that closes at the end of the statement, so the whole text is on
    // disk before Start() is called. Binary mode keeps the bytes exact for the tests that compare
    // them later.
    void WriteProfile(const std::string& text) { std::ofstream(profile(), std::ios::binary) << text; }
    // A failed read is recorded as a test failure but still returns a profile with default values,
    // since the fatal ASSERT macros cannot be used in a function that returns a value.
    SettingsProfile ReadProfile() const {
        SettingsProfile p;
        EXPECT_TRUE(engine::LoadRecord(profile(), p));
        return p;
    }

    // The settings object with a canvas, a scale slider and label and the effects mixer, started.
    SettingsManager& Start() {
        engine::GameObject& ui = world.CreateGameObject("UI");
        ui.AddComponent<engine::ui::Canvas>();
        scaler = &ui.AddComponent<engine::ui::CanvasScaler>();
        SettingsManager& s = world.CreateGameObject("SettingsManager").AddComponent<SettingsManager>();
        s.SoundEffectsMixer = mixer;
        s.canvasScaler = scaler;
        scaleSlider = &world.CreateGameObject("Scale", &ui.transform()).AddComponent<engine::ui::Slider>();
        // The slider holds ten times the interface scale, so 7 to 20 stands for 0.7 to 2.0, and a
        // scale of 1.2 puts it at 12.
        scaleSlider->setMinValue(7.0f);
        scaleSlider->setMaxValue(20.0f);
        s.GUIScaleSlider = scaleSlider;
        scaleText = &world.CreateGameObject("ScaleText", &ui.transform()).AddComponent<engine::ui::Text>();
        s.GUIScaleText = scaleText;
        // The first frame runs only after every reference is assigned. A test that needs a certain
        // profile or locale must prepare it before calling Start().
        world.Step(0.02);
        return s;
    }
    float MixerVolume() const {
        float db = 0.0f;
        EXPECT_TRUE(mixer->GetFloat("volume", db));
        return db;
    }

    engine::test::TempDir root;
    engine::Graphics graphics{[] {
        engine::GraphicsSettings g;
        g.width = 1080;
        g.height = 1920;
        return g;
    }()};
    engine::World world;
    std::shared_ptr<engine::AudioMixer> mixer = engine::AudioMixer::Create("Effects");
    // These point at components the world owns. Each Start() replaces them, and they must not be
    // used between destroying the interface object and the next Start().
    engine::ui::CanvasScaler* scaler = nullptr;
    engine::ui::Slider* scaleSlider = nullptr;
    engine::ui::Text* scaleText = nullptr;
};

// With no profile on disk the language comes from the locale. The stored runtime_fps of 0 means 30
// frames per second here, while a stored 1 gives 60 in the out-of-range test.
TEST_F(SettingsTest, AFirstRunOnAGermanSystemWritesTheFirstRunProfileAndRunsAtThirtyFrames) {
    SystemLanguage german("de_DE.UTF-8");
    Start();
    const SettingsProfile p = ReadProfile();
    EXPECT_EQ(p.language, "german");
    EXPECT_EQ(p.graphics_qualitylevel, 3);
    EXPECT_EQ(p.runtime_fps, 0);
    EXPECT_EQ(p.sound_musiclevel, 0.7f);
    EXPECT_EQ(p.sound_soundeffectslevel, 0.7f);
    EXPECT_EQ(p.gui_scale, 1.3f);
    EXPECT_FALSE(p.camera_joystick);
    EXPECT_FALSE(p.world_reflections);
    EXPECT_FALSE(p.updown_buttons);
    EXPECT_EQ(graphics.targetFrameRate(), 30);
    EXPECT_EQ(TranslationManager::Text("menu.play"), "Spielen");
    // The keys in the file's order.
    const std::string text = engine::ReadTextFile(profile()).value();
    EXPECT_LT(text.find("\"language\""), text.find("\"graphics_qualitylevel\""));
    EXPECT_LT(text.find("\"world_reflections\""), text.find("\"updown_buttons\""));
}

// Both the saved profile and the running value are checked, so the fallback to English has to be
// written down and not just used for the session.
TEST_F(SettingsTest, AFirstRunOnAHindiSystemIsInEnglish) {
    SystemLanguage hindi("hi_IN.UTF-8");
    Start();
    EXPECT_EQ(ReadProfile().language, "english");
    EXPECT_EQ(SettingsManager::language, "english");
}

TEST_F(SettingsTest, TheCanvasScaleIsTheInterfaceScaleTimesTheScreenWidthOver1920) {
    struct Case {
        const char* guiScale;
        float shown;
        float canvas;
    };
    // 1080 pixels wide: 1.2 gives 0.675; 0.5 is read as 1.4 (0.7875); the edge 0.7 stays.
    const Case cases[] = {{"1.2", 1.2f, 0.675f}, {"0.5", 1.4f, 0.7875f}, {"0.7", 0.7f, 0.39375f}};
    // A scale below the range goes to 1.4, not to the nearest edge and not to the first-run 1.3.
    // The corrected value must also be in the profile after the start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guiScale);
        WriteProfile(std::string("{\"language\": \"english\", \"gui_scale\": ") + c.guiScale + "}");
        SettingsManager& s = Start();
        EXPECT_FLOAT_EQ(SettingsManager::GUIScale, c.shown);
        EXPECT_FLOAT_EQ(scaler->scaleFactor(), c.canvas);
        EXPECT_FLOAT_EQ(scaleSlider->value(), c.shown * 10.0f);
        EXPECT_EQ(scaleText->text(), std::string(c.shown == 1.2f ? "1.2" : c.shown == 1.4f ? "1.4" : "0.7") + "x");
        EXPECT_FLOAT_EQ(ReadProfile().gui_scale, c.shown);
        // The manager and the interface, with the slider and label under it, are removed and a
        // frame is run before the next case, so that Find("UI") and the static settings belong to
        // one start at a time.
        world.Destroy(s.gameObject());
        world.Destroy(*world.Find("UI"));
        world.Step(0.02);
    }
}

// Quality 9 becomes 5, music 1.7 becomes 1, effects -2 becomes 0, and scale 40 becomes the largest
// scale. Unlike a scale that is too small, one that is too large stops at the edge.
TEST_F(SettingsTest, ValuesOutOfRangeAreBroughtIntoRange) {
    WriteProfile("{\"language\": \"klingon\", \"graphics_qualitylevel\": 9, \"sound_musiclevel\": 1.7, "
                 "\"sound_soundeffectslevel\": -2, \"gui_scale\": 40, \"runtime_fps\": 1}");
    engine::test::LogCapture log;
    Start();
    EXPECT_EQ(SettingsManager::language, "english");
    EXPECT_EQ(SettingsManager::QualityLevel, 5);
    EXPECT_EQ(SettingsManager::MusicVolume, 1.0f);
    EXPECT_EQ(SettingsManager::SFXVolume, 0.0f);
    EXPECT_EQ(SettingsManager::GUIScale, SettingsManager::kMaxGUIScale);
    EXPECT_EQ(graphics.targetFrameRate(), 60);
    EXPECT_EQ(graphics.qualityLevel(), 5);
    EXPECT_TRUE(log.contains("\"klingon\""));
    EXPECT_TRUE(log.contains("graphics_qualitylevel 9"));
}

TEST_F(SettingsTest, AProfileThatCannotBeReadIsKeptAsideAndReplacedByAFirstRunProfile) {
    SystemLanguage french("fr_FR.UTF-8");
    // The text breaks off inside a number. It names German while the system is French, so a French
    // result shows that nothing was taken from the damaged profile.
    const std::string broken = "{\"language\": \"german\", \"gui_scale\": 1.";
    WriteProfile(broken);
    engine::test::LogCapture log;
    Start();
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(root.path() / "GameSettings"))
        if (entry.path().filename().string().starts_with("SettingsProfile.unreadable-")) aside.push_back(entry.path());
    // This check is fatal because the lines below index the first entry.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(engine::ReadTextFile(aside[0]).value(), broken);
    EXPECT_EQ(ReadProfile().language, "french");
    EXPECT_EQ(ReadProfile().gui_scale, 1.3f);
    EXPECT_TRUE(log.contains("cannot be read"));
    EXPECT_TRUE(log.contains(aside[0].string()));
}

TEST_F(SettingsTest, EffectsSwitchedOffStaySilentAndComeBackAtTheirLevel) {
    WriteProfile("{\"language\": \"english\", \"sound_soundeffectslevel\": 0.5}");
    SettingsManager& s = Start();
    // The frame rule maps levels 0 to 1 onto -40 to 20 dB, so 0.5 gives -10 dB.
    EXPECT_FLOAT_EQ(MixerVolume(), 0.5f * 60.0f - 40.0f);
    s.SetSFXActive(false);
    EXPECT_EQ(MixerVolume(), -80.0f);
    // The frame rule sets the mixer again while the game runs, so several frames are needed to
    // show that it respects the switch and does not bring back -10 dB.
    for (int i = 0; i < 5; ++i) world.Step(0.02);
    EXPECT_EQ(MixerVolume(), -80.0f);
    s.SetSFXActive(true);
    world.Step(0.02);
    EXPECT_FLOAT_EQ(MixerVolume(), -10.0f);
    // Moving the level sets the mixer at once by its own rule; the frame rule takes over after.
    s.SetSFXLevel(0.25f);
    // The immediate rule maps 0 to 1 onto -80 to 0 dB: a level of 0.25 gives -60 dB at once, then
    // -25 dB after the next frame.
    EXPECT_FLOAT_EQ(MixerVolume(), 0.25f * 80.0f - 80.0f);
    world.Step(0.02);
    EXPECT_FLOAT_EQ(MixerVolume(), 0.25f * 60.0f - 40.0f);
    EXPECT_EQ(ReadProfile().sound_soundeffectslevel, 0.25f);
}

TEST_F(SettingsTest, PausingSilencesTheEffectsButNotTheMusic) {
    // The effects level is left out and takes its default of 0.7, which is why the mixer returns
    // to 2 dB after the pause.
    WriteProfile("{\"language\": \"english\", \"sound_musiclevel\": 0.6}");
    engine::GameObject& music = world.CreateGameObject("Music");
    auto& source = music.AddComponent<engine::AudioSource>();
    auto& player = music.AddComponent<AudioController>();
    player.Song = {engine::Synth::Beep("song", 440.0f, 1.0f)};
    Start();
    CallScene::GamePaused = true;
    world.Step(0.02);
    EXPECT_EQ(MixerVolume(), -80.0f);
    EXPECT_FLOAT_EQ(source.volume(), 0.6f);
    CallScene::GamePaused = false;
    world.Step(0.02);
    EXPECT_FLOAT_EQ(MixerVolume(), 0.7f * 60.0f - 40.0f);
    // Loading a scene behind the loading screen fades the music out and switches the source off.
    CallScene::loadScene = true;
    // The fade is spread over frames; 200 steps of 0.02 make four seconds of game time, and only
    // the end state is checked.
    for (int i = 0; i < 200; ++i) world.Step(0.02);
    EXPECT_EQ(source.volume(), 0.0f);
    EXPECT_FALSE(source.enabled());
}

TEST_F(SettingsTest, TheQualityPopUpRoundsTheSliderTimesFiveHalvesToEven) {
    WriteProfile("{\"language\": \"english\"}");
    Start();
    engine::GameObject& popupObject = world.CreateGameObject("QualityPopup");
    ClosePopUp& popup = popupObject.AddComponent<ClosePopUp>();
    popup.PSC = &world.CreateGameObject("PSC", &popupObject.transform());
    popup.QualitySlider = &world.CreateGameObject("Slider", &popupObject.transform()).AddComponent<engine::ui::Slider>();
    world.Step(0.02);
    EXPECT_FALSE(popup.PSC->activeSelf());
    popup.EnablePSC();
    EXPECT_TRUE(popup.PSC->activeSelf());
    // The slider is multiplied by five: 0.5 gives 2.5 and rounds to 2, where rounding halves up
    // would give 3, and 0.7 gives 3.5 and rounds to 4. The product must stay in float, because
    // 0.7f lies slightly below 0.7 and in double the result would fall just short of 3.5.
    for (const auto& [slider, quality] : {std::pair{0.5f, 2}, std::pair{0.7f, 4}, std::pair{0.3f, 2}, std::pair{1.0f, 5}}) {
        SCOPED_TRACE(slider);
        popup.QualitySlider->setValue(slider);
        popup.SetQuality();
        EXPECT_EQ(SettingsManager::QualityLevel, quality);
        EXPECT_EQ(graphics.qualityLevel(), quality);
        EXPECT_EQ(ReadProfile().graphics_qualitylevel, quality);
    }
}

}  // namespace
}  // namespace orvanta

namespace orvanta {
namespace {

// A profile that cannot be written: the file on disk stays as it was, the player is told, the
// log names the file and the reason, and the settings still apply for the session. Writing is
// made to fail in ways that hold even for a user who may write anywhere: a folder where the
// temporary copy goes, or a regular file where the settings folder should be.
class UnwritableProfile : public SettingsTest {
protected:
    UnwritableProfile() {
        saved_ = SettingsManager::tellPlayer;
        // The callback is shared by the whole program and captures this fixture. The key is copied
        // into a string, as a view need not outlive the call.
        SettingsManager::tellPlayer = [this](std::string_view key) { told.emplace_back(key); };
    }
    // This body runs before the members and the base fixture are destroyed, so nothing that
    // happens while the world is torn down can reach the list of messages through the old
    // callback.
    ~UnwritableProfile() override { SettingsManager::tellPlayer = saved_; }

    std::vector<std::string> told;
    engine::test::LogCapture log;

private:
    std::function<void(std::string_view)> saved_;
};

TEST_F(UnwritableProfile, AChangedSettingKeepsTheOldProfileAndTellsThePlayer) {
    WriteProfile(R"({"language": "german", "graphics_qualitylevel": 2, "runtime_fps": 1, "sound_musiclevel": 0.5})");
    SettingsManager& s = Start();
    ASSERT_TRUE(told.empty());
    // The text is taken after the start, so that anything the start itself writes is not mistaken
    // for a change made by the failed save.
    const std::string before = engine::ReadTextFile(profile()).value();
    fs::path inTheWay = profile();
    // The name has to match the temporary copy the writer uses, which is the profile's path
    // followed by the process id. If the two differ, the save succeeds and the comparison below
    // fails.
    inTheWay += ".tmp-" + std::to_string(::getpid());
    fs::create_directories(inTheWay);
    s.SetMusicLevel(0.25f);
    EXPECT_EQ(engine::ReadTextFile(profile()).value(), before);
    // One failed change must give exactly one message.
    EXPECT_EQ(told, std::vector<std::string>{"fadetext.settingsnotsaved"});
    EXPECT_TRUE(log.contains("Settings not written to " + profile().string())) << log.text();
    EXPECT_EQ(SettingsManager::MusicVolume, 0.25f) << "the setting applies for the session";
    world.Step(0.02);
    fs::remove_all(inTheWay);
    s.SetMusicLevel(0.3f);
    EXPECT_EQ(ReadProfile().sound_musiclevel, 0.3f) << "once the way is clear, the next change is saved";
}

TEST_F(UnwritableProfile, AFirstRunWhoseFolderIsAFileStillStartsInTheSystemsLanguage) {
    SystemLanguage german("de_DE.UTF-8");
    // With a regular file under the folder's name, the profile can be neither read nor written, so
    // the language can come only from the locale.
    fs::remove_all(root.path() / "GameSettings");
    std::ofstream(root.path() / "GameSettings") << "not a folder";
    Start();
    EXPECT_FALSE(told.empty());
    EXPECT_EQ(told.front(), "fadetext.settingsnotsaved");
    EXPECT_TRUE(log.contains(profile().string())) << log.text();
    EXPECT_EQ(SettingsManager::language, "german");
    // The file in the way must survive: a failed save may not delete or replace it to make room
    // for the folder.
    EXPECT_EQ(engine::ReadTextFile(root.path() / "GameSettings").value(), "not a folder");
    world.Step(0.02);
}

}  // namespace
}  // namespace orvanta
