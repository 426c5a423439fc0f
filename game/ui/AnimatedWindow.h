#pragma once
// Windows and their backdrop.
//
// AnimatedWindow pops a window open: enabled, it jumps to StartScale and grows smoothly to
// FinalScale; Disable() shrinks it back towards StartScale and hides it (or, with restart, opens
// it again, for a window whose content is replaced).
// GameWindowsBlackout shows the dark backdrop of "GameWindows" exactly while a window is open.
// FadeUI hides its object three seconds after it is shown (hints, short notices).
//
// They run in real time, so windows open and close while the game is paused.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace orvanta {

class AnimatedWindow : public engine::Component {
public:
    // Per axis, 1 where the scale animates and 0 where it stays at FinalScale.
    engine::Vector3 AnimateVector{1.0f, 1.0f, 1.0f};
    // The fraction of FinalScale the scale moves towards: 1 while open, StartScale while closing.
    float tp = 1.0f;
    float time = 0.1f;  // seconds of smoothing
    float StartScale = 0.5f;
    float FinalScale = 1.0f;
    // Disable() opens the window again instead of hiding it.
    bool restart = false;
    // The window is closing.
    bool Deactivate = false;

    // Jumps to the start scale and grows to the final one (also whenever the window is enabled).
    // A close still pending is called off.
    void Activate();
    // Shrinks the window and hides it after 2 x time (with restart: opens it again after 0.5 x time).
    void Disable();

    void OnEnable() override;
    void Update() override;

private:
    engine::Routine AfterClosing();

    engine::Vector3 scaleVelocity_;  // scale per second, each axis
};

class GameWindowsBlackout : public engine::Component {
public:
    void Update() override;
};

class FadeUI : public engine::Component {
public:
    void OnEnable() override;

private:
    engine::Routine HideLater();
};

}  // namespace orvanta
