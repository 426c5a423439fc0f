#pragma once
// The part settings bar of the build tool: a size panel (four rows of a field and a slider:
// width-and-depth together, width, height, depth), a paint panel (one button per paint, ColorSelect)
// and an initial-state switch. It refers to the selected part, or to the template of the catalogue
// entry waiting to be placed, and its values are applied to the selected part every frame while the
// selection is fixed or has no group.
//
// A field holds a half-size in metres (the part's Width, Height or Depth); its slider holds twice
// that, the full size, in whole metres.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class InputField;
class Slider;
class Toggle;
}  // namespace engine::ui

namespace orvanta {

class ColorCircle;
class Part;
class PartsList;

// The paint panel: one button per paint (in the catalogue's paint order) and a marker over the
// chosen one.
class ColorSelect : public engine::Component {
public:
    int32_t selectedColor = 0;
    engine::Ref<engine::GameObject> Select;  // the marker
    std::vector<engine::Ref<engine::ui::Button>> buttons;
    engine::Ref<ColorCircle> wheel;  // turns with the choice; may be missing

    // Paint i is chosen: every other button may be pressed again, the marker moves over button i,
    // and the bar's settings are applied at once.
    void SelectColor(int32_t i);
    // Shows paint i as the chosen one (button, marker and wheel) without applying it.
    void Mark(int32_t i);
};

// The paint wheel beside the paint panel: its button advances the chosen segment, and the wheel
// eases round to it, the chosen segment swelling as the previous one shrinks.
class ColorCircle : public engine::Component {
public:
    int32_t colorQuantity = 5;
    int32_t selectedColor = 0;
    float angle = 0.0f;  // degrees, the wheel's current turn
    float time = 0.1f;   // s of smoothing
    std::vector<engine::Ref<engine::Transform>> segments;  // colorQuantity of them

    void Advance();
    void Update() override;

private:
    float velocity_ = 0.0f;
};

class PartSettingsBar : public engine::Component {
public:
    static constexpr float kRowWidth = 110.0f, kPanelHeight = 500.0f;  // interface units

    engine::Ref<engine::GameObject> SizePanel, PaintPanel, StatePanel;
    std::array<engine::Ref<engine::GameObject>, 4> rows;
    std::array<engine::Ref<engine::ui::InputField>, 4> fields;
    std::array<engine::Ref<engine::ui::Slider>, 4> sliders;
    engine::Ref<ColorSelect> colors;
    engine::Ref<engine::ui::Toggle> stateToggle;
    std::shared_ptr<const PartsList> partsList;

    // Slider i moved: field i becomes half its value.
    void SetTextAdaptable(int i);
    // Field i edited: slider i becomes twice its number, rounded (halves to even); the field keeps
    // its text.
    void SetSliderAdaptable(int i);
    // Keys Q, W, E, A: slider i one step up, or back to 1 from its maximum; then field i follows.
    void RaiseSlider(int i);
    // Fields 0 and 1 take the width, field 2 the height, field 3 the depth; the sliders follow.
    void SetAdaptableSettings(float width, float height, float depth);
    // Takes the part's size (when it is resizable), paint and initial state into the bar.
    void Load(const Part& part);
    // The number in field i (0 when it holds none).
    float Field(int i) const;

    // Shows the panels and size rows that apply to the part (null: none); `editable` is false
    // while a group is being dragged.
    void ShowFor(const Part* part, bool editable);
    // Whether any panel is shown (the bar itself is hidden when none is).
    bool AnyShown() const;
    // Applies paint, initial state and size to the part, and refills it when it is a tank.
    void UpdateAdaptablePart(Part& part);
    // Applies the bar to the editor's selected part, when there is one.
    void ApplyToSelection();

private:
    void LayOutRows(const Part& part);
    std::shared_ptr<engine::Material> invisible_;  // a hidden fairing's look
};

}  // namespace orvanta
