/*
 * Turns decibel settings on a tree of groups into one linear gain. Game code changes a group's
 * volume directly or through a named parameter, and both ways end in setVolumeDecibels, which
 * clamps. No gain is cached: linearGain walks up the parent chain when asked, so a change to an
 * ancestor counts at the next query.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {

void AudioMixerGroup::setVolumeDecibels(float decibels) {
    if (std::isnan(decibels)) {
        Log::Error("Mixer group '" + name_ + "': volume is not a number; kept at " + std::to_string(decibels_) + " dB");
        return;
    }
    // Infinities pass the check above and end at a limit: minus infinity is stored as -80, which
    // DecibelsToLinear turns into exact silence.
    decibels_ = std::clamp(decibels, AudioMixer::kSilenceDecibels, AudioMixer::kMaxDecibels);
}

float AudioMixerGroup::linearGain() const {
    float gain = AudioMixer::DecibelsToLinear(decibels_);
    // Stops once the gain is 0, since no further factor can raise it. A group at -6 dB under a
    // Master at -20 dB gives about 0.501 × 0.1 = 0.05.
    for (const AudioMixerGroup* g = parent_.get(); g && gain > 0.0f; g = g->parent_.get())
        gain *= AudioMixer::DecibelsToLinear(g->decibels_);
    return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    // master() returns the front entry, so this group must be added before the others and stay
    // first.
    groups_.push_back(std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup("Master", nullptr)));
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    std::shared_ptr<AudioMixer> mixer(new AudioMixer(std::move(name)));
    mixer->ExposeParameter("volume", mixer->master());
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, const std::shared_ptr<AudioMixerGroup>& parent) {
    // A parent has to be in the list already, so a new group hangs below an older one and the
    // chain ends at the master without a loop.
    const bool ours = parent && std::find(groups_.begin(), groups_.end(), parent) != groups_.end();
    groups_.push_back(std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup(std::move(name), ours ? parent : master())));
    return groups_.back();
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g;
    return nullptr;
}

void AudioMixer::ExposeParameter(std::string name, const std::shared_ptr<AudioMixerGroup>& group) {
    if (!group) return;
    for (auto& p : parameters_)
        if (p.name == name) {
            p.group = group;
            return;
        }
    parameters_.push_back({std::move(name), group});
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    const Parameter* p = FindParameter(name);
    if (!p) {
        Log::Error("Mixer '" + name_ + "' has no exposed parameter '" + std::string(name) + "'");
        return false;
    }
    // Checked here as well as in setVolumeDecibels, because that call returns nothing and the
    // caller is owed a false.
    if (std::isnan(decibels)) {
        Log::Error("Mixer '" + name_ + "': '" + std::string(name) + "' set to a value that is not a number; kept");
        return false;
    }
    p->group->setVolumeDecibels(decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    const Parameter* p = FindParameter(name);
    if (!p) return false;
    decibels = p->group->volumeDecibels();
    return true;
}

float AudioMixer::DecibelsToLinear(float decibels) {
    if (!(decibels > kSilenceDecibels)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine
