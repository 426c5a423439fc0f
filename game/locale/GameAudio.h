#pragma once
// The two sound players that follow the volume settings.
//
// AudioController plays the music on its object's audio source: the first song TimeToStart
// seconds after it is created, then a new one (never the same twice running, when there is a
// choice) each time the last has played plus TimeBetweenSongs. While a scene loads behind the
// loading screen the music fades out (0.3 of full volume a second) and the source is switched
// off at silence; otherwise its volume is DefaultVolume x the music level, or 0 with music off.
//
// RandomSound plays one clip, chosen at random, when it is created (an explosion, a splash); an
// object that also carries a particle effect goes 6 seconds later.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioMixer;
class AudioSource;
}  // namespace engine

namespace orvanta {

class AudioController : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> Song;
    float DefaultVolume = 1.0f;
    float TimeBetweenSongs = 900.0f;  // s
    float TimeToStart = 30.0f;        // s
    static constexpr float kFadePerSecond = 0.3f;

    void Awake() override;
    void Start() override;
    void Update() override;
    // Picks and plays the next song and schedules the one after.
    void ChangeSong();

private:
    engine::AudioSource* source();
};

class RandomSound : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> Song;
    static constexpr double kParticleLifetime = 6.0;  // s

    void Start() override;
    void Stop2();
    void Deactivate();
    void DestroyItself();
};

// The game's own music and effects, made by the synthesiser (engine/audio/Synth.h), once per
// run: three calm pieces for the menus, and the short sounds of the interface and of a loss.
// Effects are heard through `effects`, whose exposed "volume" the settings set every frame.
struct GameSounds {
    std::shared_ptr<engine::AudioMixer> effects;
    std::vector<std::shared_ptr<engine::AudioClip>> music;
    std::shared_ptr<engine::AudioClip> click;
    std::shared_ptr<engine::AudioClip> activation;  // a part tapped into its next state in flight
    std::shared_ptr<engine::AudioClip> explosion;
    std::shared_ptr<engine::AudioClip> splash;
};
const GameSounds& TheGameSounds();

}  // namespace orvanta
