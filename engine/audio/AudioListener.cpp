/*
 * Keeps the enabled listeners in the order they were enabled, so the last entry is current and
 * disabling it hands hearing back to the one before.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace engine {

std::vector<AudioListener*>& AudioListener::Enabled() {
    static std::vector<AudioListener*> enabled;
    return enabled;
}

AudioListener::~AudioListener() { std::erase(Enabled(), this); }

AudioListener* AudioListener::current() { return Enabled().empty() ? nullptr : Enabled().back(); }

void AudioListener::OnEnable() {
    std::erase(Enabled(), this);
    Enabled().push_back(this);
}

void AudioListener::OnDisable() { std::erase(Enabled(), this); }

}  // namespace engine
