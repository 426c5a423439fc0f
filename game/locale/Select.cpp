#include "game/locale/Select.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/locale/SettingsManager.h"

namespace orvanta {

void Select::SetValue(int newValue) {
    value = newValue;
    SettingsManager* settings = SettingsManager::Find();
    if (!settings) return;
    switch (graphics) {
        case kQuality: settings->SetQuality(value); break;
        case kFrameRate: settings->fps = value; break;
        case kLanguage: settings->SetLanguage(value); break;
        case kReflections: settings->SetWorldReflections(value == 1); break;
        default: break;
    }
}

void Select::Update() {
    engine::ui::RectTransform* marker = Selector.get();
    if (!marker || value < 0 || static_cast<size_t>(value) >= Options.size()) return;
    const engine::ui::RectTransform* option = Options[static_cast<size_t>(value)].get();
    if (!option) return;
    marker->transform().setPosition(option->transform().position());
}

}  // namespace orvanta
