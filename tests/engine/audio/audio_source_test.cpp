// Sound state as the game sees it, with no device and with OpenAL's silent driver: playing,
// pausing, one-shots running out, volumes through mixer groups in decibels, distance.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// A clip of the given length at 44100 Hz, a plain tone.
std::shared_ptr<AudioClip> Tone(float seconds) {
    // Rounding keeps float error in the product from costing a sample: 0.1 s gives 4410 samples
    // and 0.05 s gives 2205.
    const int n = static_cast<int>(std::lround(seconds * 44100));
    std::vector<float> samples(static_cast<size_t>(n));
    // 0.06 radians a sample is about 421 Hz at this rate, at half of full scale.
    for (int i = 0; i < n; ++i) samples[static_cast<size_t>(i)] = 0.5f * std::sin(0.06f * static_cast<float>(i));
    return AudioClip::FromSamples("tone", samples, 1, 44100);
}

// Every test of this fixture runs once for each output listed at INSTANTIATE_TEST_SUITE_P, with
// the same expectations. Playing state, time and voice counts therefore have to come out the same
// with a device and without one.
class AudioSourceTest : public ::testing::TestWithParam<AudioOutput> {
protected:
    // The members are already built here, so the source exists before its settings change.
    // Switching playOnAwake off keeps the first Step from starting the clip, and each test begins
    // in silence. The 0.1 s clip lasts five steps of 0.02 s.
    AudioSourceTest() {
        source.playOnAwake = false;
        source.setClip(Tone(0.1f));
    }
    // Each frame moves a playing clip on by 0.02 s times its pitch, which is where the times
    // expected below come from.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(0.02);
    }

    // The order of these members matters: the object is made in the world and the source on the
    // object. They are destroyed in reverse, so the audio system goes before the world.
    World world;
    AudioSystem audio{GetParam()};
    GameObject& object = world.CreateGameObject("Speaker");
    AudioSource& source = object.AddComponent<AudioSource>();
};

// Four frames reach 0.08 s of the 0.1 s clip, and the fifth reaches its end. Ending by itself
// leaves the source as Stop does, with the time back at 0, and the voice is already gone from the
// count of that same frame.
TEST_P(AudioSourceTest, ANonLoopingClipStopsWhenItsLengthHasPlayed) {
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    Step(4);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.08f, 1e-5f);
    Step();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    EXPECT_EQ(audio.voicesLastFrame(), 0);
}

TEST_P(AudioSourceTest, TimeRunsOnUnscaledTimeAndWithPitch) {
    Time::setTimeScale(0.0f);  // the game is paused; sounds still end
    // At pitch 2 two frames cover 2 x 0.02 x 2 = 0.08 s, although game time stands still.
    source.setPitch(2.0f);
    source.Play();
    Step(2);
    EXPECT_NEAR(source.time(), 0.08f, 1e-5f);
    // Pitch 0 is not a pause: the position stays at 0.08 s, but the source still counts as
    // playing.
    source.setPitch(0.0f);  // held where it is
    Step(3);
    EXPECT_NEAR(source.time(), 0.08f, 1e-5f);
    EXPECT_TRUE(source.isPlaying());
    // Pitch is clamped on being set, with 3 as the upper limit.
    source.setPitch(7.0f);
    EXPECT_FLOAT_EQ(source.pitch(), 3.0f);
}

TEST_P(AudioSourceTest, PauseHoldsPlayResumesStopRewinds) {
    // A clip of 1 s is long enough that no step below reaches its end, so each stop seen here
    // comes from a call.
    source.setClip(Tone(1.0f));
    source.Play();
    Step(2);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    Step(3);
    EXPECT_NEAR(source.time(), 0.04f, 1e-5f);
    source.Play();  // a paused clip carries on
    EXPECT_TRUE(source.isPlaying());
    Step();
    EXPECT_NEAR(source.time(), 0.06f, 1e-5f);
    source.Pause();
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    source.Play();  // a playing clip starts over
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    Step();
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    source.setTime(0.5f);  // a stopped clip starts where it is set
    source.Play();
    Step();
    EXPECT_NEAR(source.time(), 0.52f, 1e-5f);
}

// Seven frames make 0.14 s. The wrap subtracts the clip's length and keeps the remainder, 0.14 -
// 0.1 = 0.04 s, instead of restarting at 0.
TEST_P(AudioSourceTest, ALoopingClipWrapsAround) {
    source.loop = true;
    source.Play();
    Step(7);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.04f, 1e-4f);
    EXPECT_EQ(audio.voicesLastFrame(), 1);
}

