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
    // Beside the options (the usual case) the marker takes the option's place in the layout;
    // elsewhere it goes to the same point of the screen.
    if (marker->transform().parent() == option->transform().parent()) {
        marker->SetAnchors(option->anchorMin(), option->anchorMax());
        marker->setAnchoredPosition(option->anchoredPosition());
    } else {
        marker->transform().setPosition(option->transform().position());
    }
}

}  // namespace orvanta
