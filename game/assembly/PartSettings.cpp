/*
 * Carries a part's paint, size and state between the part and the controls of the settings bar.
 * Load fills the controls from a part without raising their change events, and UpdateAdaptablePart
 * reads them back into a part, changing paint and size only where they differ. Load has to come
 * first for a newly chosen part, or it would take on the values left by the previous one. A colour
 * choice runs from SelectColor through Mark, which also steers the colour wheel, to
 * ApplyToSelection, which decides whether the selected part may be changed.
 */
#include "game/assembly/PartSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/flight/StagingParts.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta {
namespace {

// Six significant digits at most and no trailing zeros: 0.5 gives "0.5" and 2.0 gives "2".
std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

// --- paint ----------------------------------------------------------------------------------

void ColorSelect::Mark(int32_t i) {
    // Only the controls change here, so Load can call this without repainting anything. The chosen
    // button is disabled and the marker moves onto it; an index outside the buttons leaves them
    // all enabled and the marker where it was.
    selectedColor = i;
    if (ColorCircle* circle = wheel.get()) circle->selectedColor = i;
    for (size_t k = 0; k < buttons.size(); ++k)
        if (engine::ui::Button* button = buttons[k].get()) button->setInteractable(static_cast<int32_t>(k) != i);
    if (i >= 0 && static_cast<size_t>(i) < buttons.size() && buttons[static_cast<size_t>(i)] && Select) {
        auto* marker = Select->GetComponent<engine::ui::RectTransform>();
        auto* button = buttons[static_cast<size_t>(i)]->GetComponent<engine::ui::RectTransform>();
        if (marker && button) marker->setAnchoredPosition(button->anchoredPosition());
    }
}

void ColorSelect::SelectColor(int32_t i) {
    Mark(i);
    if (engine::Transform* panel = transform().parent())
        if (PartSettingsBar* bar = panel->gameObject().GetComponent<PartSettingsBar>()) bar->ApplyToSelection();
}

void ColorCircle::Advance() {
    if (selectedColor >= 0 && static_cast<size_t>(selectedColor) < segments.size() && segments[static_cast<size_t>(selectedColor)])
        segments[static_cast<size_t>(selectedColor)]->setLocalScale(engine::Vector3::one());
    ++selectedColor;
    // Past the last colour the angle restarts one segment below zero, so the wheel goes on in the
    // same direction instead of unwinding. With 12 colours it jumps from about 330 to -30 degrees,
    // the same position, and then turns on to 0.
    if (selectedColor >= colorQuantity) {
        selectedColor = 0;
        angle = -static_cast<float>(colorQuantity > 0 ? 360 / colorQuantity : 0);
    }
}

void ColorCircle::Update() {
    if (colorQuantity <= 0) return;
    const float segment = static_cast<float>(360 / colorQuantity);
    const float wanted = segment * static_cast<float>(selectedColor);
    const float dt = engine::Time::deltaTime();
    if (dt > 0.0f) angle = engine::Mathf::SmoothDamp(angle, wanted, velocity_, time, dt);
    transform().setLocalEulerAngles({0.0f, 0.0f, angle});
    // f is the share of a segment still to turn, 1 at the start of a step and 0 on arrival. With
    // 12 colours, colour 3 wants 90 degrees; at 75, f is 0.5 and both segments scaled below stand
    // at 2.5. On arrival the chosen one is at 4 and its predecessor at 1.
    const float f = segment > 0.0f ? std::clamp((wanted - angle) / segment, 0.0f, 1.0f) : 0.0f;
    for (const auto& each : segments)  // a choice made elsewhere may have jumped over several
        if (each) each->setLocalScale(engine::Vector3::one());
    auto scale = [&](int32_t index, float s) {
        // The double remainder wraps negative indices: with 12 colours, -1 becomes 11, the
        // predecessor of colour 0.
        const int32_t k = ((index % colorQuantity) + colorQuantity) % colorQuantity;
        if (static_cast<size_t>(k) < segments.size() && segments[static_cast<size_t>(k)])
            segments[static_cast<size_t>(k)]->setLocalScale({s, s, 1.0f});
    };
    scale(selectedColor - 1, f * 3.0f + 1.0f);
    scale(selectedColor, (1.0f - f) * 3.0f + 1.0f);
}

// --- size -----------------------------------------------------------------------------------

float PartSettingsBar::Field(int i) const {
    // Slots are 0 for width and depth locked together, 1 width, 2 height and 3 depth. A missing
    // field or text without a leading number reads as 0, which UpdateAdaptablePart refuses as a
    // size.
    if (i < 0 || i > 3 || !fields[static_cast<size_t>(i)]) return 0.0f;
    const std::string& text = fields[static_cast<size_t>(i)]->text();
    std::string normalised = text;
    std::replace(normalised.begin(), normalised.end(), ',', '.');  // a decimal comma counts too
    return std::strtof(normalised.c_str(), nullptr);
}

void PartSettingsBar::SetTextAdaptable(int i) {
    if (i < 0 || i > 3 || !fields[static_cast<size_t>(i)] || !sliders[static_cast<size_t>(i)]) return;
    // A slider step is half a unit of size, so slider value 3 shows as 1.5. Setting the text
    // silently keeps field and slider from triggering each other in turn.
    fields[static_cast<size_t>(i)]->SetTextWithoutNotify(Number(sliders[static_cast<size_t>(i)]->value() * 0.5f));
}

void PartSettingsBar::SetSliderAdaptable(int i) {
    if (i < 0 || i > 3 || !sliders[static_cast<size_t>(i)]) return;
    // The slider takes the nearest step while the field keeps the exact number: 1.3 puts the
    // slider at 3, but 1.3 is still what Field returns.
    sliders[static_cast<size_t>(i)]->SetValueWithoutNotify(engine::Mathf::Round(2.0f * Field(i)));
}

void PartSettingsBar::RaiseSlider(int i) {
    if (i < 0 || i > 3 || !sliders[static_cast<size_t>(i)]) return;
    engine::ui::Slider& slider = *sliders[static_cast<size_t>(i)];
    // Past the maximum it starts again at 1, which is a size of 0.5, so sizes can be cycled with
    // repeated calls.
    slider.SetValueWithoutNotify(slider.value() >= slider.maxValue() ? 1.0f : slider.value() + 1.0f);
    SetTextAdaptable(i);
}

void PartSettingsBar::SetAdaptableSettings(float width, float height, float depth) {
    // Width fills both slot 0 and slot 1, so it is right whether the part shows the locked row or
    // the separate one.
    const float values[4] = {width, width, height, depth};
    for (int i = 0; i < 4; ++i) {
        if (fields[static_cast<size_t>(i)]) fields[static_cast<size_t>(i)]->SetTextWithoutNotify(Number(values[i]));
        if (sliders[static_cast<size_t>(i)])
            sliders[static_cast<size_t>(i)]->SetValueWithoutNotify(engine::Mathf::Round(2.0f * values[i]));
    }
}

void PartSettingsBar::Load(const Part& part) {
    if (part.adaptModel) SetAdaptableSettings(part.Width, part.Height, part.Depth);
    if (part.colorable && colors) colors->Mark(part.TankPaint);
    if (part.numberOfStates == 2 && part.changeInateState && stateToggle)
        stateToggle->SetIsOnWithoutNotify(part.currentState == 1);
}

void PartSettingsBar::ShowFor(const Part* part, bool editable) {
    const bool size = part && editable && part->adaptModel;
    Show(SizePanel, size);
    Show(PaintPanel, part && editable && part->colorable);
    Show(StatePanel, part && editable && part->numberOfStates == 2 && part->changeInateState);
    // This must precede the layout below, since it sets the width of the size panel that is added
    // up there.
    if (size) LayOutRows(*part);
    // The shown panels stand side by side, and the bar fits round them.
    float x = 0.0f;
    // Panels 300 and 200 wide stand at x 0 and 300 and make the bar 500 wide.
    for (const auto* panel : {&SizePanel, &PaintPanel, &StatePanel}) {
        if (!*panel || !(*panel)->activeSelf()) continue;
        if (auto* rect = (*panel)->GetComponent<engine::ui::RectTransform>()) {
            rect->setAnchoredPosition({x, rect->anchoredPosition().y});
            x += rect->sizeDelta().x;
        }
    }
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) rect->setSizeDelta({x, rect->sizeDelta().y});
}

