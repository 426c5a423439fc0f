#include "game/ui/DropNotDown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/locale/TranslationManager.h"

namespace orvanta {

void DropNotDown::Add() {
    if (Items.empty()) return;
    value = value + 1 >= static_cast<int>(Items.size()) || value < 0 ? 0 : value + 1;
}

void DropNotDown::InAdd(float ta) {
    if (ta > 0.0f) Add();
    else if (ta < 0.0f && value > 0) value = std::max(0, std::min(value, static_cast<int>(Items.size())) - 1);
}

void DropNotDown::Start() { StartRoutine(ReadBaseText()); }

engine::Routine DropNotDown::ReadBaseText() {
    co_await engine::RealSeconds{0.2};
    if (engine::ui::Text* label = text.get()) basetext = TranslationManager::Text(label->gameObject().name());
}

void DropNotDown::Update() {
    engine::ui::Text* label = text.get();
    if (!label) return;
    // An index outside the list (a list shortened by the scene, a stale saved index) shows the
    // words alone instead of reading past the end.
    if (value >= 0 && value < static_cast<int>(Items.size())) label->setText(basetext + " " + Items[static_cast<size_t>(value)]);
    else label->setText(basetext);
}

}  // namespace orvanta
