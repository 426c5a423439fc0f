// The synthesised sounds: audible, as long as asked, the same for the same seed, and the loops
// without an audible seam.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/Synth.h"

namespace engine {
namespace {

std::vector<float> Samples(const AudioClip& clip) {
    // samples() counts per channel, so a stereo clip needs twice that many floats.
    std::vector<float> out(static_cast<size_t>(clip.samples() * clip.channels()));
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(clip.GetData(out, 0));
    return out;
}

// The sum is kept in double so that small squares are not lost against a large total in a long
// clip. An empty clip gives 0 / 0, a NaN, which fails the loudness check.
float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// The jump from the last sample back to the first, against the largest step inside the clip
// (channel 0).
float SeamRatio(const std::vector<float>& s, int channels) {
    // Samples are interleaved, so stepping by the channel count compares channel 0 with itself.
    // With two channels and eight values that is indices 0, 2, 4 and 6, and the last one is size -
    // 2 = 6. A constant clip gives NaN and fails the comparison.
    float largest = 0;
    for (size_t i = static_cast<size_t>(channels); i < s.size(); i += static_cast<size_t>(channels))
        largest = std::max(largest, std::abs(s[i] - s[i - static_cast<size_t>(channels)]));
    return std::abs(s.front() - s[s.size() - static_cast<size_t>(channels)]) / largest;
}

// One row describes a sound and what it promises. The loops flag sends it to either the seam test
// or the fade-out test, and seeded says whether another seed must change the samples. A new sound
// needs only a new row.
struct SoundCase {
    const char* name;
    std::function<std::shared_ptr<AudioClip>(uint64_t seed)> make;
    float seconds;
    int channels;
    bool loops;
    bool seeded;
};

std::vector<SoundCase> Sounds() {
    using S = Synth;
    // Each row holds a function, so a clip is made only when a test calls it, with the seed that
    // test picks. The seconds are the expected length: four bars at 120 beats a minute, four beats
    // to the bar, are 16 x 0.5 = 8 s.
    return {
        {"engine", [](uint64_t s) { return S::NoiseLoop("engine", s, S::NoiseSettings::Engine()); }, 2.0f, 1, true, true},
        {"wind", [](uint64_t s) { return S::NoiseLoop("wind", s, S::NoiseSettings::Wind()); }, 6.0f, 1, true, true},
        {"surf", [](uint64_t s) { return S::NoiseLoop("surf", s, S::NoiseSettings::Surf()); }, 8.0f, 1, true, true},
        {"hiss", [](uint64_t s) { return S::NoiseLoop("hiss", s, S::NoiseSettings::Hiss()); }, 1.0f, 1, true, true},
        {"explosion", [](uint64_t s) { return S::Burst("boom", s, S::BurstSettings::Explosion()); }, 3.0f, 1, false, true},
        {"small explosion", [](uint64_t s) { return S::Burst("pop", s, S::BurstSettings::SmallExplosion()); }, 1.5f, 1,
         false, true},
        {"splash", [](uint64_t s) { return S::Burst("splash", s, S::BurstSettings::Splash()); }, 1.2f, 1, false, true},
        {"sonic boom", [](uint64_t s) { return S::Burst("sonic", s, S::BurstSettings::SonicBoom()); }, 1.2f, 1, false,
         true},
        {"click", [](uint64_t) { return S::Click("click"); }, 0.02f, 1, false, false},
        {"beep", [](uint64_t) { return S::Beep("beep", 660.0f, 0.25f); }, 0.25f, 1, false, false},
        {"music", [](uint64_t s) { return S::MusicLoop("music", s, {.beatsPerMinute = 120.0f, .bars = 4}); }, 8.0f, 2,
         true, true},
    };
}

TEST(SynthTest, EverySoundIsAudibleAndAsLongAsAsked) {
    for (const SoundCase& c : Sounds()) {
        SCOPED_TRACE(c.name);
        auto clip = c.make(7);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), Synth::kSampleRate);
        EXPECT_EQ(clip->samples(), static_cast<int>(std::lround(c.seconds * Synth::kSampleRate)));
        const auto s = Samples(*clip);
        // Peak alone could be met by a single spike, so the RMS also asks for sound over the clip
        // as a whole. A peak of at most 1.0 keeps samples within full scale.
        EXPECT_GT(Rms(s), 0.02f);
        EXPECT_LE(Peak(s), 1.0f);
        EXPECT_GT(Peak(s), 0.3f);
    }
}

TEST(SynthTest, TheSameSeedGivesTheSameSamplesAndAnotherSeedOthers) {
    for (const SoundCase& c : Sounds()) {
        SCOPED_TRACE(c.name);
        const auto a = Samples(*c.make(42));
        // The comparison is exact, float by float, so a generator may not depend on state left
        // over from an earlier call.
        EXPECT_EQ(a, Samples(*c.make(42)));
        // Click and beep ignore the seed, so a different one would give equal samples.
        if (c.seeded) {
            EXPECT_NE(a, Samples(*c.make(43)));
        }
    }
}

TEST(SynthTest, LoopsRunOnFromTheirLastSampleIntoTheFirst) {
    for (const SoundCase& c : Sounds()) {
        if (!c.loops) continue;
        SCOPED_TRACE(c.name);
        // Below 0.5 the jump at the seam is less than half of the largest step the clip already
        // contains, so it does not stand out.
        EXPECT_LT(SeamRatio(Samples(*c.make(3)), c.channels), 0.5f);
    }
}

TEST(SynthTest, OneShotSoundsFadeOutToSilence) {
    for (const SoundCase& c : Sounds()) {
        if (c.loops) continue;
        SCOPED_TRACE(c.name);
        // The sounds that do not loop are all mono, so front and back are the true first and last
        // samples.
        const auto s = Samples(*c.make(5));
        EXPECT_LT(std::abs(s.back()), 0.01f);
        EXPECT_LT(std::abs(s.front()), 0.05f);  // no click at the start either
    }
}

}  // namespace
}  // namespace engine