TEST_P(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
    // One-shots make isPlaying true even though the source's own clip was never started. The 0.05
    // s sound is over after the third frame (0.06 s) and the 0.1 s sound after the fifth, so the
    // count goes 2, 1, 0.
    source.PlayOneShot(Tone(0.05f), 0.5f);
    source.PlayOneShot(Tone(0.1f));
    EXPECT_TRUE(source.isPlaying());
    Step();
    EXPECT_EQ(source.oneShotCount(), 2);
    EXPECT_EQ(audio.voicesLastFrame(), 2);
    Step(2);
    EXPECT_EQ(source.oneShotCount(), 1);
    EXPECT_TRUE(source.isPlaying());
    Step(2);
    EXPECT_EQ(source.oneShotCount(), 0);
    EXPECT_FALSE(source.isPlaying());
    // Requests beyond kMaxOneShots do not raise the count, and Stop ends the one-shots together
    // with the clip.
    for (int i = 0; i < AudioSource::kMaxOneShots + 5; ++i) source.PlayOneShot(Tone(0.05f));
    EXPECT_EQ(source.oneShotCount(), AudioSource::kMaxOneShots);
    source.Stop();
    EXPECT_EQ(source.oneShotCount(), 0);
}

TEST_P(AudioSourceTest, DisablingStopsAndPlayOnAwakePlaysAgainOnEnable) {
    source.playOnAwake = true;
    source.setClip(Tone(1.0f));
    Step();  // Start with playOnAwake
    EXPECT_TRUE(source.isPlaying());
    // Deactivating the object silences the source at once, without a Step in between.
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    // The capture has to exist before Play is called, or the refusal would be logged unseen.
    test::LogCapture log;
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.contains("cannot play while it is disabled"));
    // Enabling again starts the clip from 0 straight away. Only the first start needed a frame,
    // because it comes with Start.
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
}

TEST_P(AudioSourceTest, DestroyingTheObjectEndsItsVoices) {
    // The looping clip and the 1 s one-shot would both outlast these two frames, so a count of 0
    // can only come from destroying the object.
    source.loop = true;
    source.Play();
    source.PlayOneShot(Tone(1.0f));
    Step();
    EXPECT_EQ(audio.voicesLastFrame(), 2);
    world.Destroy(object);
    Step();
    EXPECT_EQ(audio.voicesLastFrame(), 0);
}

TEST_P(AudioSourceTest, VolumeMuteAndMixerGroupsMakeTheEffectiveVolume) {
    source.setVolume(1.5f);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    // NaN passes through ordinary comparisons, so it needs its own check; the volume must still
    // read 1.0 afterwards.
    source.setVolume(NAN);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    source.setVolume(0.8f);
    auto mixer = AudioMixer::Create("SoundEffects");
    auto engines = mixer->AddGroup("Engines");
    source.outputAudioMixerGroup = engines;
    // The effective volume is the source's volume times the gain of its group and of the groups
    // above it. Both groups start at 0 dB, a gain of 1, so 0.8 is unchanged.
    EXPECT_FLOAT_EQ(source.effectiveVolume(), 0.8f);
    // "volume" sets the master group above Engines. -6.0206 dB is a gain of 0.5, giving 0.8 x 0.5
    // = 0.4; the -20 dB on Engines then multiplies by 0.1 to 0.04.
    ASSERT_TRUE(mixer->SetFloat("volume", -6.0206f));
    EXPECT_NEAR(source.effectiveVolume(), 0.4f, 1e-4f);
    engines->setVolumeDecibels(-20.0f);
    EXPECT_NEAR(source.effectiveVolume(), 0.04f, 1e-5f);
    source.mute = true;
    EXPECT_FLOAT_EQ(source.effectiveVolume(), 0.0f);
    source.mute = false;
    // -80 dB counts as full silence, so the result is exactly 0 and not 0.8 x 0.1 x 0.0001.
    ASSERT_TRUE(mixer->SetFloat("volume", -80.0f));
    EXPECT_FLOAT_EQ(source.effectiveVolume(), 0.0f);
}

TEST_P(AudioSourceTest, SpatialSoundsFadeWithDistanceFromTheListener) {
    source.setClip(Tone(1.0f));
    source.setSpatialBlend(1.0f);
    EXPECT_FLOAT_EQ(source.effectiveVolume(), 1.0f);  // no listener: heard flat
    GameObject& camera = world.CreateGameObject("Camera");
    camera.AddComponent<AudioListener>();
    // Gain falls as minDistance / distance. At 10 units the default gives 1 / 10 = 0.1, and a
    // minDistance of 5 gives 5 / 10 = 0.5.
    camera.transform().setPosition({0, 0, -10});
    EXPECT_NEAR(source.effectiveVolume(), 0.1f, 1e-5f);
    source.minDistance = 5.0f;
    EXPECT_NEAR(source.effectiveVolume(), 0.5f, 1e-5f);
    // The blend mixes the flat and the faded volume: 0.5 x 1 + 0.5 x 0.5 = 0.75.
    source.setSpatialBlend(0.5f);
    EXPECT_NEAR(source.effectiveVolume(), 0.75f, 1e-5f);
    source.maxDistance = 5.0f;  // no fading beyond maxDistance
    EXPECT_FLOAT_EQ(source.effectiveVolume(), 1.0f);
    source.Play();
    Step();
    EXPECT_EQ(audio.voicesLastFrame(), 1);
}

