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
    // Read off the real-time clock rather than summed frame times, so a chain of transitions
    // keeps to its schedule.
    const double start = engine::Time::unscaledTime();
    for (double elapsed = 0.0; elapsed < duration; elapsed = engine::Time::unscaledTime() - start) {
        step(static_cast<float>(elapsed / duration));
        co_await engine::NextFrame{};
    }
    step(1.0f);
}

}  // namespace orvanta
