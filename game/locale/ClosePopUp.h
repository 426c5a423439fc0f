#pragma once
// The first-run graphics-quality pop-up: its panel PSC is hidden when it starts, EnablePSC shows
// it (its AnimatedWindow pops it open), and SetQuality takes the quality slider (0 .. 1) as a
// preset from 0 to 5, rounded to nearest with halves to even (0.5 gives 2, 0.7 gives 4).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Slider;
}

namespace orvanta {

class ClosePopUp : public engine::Component {
public:
    engine::Ref<engine::GameObject> PSC;
    engine::Ref<engine::ui::Slider> QualitySlider;

    void Start() override;
    void EnablePSC();
    // The preset the slider stands for.
    int SliderQuality() const;
    void SetQuality();
};

}  // namespace orvanta
