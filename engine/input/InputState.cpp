/*
 * Holds one frame's input and the rules for changing it. BeginFrame clears what belongs to a
 * single frame, the press, release, move, scroll and touch calls then add events, and Finish works
 * out the keyboard axes from the keys held at that point. Held keys, pointer position, sticks and
 * live touches carry over between frames. touches_ and fingerStates_ run in parallel, with the
 * same index meaning the same finger, so both must be changed together.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Keys that push each keyboard axis: negative, positive, and the alternative pair.
struct KeyAxis {
    KeyCode negative, positive, altNegative, altPositive;
};
constexpr KeyAxis kKeyAxes[2] = {
    {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D},  // Horizontal
    {KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W},     // Vertical
};

// Lands exactly on the target instead of passing it: from 0.9 towards 1 with a step of 0.3 gives
// 1, while from 0.2 it gives 0.5.
float MoveTowards(float value, float target, float step) {
    if (std::abs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

}  // namespace

void InputState::BeginFrame() {
    keysDown_.reset();
    keysUp_.reset();
    mouseDown_.reset();
    mouseUp_.reset();
    mouseDelta_ = {};
    scroll_ = {};
    text_.clear();
    // Closes the gaps in place and keeps the order. kept is never greater than i, so no touch is
    // overwritten before it has been read.
    size_t kept = 0;
    for (size_t i = 0; i < touches_.size(); ++i) {
        // An ended or canceled touch has been visible for its one frame and is dropped now.
        if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) continue;
        Touch t = touches_[i];
        FingerState f = fingerStates_[i];
        t.deltaPosition = {};
        // A finger that came and went within one frame was shown as Began; its stored ending
        // appears now, and the touch goes away a frame later.
        t.phase = f.endPending ? (f.canceled ? TouchPhase::Canceled : TouchPhase::Ended) : TouchPhase::Stationary;
        f = {};
        // Must be set each frame, because TouchMoved and TouchEnded measure the movement from
        // here.
        f.framePosition = t.position;
        touches_[kept] = t;
        fingerStates_[kept] = f;
        ++kept;
    }
    touches_.resize(kept);
    fingerStates_.resize(kept);
}

void InputState::Finish(float dt) {
    // A negative frame time counts as zero, so the axes cannot drift away from their targets.
    const float step = std::max(dt, 0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const KeyAxis& keys = kKeyAxes[axis];
        // Either key of a pair is enough and both together still count as 1. Opposite keys cancel
        // to a target of 0, and the axis then falls back at the gravity rate.
        const float positive = (key(keys.positive) || key(keys.altPositive)) ? 1.0f : 0.0f;
        const float negative = (key(keys.negative) || key(keys.altNegative)) ? 1.0f : 0.0f;
        const float target = positive - negative;
        float value = keyAxes_[axis];
        if (target != 0.0f) {
            // Reversing snaps through zero at once instead of gliding back first.
            if (value != 0.0f && (value > 0.0f) != (target > 0.0f)) value = 0.0f;
            value = MoveTowards(value, target, kAxisSensitivity * step);
        } else {
            value = MoveTowards(value, 0.0f, kAxisGravity * step);
        }
        keyAxes_[axis] = value;
        keyAxesRaw_[axis] = target;
    }
}

void InputState::Reset() { *this = InputState(); }

void InputState::PressKey(KeyCode k) {
    const auto i = static_cast<size_t>(k);
    // A key already held is ignored, so repeated press events from a held key make no new down
    // edge.
    if (k == KeyCode::None || i >= keysHeld_.size() || keysHeld_[i]) return;
    keysHeld_[i] = true;
    keysDown_[i] = true;
}

void InputState::ReleaseKey(KeyCode k) {
    const auto i = static_cast<size_t>(k);
    // Only a held key can report a release. The down bit is left alone, so a press and release
    // within one frame show both edges.
    if (i >= keysHeld_.size() || !keysHeld_[i]) return;
    keysHeld_[i] = false;
    keysUp_[i] = true;
}

void InputState::PressMouseButton(int b) {
    if (!ValidButton(b) || mouseHeld_[b]) return;
    mouseHeld_[b] = true;
    mouseDown_[b] = true;
}

void InputState::ReleaseMouseButton(int b) {
    if (!ValidButton(b) || !mouseHeld_[b]) return;
    mouseHeld_[b] = false;
    mouseUp_[b] = true;
}

void InputState::MoveMouse(Vector2 position) {
    // A single NaN or infinity would spoil the position and every later difference taken from it.
    if (!position.isFinite()) return;
    mouseDelta_ += position - mousePosition_;
    mousePosition_ = position;
}

// Places the pointer without counting it as movement; AddMouseDelta does the opposite, so the two
// can be reported apart.
void InputState::SetMousePosition(Vector2 position) {
    if (position.isFinite()) mousePosition_ = position;
}

void InputState::AddMouseDelta(Vector2 delta) {
    if (delta.isFinite()) mouseDelta_ += delta;
}

void InputState::Scroll(Vector2 steps) {
    if (steps.isFinite()) scroll_ += steps;
}

void InputState::AddText(std::string_view utf8) { text_.append(utf8); }

// The pointers lead into the vectors and go stale as soon as a touch is added or removed. When the
// finger is not found, extra is left untouched.
Touch* InputState::FindTouch(int fingerId, FingerState** extra) {
    for (size_t i = 0; i < touches_.size(); ++i) {
        if (touches_[i].fingerId != fingerId) continue;
        if (extra) *extra = &fingerStates_[i];
        return &touches_[i];
    }
    return nullptr;
}

void InputState::TouchBegan(int fingerId, Vector2 position) {
    if (!position.isFinite()) return;
    FingerState* f = nullptr;
    if (Touch* t = FindTouch(fingerId, &f)) {
        // The same finger again before its release was seen: a fresh touch where it is now.
        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled || f->endPending) return;
        *t = Touch{fingerId, position, {}, TouchPhase::Began};
        *f = {};
        f->framePosition = position;
        return;
    }
    touches_.push_back(Touch{fingerId, position, {}, TouchPhase::Began});
    fingerStates_.push_back({});
    fingerStates_.back().framePosition = position;
}

void InputState::TouchMoved(int fingerId, Vector2 position) {
    FingerState* f = nullptr;
    Touch* t = FindTouch(fingerId, &f);
    // The test for t must come first, since f is still null when the finger was not found.
    if (!t || !position.isFinite() || f->endPending) return;
    if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    // The movement is counted from where the frame began, not summed move by move, so it is the
    // same however many moves the frame had.
    if (t->phase != TouchPhase::Began) {
        t->phase = TouchPhase::Moved;
        t->deltaPosition = position - f->framePosition;
    }
    t->position = position;
}

void InputState::TouchEnded(int fingerId, Vector2 position) {
    FingerState* f = nullptr;
    Touch* t = FindTouch(fingerId, &f);
    if (!t || f->endPending || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    // An unusable release position falls back to the last known one, so the finger still ends.
    if (!position.isFinite()) position = t->position;
    // One touch can show only one phase a frame, so the ending waits for the next BeginFrame.
    if (t->phase == TouchPhase::Began) {
        f->endPending = true;
        t->position = position;
        return;
    }
    t->deltaPosition = position - f->framePosition;
    t->position = position;
    t->phase = TouchPhase::Ended;
}

void InputState::TouchCanceled(int fingerId) {
    FingerState* f = nullptr;
    Touch* t = FindTouch(fingerId, &f);
    if (!t || f->endPending || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    if (t->phase == TouchPhase::Began) {
        f->endPending = true;
        f->canceled = true;
        return;
    }
    t->phase = TouchPhase::Canceled;
}

void InputState::SetStick(int s, Vector2 value) {
    if ((s != 0 && s != 1) || !value.isFinite()) return;
    sticks_[s] = {std::clamp(value.x, -1.0f, 1.0f), std::clamp(value.y, -1.0f, 1.0f)};
}

// Goes through the normal release calls so that game code sees an up edge or a canceled touch for
// whatever was active. Sticks have no edges and are simply centred.
void InputState::ReleaseAll() {
    for (int i = 0; i < kKeyCodeLimit; ++i)
        if (keysHeld_[static_cast<size_t>(i)]) ReleaseKey(static_cast<KeyCode>(i));
    for (int b = 0; b < kMouseButtons; ++b) ReleaseMouseButton(b);
    std::vector<int> fingers;
    for (const Touch& t : touches_) fingers.push_back(t.fingerId);
    for (int id : fingers) TouchCanceled(id);
    sticks_ = {};
}

}  // namespace engine