// Both listeners are active at first and the later one, 20 units away, wins with 1 / 20 = 0.05.
// Disabling it hands hearing back to the one at 2 units, 1 / 2 = 0.5. With that one destroyed too,
// the disabled listener is not picked up again and current() is null.
TEST_P(AudioSourceTest, TheMostRecentlyEnabledListenerHears) {
    source.setSpatialBlend(1.0f);
    GameObject& near = world.CreateGameObject("Near");
    near.AddComponent<AudioListener>();
    near.transform().setPosition({2, 0, 0});
    GameObject& far = world.CreateGameObject("Far");
    far.AddComponent<AudioListener>();
    far.transform().setPosition({20, 0, 0});
    EXPECT_NEAR(source.effectiveVolume(), 0.05f, 1e-5f);
    far.SetActive(false);
    EXPECT_NEAR(source.effectiveVolume(), 0.5f, 1e-5f);
    world.Destroy(near);
    // Destroy takes effect at the end of a frame, so the listener needs this step to go.
    Step();
    EXPECT_EQ(AudioListener::current(), nullptr);
}

// The lambda turns the parameter into the suffix of the test name, which must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest, ::testing::Values(AudioOutput::Null, AudioOutput::Device),
                         [](const auto& tested) { return tested.param == AudioOutput::Null ? "Null" : "Device"; });

TEST(AudioSystemTest, NullOutputOpensNoDevice) {
    World world;
    AudioSystem audio(AudioOutput::Null);
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_EQ(audio.deviceName(), "");
    EXPECT_EQ(AudioSystem::current(), &audio);
}

TEST(AudioMixerTest, DecibelsToLinearGain) {
    struct Case {
        float decibels;
        float linear;
    };
    // The gain is 10^(dB / 20): -20 gives 0.1, and 6.0206 / 20 = 0.30103 gives 2.
    for (const Case c : {Case{0.0f, 1.0f}, Case{-20.0f, 0.1f}, Case{-40.0f, 0.01f}, Case{6.0206f, 2.0f},
                         Case{-80.0f, 0.0f}, Case{-120.0f, 0.0f}}) {
        SCOPED_TRACE(c.decibels);
        // The tolerance scales with the expected gain. For the silent cases it is 0, so -80 dB and
        // below must give exactly 0.
        EXPECT_NEAR(AudioMixer::DecibelsToLinear(c.decibels), c.linear, c.linear * 1e-4f);
    }
}

TEST(AudioMixerTest, ExposedParametersSetClampAndReadBack) {
    test::LogCapture log;
    auto mixer = AudioMixer::Create("Music");
    float value = 1.0f;
    ASSERT_TRUE(mixer->GetFloat("volume", value));
    EXPECT_FLOAT_EQ(value, 0.0f);
    // The effects volume of the settings: SFXVolume 0.5 -> 0.5 x 60 - 40 = -10 dB.
    ASSERT_TRUE(mixer->SetFloat("volume", 0.5f * 60 - 40));
    ASSERT_TRUE(mixer->GetFloat("volume", value));
    EXPECT_FLOAT_EQ(value, -10.0f);
    EXPECT_NEAR(mixer->master()->linearGain(), 0.316228f, 1e-5f);
    // Values outside -80 to 20 dB are accepted and clamped, so SetFloat still returns true. NaN
    // and unknown names return false, and after the NaN the stored value is still -80.
    ASSERT_TRUE(mixer->SetFloat("volume", 35.0f));
    mixer->GetFloat("volume", value);
    EXPECT_FLOAT_EQ(value, 20.0f);
    ASSERT_TRUE(mixer->SetFloat("volume", -200.0f));
    mixer->GetFloat("volume", value);
    EXPECT_FLOAT_EQ(value, -80.0f);
    EXPECT_FALSE(mixer->SetFloat("volume", NAN));
    mixer->GetFloat("volume", value);
    EXPECT_FLOAT_EQ(value, -80.0f);
    EXPECT_FALSE(mixer->SetFloat("pitch", 1.0f));
    EXPECT_FALSE(mixer->GetFloat("pitch", value));
    EXPECT_TRUE(log.contains("Mixer 'Music' has no exposed parameter 'pitch'"));

    auto voices = mixer->AddGroup("Voices");
    // Exposing gives the group's own volume a parameter name. Its linear gain includes the
    // master's: 0.5 x 0.5 = 0.25.
    mixer->ExposeParameter("voices", voices);
    ASSERT_TRUE(mixer->SetFloat("voices", -6.0206f));
    ASSERT_TRUE(mixer->SetFloat("volume", -6.0206f));
    EXPECT_NEAR(voices->linearGain(), 0.25f, 1e-4f);
    EXPECT_EQ(mixer->FindGroup("Voices"), voices);
    EXPECT_EQ(voices->parent(), mixer->master());
}

}  // namespace
}  // namespace engine
