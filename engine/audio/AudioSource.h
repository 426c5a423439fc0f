#pragma once
// A sound player on an object: one clip at a time (Play, Pause, UnPause, Stop) plus any number
// of overlapping one-shots (PlayOneShot). Its state is the engine's own: it is kept, and time
// runs, whether or not a sound device is open. Time runs on unscaled frame time, advanced by the
// AudioSystem at the start of every frame; a non-looping clip stops when its length has played.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    static constexpr int kMaxOneShots = 16;  // per source; the oldest one-shot gives way

    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops what is playing.
    void setClip(std::shared_ptr<AudioClip> clip);

    // 0 .. 1; values that are not numbers are refused and the old value kept.
    float volume() const { return volume_; }
    void setVolume(float volume);
    // Playback rate, 0 .. 3 (1 is normal; 0 holds the sound where it is).
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    // 0 plays the sound flat (no distance, no direction), 1 places it at the object, heard from
    // the AudioListener with distance fading between minDistance and maxDistance.
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend);

    bool loop = false;
    bool mute = false;
    // Play when the component first runs and each time it is enabled again.
    bool playOnAwake = true;
    float minDistance = 1.0f;    // m: full volume up to here
    float maxDistance = 500.0f;  // m: no further fading beyond
    // The mixer group this source is heard through (none: straight to the output).
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    // Starts the clip from time() (0 after a Stop); resumes a paused clip; restarts a playing one.
    void Play();
    // Holds the clip and the one-shots where they are.
    void Pause();
    void UnPause();
    // Ends the clip and all one-shots; time returns to 0.
    void Stop();
    // The clip or a one-shot is sounding (not paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Plays the clip once over whatever else plays, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // Seconds into the clip; setting it moves playback (clamped into the clip).
    float time() const;
    void setTime(float seconds);

    // The gain a device gives the clip now: volume, mute, mixer groups and distance.
    float effectiveVolume() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct Voice {
        uint64_t id = 0;  // new for every start, so a device knows a restart
        std::shared_ptr<AudioClip> clip;
        double time = 0.0;  // seconds into the clip
        float volumeScale = 1.0f;
        uint32_t seeks = 0;  // grows when time is moved by hand
    };
    // Every source that exists, in creation order.
    static std::vector<AudioSource*>& Registry();
    // Advances the clip and one-shots by dt seconds of playback time.
    void Advance(float dt);
    // Gain from distance and blend, 1 when flat or without a listener.
    float SpatialGain() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    bool playing_ = false;  // the clip voice exists (it may be paused)
    bool paused_ = false;
    bool startRan_ = false;
    double startTime_ = 0.0;
    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
