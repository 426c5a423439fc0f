#include "game/ui/UIFade.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/ui/Graphic.h"

namespace orvanta {

using engine::Color;
using engine::ui::Graphic;

float UIFade::opacity() const {
    const Graphic* text = text_.get();
    return text ? text->color().a : 0.0f;
}

void UIFade::Awake() {
    text_ = GetComponent<Graphic>();
    direction_ = 1.0f;
    age_ = 0.0;
    if (Graphic* text = text_.get()) text->setColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    else engine::Log::Warning("UIFade: \"" + gameObject().name() + "\" has no text to fade; it only hides after its stay time");
    ApplyToChildren(0.0f);
}

void UIFade::Start() {
    if (!(stayTime > 0.0f) || !std::isfinite(stayTime)) {
        engine::Log::Warning("UIFade: \"" + gameObject().name() + "\" has the stay time " + std::to_string(stayTime) +
                             ", which is not a positive number of seconds; the text hides at once");
        gameObject().SetActive(false);
    }
}

void UIFade::Update() {
    if (!(stayTime > 0.0f) || !std::isfinite(stayTime)) return;
    const float dt = engine::Time::deltaTime();
    if (Graphic* text = text_.get()) {
        Color c = text->color();
        c.a += dt * 4.0f * direction_ / stayTime;
        text->setColor(c);
        ApplyToChildren(c.a);
    }
    // The turn and the hide follow the same game time as the opacity, after this frame's change,
    // so the text is back at 0 when it hides. The margin absorbs the rounding of summed frame times.
    constexpr double kMargin = 1e-5;
    age_ += dt;
    if (direction_ > 0.0f && age_ >= stayTime * 0.5 - kMargin) direction_ = -1.0f;
    if (age_ >= stayTime - kMargin) gameObject().SetActive(false);
}

void UIFade::ApplyToChildren(float value) const {
    // The text's own colour carries the unclamped opacity; the graphics under it keep their
    // colours (a green check mark stays green) and fade through their tint.
    const Color tint(1.0f, 1.0f, 1.0f, engine::Mathf::Clamp01(value));
    for (Graphic* g : gameObject().GetComponentsInChildren<Graphic>(true))
        if (g != text_.get()) g->CrossFadeColor(tint, 0.0f);
}

}  // namespace orvanta
