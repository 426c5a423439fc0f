/*
 * Keeps a sound in memory as interleaved samples and decodes WAV data into it. LoadWav reads the
 * whole file and DecodeWav walks its chunks; 8 and 16-bit sound then goes through FromInt16, wider
 * and float sound through FromSamples, and both rely on Create to check the shape. A clip fills
 * just one of its two sample vectors, and format_ tells which, so code that touches samples must
 * branch on it. Sample counts and offsets are in frames, while the spans hold frames times
 * channels values.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// 268,435,456 frames, about 93 minutes at 48,000 Hz. Two channels make at most 2^29 values, which
// still fits an int.
constexpr int kMaxSamples = 1 << 28;  // sample frames: far beyond any sound the game makes

std::string Describe(const std::string& name, int samples, int channels, int frequency) {
    return "'" + name + "' (" + std::to_string(samples) + " samples, " + std::to_string(channels) + " channels, " +
           std::to_string(frequency) + " Hz)";
}

bool ValidShape(int samples, int channels, int frequency) {
    return samples > 0 && samples <= kMaxSamples && (channels == 1 || channels == 2) &&
           frequency >= AudioClip::kMinFrequency && frequency <= AudioClip::kMaxFrequency;
}

// NaN and both infinities become silence, not full volume. The finite test has to come first
// because clamp would let NaN through.
float Clip(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
// The scale is the same on both sides of zero, so -1 gives -32767 and -32768 is never produced;
// 0.5 gives 16383.5, rounded away from zero to 16384.
int16_t ToInt16(float v) { return static_cast<int16_t>(std::lround(Clip(v) * 32767.0f)); }
// -32768 / 32767 lies just below -1, hence the lower bound.
float Int16ToFloat(int16_t v) { return std::max(static_cast<float>(v) / 32767.0f, -1.0f); }

// Little-endian reading over a byte span, with bounds checks.
struct Reader {
    std::span<const uint8_t> bytes;
    // Written as a subtraction because at + n could wrap round for a huge n. The first test keeps
    // the subtraction itself from wrapping when at is past the end.
    bool Has(size_t at, size_t n) const { return at <= bytes.size() && n <= bytes.size() - at; }
    // Does not check the range itself, and neither do U16 and Tag: the caller must have
    // established it first. The bytes 44 AC 00 00 read as 44100.
    uint32_t U32(size_t at) const {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    }
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); }
    bool Tag(size_t at, const char* tag) const { return std::memcmp(bytes.data() + at, tag, 4) == 0; }
};

}  // namespace

// Expects a shape that Create has already checked. The clip starts silent, with only the vector of
// its own format sized.
AudioClip::AudioClip(std::string name, int samples, int channels, int frequency, AudioFormat format)
    : name_(std::move(name)), samples_(samples), channels_(channels), frequency_(frequency), format_(format) {
    const size_t n = static_cast<size_t>(samples) * static_cast<size_t>(channels);
    if (format == AudioFormat::Float32)
        float_.assign(n, 0.0f);
    else
        int16_.assign(n, 0);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency,
                                             AudioFormat format) {
    if (!ValidShape(lengthSamples, channels, frequency)) {
        Log::Error("Audio clip " + Describe(name, lengthSamples, channels, frequency) +
                   " cannot be made: it needs 1 or more samples, 1 or 2 channels and 1000 to 192000 Hz");
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), lengthSamples, channels, frequency, format));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> interleaved, int channels,
                                                  int frequency) {
    // The channel test comes first so that the remainder is never taken by zero. Seven values in
    // stereo are refused, eight make 4 frames. An empty span passes here with 0 frames and is
    // turned down by Create.
    if (channels < 1 || interleaved.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("Audio clip '" + name + "': " + std::to_string(interleaved.size()) +
                   " samples are not whole frames of " + std::to_string(channels) + " channels");
        return nullptr;
    }
    auto clip = Create(std::move(name), static_cast<int>(interleaved.size() / static_cast<size_t>(channels)), channels,
                       frequency);
    // The clip was sized from this very span, so the data fits exactly. Going through SetData also
    // clips values outside -1 to 1.
    if (clip) clip->SetData(interleaved, 0);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, std::span<const int16_t> interleaved, int channels,
                                                int frequency) {
    if (channels < 1 || interleaved.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("Audio clip '" + name + "': " + std::to_string(interleaved.size()) +
                   " samples are not whole frames of " + std::to_string(channels) + " channels");
        return nullptr;
    }
    auto clip = Create(std::move(name), static_cast<int>(interleaved.size() / static_cast<size_t>(channels)), channels,
                       frequency, AudioFormat::Int16);
    // Copied as they are, so -32768 survives here, and version_ does not move as it would through
    // SetData.
    if (clip) clip->int16_.assign(interleaved.begin(), interleaved.end());
    return clip;
}

bool AudioClip::SetData(std::span<const float> interleaved, int offsetSamples) {
    const auto ch = static_cast<size_t>(channels_);
    if (offsetSamples < 0 || interleaved.size() % ch != 0 ||
        interleaved.size() / ch > static_cast<size_t>(samples_ - offsetSamples))
        return false;
    // The offset counts frames, the vectors hold values: frame 90 of a stereo clip starts at value
    // 180.
    const size_t first = static_cast<size_t>(offsetSamples) * ch;
    for (size_t i = 0; i < interleaved.size(); ++i) {
        if (format_ == AudioFormat::Float32)
            float_[first + i] = Clip(interleaved[i]);
        else
            int16_[first + i] = engine::ToInt16(interleaved[i]);
    }
    // Advances once per accepted call, even for an empty span; a refused call returns earlier and
    // leaves both samples and version unchanged.
    ++version_;
    return true;
}

// The size of the caller's span decides how much is read. A 16-bit clip gives back rounded values:
// 0.5 stored as 16384 returns as about 0.500015.
bool AudioClip::GetData(std::span<float> interleaved, int offsetSamples) const {
    const auto ch = static_cast<size_t>(channels_);
    if (offsetSamples < 0 || interleaved.size() % ch != 0 ||
        interleaved.size() / ch > static_cast<size_t>(samples_ - offsetSamples))
        return false;
    const size_t first = static_cast<size_t>(offsetSamples) * ch;
    for (size_t i = 0; i < interleaved.size(); ++i)
        interleaved[i] = format_ == AudioFormat::Float32 ? float_[first + i] : Int16ToFloat(int16_[first + i]);
    return true;
}

std::vector<int16_t> AudioClip::ToInt16() const {
    if (format_ == AudioFormat::Int16) return int16_;
    std::vector<int16_t> out(float_.size());
    // The engine:: prefix is needed because inside the class the plain name finds this member,
    // which takes no argument.
    std::transform(float_.begin(), float_.end(), out.begin(), [](float v) { return engine::ToInt16(v); });
    return out;
}

// Returns at the first data chunk, whether it succeeds or fails, so chunks after it are not looked
// at. Chunks of other kinds are skipped.
Result<std::shared_ptr<AudioClip>> AudioClip::DecodeWav(std::span<const uint8_t> bytes, std::string name) {
    const Reader r{bytes};
    if (!r.Has(0, 12) || !r.Tag(0, "RIFF") || !r.Tag(8, "WAVE")) return Error{"not a RIFF WAVE file"};
    bool haveFormat = false;
    uint16_t formatTag = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    size_t at = 12;
    while (r.Has(at, 8)) {
        const uint32_t size = r.U32(at + 4);
        const size_t body = at + 8;
        if (r.Tag(at, "fmt ")) {
            // The fields read below reach 16 bytes into the chunk. With the whole chunk known to
            // be present, the extensible case needs only its size tested.
            if (size < 16 || !r.Has(body, size)) return Error{"the format chunk is cut short"};
            formatTag = r.U16(body);
            channels = r.U16(body + 2);
            rate = r.U32(body + 4);
            blockAlign = r.U16(body + 12);
            bits = r.U16(body + 14);
            if (formatTag == 0xFFFE) {  // extensible: the real format is the sub-format's first word
                if (size < 40) return Error{"the extensible format chunk is cut short"};
                formatTag = r.U16(body + 24);
            }
            haveFormat = true;
        } else if (r.Tag(at, "data")) {
            if (!haveFormat) return Error{"the data chunk comes before the format chunk"};
            const bool isFloat = formatTag == 3;
            if (formatTag != 1 && !isFloat) return Error{"format " + std::to_string(formatTag) + " is not PCM or float"};
            if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
                return Error{std::to_string(bits) + "-bit samples are not supported"};
            if (channels != 1 && channels != 2)
                return Error{std::to_string(channels) + " channels (only mono and stereo are supported)"};
            if (rate < static_cast<uint32_t>(kMinFrequency) || rate > static_cast<uint32_t>(kMaxFrequency))
                return Error{"sample rate " + std::to_string(rate) + " Hz is out of range"};
            const size_t bytesPerSample = bits / 8u;
            // Also guards the division below: at least 8 bits and 1 channel make the block size
            // nonzero. 16-bit stereo must give 4.
            if (blockAlign != bytesPerSample * channels) return Error{"the block size does not match the format"};
            // A file cut short keeps the whole frames it still has.
            const size_t available = std::min<size_t>(size, bytes.size() - body);
            // Rounds down, so 10 bytes of 4-byte frames give 2 frames and the last 2 bytes are
            // dropped.
            const size_t frames = available / blockAlign;
            if (frames == 0) return Error{"there are no samples"};
            if (frames > static_cast<size_t>(kMaxSamples)) return Error{"the sound is too long"};
            const size_t count = frames * channels;
            if (bits <= 16) {
                // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
                // and 255 becomes 32512.
                std::vector<int16_t> pcm(count);
                for (size_t i = 0; i < count; ++i)
                    pcm[i] = bits == 8 ? static_cast<int16_t>((int(bytes[body + i]) - 128) << 8)
                                       : static_cast<int16_t>(r.U16(body + 2 * i));
                if (auto clip = FromInt16(std::move(name), pcm, channels, static_cast<int>(rate))) return clip;
                return Error{"the samples cannot be kept"};
            }
            std::vector<float> pcm(count);
            for (size_t i = 0; i < count; ++i) {
                const size_t p = body + i * bytesPerSample;
                if (isFloat) {
                    const uint32_t raw = r.U32(p);
                    float f;
                    std::memcpy(&f, &raw, sizeof f);
                    pcm[i] = f;
                } else if (bits == 24) {
                    // The three bytes go into the top of the word so that their sign bit becomes
                    // its sign bit; the shift by 8 then brings the value down with its sign. FF FF
                    // FF becomes -256, then -1.
                    const int32_t v = static_cast<int32_t>(uint32_t(bytes[p]) << 8 | uint32_t(bytes[p + 1]) << 16 |
                                                           uint32_t(bytes[p + 2]) << 24);
                    pcm[i] = static_cast<float>(v >> 8) / 8388607.0f;
                } else {
                    pcm[i] = static_cast<float>(static_cast<int32_t>(r.U32(p))) / 2147483647.0f;
                }
            }
            if (auto clip = FromSamples(std::move(name), pcm, channels, static_cast<int>(rate))) return clip;
            return Error{"the samples cannot be kept"};
        }
        // A chunk of 5 bytes is followed by one pad byte, so the next starts 6 after body. A size
        // running past the end makes Has fail and ends the loop.
        at = body + size + (size & 1u);  // chunks are padded to an even length
    }
    return Error{haveFormat ? "there is no data chunk" : "there is no format chunk"};
}

// Either failure is logged and gives null. The clip is named after the file without its extension.
std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file) {
    auto bytes = ReadBinaryFile(file);
    if (!bytes) {
        Log::Error("Sound cannot be read: " + bytes.error());
        return nullptr;
    }
    auto clip = DecodeWav(bytes.value(), file.stem().string());
    if (!clip) {
        Log::Error("Sound " + file.string() + " cannot be used: " + clip.error());
        return nullptr;
    }
    return clip.value();
}

}  // namespace engine
