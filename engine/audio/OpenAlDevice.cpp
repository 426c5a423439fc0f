// The OpenAL Soft sound device: one OpenAL source per voice, one buffer per clip (uploaded again
// when the clip's samples change). Distances are worked out by the engine; OpenAL only pans.
#include <al.h>
#include <alc.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Also the threshold in Update below which a voice counts as held, so pitch 0 is sent as 0.01 and
// the source is paused.
constexpr float kMinPitch = 0.01f;  // OpenAL refuses 0; a held voice is paused instead

class OpenAlDevice final : public AudioDevice {
public:
    // Takes ownership of both handles. The context must already be current, since alDistanceModel
    // acts on the current one.
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        name_ = name ? name : "OpenAL";
        alDistanceModel(AL_NONE);
    }

    // Sources go first because OpenAL will not delete a buffer that a source still holds. The AL
    // calls need the context, so it is released and destroyed after them, and the device is closed
    // last.
    ~OpenAlDevice() override {
        for (auto& [id, s] : sources_) Release(s);
        for (auto& [clip, b] : buffers_) retired_.push_back(b.id);
        DeleteRetired();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string name() const override { return name_; }

    // Marks and sweeps: Update sets seen on the sources it serves, and those left unmarked are
    // released. A voice missing for one frame loses its source and starts anew at its own time
    // when it returns. Buffers are deleted last, when no source holds them.
    void Sync(std::span<const VoiceFrame> voices) override {
        for (auto& [id, s] : sources_) s.seen = false;
        for (const VoiceFrame& v : voices) Update(v);
        for (auto it = sources_.begin(); it != sources_.end();) {
            if (it->second.seen) {
                ++it;
                continue;
            }
            Release(it->second);
            it = sources_.erase(it);
        }
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (!it->second.clip.expired()) {
                ++it;
                continue;
            }
            retired_.push_back(it->second.id);
            it = buffers_.erase(it);
        }
        DeleteRetired();
    }

private:
    struct Buffer {
        // Weak, so that the cache does not keep a clip alive; Sync drops the buffer once the clip
        // has expired.
        std::weak_ptr<const AudioClip> clip;
        uint64_t version = 0;
        ALuint id = 0;
    };
    struct Source {
        ALuint id = 0;
        ALuint buffer = 0;
        // The voice's seek count last applied; a different count in the frame means a jump to
        // v.time.
        uint32_t seeks = 0;
        bool started = false;
        bool seen = false;
    };

    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto found = buffers_.find(clip.get());
        if (found != buffers_.end()) {
            const Buffer& b = found->second;
            // The key is a bare address, which a new clip may reuse after an old one is freed;
            // comparing the locked pointer tells them apart.
            if (b.clip.lock() == clip && b.version == clip->version()) return b.id;
            retired_.push_back(b.id);  // deleted once no source holds it any more
            buffers_.erase(found);
        }
        ALuint id = 0;
        alGetError();
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        const std::vector<int16_t> pcm = clip->ToInt16();
        alBufferData(id, clip->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("Sound '" + clip->name() + "' cannot be handed to the sound device");
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers_[clip.get()] = Buffer{clip, clip->version(), id};
        return id;
    }

    void Update(const VoiceFrame& v) {
        if (!v.clip) return;
        auto [it, isNew] = sources_.try_emplace(v.id);
        Source& s = it->second;
        if (isNew) {
            alGetError();
            alGenSources(1, &s.id);
            if (alGetError() != AL_NO_ERROR) {
                if (!sourceLimitLogged_)
                    Log::Warning("The sound device has no more voices; further sounds play silently");
                sourceLimitLogged_ = true;
                // Forgetting the entry lets the next frame try again; s dangles from here on.
                sources_.erase(it);
                return;
            }
            // Positions are then measured from the listener, so the direction vector alone sets
            // the pan.
            alSourcei(s.id, AL_SOURCE_RELATIVE, AL_TRUE);
        }
        s.seen = true;
        const ALuint buffer = BufferFor(v.clip);
        if (buffer == 0) {
            alSourceStop(s.id);
            alSourcei(s.id, AL_BUFFER, 0);
            s.buffer = 0;
            s.started = false;
            return;
        }
        // OpenAL refuses a new buffer on a playing or paused source, hence the stop. A retired
        // buffer keeps its id until the end of Sync, so a fresh upload cannot get the same id and
        // be missed here.
        if (buffer != s.buffer) {
            alSourceStop(s.id);
            alSourcei(s.id, AL_BUFFER, static_cast<ALint>(buffer));
            s.buffer = buffer;
            s.started = false;
        }
        alSourcef(s.id, AL_GAIN, v.gain);
        alSourcef(s.id, AL_PITCH, std::max(v.pitch, kMinPitch));
        alSourcei(s.id, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        alSource3f(s.id, AL_POSITION, v.direction.x, v.direction.y, v.direction.z);
        const bool run = !v.paused && v.pitch >= kMinPitch;
        // A voice that arrives paused waits here and begins at its current time once it may run.
        if (!s.started) {
            if (!run) return;
            alSourcef(s.id, AL_SEC_OFFSET, v.time);
            alSourcePlay(s.id);
            s.started = true;
            s.seeks = v.seeks;
            return;
        }
        // Between seeks the source keeps its own clock; v.time is not written every frame.
        if (v.seeks != s.seeks) {
            alSourcef(s.id, AL_SEC_OFFSET, v.time);
            s.seeks = v.seeks;
        }
        // A clip that has played out is AL_STOPPED, which matches neither test, so it is not
        // started again.
        ALint state = AL_INITIAL;
        alGetSourcei(s.id, AL_SOURCE_STATE, &state);
        if (run && state == AL_PAUSED) alSourcePlay(s.id);
        if (!run && state == AL_PLAYING) alSourcePause(s.id);
    }

    void Release(Source& s) {
        alSourceStop(s.id);
        alSourcei(s.id, AL_BUFFER, 0);
        alDeleteSources(1, &s.id);
    }

    // alDeleteBuffers deletes none of the batch if one is still attached, so sources must be
    // released or switched first.
    void DeleteRetired() {
        if (retired_.empty()) return;
        alDeleteBuffers(static_cast<ALsizei>(retired_.size()), retired_.data());
        retired_.clear();
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::string name_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::unordered_map<uint64_t, Source> sources_;
    std::vector<ALuint> retired_;
    bool sourceLimitLogged_ = false;
};

}  // namespace

// On either failure what was opened is closed again and null is returned; on success the context
// is current before the constructor needs it.
std::unique_ptr<AudioDevice> OpenOpenAlDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Info("No sound device opens; sounds are kept but not heard");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Warning("The sound device opens but cannot play; sounds are kept but not heard");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(device, context);
}

}  // namespace engine
