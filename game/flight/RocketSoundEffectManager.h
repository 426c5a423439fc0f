#pragma once
// The flight's sounds: wind, surf, splash, the warning beep, the sonic boom, the thruster hiss,
// three explosions and one rumble per kind of engine, all made by the synthesiser (no sound
// files). The parts that make a noise (engines, thrusters, the air at the speed of sound) raise
// a source's volume while they act; this manager only lets those volumes die away each frame and
// starts or pauses each source as its volume crosses 0.01, so a sound keeps going exactly as long
// as something keeps raising it. It lives in the flight layer so those parts can reach it through
// Current().
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioMixerGroup;
class AudioSource;
class GameObject;
}  // namespace engine

namespace orvanta {

class RocketSoundEffectManager : public engine::Component {
public:
    engine::Ref<engine::AudioSource> WindSound, OceanSound, SplashSound, BeepWarn, SonicBoom, RCSSound;
    engine::Ref<engine::AudioSource> ExplosionSound1, ExplosionSound2, ExplosionSound3;
    std::vector<engine::Ref<engine::AudioSource>> EngineSound;  // indexed by RocketEngine::engineSoundNumber

    static constexpr float kAudibleVolume = 0.01f;
    static constexpr float kRCSDecay = 0.4f;     // factor on the volume per frame
    static constexpr float kBoomDecay = 0.8f;
    static constexpr float kEngineDecay = 0.8f;  // engines and wind

    // Makes one child object per source under the manager's object, each with its clip.
    void Awake() override;
    void Update() override;
    // Every source is heard through this mixer group (the game's effects volume).
    void SetOutput(const std::shared_ptr<engine::AudioMixerGroup>& group);

    // The manager of the scene, or none.
    static RocketSoundEffectManager* Current();
    // The scene's looping sound of an engine sound number, or none.
    static engine::AudioSource* EngineSoundOf(int32_t number);
    // Raises a looping source to at least this volume for this frame.
    static void Raise(engine::AudioSource* source, float volume);
    // Plays or pauses a looping source by its volume.
    static void FollowVolume(engine::AudioSource& source);
    // A one-shot effect sound at a volume (clamped to 0..1), from its start.
    static void PlayAt(engine::AudioSource* source, float volume);

private:
    engine::AudioSource& Source(const char* name, bool loop);

    // The last manager made (empty once it is gone), so the parts find it without a search.
    static inline engine::Ref<RocketSoundEffectManager> current_;
};

}  // namespace orvanta
