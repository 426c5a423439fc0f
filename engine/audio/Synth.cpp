/*
 * Computes sound clips sample by sample into float buffers, scales them to a peak level and wraps
 * them with AudioClip::FromSamples. The noise sounds send random samples through a Band, whose
 * factors come from PoleFactor, and shape the result with an envelope. Each call that needs chance
 * makes its own Random, so calls share no state. The order of draws is part of the sound: one draw
 * added or moved changes what follows it.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/platform/Random.h"

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(Synth::kSampleRate);

// At least one sample, even for zero or negative lengths, so buffers are never empty and periods
// never zero. 0.02 s gives 882.
int SampleCount(float seconds) { return std::max(1, static_cast<int>(std::lround(std::max(seconds, 0.0f) * kRate))); }

// The smoothing factor of a one-pole low-pass filter at cutoffHz.
float PoleFactor(float cutoffHz) {
    // The upper limit, 19845 Hz, stays below half the sample rate. A cutoff of 160 Hz gives a
    // factor of about 0.0225.
    const float fc = std::clamp(cutoffHz, 1.0f, kRate * 0.45f);
    return 1.0f - std::exp(-kTwoPi * fc / kRate);
}

// Two one-pole low-passes in a row, and a one-pole high-pass, over a noise signal.
struct Band {
    // The state carries over from sample to sample, so one Band serves one signal, in order.
    // highState follows what lies below the lower edge, and subtracting it leaves the band.
    float low1 = 0, low2 = 0, highState = 0;
    float Process(float x, float lowFactor, float highFactor) {
        low1 += lowFactor * (x - low1);
        low2 += lowFactor * (low1 - low2);
        highState += highFactor * (low2 - highState);
        return low2 - highState;
    }
};

// Smooth random wandering in -1 .. 1: a new random target every 1/rateHz seconds, eased between.
class Wander {
public:
    // Draws two values from the caller's generator at once and keeps a reference to it, so the
    // generator must outlive this object. 0.25 Hz gives a period of 176400 samples.
    Wander(Random& random, float rateHz) : random_(random), period_(std::max(1, SampleCount(1.0f / std::max(rateHz, 0.01f)))) {
        from_ = random_.Range(-1.0f, 1.0f);
        to_ = random_.Range(-1.0f, 1.0f);
    }
    float Next() {
        // The old target becomes the new start, so the curve has no jump; the cosine easing is
        // flat at both ends, so it has no corner either.
        if (at_ == period_) {
            at_ = 0;
            from_ = to_;
            to_ = random_.Range(-1.0f, 1.0f);
        }
        const float t = static_cast<float>(at_++) / static_cast<float>(period_);
        const float eased = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
        return from_ + (to_ - from_) * eased;
    }

private:
    Random& random_;
    int period_;
    int at_ = 0;
    float from_ = 0, to_ = 0;
};

// Scales the loudest sample to gain: a peak of 0.4 with gain 0.8 doubles everything. Silence is
// left alone, as it would divide by zero.
void Normalise(std::vector<float>& samples, float gain) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    if (peak <= 0.0f) return;
    const float k = std::clamp(gain, 0.0f, 1.0f) / peak;
    for (float& s : samples) s *= k;
}

// Twelve notes double the frequency: 69 gives 440 Hz, 57 gives 220 and 45 gives 110.
float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

}  // namespace

// Keeps the default two seconds, so the 22 Hz flutter fits exactly 44 times into the loop.
Synth::NoiseSettings Synth::NoiseSettings::Engine() {
    NoiseSettings s;
    s.lowPassHz = 160.0f;
    s.highPassHz = 25.0f;
    s.swellHz = 2.0f;
    s.swellDepth = 0.15f;
    s.flutterHz = 22.0f;
    s.flutterDepth = 0.35f;
    return s;
}

Synth::NoiseSettings Synth::NoiseSettings::Wind() {
    NoiseSettings s;
    s.seconds = 6.0f;
    s.lowPassHz = 900.0f;
    s.highPassHz = 180.0f;
    s.swellHz = 0.35f;
    s.swellDepth = 0.7f;
    return s;
}

// A new loudness target every 4 s gives two stretches in the 8 s loop, with the level moving
// between 0.15 and 1.
Synth::NoiseSettings Synth::NoiseSettings::Surf() {
    NoiseSettings s;
    s.seconds = 8.0f;
    s.lowPassHz = 1400.0f;
    s.highPassHz = 120.0f;
    s.swellHz = 0.25f;
    s.swellDepth = 0.85f;
    return s;
}

Synth::NoiseSettings Synth::NoiseSettings::Hiss() {
    NoiseSettings s;
    s.seconds = 1.0f;
    s.lowPassHz = 9000.0f;
    s.highPassHz = 2500.0f;
    s.swellHz = 6.0f;
    s.swellDepth = 0.1f;
    s.gain = 0.6f;
    return s;
}

// The swell is random and does not repeat by itself; the crossfade at the end of the method hides
// its seam together with that of the noise.
std::shared_ptr<AudioClip> Synth::NoiseLoop(std::string name, uint64_t seed, const NoiseSettings& settings) {
    const int n = SampleCount(settings.seconds);
    // Made a little longer than the loop; the extra end is faded into the beginning so the last
    // sample runs on into the first.
    const int fade = std::min(n / 4, SampleCount(0.1f));
    // Feeds both the swell and the noise, so the two take turns drawing from one sequence.
    Random random(seed);
    Wander swell(random, settings.swellHz);
    Band band;
    const float lowFactor = PoleFactor(settings.lowPassHz);
    const float highFactor = PoleFactor(settings.highPassHz);
    // A whole number of throbs per loop keeps the throb in step across the seam.
    const float loopSeconds = static_cast<float>(n) / kRate;
    // For a 2 s loop, 22.3 Hz makes 44.6 throbs, rounded to 45, and so becomes 22.5 Hz.
    const float flutterHz = std::round(std::max(settings.flutterHz, 0.0f) * loopSeconds) / loopSeconds;
    const float swellDepth = std::clamp(settings.swellDepth, 0.0f, 1.0f);
    const float flutterDepth = std::clamp(settings.flutterDepth, 0.0f, 1.0f);
    // Let the filters settle before the first kept sample.
    for (int i = 0; i < SampleCount(0.05f); ++i) band.Process(random.Range(-1.0f, 1.0f), lowFactor, highFactor);

    std::vector<float> raw(static_cast<size_t>(n + fade));
    for (size_t i = 0; i < raw.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The wander of -1 .. 1 is mapped to 1 .. 1 - depth, so a depth of 0.3 keeps the level
        // between 0.7 and 1.
        const float level = 1.0f - swellDepth * (0.5f + 0.5f * swell.Next());
        const float throb = 1.0f - flutterDepth * (0.5f + 0.5f * std::sin(kTwoPi * flutterHz * t));
        raw[i] = band.Process(random.Range(-1.0f, 1.0f), lowFactor, highFactor) * level * throb;
    }
    std::vector<float> out(raw.begin(), raw.begin() + n);
    for (int i = 0; i < fade; ++i) {
        // The first sample is nearly all raw[n], which was generated right after the loop's last
        // sample raw[n - 1]. Sine and cosine weights have squares that sum to 1, so the loudness
        // of unrelated noise does not dip halfway.
        const float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
        const float in = std::sin(0.5f * std::numbers::pi_v<float> * w);
        const float outW = std::cos(0.5f * std::numbers::pi_v<float> * w);
        out[static_cast<size_t>(i)] = raw[static_cast<size_t>(i)] * in + raw[static_cast<size_t>(n + i)] * outW;
    }
    Normalise(out, settings.gain);
    return AudioClip::FromSamples(std::move(name), out, 1, kSampleRate);
}

// After 3 s with a decay of 0.7 s about 1.4 % of the loudness is left, so the clip's end cuts off
// little.
Synth::BurstSettings Synth::BurstSettings::Explosion() {
    BurstSettings s;
    s.seconds = 3.0f;
    s.decaySeconds = 0.7f;
    s.startLowPassHz = 2500.0f;
    s.endLowPassHz = 110.0f;
    return s;
}

Synth::BurstSettings Synth::BurstSettings::SmallExplosion() {
    BurstSettings s;
    s.seconds = 1.5f;
    s.decaySeconds = 0.3f;
    s.startLowPassHz = 3500.0f;
    s.endLowPassHz = 200.0f;
    return s;
}

Synth::BurstSettings Synth::BurstSettings::Splash() {
    BurstSettings s;
    s.seconds = 1.2f;
    s.attackSeconds = 0.015f;
    s.decaySeconds = 0.28f;
    s.startLowPassHz = 7000.0f;
    s.endLowPassHz = 1200.0f;
    s.highPassHz = 300.0f;
    s.gain = 0.7f;
    return s;
}

Synth::BurstSettings Synth::BurstSettings::SonicBoom() {
    BurstSettings s;
    s.seconds = 1.2f;
    s.attackSeconds = 0.002f;
    s.decaySeconds = 0.22f;
    s.startLowPassHz = 900.0f;
    s.endLowPassHz = 70.0f;
    return s;
}

// One falling curve drives both loudness and cutoff, so the filter factor is worked out anew for
// each sample. Attack and decay have lower limits because both are divisors.
std::shared_ptr<AudioClip> Synth::Burst(std::string name, uint64_t seed, const BurstSettings& settings) {
    const int n = SampleCount(settings.seconds);
    const float attack = std::max(settings.attackSeconds, 1.0f / kRate);
    const float decay = std::max(settings.decaySeconds, 1e-3f);
    const float highFactor = PoleFactor(settings.highPassHz);
    // Normally 441 samples. A one-sample clip gets 0, and then the fade below is never entered and
    // does not divide by it.
    const int tail = std::min(n / 2, SampleCount(0.01f));  // last moments fade to silence
    Random random(seed);
    Band band;
    std::vector<float> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Stays at 1 during the attack, so the rising ramp meets it without a step. For Explosion
        // at 0.705 s it is 0.37, which puts the cutoff near 989 Hz.
        const float falling = std::exp(-std::max(t - attack, 0.0f) / decay);
        const float envelope = t < attack ? t / attack : falling;
        const float cutoff = settings.endLowPassHz + (settings.startLowPassHz - settings.endLowPassHz) * falling;
        float v = band.Process(random.Range(-1.0f, 1.0f), PoleFactor(cutoff), highFactor) * envelope;
        if (i >= n - tail) v *= static_cast<float>(n - i) / static_cast<float>(tail);
        out[static_cast<size_t>(i)] = v;
    }
    Normalise(out, settings.gain);
    return AudioClip::FromSamples(std::move(name), out, 1, kSampleRate);
}

std::shared_ptr<AudioClip> Synth::Click(std::string name, float frequencyHz, float seconds) {
    const int n = SampleCount(seconds);
    // A fifth of the length, so the click has fallen to e^-5, under 1 %, when it ends.
    const float decay = std::max(seconds, 1e-3f) / 5.0f;
    Random random(1);
    std::vector<float> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The second factor rises from 0 over the first 8 samples, so the wave does not start with
        // a step.
        const float envelope = std::exp(-t / decay) * std::min(1.0f, t * kRate / 8.0f);
        out[static_cast<size_t>(i)] =
            (std::sin(kTwoPi * frequencyHz * t) + 0.3f * random.Range(-1.0f, 1.0f)) * envelope;
    }
    Normalise(out, 0.6f);
    return AudioClip::FromSamples(std::move(name), out, 1, kSampleRate);
}

std::shared_ptr<AudioClip> Synth::Beep(std::string name, float frequencyHz, float seconds, float gain) {
    const int n = SampleCount(seconds);
    const float length = static_cast<float>(n) / kRate;
    // Each edge takes at most a third of the tone, so a very short beep still rises and falls: at
    // 0.03 s the release is 0.01 s.
    const float attack = std::min(0.005f, length / 3.0f);
    const float release = std::min(0.02f, length / 3.0f);
    std::vector<float> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float envelope = std::min({1.0f, t / attack, (length - t) / release});
        const float phase = kTwoPi * frequencyHz * t;
        out[static_cast<size_t>(i)] = (std::sin(phase) + 0.25f * std::sin(2.0f * phase)) * std::max(envelope, 0.0f);
    }
    Normalise(out, gain);
    return AudioClip::FromSamples(std::move(name), out, 1, kSampleRate);
}

// Draws key, chords and pattern from the seed, then adds every note into two channel buffers. Sums
// may exceed 1 until Normalise scales them at the end.
std::shared_ptr<AudioClip> Synth::MusicLoop(std::string name, uint64_t seed, const MusicSettings& settings) {
    struct Chord {
        int root;  // semitones above the key
        bool minor;
    };
    static constexpr std::array<std::array<Chord, 4>, 4> kProgressions = {{
        {{{0, false}, {7, false}, {9, true}, {5, false}}},   // I V vi IV
        {{{0, true}, {8, false}, {3, false}, {10, false}}},  // i VI III VII
        {{{0, true}, {5, true}, {8, false}, {7, false}}},    // i iv VI V
        {{{0, false}, {9, true}, {5, false}, {7, false}}},   // I vi IV V
    }};
    // Entries are steps through the chord: step % 3 picks the tone and step / 3 the octave, so
    // they must stay within 0 .. 5 for two octaves.
    static constexpr std::array<std::array<int, 8>, 3> kPatterns = {{
        {{0, 1, 2, 3, 4, 5, 4, 3}},
        {{0, 2, 1, 3, 2, 4, 3, 5}},
        {{0, 3, 1, 4, 2, 5, 1, 3}},
    }};
    Random random(seed);
    const float key = 45.0f + static_cast<float>(random.Range(0, 12));  // A2 .. G#3
    // Relies on Range leaving out its upper bound, since the tables have 4 and 3 rows.
    const auto& progression = kProgressions[static_cast<size_t>(random.Range(0, 4))];
    const auto& pattern = kPatterns[static_cast<size_t>(random.Range(0, 3))];

    const float beat = 60.0f / std::clamp(settings.beatsPerMinute, 30.0f, 240.0f);
    const int bars = std::clamp(settings.bars, 1, 32);
    // 8 bars at 84 beats per minute last about 22.86 s, or 1,008,000 samples per channel.
    const int n = SampleCount(static_cast<float>(bars) * 4.0f * beat);
    std::vector<float> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
    // Notes that ring past the end carry on at the beginning, so the loop has no seam.
    auto note = [&](float startSeconds, float seconds, float hz, float level, float pan, float decay, float attack) {
        const int first = static_cast<int>(std::lround(startSeconds * kRate));
        const int count = SampleCount(seconds);
        // Pan runs from -1 (left) to 1 (right): 0.4 sends 0.3 of the level left and 0.7 right.
        const float l = level * (1.0f - pan) * 0.5f, r = level * (1.0f + pan) * 0.5f;
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float envelope =
                std::min(1.0f, t / attack) * std::exp(-t / decay) * std::min(1.0f, (seconds - t) / 0.05f);
            const float phase = kTwoPi * hz * t;
            const float v = (std::sin(phase) + 0.3f * std::sin(2.0f * phase) + 0.1f * std::sin(3.0f * phase)) * envelope;
            // The last bar's pad is held 0.4 s too long, and that rest is added onto the loop's
            // first 0.4 s.
            const auto at = static_cast<size_t>((first + i) % n);
            left[at] += v * l;
            right[at] += v * r;
        }
    };
    // The four chords repeat, so 8 bars play them twice; a count that is no multiple of 4 stops
    // partway through.
    for (int bar = 0; bar < bars; ++bar) {
        const Chord chord = progression[static_cast<size_t>(bar % 4)];
        const std::array<int, 3> tones = {0, chord.minor ? 3 : 4, 7};
        const float barStart = static_cast<float>(bar) * 4.0f * beat;
        const float root = key + static_cast<float>(chord.root);
        for (size_t v = 0; v < tones.size(); ++v)  // pad: held chord, spread across the stereo field
            note(barStart, 4.0f * beat + 0.4f, MidiToHz(root + 12.0f + static_cast<float>(tones[v])), 0.12f,
                 -0.5f + 0.5f * static_cast<float>(v), 3.0f * beat, 0.25f);
        for (int b = 0; b < 4; b += 2)  // bass on the first and third beats
            note(barStart + static_cast<float>(b) * beat, 1.5f * beat, MidiToHz(root - 12.0f), 0.35f, 0.0f, 0.5f,
                 0.005f);
        for (int e = 0; e < 8; ++e) {  // arpeggio in eighths over two octaves
            const int step = pattern[static_cast<size_t>(e)];
            // Step 4 in a major chord is tone 1 two octaves up: 24 + 4 = 28 semitones above the
            // root.
            const float pitch = root + 12.0f * static_cast<float>(step / 3 + 1) + static_cast<float>(tones[step % 3]);
            note(barStart + static_cast<float>(e) * beat * 0.5f, 0.6f, MidiToHz(pitch), 0.18f, e % 2 ? 0.4f : -0.4f,
                 0.15f, 0.003f);
        }
    }
    std::vector<float> stereo(static_cast<size_t>(n) * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        stereo[2 * i] = left[i];
        stereo[2 * i + 1] = right[i];
    }
    // Both channels are scaled by one factor, which keeps their balance.
    Normalise(stereo, settings.gain);
    return AudioClip::FromSamples(std::move(name), stereo, 2, kSampleRate);
}

}  // namespace engine
