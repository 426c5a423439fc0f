#pragma once
// Writes down what the player does, frame by frame, as an input script that ScriptedInput plays
// back: keys, mouse buttons and pointer, wheel, typed text, touches, controller sticks and a quit,
// each in the frame it happened, with "wait N" between frames. It is a subsystem of the world that
// reads Input::state() after the backend has reported the frame, so it records whatever backend
// runs (SDL events or a script). Create it after the backend so it comes after it in the frame.
//
// Within a frame the script says what the frame's state shows, not the order of the events: a key
// pressed and released in one frame is written "key down" then "key up" with no wait between, and
// a pointer that moved several times is written at where it ended. Played back with the same seed
// and frame time, the game sees the same state in every frame.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "engine/core/World.h"
#include "engine/input/InputState.h"

namespace engine {

class InputRecorder final : public Subsystem {
public:
    // Registers with the current world (there must be one).
    InputRecorder();
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void BeginFrame() override;

    // The script so far, without a header.
    const std::string& script() const { return script_; }
    // Frames seen so far.
    int64_t frames() const { return frame_; }

private:
    void StartFrameLines();
    void Line(const std::string& line);
    void RecordKeys(const InputState& state);
    void RecordPointer(const InputState& state);
    void RecordTouches(const InputState& state);
    void RecordSticks(const InputState& state);

    World* world_ = nullptr;
    std::string script_;
    int64_t frame_ = 0;
    int64_t lastWrittenFrame_ = 1;  // commands before the first wait run in frame 1
    std::bitset<kKeyCodeLimit> keysHeld_;
    std::bitset<InputState::kMouseButtons> mouseHeld_;
    Vector2 mousePosition_;
    std::array<Vector2, 2> sticks_{};
    bool quitWritten_ = false;
};

// The text of a "type" line for these bytes: escapes for backslash, return, backspace, tab, other
// control bytes (\xHH) and spaces at either end (which a script line would lose), so that the
// script reads back exactly these bytes.
std::string EscapeTypedText(std::string_view text);

}  // namespace engine
