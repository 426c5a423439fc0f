#pragma once
// A sound held in memory as PCM samples: mono or stereo, 32-bit float or 16-bit integer,
// loaded from a WAV file or made by code (see Synth.h). Shared between the sources that play it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {

enum class AudioFormat { Float32, Int16 };

class AudioClip {
public:
    static constexpr int kMinFrequency = 1000;    // Hz
    static constexpr int kMaxFrequency = 192000;  // Hz

    // A silent clip of lengthSamples sample frames (one sample per channel each); null and a
    // logged reason when the length, channels (1 or 2) or frequency are out of range.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency,
                                             AudioFormat format = AudioFormat::Float32);
    // Interleaved samples in -1 .. 1 (values beyond are clipped) or 16-bit integers.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::span<const float> interleaved, int channels,
                                                  int frequency);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, std::span<const int16_t> interleaved, int channels,
                                                int frequency);
    // A RIFF WAVE file: PCM 8, 16, 24 or 32 bits or IEEE float 32 bits, mono or stereo. Kept as
    // 16-bit integers when the file has 16 bits or fewer, otherwise as floats.
    static Result<std::shared_ptr<AudioClip>> DecodeWav(std::span<const uint8_t> bytes, std::string name);
    // The file read and decoded; null and a logged reason (path and cause) when that fails.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file);

    const std::string& name() const { return name_; }
    int samples() const { return samples_; }  // sample frames
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    AudioFormat format() const { return format_; }
    float length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }  // seconds

    // Writes interleaved samples from sample frame offsetSamples on; false (nothing written) when
    // they do not fit in the clip or the data is not whole frames.
    bool SetData(std::span<const float> interleaved, int offsetSamples);
    // Reads interleaved samples as floats in -1 .. 1; false when the range is outside the clip.
    bool GetData(std::span<float> interleaved, int offsetSamples) const;
    // All samples as 16-bit integers (what a sound device is given).
    std::vector<int16_t> ToInt16() const;
    // Grows with every SetData, so a sound device knows to upload the samples again.
    uint64_t version() const { return version_; }

private:
    AudioClip(std::string name, int samples, int channels, int frequency, AudioFormat format);

    std::string name_;
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    AudioFormat format_ = AudioFormat::Float32;
    std::vector<float> float_;
    std::vector<int16_t> int16_;
    uint64_t version_ = 0;
};

}  // namespace engine
