/*
 * Keeps a game clock and a real clock, and works out how many fixed steps the game clock has made
 * due. BeginFrame moves both clocks and returns that count; the caller then brackets each step
 * with BeginFixedStep and EndFixedStep, which carry the fixed clock forward. All state is static:
 * one set of clocks per process.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {
namespace {
// Fixed steps are due when the game clock has reached them; the tolerance absorbs the rounding of
// sums such as 0.01 + 0.01 so a 0.02 s frame always gives exactly one step.
constexpr double kStepTolerance = 1e-9;
}  // namespace

void Time::setFixedDeltaTime(float seconds) {
    // The negated comparison also turns away NaN; a step of 0 would keep the loop in BeginFrame
    // from ending.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Warning("Time: fixed time step must be positive, got " + std::to_string(seconds) + "; keeping " +
                     std::to_string(fixedDeltaTime_));
        return;
    }
    fixedDeltaTime_ = seconds;
}

void Time::setTimeScale(float scale) {
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Log::Warning("Time: time scale must be 0 or more, got " + std::to_string(scale) + "; keeping " +
                     std::to_string(timeScale_));
        return;
    }
    timeScale_ = scale;
}

void Time::Reset() {
    deltaTime_ = 0.0f;
    unscaledDeltaTime_ = 0.0f;
    fixedDeltaTime_ = 0.02;
    timeScale_ = 1.0f;
    time_ = 0.0;
    unscaledTime_ = 0.0;
    fixedTime_ = 0.0;
    frameCount_ = 0;
    fixedStepsThisFrame_ = 0;
    inFixedStep_ = false;
}

int Time::BeginFrame(double realSeconds) {
    realSeconds = std::isfinite(realSeconds) ? std::max(0.0, realSeconds) : 0.0;
    // The cap comes before the scale, and unscaled time stays uncapped.
    const double capped = std::min(realSeconds, maximumDeltaTime);
    const double scaled = capped * timeScale_;
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(realSeconds);
    unscaledTime_ += realSeconds;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    int steps = 0;
    // Leftover time carries over: with 0.02 s steps, two 0.05 s frames from zero give 2 steps,
    // then 3.
    for (double t = fixedTime_ + fixedDeltaTime_; t <= time_ + kStepTolerance; t += fixedDeltaTime_) ++steps;
    fixedStepsThisFrame_ = steps;
    return steps;
}

void Time::BeginFixedStep() {
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
}

void Time::EndFixedStep() { inFixedStep_ = false; }

}  // namespace engine
