#pragma once
// An option selector of the settings screen: a row of option objects and a marker that sits on
// the chosen one. `graphics` says which setting it drives: 0 quality, 2 frame rate, 3 language,
// 4 reflections (option 1 is on).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
}

namespace orvanta {

class Select : public engine::Component {
public:
    enum Setting { kQuality = 0, kFrameRate = 2, kLanguage = 3, kReflections = 4 };

    int value = 0;
    int graphics = kQuality;
    std::vector<engine::Ref<engine::ui::RectTransform>> Options;
    engine::Ref<engine::ui::RectTransform> Selector;

    // Chooses the option and sets the setting it stands for (through the scene's settings).
    void SetValue(int newValue);
    // Moves the marker onto the chosen option.
    void Update() override;
};

}  // namespace orvanta
