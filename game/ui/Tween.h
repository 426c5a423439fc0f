#pragma once
// The interface's timed transitions: a routine that calls step(t) once a frame with t going from
// 0 to 1 over `duration` seconds of real time (the interface moves while the game is paused),
// ending on exactly 1. A duration that is not positive steps to 1 at once.
//   co_await Tween(0.25f, [&](float t) { handle.setAnchoredPosition(Vector2::Lerp(a, b, t)); });
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace orvanta {

template <class Step>
engine::Routine Tween(float duration, Step step) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        step(elapsed / duration);
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
    }
    step(1.0f);
}

}  // namespace orvanta
