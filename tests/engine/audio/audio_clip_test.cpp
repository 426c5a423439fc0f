// Clips made by code and read from WAV files, including the ways a WAV file can be wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// Builds WAV bytes chunk by chunk, little-endian.
class WavBuilder {
public:
    // Writes the fields in the order a WAV reader expects and derives two of them. Stereo 16-bit
    // gives an align of 2 * 16 / 8 = 4 bytes per frame, and at 44100 Hz a byte rate of 176400. The
    // values are not checked, so that tests can also build unsupported formats. The extensible
    // form puts 0xFFFE in the tag field and the real tag further back.
    WavBuilder& Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, bool extensible = false) {
        const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
        std::vector<uint8_t> body;
        Put16(body, extensible ? 0xFFFE : tag);
        Put16(body, channels);
        Put32(body, rate);
        Put32(body, rate * align);
        Put16(body, align);
        Put16(body, bits);
        if (extensible) {
            // The size of the rest of the extension: 2 bytes of valid bits, 4 of channel mask, 2
            // of format tag and 14 to complete the GUID make 22.
            Put16(body, 22);
            Put16(body, bits);
            Put32(body, 0);
            Put16(body, tag);  // the sub-format GUID starts with the format tag
            for (int i = 0; i < 14; ++i) body.push_back(0);
        }
        return Chunk("fmt ", body);
    }
    // Chunks are stored in the order of the calls, which lets a test put data before the format or
    // leave one out. A declaredSize of 0 means the true size; another value makes the header
    // disagree with the body. The padding byte after an odd body is not counted in the size, as
    // RIFF requires.
    WavBuilder& Chunk(const char* tag, const std::vector<uint8_t>& body, uint32_t declaredSize = 0) {
        chunks_.insert(chunks_.end(), tag, tag + 4);
        Put32(chunks_, declaredSize ? declaredSize : static_cast<uint32_t>(body.size()));
        chunks_.insert(chunks_.end(), body.begin(), body.end());
        if (body.size() % 2) chunks_.push_back(0);
        return *this;
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
        // The RIFF size leaves out its own 8-byte header but includes the 4 letters of WAVE, hence
        // the added 4.
        Put32(out, static_cast<uint32_t>(chunks_.size() + 4));
        out.insert(out.end(), {'W', 'A', 'V', 'E'});
        out.insert(out.end(), chunks_.begin(), chunks_.end());
        return out;
    }
    // Low byte first: 0x1234 is stored as 0x34, 0x12.
    static void Put16(std::vector<uint8_t>& v, uint16_t x) {
        v.push_back(static_cast<uint8_t>(x));
        v.push_back(static_cast<uint8_t>(x >> 8));
    }
    static void Put32(std::vector<uint8_t>& v, uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    }

private:
    std::vector<uint8_t> chunks_;
};

// samples() counts frames, so the buffer needs samples times channels values: 2 stereo frames make
// 4 floats, with the channels interleaved.
std::vector<float> Samples(const AudioClip& clip) {
    std::vector<float> out(static_cast<size_t>(clip.samples() * clip.channels()));
    EXPECT_TRUE(clip.GetData(out, 0));
    return out;
}

