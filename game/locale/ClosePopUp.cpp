/*
 * Links the quality pop-up's panel and slider to the scene's SettingsManager, which applies and
 * saves the chosen preset at once.
 */
#include "game/locale/ClosePopUp.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Slider.h"
#include "game/locale/SettingsManager.h"

namespace orvanta {

void ClosePopUp::Start() {
    if (engine::GameObject* panel = PSC.get()) panel->SetActive(false);
}

void ClosePopUp::EnablePSC() {
    if (engine::GameObject* panel = PSC.get()) panel->SetActive(true);
}

int ClosePopUp::SliderQuality() const {
    const engine::ui::Slider* slider = QualitySlider.get();
    // A missing slider counts as 0 and so gives the lowest preset.
    return engine::Mathf::RoundToInt((slider ? slider->value() : 0.0f) * 5.0f);
}

void ClosePopUp::SetQuality() {
    if (SettingsManager* settings = SettingsManager::Find()) settings->SetQualityInt(SliderQuality());
}

}  // namespace orvanta
