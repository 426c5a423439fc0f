#pragma once
// The sound subsystem: at the start of every frame it advances every source by the unscaled
// frame time (ending clips that have played out), and at the end of the frame it hands what
// plays to the sound device. With no device (Null output, or none could be opened) the same
// state is kept and nothing is heard.
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace engine {

enum class AudioOutput {
    Device,  // OpenAL Soft's default device, or silence when none opens
    Null,    // never open a device (headless runs, tests)
};

class AudioDevice;

class AudioSystem final : public Subsystem {
public:
    // Opens the output and registers with the current world (if there is one).
    explicit AudioSystem(AudioOutput output = AudioOutput::Device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* current();

    // A device is open and takes the sounds (it may still be a silent one, like OpenAL's null
    // driver). deviceName() is empty without one.
    bool hasDevice() const { return device_ != nullptr; }
    std::string deviceName() const;
    // Voices handed to the device in the last frame.
    int voicesLastFrame() const { return voicesLastFrame_; }

    void BeginFrame() override;
    void EndFrame() override;

private:
    static inline AudioSystem* current_ = nullptr;
    std::unique_ptr<AudioDevice> device_;
    World* world_ = nullptr;
    int voicesLastFrame_ = 0;
};

}  // namespace engine
