#pragma once
// The game's own sounds, made by code so that no sound files are shipped. Every sound is a pure
// function of its settings and seed: the same call gives the same samples on every run.
//   Noise loops (engines, wind, surf, thruster hiss): filtered noise with a slow swell, made to
//     loop without a seam.
//   Bursts (explosions, splashes, sonic booms): a noise blast whose brightness falls as it fades.
//   Click and Beep: short interface sounds.
//   MusicLoop: a few bars of chords, bass and arpeggio in stereo, looping without a seam.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class Synth {
public:
    static constexpr int kSampleRate = 44100;  // Hz

    struct NoiseSettings {
        float seconds = 2.0f;          // loop length
        float lowPassHz = 400.0f;      // darkness: the upper edge of the band
        float highPassHz = 20.0f;      // the lower edge of the band
        float swellHz = 0.5f;          // how fast the loudness wanders
        float swellDepth = 0.3f;       // 0 steady .. 1 fades right down
        float flutterHz = 0.0f;        // a fast regular throb (engine firing), 0 for none
        float flutterDepth = 0.0f;
        float gain = 0.8f;             // peak level
        static NoiseSettings Engine();  // deep rumble with a throb
        static NoiseSettings Wind();    // airy band with slow gusts
        static NoiseSettings Surf();    // waves on a shore
        static NoiseSettings Hiss();    // thruster gas
    };
    static std::shared_ptr<AudioClip> NoiseLoop(std::string name, uint64_t seed, const NoiseSettings& settings);

    struct BurstSettings {
        float seconds = 2.0f;           // clip length
        float attackSeconds = 0.005f;
        float decaySeconds = 0.5f;      // loudness falls by e in this time
        float startLowPassHz = 3000.0f; // brightness at the start ...
        float endLowPassHz = 150.0f;    // ... and at the end
        float highPassHz = 20.0f;
        float gain = 0.9f;
        static BurstSettings Explosion();
        static BurstSettings SmallExplosion();
        static BurstSettings Splash();
        static BurstSettings SonicBoom();
    };
    static std::shared_ptr<AudioClip> Burst(std::string name, uint64_t seed, const BurstSettings& settings);

    // A short tick for buttons and switches.
    static std::shared_ptr<AudioClip> Click(std::string name, float frequencyHz = 1800.0f, float seconds = 0.02f);
    // A plain tone with soft edges (warnings, confirmations).
    static std::shared_ptr<AudioClip> Beep(std::string name, float frequencyHz = 880.0f, float seconds = 0.15f,
                                           float gain = 0.5f);

    struct MusicSettings {
        float beatsPerMinute = 84.0f;
        int bars = 8;        // four beats each
        float gain = 0.5f;
    };
    // The key, the chords and the arpeggio pattern follow from the seed.
    static std::shared_ptr<AudioClip> MusicLoop(std::string name, uint64_t seed, const MusicSettings& settings);
};

}  // namespace engine
