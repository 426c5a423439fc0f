#pragma once
// The input of one frame as a backend builds it: BeginFrame() starts the frame, the backend
// reports what happened since the last one (presses, releases, moves, touches, typed text, stick
// positions), and Finish() works out the named axes. Input reads it through its static facade.
#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class InputState {
public:
    static constexpr int kMouseButtons = 5;

    // A new frame: edges, movement, wheel and typed text are cleared; touches that ended or were
    // cancelled last frame are gone; the others are stationary until moved.
    void BeginFrame();
    // Works out the smoothed axes after everything of this frame was reported; dt in seconds.
    void Finish(float dt);
    // Forgets everything (no key, button or finger down, axes at rest).
    void Reset();

    // --- reported by backends -------------------------------------------------------------
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    // Moves the pointer to a position; the movement adds to this frame's mouse delta.
    void MoveMouse(Vector2 position);
    // Sets the position and the movement separately (a locked cursor moves without going anywhere).
    void SetMousePosition(Vector2 position);
    void AddMouseDelta(Vector2 delta);
    void Scroll(Vector2 steps);
    void AddText(std::string_view utf8);
    // Fingers by id. A finger that lifts in the frame it touched stays "Began" for that frame and
    // reads "Ended" in the next, so no tap is lost.
    void TouchBegan(int fingerId, Vector2 position);
    void TouchMoved(int fingerId, Vector2 position);
    void TouchEnded(int fingerId, Vector2 position);
    void TouchCanceled(int fingerId);
    // A controller stick (0 left, 1 right): -1 .. 1 each way, y positive up.
    void SetStick(int stick, Vector2 value);
    // Releases every key, button, finger and stick (the window lost the focus).
    void ReleaseAll();

    // --- read by Input --------------------------------------------------------------------
    bool key(KeyCode k) const { return Test(keysHeld_, k); }
    bool keyDown(KeyCode k) const { return Test(keysDown_, k); }
    bool keyUp(KeyCode k) const { return Test(keysUp_, k); }
    bool anyHeld() const { return keysHeld_.any() || mouseHeld_.any(); }
    bool anyDown() const { return keysDown_.any() || mouseDown_.any(); }
    bool mouseButton(int b) const { return ValidButton(b) && mouseHeld_[b]; }
    bool mouseButtonDown(int b) const { return ValidButton(b) && mouseDown_[b]; }
    bool mouseButtonUp(int b) const { return ValidButton(b) && mouseUp_[b]; }
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 scrollDelta() const { return scroll_; }
    const std::vector<Touch>& touches() const { return touches_; }
    const std::string& text() const { return text_; }
    Vector2 stick(int s) const { return (s == 0 || s == 1) ? sticks_[s] : Vector2{}; }
    // Keyboard axes: smoothed and raw values of "Horizontal" (0) and "Vertical" (1).
    float keyAxis(int axis) const { return keyAxes_[axis]; }
    float keyAxisRaw(int axis) const { return keyAxesRaw_[axis]; }

    // Gravity and sensitivity of the keyboard axes (units per second), as common engines.
    static constexpr float kAxisGravity = 3.0f;
    static constexpr float kAxisSensitivity = 3.0f;

private:
    using KeySet = std::bitset<kKeyCodeLimit>;
    static bool Test(const KeySet& set, KeyCode k) {
        const auto i = static_cast<size_t>(k);
        return i < set.size() && set[i];
    }
    static bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }
    struct FingerState {
        bool endPending = false;  // lifted in the frame it began
        bool canceled = false;
        Vector2 framePosition;    // where the finger was when the frame began
    };
    Touch* FindTouch(int fingerId, FingerState** extra = nullptr);

    KeySet keysHeld_, keysDown_, keysUp_;
    std::bitset<kMouseButtons> mouseHeld_, mouseDown_, mouseUp_;
    Vector2 mousePosition_, mouseDelta_, scroll_;
    std::vector<Touch> touches_;
    std::vector<FingerState> fingerStates_;  // parallel to touches_
    std::string text_;
    std::array<Vector2, 2> sticks_{};
    std::array<float, 2> keyAxes_{};
    std::array<float, 2> keyAxesRaw_{};
};

}  // namespace engine
