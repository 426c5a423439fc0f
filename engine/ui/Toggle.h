#pragma once
// An on/off control: each click flips isOn and tells onValueChanged. Its graphic (a check mark)
// shows while it is on. In a ToggleGroup at most one toggle is on at a time.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Tells onValueChanged when the value changes (and the group, when turned on).
    void setIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    // Shown while on, hidden while off.
    Graphic* graphic() const;
    void setGraphic(Graphic* graphic);
    ToggleGroup* group() const { return group_.get(); }
    // Joins the group (leaving the previous one); null leaves it.
    void setGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

class ToggleGroup final : public Component {
public:
    // Whether the last toggle that is on may be turned off.
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void setAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every toggle off (telling their listeners).
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // The toggle was turned on: the others go off.
    void NotifyToggleOn(Toggle& toggle, bool notify);
    // Whether the toggle may go off now.
    bool MayTurnOff(const Toggle& toggle) const;

    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace engine::ui
