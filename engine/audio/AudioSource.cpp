/*
 * Tracks playback in engine time without asking a device: one main voice for the clip and a list
 * of one-shot voices, each with its own position. Play and PlayOneShot create voices, Advance
 * moves them on and drops the finished ones, and Stop clears them. One paused flag holds both
 * kinds. While the clip is not playing, a time set by hand waits in startTime_ for the next Play.
 * A source stays in the registry from construction to destruction, so AudioSystem can reach it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// One counter serves all sources, so ids do not repeat between them. The first id is 1, which
// leaves 0 to a default Voice.
uint64_t NewVoiceId() {
    static uint64_t next = 0;
    return ++next;
}

// Frame times arrive as floats; a clip counts as played out this close to its end.
constexpr double kEndTolerance = 1e-6;  // seconds

// Moves time on by dt through a clip of the given length; false when a non-looping clip ended.
bool AdvanceTime(double& time, double dt, double length, bool loop) {
    time += dt;
    if (time < length - kEndTolerance) return true;
    // The length test keeps an empty clip from looping, where fmod by zero would give a time that
    // is not a number.
    if (!loop || !(length > 0.0)) return false;
    // Keeps the overshoot so a loop does not drift: in a 2 s clip, 1.9 s plus a step of 0.3 s
    // wraps to 0.2 s.
    time = std::fmod(time, length);
    // A time just short of the end is left as it is by fmod, so it is moved to the start here.
    if (time > length - kEndTolerance) time = 0.0;
    return true;
}

double ClipSeconds(const AudioClip& clip) { return static_cast<double>(clip.samples()) / clip.frequency(); }

}  // namespace

std::vector<AudioSource*>& AudioSource::Registry() {
    static std::vector<AudioSource*> all;
    return all;
}

AudioSource::AudioSource() { Registry().push_back(this); }

AudioSource::~AudioSource() { std::erase(Registry(), this); }

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Also drops the one-shots and a time set earlier, so setTime has to come after setClip to
    // have an effect.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::setPitch(float pitch) {
    if (std::isnan(pitch)) return;
    pitch_ = std::clamp(pitch, 0.0f, 3.0f);
}

void AudioSource::setSpatialBlend(float blend) {
    if (std::isnan(blend)) return;
    spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("Audio source on '" + gameObject().name() + "' has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio source on '" + gameObject().name() + "' cannot play while it is disabled");
        return;
    }
    if (playing_ && paused_) {
        paused_ = false;
        return;
    }
    const double from = playing_ ? 0.0 : startTime_;  // a playing clip starts over
    // When only one-shots were paused, the clip starts afresh and they resume with it, because the
    // flag is shared.
    paused_ = false;
    playing_ = true;
    // The fresh id makes a restart look like a new voice to the device, while the old id vanishes
    // from its list.
    main_ = Voice{NewVoiceId(), clip_, from, 1.0f, 0};
    startTime_ = 0.0;
}

void AudioSource::Pause() {
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    main_ = Voice{};
    startTime_ = 0.0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("Audio source on '" + gameObject().name() + "' was asked to play a missing one-shot clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Audio source on '" + gameObject().name() + "' cannot play while it is disabled");
        return;
    }
    // New one-shots go to the back, so the front one is the oldest.
    if (static_cast<int>(oneShots_.size()) >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    oneShots_.push_back(Voice{NewVoiceId(), std::move(clip), 0.0, scale, 0});
}

float AudioSource::time() const { return static_cast<float>(playing_ ? main_.time : startTime_); }

void AudioSource::setTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    const double length = clip_ ? ClipSeconds(*clip_) : 0.0;
    // The limit lies two tolerances before the end, so the seek alone does not count as played
    // out: setTime(5) on a 2 s clip gives 1.999998. Without a clip the time becomes 0.
    const double t = std::clamp(static_cast<double>(seconds), 0.0, std::max(length - 2 * kEndTolerance, 0.0));
    if (playing_) {
        main_.time = t;
        ++main_.seeks;
    } else {
        startTime_ = t;
    }
}

float AudioSource::SpatialGain() const {
    const AudioListener* listener = AudioListener::current();
    if (spatialBlend_ <= 0.0f || !listener) return 1.0f;
    const float distance = Vector3::Distance(transform().position(), listener->transform().position());
    // The floor avoids dividing zero by zero when minDistance is 0 and the source sits on the
    // listener. The inner max below keeps clamp's upper bound from falling under its lower one.
    const float nearest = std::max(minDistance, 1e-3f);
    const float clamped = std::clamp(distance, nearest, std::max(maxDistance, nearest));
    const float fade = nearest / clamped;  // inverse distance, full volume inside minDistance
    // Blends flat and faded gain: with minDistance 1, a distance of 4 and a blend of 0.5, fade is
    // 0.25 and the result 0.5 + 0.125 = 0.625.
    return 1.0f - spatialBlend_ + spatialBlend_ * fade;
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0.0f;
    const float group = outputAudioMixerGroup ? outputAudioMixerGroup->linearGain() : 1.0f;
    return volume_ * group * SpatialGain();
}

void AudioSource::Advance(float dt) {
    if (paused_ || !(dt > 0.0f)) return;
    const double step = static_cast<double>(dt) * pitch_;
    if (playing_ && !AdvanceTime(main_.time, step, ClipSeconds(*main_.clip), loop)) {
        playing_ = false;
        // Releases the voice's hold on the clip. From here time() reads startTime_, which Play set
        // to 0.
        main_ = Voice{};
    }
    std::erase_if(oneShots_, [&](Voice& v) { return !AdvanceTime(v.time, step, ClipSeconds(*v.clip), false); });
}

void AudioSource::Start() {
    startRan_ = true;
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnEnable() {
    // Enabling plays nothing until Start has run, so a first enable followed by Start begins the
    // clip once.
    if (startRan_ && playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
