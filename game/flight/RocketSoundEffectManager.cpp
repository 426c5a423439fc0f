/*
 * Synthesises the flight's clips once, gives each its own child audio source, and each frame turns
 * volumes into play, pause and pitch. Volume is the signal shared with the rest of the flight:
 * callers lift a looping source through Raise, Update lets it decay, and FollowVolume then plays
 * or pauses it. One-shot effects go through PlayAt, which restarts the clip at a given volume.
 * Awake has to run before SetOutput or EngineSoundOf can find a source, and the static entry
 * points return null while the world holds no manager.
 */
#include "game/flight/RocketSoundEffectManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"

namespace orvanta {
namespace {

// The flight's clips, made once per run.
struct FlightClips {
    std::shared_ptr<engine::AudioClip> wind, ocean, splash, beep, boom, rcs, explosion1, explosion2, explosion3;
    std::vector<std::shared_ptr<engine::AudioClip>> engines;
};

const FlightClips& Clips() {
    // A function-local static: the first call synthesises the clips and later calls return the
    // same set. The shared pointers here keep the clips alive when a manager is destroyed, so a
    // new flight does not synthesise them again.
    static const FlightClips clips = [] {
        using engine::Synth;
        FlightClips c;
        c.wind = Synth::NoiseLoop("flight-wind", 3, Synth::NoiseSettings::Wind());
        c.ocean = Synth::NoiseLoop("flight-ocean", 5, Synth::NoiseSettings::Surf());
        c.rcs = Synth::NoiseLoop("flight-rcs", 7, Synth::NoiseSettings::Hiss());
        c.splash = Synth::Burst("flight-splash", 13, Synth::BurstSettings::Splash());
        c.boom = Synth::Burst("flight-sonic-boom", 17, Synth::BurstSettings::SonicBoom());
        c.explosion1 = Synth::Burst("flight-explosion-small", 19, Synth::BurstSettings::SmallExplosion());
        c.explosion2 = Synth::Burst("flight-explosion-large", 23, Synth::BurstSettings::Explosion());
        // The medium explosion copies the large one's settings and changes only its length and
        // decay.
        Synth::BurstSettings medium = Synth::BurstSettings::Explosion();
        medium.seconds = 1.5f;
        medium.decaySeconds = 0.3f;
        c.explosion3 = Synth::Burst("flight-explosion-medium", 29, medium);
        // Two short high tones: the warning that a group of tanks has run dry.
        c.beep = Synth::Beep("flight-warning-beep", 1320.0f, 0.25f, 0.6f);
        // The engines, by sound number: bigger engines sound deeper and throb slower, the booster
        // (3) crackles, the propeller (4) hums.
        struct EngineVoice {
            float lowPassHz, flutterHz, flutterDepth;
        };
        // A row's position is the engine's sound number, carried through FlightClips::engines into
        // EngineSound. Inserting a row in the middle would give every later engine a different
        // sound.
        const EngineVoice voices[] = {{260.0f, 30.0f, 0.3f}, {180.0f, 22.0f, 0.35f}, {120.0f, 16.0f, 0.4f},
                                      {420.0f, 9.0f, 0.55f}, {300.0f, 45.0f, 0.6f}};
        // The five voices take seeds 31 to 35. The name suffix is the list's size before the push,
        // so it runs from 0 to 4 and matches the index.
        uint64_t seed = 31;
        for (const EngineVoice& voice : voices) {
            Synth::NoiseSettings roar = Synth::NoiseSettings::Engine();
            roar.lowPassHz = voice.lowPassHz;
            roar.flutterHz = voice.flutterHz;
            roar.flutterDepth = voice.flutterDepth;
            c.engines.push_back(Synth::NoiseLoop("flight-engine-" + std::to_string(c.engines.size()), seed++, roar));
        }
        return c;
    }();
    return clips;
}

}  // namespace

// The source starts silent and does not play on awake, so nothing is heard until a caller sets a
// volume and starts it, or FollowVolume does.
engine::AudioSource& RocketSoundEffectManager::Source(const char* name, bool loop) {
    engine::GameObject& object = world().CreateGameObject(name, &transform());
    engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.loop = loop;
    source.setVolume(0.0f);
    return source;
}

void RocketSoundEffectManager::Awake() {
    current_ = this;
    const FlightClips& clips = Clips();
    auto make = [this](const char* name, bool loop, const std::shared_ptr<engine::AudioClip>& clip) {
        engine::AudioSource& s = Source(name, loop);
        s.setClip(clip);
        return engine::Ref<engine::AudioSource>(&s);
    };
    WindSound = make("WindSound", true, clips.wind);
    OceanSound = make("OceanSound", true, clips.ocean);
    SplashSound = make("SplashSound", false, clips.splash);
    BeepWarn = make("BeepWarn", false, clips.beep);
    // The beep gets a standing volume in place of the 0 set by Source, and Update neither fades
    // nor pauses it.
    BeepWarn->setVolume(0.6f);
    SonicBoom = make("SonicBoom", false, clips.boom);
    RCSSound = make("RCSSound", true, clips.rcs);
    ExplosionSound1 = make("ExplosionSound1", false, clips.explosion1);
    ExplosionSound2 = make("ExplosionSound2", false, clips.explosion2);
    ExplosionSound3 = make("ExplosionSound3", false, clips.explosion3);
    // Cleared first so that running Awake again would not append a second set and leave the
    // numbers pointing at old sources.
    EngineSound.clear();
    for (size_t i = 0; i < clips.engines.size(); ++i)
        EngineSound.push_back(make(("EngineSound" + std::to_string(i)).c_str(), true, clips.engines[i]));
}

// Sources that do not exist yet are skipped and do not pick up the group later, so this belongs
// after Awake.
void RocketSoundEffectManager::SetOutput(const std::shared_ptr<engine::AudioMixerGroup>& group) {
    for (engine::AudioSource* s : {WindSound.get(), OceanSound.get(), SplashSound.get(), BeepWarn.get(), SonicBoom.get(),
                                   RCSSound.get(), ExplosionSound1.get(), ExplosionSound2.get(), ExplosionSound3.get()})
        if (s) s->outputAudioMixerGroup = group;
    for (const engine::Ref<engine::AudioSource>& s : EngineSound)
        if (s) s->outputAudioMixerGroup = group;
}

RocketSoundEffectManager* RocketSoundEffectManager::Current() {
    // The cached reference answers most calls; once its manager is gone, the world is searched and
    // the result cached. A search that finds nothing leaves the cache empty, so each call without
    // a manager searches again.
    if (RocketSoundEffectManager* known = current_.get()) return known;
    engine::World* w = engine::World::currentOrNull();
    current_ = w ? w->FindObjectOfType<RocketSoundEffectManager>() : nullptr;
    return current_.get();
}

engine::AudioSource* RocketSoundEffectManager::EngineSoundOf(int32_t number) {
    RocketSoundEffectManager* manager = Current();
    // With five voices the valid numbers are 0 to 4; anything else gives null, which Raise and
    // PlayAt accept.
    if (!manager || number < 0 || static_cast<size_t>(number) >= manager->EngineSound.size()) return nullptr;
    return manager->EngineSound[static_cast<size_t>(number)].get();
}

void RocketSoundEffectManager::Raise(engine::AudioSource* source, float volume) {
    // Taking the larger value means several engines sharing one source do not add up: requests of
    // 0.3 and 0.7 leave 0.7 in either order.
    if (source) source->setVolume(std::max(source->volume(), engine::Mathf::Clamp01(volume)));
}

void RocketSoundEffectManager::FollowVolume(engine::AudioSource& source) {
    // A volume of exactly kAudibleVolume counts as silent. Pausing instead of stopping keeps the
    // loop's position, so it resumes where it left off; Play is needed only when there is no pause
    // to lift.
    const bool audible = source.volume() > kAudibleVolume;
    if (audible && !source.isPlaying()) {
        if (source.isPaused()) source.UnPause();
        else source.Play();
    } else if (!audible && source.isPlaying()) {
        source.Pause();
    }
}

void RocketSoundEffectManager::PlayAt(engine::AudioSource* source, float volume) {
    if (!source) return;
    source->setVolume(engine::Mathf::Clamp01(volume));
    source->Stop();
    source->Play();
}

void RocketSoundEffectManager::Update() {
    const engine::GameObject* focused = RocketManagement::RocketFocused.get();
    const PartGravity* body = focused ? focused->GetComponent<PartGravity>() : nullptr;
    // A factor of 0 also counts as live, so sounds go on fading while the game is paused; time
    // warp, at 3 or more, takes the silencing branch.
    const bool live = body && RocketManagement::SimulationTime <= 1.0f;
    auto scale = [](engine::Ref<engine::AudioSource>& s, float factor) {
        if (s) s->setVolume(s->volume() * factor);
    };
    if (live) {
        const engine::GameObject* planet = RocketManagement::NearestPlanet.get();
        const CelestialBody* nearest = planet ? planet->GetComponent<CelestialBody>() : nullptr;
        // The surf is set outright from the altitude, not raised and decayed: 0.3 at Altitude 0,
        // 0.15 at 3 and 0 from 6 on, the same below zero as above.
        if (OceanSound && nearest && nearest->HasAtmosphere)
            OceanSound->setVolume(std::max(0.0f, 0.3f - std::min(std::fabs(body->Altitude), 20.0f) / 20.0f));
        // The factors apply per frame, not per second. From full volume and with nothing raising
        // it, the RCS hiss falls below 0.01 after 6 frames (0.4^6 is about 0.004), while the boom,
        // wind and engines take 21.
        scale(RCSSound, kRCSDecay);
        scale(SonicBoom, kBoomDecay);
        scale(WindSound, kEngineDecay);
        // AT 0 gives pitch 0.5, and AT 1 or more gives 1.0. All engine sources share this pitch,
        // whichever engine raised them.
        const float pitch = engine::Mathf::Clamp(0.5f + 0.5f * body->AT, 0.0f, 1.0f);
        for (engine::Ref<engine::AudioSource>& s : EngineSound) {
            scale(s, kEngineDecay);
            if (s) s->setPitch(pitch);
        }
    } else {
        for (engine::Ref<engine::AudioSource>& s : EngineSound)
            if (s) s->setVolume(0.0f);
        if (RCSSound) RCSSound->setVolume(0.0f);
        if (SonicBoom) SonicBoom->setVolume(0.0f);
        if (WindSound) WindSound->setVolume(0.0f);
    }
    // Runs after both branches so that a volume that has just dropped pauses its source in the
    // same frame. The splash, beep and explosions are left out: their volume stays where it was
    // set, so FollowVolume would start them again each time they ended.
    for (engine::AudioSource* s : {RCSSound.get(), SonicBoom.get(), WindSound.get(), OceanSound.get()})
        if (s) FollowVolume(*s);
    for (engine::Ref<engine::AudioSource>& s : EngineSound)
        if (s) FollowVolume(*s);
}

}  // namespace orvanta
