#pragma once
// The settings component on the object "SettingsManager", and the player's process-wide settings.
// The current language lives here: the translation table is built for it at every settings read.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"

namespace orvanta {

class SettingsManager : public engine::Component {
public:
    // One of kLanguageNames (game/locale/Languages.h); "english" until the profile is read.
    static inline std::string language = "english";

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(language);
};

}  // namespace orvanta
