/*
 * FadeIn and FadeOut only choose a target alpha; FadeTo swaps any running routine for a new Fade,
 * which records each graphic's starting alpha once and then lets Tween drive them all.
 */
#include "game/ui/UIFadeOut.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Tween.h"

namespace orvanta {

using engine::ui::Graphic;

void UIFadeOut::Start() { FadeIn(); }
void UIFadeOut::FadeIn() { FadeTo(1.0f); }
void UIFadeOut::FadeOut() { FadeTo(0.0f); }

void UIFadeOut::FadeTo(float opacity) {
    // Two fades left running would both write the same alphas each frame.
    StopAllRoutines();
    StartRoutine(Fade(opacity));
}

engine::Routine UIFadeOut::Fade(float opacity) {
    struct Faded {
        engine::Ref<Graphic> graphic;
        float from;
    };
    std::vector<Faded> faded;
    for (engine::ui::Text* t : gameObject().GetComponentsInChildren<engine::ui::Text>(true)) faded.push_back({t, t->color().a});
    for (engine::ui::Image* i : gameObject().GetComponentsInChildren<engine::ui::Image>(true)) faded.push_back({i, i->color().a});
    const auto apply = [&](float t) {
        for (const Faded& f : faded)
            if (Graphic* g = f.graphic.get()) {
                engine::Color c = g->color();
                // Only alpha changes: from 0.25 towards 1, t = 0.5 gives 0.625.
                c.a = f.from + (opacity - f.from) * t;
                g->setColor(c);
            }
    };
    co_await Tween(fadeDuration, apply);
}

}  // namespace orvanta
