/*
 * Plays the game's music and one-shot sounds and builds the synthesised clips. AudioController
 * keeps itself going by timer, with ChangeSong scheduling its own next call, while Update alone
 * sets the volume each frame from the static music settings or the loading fade. RandomSound makes
 * its choice once, in Start.
 */
#include "game/locale/GameAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/render/ParticleSystem.h"
#include "game/locale/SettingsManager.h"

namespace orvanta {

engine::AudioSource* AudioController::source() { return GetComponent<engine::AudioSource>(); }

void AudioController::Awake() {
    // Switched off in Awake so that the source stays silent until the first ChangeSong.
    if (engine::AudioSource* s = source()) s->playOnAwake = false;
}

void AudioController::Start() {
    Invoke([this] { ChangeSong(); }, TimeToStart);
}

void AudioController::ChangeSong() {
    engine::AudioSource* s = source();
    // Returning here schedules nothing, so the music chain ends until ChangeSong is called again.
    if (!s || Song.empty()) return;
    std::shared_ptr<engine::AudioClip> pick;
    // Draws again while the pick is the clip just played. A list of several songs must therefore
    // hold at least two different clips, or the loop would not end.
    do {
        pick = Song[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(Song.size())))];
    } while (Song.size() > 1 && pick == s->clip());
    s->setClip(pick);
    s->Play();
    // The pause is counted from the end of the song: a 120 s clip with the default 900 s gap is
    // followed 1020 s after it starts.
    Invoke([this] { ChangeSong(); }, static_cast<double>(pick->length()) + TimeBetweenSongs);
}

void AudioController::Update() {
    engine::AudioSource* s = source();
    if (!s) return;
    if (SettingsManager::sceneLoading && SettingsManager::sceneLoading()) {
        // Unscaled time keeps the fade running when game time is slowed or stopped; from a volume
        // of 0.6 it takes 2 s.
        const float faded = s->volume() - kFadePerSecond * engine::Time::unscaledDeltaTime();
        s->setVolume(faded > 0.0f ? faded : 0.0f);
        if (faded <= 0.0f) s->setEnabled(false);
        return;
    }
    s->setVolume(SettingsManager::Music ? DefaultVolume * SettingsManager::MusicVolume : 0.0f);
}

void RandomSound::Start() {
    if (engine::AudioSource* s = GetComponent<engine::AudioSource>(); s && !Song.empty()) {
        s->setClip(Song[static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(Song.size())))]);
        s->Play();
    }
    if (GetComponent<engine::ParticleSystem>()) world().Destroy(gameObject(), kParticleLifetime);
}

void RandomSound::Stop2() {
    if (engine::AudioSource* s = GetComponent<engine::AudioSource>()) s->Stop();
}

void RandomSound::Deactivate() { gameObject().SetActive(false); }

void RandomSound::DestroyItself() { world().Destroy(gameObject()); }

const GameSounds& TheGameSounds() {
    // Built on the first call and kept for the run, so later callers share the same clips and
    // mixer.
    static const GameSounds sounds = [] {
        GameSounds s;
        s.effects = engine::AudioMixer::Create("Effects");
        engine::Synth::MusicSettings calm;
        calm.beatsPerMinute = 76.0f;
        calm.bars = 16;
        calm.gain = 0.45f;
        for (uint64_t seed : {11u, 23u, 37u}) s.music.push_back(engine::Synth::MusicLoop("menu-music-" + std::to_string(seed), seed, calm));
        s.click = engine::Synth::Click("interface-click");
        s.activation = engine::Synth::Beep("part-activation", 620.0f, 0.09f, 0.35f);
        s.explosion = engine::Synth::Burst("explosion", 5, engine::Synth::BurstSettings::Explosion());
        s.splash = engine::Synth::Burst("splash", 9, engine::Synth::BurstSettings::Splash());
        return s;
    }();
    return sounds;
}

}  // namespace orvanta
