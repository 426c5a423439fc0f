#pragma once
// The sound device behind the AudioSystem (used by the audio layer only). Each frame it is
// handed every voice that exists; voices it has not seen start, voices missing from the list end.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"

namespace engine {

struct VoiceFrame {
    uint64_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    float time = 0.0f;       // seconds into the clip
    uint32_t seeks = 0;      // grows when the game moved the time by hand
    float gain = 1.0f;       // linear, everything included
    float pitch = 1.0f;      // 0 holds the sound
    bool loop = false;
    bool paused = false;
    Vector3 direction;       // towards the source in the listener's frame, length = spatial blend
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string name() const = 0;
    virtual void Sync(std::span<const VoiceFrame> voices) = 0;
};

// OpenAL Soft's default device, or null (and a logged reason) when none opens.
std::unique_ptr<AudioDevice> OpenOpenAlDevice();

}  // namespace engine