TEST(AudioClipTest, WavFilesOfEverySupportedKindDecode) {
    std::vector<uint8_t> pcm16;
    for (int16_t v : {int16_t(0), int16_t(16384), int16_t(-32767), int16_t(32767)}) WavBuilder::Put16(pcm16, static_cast<uint16_t>(v));
    // 8-bit WAV samples are unsigned with silence at 128. Widened to 16 bits, 255 becomes 127 *
    // 256 = 32512, or about 0.992, and 192 becomes 64 * 256 = 16384, or about 0.5.
    std::vector<uint8_t> pcm8 = {128, 255, 0, 192};
    std::vector<uint8_t> pcm24 = {0, 0, 0x40, 0, 0, 0xC0};  // 0.5, -0.5
    std::vector<uint8_t> f32;
    for (float f : {0.25f, -1.0f}) {
        uint32_t raw;
        // Copies the bit pattern of the float, which Put32 then writes byte by byte; a cast would
        // convert the value instead.
        std::memcpy(&raw, &f, 4);
        WavBuilder::Put32(f32, raw);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int channels, samples, frequency;
        AudioFormat format;
        std::vector<float> expected;
    };
    const std::vector<uint8_t> odd = {1, 2, 3};  // an odd-sized chunk is padded to even
    // The same four 16-bit values are used as 4 mono frames and as 2 stereo frames, so the sample
    // count changes while the decoded values stay the same. The 24-bit and float files are
    // expected to stay in Float32, the 8-bit one to become Int16.
    const Case cases[] = {
        {"16-bit mono", WavBuilder().Format(1, 1, 22050, 16).Chunk("data", pcm16).Bytes(), 1, 4, 22050,
         AudioFormat::Int16, {0.0f, 0.5f, -1.0f, 1.0f}},
        {"16-bit stereo after an odd chunk", WavBuilder().Chunk("LIST", odd).Format(1, 2, 44100, 16).Chunk("data", pcm16).Bytes(),
         2, 2, 44100, AudioFormat::Int16, {0.0f, 0.5f, -1.0f, 1.0f}},
        {"8-bit stereo", WavBuilder().Format(1, 2, 8000, 8).Chunk("data", pcm8).Bytes(), 2, 2, 8000,
         AudioFormat::Int16, {0.0f, 127 * 256 / 32767.0f, -1.0f, 0.5f}},
        {"24-bit mono", WavBuilder().Format(1, 1, 48000, 24).Chunk("data", pcm24).Bytes(), 1, 2, 48000,
         AudioFormat::Float32, {0.5f, -0.5f}},
        {"float extensible", WavBuilder().Format(3, 1, 44100, 32, true).Chunk("data", f32).Bytes(), 1, 2, 44100,
         AudioFormat::Float32, {0.25f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::DecodeWav(c.bytes, "sound");
        ASSERT_TRUE(clip) << clip.error();
        const AudioClip& a = *clip.value();
        EXPECT_EQ(a.channels(), c.channels);
        EXPECT_EQ(a.samples(), c.samples);
        EXPECT_EQ(a.frequency(), c.frequency);
        EXPECT_EQ(a.format(), c.format);
        const auto got = Samples(a);
        ASSERT_EQ(got.size(), c.expected.size());
        // The tolerance covers the scaling by 32767: 16384 / 32767 is 0.500015 and not exactly
        // 0.5.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-4f) << i;
    }
}

TEST(AudioClipTest, BrokenWavFilesAreRefusedWithTheReason) {
    std::vector<uint8_t> four(4, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Each file is meant to be wrong in one way, so that the reason is clear. The three-channel
    // file holds 6 bytes, one whole frame, and so is not refused as empty. In the last case 2
    // bytes are less than one 4-byte stereo frame, which leaves no samples.
    const Case cases[] = {
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF WAVE file"},
        {"no format", WavBuilder().Chunk("data", four).Bytes(), "data chunk comes before the format chunk"},
        {"no data", WavBuilder().Format(1, 1, 44100, 16).Bytes(), "there is no data chunk"},
        {"three channels", WavBuilder().Format(1, 3, 44100, 16).Chunk("data", std::vector<uint8_t>(6, 0)).Bytes(),
         "3 channels"},
        {"compressed", WavBuilder().Format(2, 1, 44100, 16).Chunk("data", four).Bytes(), "not PCM or float"},
        {"12 bits", WavBuilder().Format(1, 1, 44100, 12).Chunk("data", four).Bytes(), "12-bit samples"},
        {"rate", WavBuilder().Format(1, 1, 500, 16).Chunk("data", four).Bytes(), "sample rate 500 Hz"},
        {"empty", WavBuilder().Format(1, 2, 44100, 16).Chunk("data", {1, 2}).Bytes(), "there are no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::DecodeWav(c.bytes, "bad");
        ASSERT_FALSE(clip);
        EXPECT_NE(clip.error().find(c.reason), std::string::npos) << clip.error();
    }
}

TEST(AudioClipTest, ATruncatedDataChunkKeepsItsWholeFrames) {
    // Declares 100 bytes of stereo 16-bit data but holds 10: two whole frames and a half.
    std::vector<uint8_t> bytes = WavBuilder().Format(1, 2, 44100, 16).Chunk("data", std::vector<uint8_t>(10, 0), 100).Bytes();
    auto clip = AudioClip::DecodeWav(bytes, "cut");
    ASSERT_TRUE(clip) << clip.error();
    // The bytes present decide and not the declared size: 10 / 4 gives 2 whole frames, where the
    // declared 100 would give 25.
    EXPECT_EQ(clip.value()->samples(), 2);
}

TEST(AudioClipTest, LoadWavNamesTheFileThatFails) {
    test::TempDir dir;
    test::LogCapture log;
    {
        // The inner block closes the stream before LoadWav opens the file; otherwise the bytes
        // could still be in the buffer.
        std::ofstream out(dir / "beep.wav", std::ios::binary);
        std::vector<uint8_t> pcm = {0, 0, 0xFF, 0x7F};
        const auto bytes = WavBuilder().Format(1, 1, 44100, 16).Chunk("data", pcm).Bytes();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(dir / "text.wav") << "hello";
    }
    auto clip = AudioClip::LoadWav(dir / "beep.wav");
    ASSERT_NE(clip, nullptr);
    // The clip is named after the file without its folder or extension.
    EXPECT_EQ(clip->name(), "beep");
    // Two 16-bit mono samples at 44100 Hz last about 45 microseconds, so the tolerance has to be
    // far smaller than that.
    EXPECT_NEAR(clip->length(), 2.0f / 44100, 1e-9f);
    // LoadWav reports a failure with a null pointer and a log line, where DecodeWav hands the
    // reason back to its caller.
    EXPECT_EQ(AudioClip::LoadWav(dir / "text.wav"), nullptr);
    EXPECT_TRUE(log.contains("Sound " + (dir / "text.wav").string() + " cannot be used: not a RIFF WAVE file"));
    EXPECT_EQ(AudioClip::LoadWav(dir / "absent.wav"), nullptr);
    EXPECT_TRUE(log.contains((dir / "absent.wav").string()));
}

TEST(AudioClipTest, ClipsMadeByCodeCheckTheirShapeAndRanges) {
    test::LogCapture log;
    EXPECT_EQ(AudioClip::Create("none", 0, 1, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("surround", 10, 6, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("slow", 10, 1, 10), nullptr);
    // One message for each refused shape: no samples, six channels, and a rate of 10 Hz. The count
    // is taken before the next refusal can add to the log.
    EXPECT_EQ(log.count("cannot be made"), 3);
    const float odd[] = {0.1f, 0.2f, 0.3f};
    // Three values cannot be divided into frames of two channels.
    EXPECT_EQ(AudioClip::FromSamples("odd", odd, 2, 44100), nullptr);

    auto clip = AudioClip::Create("pad", 4, 2, 44100, AudioFormat::Int16);
    ASSERT_NE(clip, nullptr);
    // Kept to show that a successful SetData raises the version, so a holder of the clip can tell
    // that its samples changed.
    const uint64_t before = clip->version();
    const float frame[] = {2.0f, -0.5f};  // clipped to 1
    // The offset counts frames and not values: 3 is the last of the 4 frames, so the single frame
    // just fits, and 4 is already past the end.
    EXPECT_TRUE(clip->SetData(frame, 3));
    EXPECT_GT(clip->version(), before);
    EXPECT_FALSE(clip->SetData(frame, 4));                          // past the end
    EXPECT_FALSE(clip->SetData(std::span(frame).first(1), 0));      // half a frame
    std::vector<float> back(2);
    EXPECT_TRUE(clip->GetData(back, 3));
    EXPECT_NEAR(back[0], 1.0f, 1e-4f);
    EXPECT_NEAR(back[1], -0.5f, 1e-4f);
    EXPECT_FALSE(clip->GetData(back, 4));
    // Frame 3 of a stereo clip starts at index 3 * 2 = 6. The 2.0 written there was clipped to 1,
    // the largest 16-bit value.
    EXPECT_EQ(clip->ToInt16()[6], 32767);
}

}  // namespace
}  // namespace engine
