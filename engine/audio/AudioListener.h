#pragma once
// The ears of the scene, usually on the main camera. Spatial sounds are heard from the most
// recently enabled listener.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    ~AudioListener() override;
    // The listener that hears spatial sounds, or null when none is enabled.
    static AudioListener* current();

    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<AudioListener*>& Enabled();
};

}  // namespace engine