bool PartSettingsBar::AnyShown() const {
    for (const auto* panel : {&SizePanel, &PaintPanel, &StatePanel})
        if (*panel && (*panel)->activeSelf()) return true;
    return false;
}

void PartSettingsBar::LayOutRows(const Part& part) {
    const Part* p = &part;
    // A locked part gets row 0 in place of rows 1 and 3. With height scalable too, rows 0 and 2
    // stand at 0 and kRowWidth, and the panel is two rows wide.
    const bool shown[4] = {p->lockWidthDepthScale, p->WScale && !p->lockWidthDepthScale, p->HScale,
                           p->DScale && !p->lockWidthDepthScale};
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        Show(rows[static_cast<size_t>(i)], shown[i]);
        if (!shown[i] || !rows[static_cast<size_t>(i)]) continue;
        if (auto* rect = rows[static_cast<size_t>(i)]->GetComponent<engine::ui::RectTransform>())
            rect->setAnchoredPosition({kRowWidth * static_cast<float>(count), rect->anchoredPosition().y});
        ++count;
    }
    if (auto* rect = SizePanel->GetComponent<engine::ui::RectTransform>())
        rect->setSizeDelta({kRowWidth * static_cast<float>(count), rect->sizeDelta().y});
}

void PartSettingsBar::UpdateAdaptablePart(Part& part) {
    if (part.colorable && colors) {
        const int32_t i = colors->selectedColor;
        if (part.BecomeInvisible && !ConstructionHandler::FairingVisible) {
            if (!invisible_) invisible_ = engine::Material::Create("Transparent", engine::Color(1, 1, 1, 0.12f));
            // Comparing the material as well as the index makes the part change when fairings are
            // hidden or shown again under the same colour.
            if (part.TankPaint != i || !part.TankColor || part.TankColor->sharedMaterial() != invisible_)
                part.SetColor(i, invisible_);
        } else if (partsList) {
            const std::shared_ptr<engine::Material> paint = partsList->Paint(i);
            if (part.TankPaint != i || !part.TankColor || part.TankColor->sharedMaterial() != paint) part.SetColor(i, paint);
        }
    }
    if (part.numberOfStates == 2 && part.changeInateState && stateToggle) part.currentState = stateToggle->isOn() ? 1 : 0;
    if (!part.adaptModel) return;
    const float width = part.lockWidthDepthScale ? Field(0) : Field(1);
    const float depth = part.lockWidthDepthScale ? Field(0) : Field(3);
    const float height = Field(2);
    // A field being typed into may hold no size yet; only sizes above zero are taken.
    const bool sized = width > 0.0f && height > 0.0f && depth > 0.0f;
    // Only a difference on an axis the part may scale counts as a resize, though AdaptObject is
    // handed all three sizes.
    const bool resized = sized && ((part.WScale && width != part.Width) || (part.HScale && height != part.Height) ||
                         (part.DScale && depth != part.Depth));
    if (resized) part.AdaptObject(width, height, depth);
    // Runs after AdaptObject so that the tank is filled to the part's volume as it stands then.
    // Formula and density carry over, and the mass is updated once the new content is in place.
    // This happens on calls without a resize too.
    if (pipeManager* node = part.GetComponent<pipeManager>(); node && node->typeOfTank) {
        FluidContent content;
        content.chemical_formula = node->fluidContent.chemical_formula;
        content.density = node->fluidContent.density;
        content.volume = part.actualVolume;
        node->fluidContent = content;
        node->updateMass();
    }
    if (resized)
        if (StageSeparator* separator = part.GetComponent<StageSeparator>()) separator->AdaptFairing();
}

void PartSettingsBar::ApplyToSelection() {
    const ConstructionHandler* editor = ConstructionHandler::Find();
    if (!editor || !ConstructionHandler::SelectedObject || !editor->soPart) return;
    // With a group selected, the settings reach the part only while selectedFixed is set.
    if (editor->selectedFixed || editor->SelectedGroupObjects.empty()) UpdateAdaptablePart(*editor->soPart);
}

}  // namespace orvanta
