#pragma once
// Game time and frame time. The world advances these once per frame; everything else reads them.
#include <cstdint>

#include "engine/core/ProcessState.h"

namespace engine {

class Time {
public:
    // Seconds of game time since the last frame (or the fixed step while inside FixedUpdate).
    static float deltaTime() { return inFixedStep_ ? static_cast<float>(fixedDeltaTime_) : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return static_cast<float>(fixedDeltaTime_); }
    static void setFixedDeltaTime(float seconds);
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float scale);
    // Game time in seconds since the world started (the fixed-step time inside FixedUpdate).
    static double time() { return inFixedStep_ ? fixedTime_ : time_; }
    static double unscaledTime() { return unscaledTime_; }
    static double fixedTime() { return fixedTime_; }
    static int64_t frameCount() { return frameCount_; }
    // How many fixed steps this frame runs (set when the frame begins).
    static int fixedStepsThisFrame() { return fixedStepsThisFrame_; }
    static bool inFixedTimeStep() { return inFixedStep_; }
    // A frame never advances game time by more than this, however long it really took.
    static constexpr double maximumDeltaTime = 1.0 / 3.0;

private:
    friend class World;
    static void Reset();
    // Starts a frame that really took realSeconds; returns how many fixed steps it asks for.
    static int BeginFrame(double realSeconds);
    static void BeginFixedStep();
    static void EndFixedStep();

    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline double fixedDeltaTime_ = 0.02;
    static inline float timeScale_ = 1.0f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline double fixedTime_ = 0.0;
    static inline int64_t frameCount_ = 0;
    static inline int fixedStepsThisFrame_ = 0;
    static inline bool inFixedStep_ = false;
    // Between tests every clock starts again from zero, as at start-up.
    static inline const bool processStateTracked_ = ProcessState::Register(&Time::Reset);
};

}  // namespace engine
