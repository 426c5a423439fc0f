/*
 * Drives the sources through a frame in two steps. BeginFrame moves their voices on by the
 * unscaled frame time. EndFrame gathers the voices that still exist, works out gain and direction
 * at that moment, and hands the whole list to the device. Without a device both steps still do
 * their work, so playback time and the voice count carry on.
 */
#include "engine/audio/AudioSystem.h"

#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// The direction towards a source in the listener's frame, in OpenAL's right-handed axes
// (x right, y up, z backward), scaled by how spatial the source is.
Vector3 ListenerDirection(const AudioSource& source) {
    const AudioListener* listener = AudioListener::current();
    if (!listener || source.spatialBlend() <= 0.0f) return {};
    const Transform& ears = listener->transform();
    // Normalizing drops the distance, which is heard through the gain instead. A source 5 m along
    // the listener's +z at blend 0.5 gives (0, 0, -0.5).
    const Vector3 local = ears.InverseTransformDirection(source.transform().position() - ears.position()).normalized();
    return Vector3{local.x, local.y, -local.z} * source.spatialBlend();
}

}  // namespace

AudioSystem::AudioSystem(AudioOutput output) : world_(World::currentOrNull()) {
    if (output == AudioOutput::Device) device_ = OpenOpenAlDevice();
    if (device_)
        Log::Info("Sound device: " + device_->name());
    else
        Log::Info(output == AudioOutput::Null ? "Sound is off: no device is opened"
                                              : "Sound is off: no sound device could be opened");
    if (world_) world_->AddSubsystem(*this);
    current_ = this;
}

AudioSystem::~AudioSystem() {
    // The world is called only while it is still the current one.
    if (world_ && World::currentOrNull() == world_) world_->RemoveSubsystem(*this);
    // A system created later may have taken this place, and must keep it.
    if (current_ == this) current_ = nullptr;
}

AudioSystem* AudioSystem::current() { return current_; }

std::string AudioSystem::deviceName() const { return device_ ? device_->name() : std::string(); }

void AudioSystem::BeginFrame() {
    const float dt = Time::unscaledDeltaTime();
    for (AudioSource* source : AudioSource::Registry()) source->Advance(dt);
}

void AudioSystem::EndFrame() {
    std::vector<VoiceFrame> voices;
    for (const AudioSource* source : AudioSource::Registry()) {
        // Paused sources are not skipped: a voice missing from the list ends on the device, so
        // they are sent with the paused flag.
        if (!source->playing_ && source->oneShots_.empty()) continue;
        const float gain = source->effectiveVolume();
        const Vector3 direction = ListenerDirection(*source);
        auto add = [&](const AudioSource::Voice& v, bool loop) {
            // One-shots share the source's gain, pitch and direction and differ by their scale:
            // gain 0.5 with scale 0.4 gives 0.2.
            voices.push_back(VoiceFrame{v.id, v.clip, static_cast<float>(v.time), v.seeks, gain * v.volumeScale, source->pitch(), loop,
                                        source->paused_, direction});
        };
        if (source->playing_) add(source->main_, source->loop);
        for (const auto& shot : source->oneShots_) add(shot, false);
    }
    voicesLastFrame_ = static_cast<int>(voices.size());
    // Called for an empty list too, since that is how the last voices end.
    if (device_) device_->Sync(voices);
}

}  // namespace engine
