/*
 * Turns each frame's InputState into script lines by comparing it with what was held, pointed at
 * or pushed at the end of the frame before. BeginFrame counts the frame, then runs the Record
 * functions in a fixed order, and each of them updates its remembered values after writing. All
 * output goes through Line, which first writes the wait that brings the script up to the current
 * frame. Frames in which nothing changed add no text and only lengthen the next wait.
 */
#include "engine/input/InputRecorder.h"

#include <charconv>
#include <cstdio>

#include "engine/input/KeyCode.h"

namespace engine {
namespace {

// The shortest text that reads back as the same float.
std::string Number(float value) {
    // 32 characters are ample for the shortest form of a float, so the "0" fallback is only a
    // guard.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string Pair(Vector2 v) { return Number(v.x) + " " + Number(v.y); }

// There is no range check: the caller must pass 0 to kMouseButtons - 1.
const char* ButtonName(int button) {
    static constexpr const char* kNames[InputState::kMouseButtons] = {"left", "right", "middle", "back", "forward"};
    return kNames[button];
}

// The commands that take something from being held (or not) before the frame to being held (or
// not) after it, through the edges the frame reported: "down", "up", or both in the order that
// leaves the right state.
template <class Emit>
void Edges(bool heldBefore, bool heldNow, bool down, bool up, Emit&& emit) {
    // Both edges alone do not tell the order, but the state before the frame does: a held key must
    // go up first, a free one down first. Held before and free after gives up, down, up, since up,
    // down alone would leave it held.
    if (down && up) {
        if (heldBefore) {
            emit(false);
            emit(true);
            if (!heldNow) emit(false);
        } else {
            emit(true);
            emit(false);
            if (heldNow) emit(true);
        }
    } else if (down) {
        emit(true);
    } else if (up) {
        emit(false);
    }
}

}  // namespace

std::string EscapeTypedText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // As unsigned, the bytes of a multi-byte UTF-8 character are 0x80 or more and pass through
        // unchanged; as negative chars they would be caught by the control byte test below.
        const auto c = static_cast<unsigned char>(text[i]);
        // Spaces inside the text stay readable while those at the ends are escaped: " a b "
        // becomes "\x20a b\x20". A lone space counts as an end.
        const bool atEnd = i == 0 || i + 1 == text.size();
        switch (c) {
            case '\\': out += "\\\\"; continue;
            case '\n': out += "\\n"; continue;
            case '\b': out += "\\b"; continue;
            case '\t': out += "\\t"; continue;
            default: break;
        }
        if (c < 0x20 || c == 0x7f || (c == ' ' && atEnd)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

InputRecorder::InputRecorder() : world_(&World::current()) { world_->AddSubsystem(*this); }

InputRecorder::~InputRecorder() {
    if (World::currentOrNull() == world_) world_->RemoveSubsystem(*this);
}

void InputRecorder::StartFrameLines() {
    // With lastWrittenFrame_ starting at 1, a first command in frame 5 is preceded by "wait 4".
    // Further lines in frame 5 find the two counters equal and add no wait.
    if (frame_ > lastWrittenFrame_) {
        script_ += "wait " + std::to_string(frame_ - lastWrittenFrame_) + "\n";
        lastWrittenFrame_ = frame_;
    }
}

void InputRecorder::Line(const std::string& line) {
    StartFrameLines();
    script_ += line;
    script_ += '\n';
}

void InputRecorder::BeginFrame() {
    ++frame_;
    const InputState& state = Input::state();
    RecordKeys(state);
    RecordPointer(state);
    if (state.scrollDelta() != Vector2{})
        Line("scroll " + Number(state.scrollDelta().y) + " " + Number(state.scrollDelta().x));
    if (!state.text().empty()) Line("type " + EscapeTypedText(state.text()));
    RecordTouches(state);
    RecordSticks(state);
    if (!quitWritten_ && world_->quitting()) {
        quitWritten_ = true;
        Line("quit");
    }
}

void InputRecorder::RecordKeys(const InputState& state) {
    for (int i = 1; i < kKeyCodeLimit; ++i) {
        const auto key = static_cast<KeyCode>(i);
        const std::string_view name = KeyCodeName(key);
        // Codes without a name are skipped, as a script line would have nothing to call them by.
        if (name.empty()) continue;
        const bool now = state.key(key);
        Edges(keysHeld_[static_cast<size_t>(i)], now, state.keyDown(key), state.keyUp(key),
              [&](bool down) { Line(std::string(down ? "key down " : "key up ") + std::string(name)); });
        keysHeld_[static_cast<size_t>(i)] = now;
    }
}

void InputRecorder::RecordPointer(const InputState& state) {
    const Vector2 at = state.mousePosition();
    const Vector2 delta = state.mouseDelta();
    const Vector2 moved = at - mousePosition_;
    // "move" gives the movement from where the pointer was; a movement that differs (a locked
    // cursor moves without going anywhere) is written with "mouse", position and movement apart.
    if (delta.x == moved.x && delta.y == moved.y) {
        if (at.x != mousePosition_.x || at.y != mousePosition_.y) Line("move " + Pair(at));
    } else {
        Line("mouse " + Pair(at) + " " + Pair(delta));
    }
    // Updated every frame, written or not, because the next frame's movement is measured from
    // here.
    mousePosition_ = at;
    for (int b = 0; b < InputState::kMouseButtons; ++b) {
        const bool now = state.mouseButton(b);
        Edges(mouseHeld_[static_cast<size_t>(b)], now, state.mouseButtonDown(b), state.mouseButtonUp(b), [&](bool down) {
            Line(down ? std::string("press ") + ButtonName(b) + " " + Pair(at) : std::string("release ") + ButtonName(b));
        });
        mouseHeld_[static_cast<size_t>(b)] = now;
    }
}

void InputRecorder::RecordTouches(const InputState& state) {
    // Touches need no remembered state, since the phase already says what happened this frame; a
    // stationary finger writes nothing.
    for (const Touch& t : state.touches()) {
        const std::string finger = std::to_string(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began: Line("touch down " + finger + " " + Pair(t.position)); break;
            case TouchPhase::Moved: Line("touch move " + finger + " " + Pair(t.position)); break;
            case TouchPhase::Ended: Line("touch up " + finger + " " + Pair(t.position)); break;
            case TouchPhase::Canceled: Line("touch cancel " + finger); break;
            case TouchPhase::Stationary: break;
        }
    }
}

void InputRecorder::RecordSticks(const InputState& state) {
    for (int s = 0; s < 2; ++s) {
        const Vector2 now = state.stick(s);
        // A stick keeps its value until the next "stick" line, so only changes are written,
        // starting from a centred stick.
        if (now.x == sticks_[static_cast<size_t>(s)].x && now.y == sticks_[static_cast<size_t>(s)].y) continue;
        Line(std::string("stick ") + (s == 0 ? "left " : "right ") + Pair(now));
        sticks_[static_cast<size_t>(s)] = now;
    }
}

}  // namespace engine
