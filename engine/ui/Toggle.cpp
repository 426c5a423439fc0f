/*
 * Keeps an on/off value in step with its graphic, its listeners and an optional group. Clicks and
 * setters go through Set, which asks the group before turning off and tells it after turning on.
 * The group then switches the other members off directly. Toggles are registered just while active
 * and enabled, so a disabled one neither blocks nor is changed by its group.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine::ui {

Graphic* Toggle::graphic() const { return graphic_.get(); }

void Toggle::setGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (ToggleGroup* old = group_.get()) old->Unregister(*this);
    group_ = group;
    // An inactive toggle just remembers the group; OnEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->Register(*this);
        if (isOn_) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::OnPointerClick(const PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->Register(*this);
        // Joining while on turns the others off silently here, whereas setGroup tells their
        // listeners.
        if (isOn_) g->NotifyToggleOn(*this, false);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->Unregister(*this);
    Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.get();
    if (!on && g && isActiveAndEnabled() && !g->MayTurnOff(*this)) return;
    // The value is stored before anyone is told, so listeners that read isOn() see the new state.
    // Listeners of the toggles being switched off run before this toggle's own.
    isOn_ = on;
    ShowGraphic();
    if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.get()) g->CrossFadeColor(Color(1.0f, 1.0f, 1.0f, isOn_ ? 1.0f : 0.0f), 0.0f);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff_;
    // Without this, MayTurnOff would refuse the last toggle that is still on.
    allowSwitchOff_ = true;
    for (Toggle* t : ActiveToggles()) t->Set(false, notify);
    allowSwitchOff_ = allowed;
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.get() == &toggle; }))
        toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // Drops references whose toggle is gone as well.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Walks a copy, as listeners may register or unregister toggles meanwhile.
    for (const Ref<Toggle>& ref : std::vector<Ref<Toggle>>(toggles_)) {
        Toggle* t = ref.get();
        if (!t || t == &toggle || !t->isOn()) continue;
        t->isOn_ = false;
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::MayTurnOff(const Toggle& toggle) const {
    if (allowSwitchOff_) return true;
    return std::any_of(toggles_.begin(), toggles_.end(),
                       [&](const Ref<Toggle>& t) { return t && t.get() != &toggle && t->isOn(); });
}

}  // namespace engine::ui
