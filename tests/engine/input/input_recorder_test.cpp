// Recordings of what the player does, played back: the game must see the same input state in every
// frame as it saw while the recording was made, whatever backend reported it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Random.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// Records a session, plays the recording back and requires the same input in each frame. Record
// runs a world with some backend while a Watcher writes a text snapshot of the input in every
// Update and an InputRecorder builds a script; Replay feeds that script to a second run through
// the same function. Floats are written in hexadecimal form, which loses no bits, so two snapshots
// are equal only when the values are. Sessions come from a handwritten script and from a random
// device, and the last tests cover the script lines for text and pointer movement on their own.
std::string Exact(float v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(v));
    return buffer;
}
std::string Exact(Vector2 v) { return Exact(v.x) + "," + Exact(v.y); }

// Everything a component can read of the input in one frame, written out exactly.
std::string Snapshot() {
    std::string s = "keys";
    for (int i = 1; i < kKeyCodeLimit; ++i) {
        const auto k = static_cast<KeyCode>(i);
        // Just the keys with something to tell are listed, which keeps a failure message short: h
        // is held, d went down, u came up. One key can show several letters, as when it is pressed
        // and released in one frame.
        if (Input::GetKey(k) || Input::GetKeyDown(k) || Input::GetKeyUp(k))
            s += " " + std::to_string(i) + (Input::GetKey(k) ? "h" : "") + (Input::GetKeyDown(k) ? "d" : "") +
                 (Input::GetKeyUp(k) ? "u" : "");
    }
    s += " | mouse";
    for (int b = 0; b < 5; ++b)
        s += std::string(" ") + (Input::GetMouseButton(b) ? "h" : "-") + (Input::GetMouseButtonDown(b) ? "d" : "-") +
             (Input::GetMouseButtonUp(b) ? "u" : "-");
    s += " at " + Exact(Input::mousePosition()) + " by " + Exact(Input::mouseDelta()) + " wheel " +
         Exact(Input::mouseScrollDelta());
    s += " | text '" + Input::inputString() + "' | touches";
    for (const Touch& t : Input::touches())
        s += " " + std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) + "@" +
             Exact(t.position) + "+" + Exact(t.deltaPosition);
    s += " | axes";
    // Axes are computed from keys, mouse and sticks over several frames, so a small difference in
    // timing would show here even if the raw state agreed again.
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "JoystickSHX", "JoystickSHY"})
        s += " " + Exact(Input::GetAxis(axis));
    return s;
}

class Watcher : public Component {
public:
    // Taken in Update, at the point where game components read the input.
    void Update() override { frames.push_back(Snapshot()); }
    std::vector<std::string> frames;
};

struct Session {
    std::vector<std::string> frames;  // what the game saw, frame by frame
    std::string recording;
};

// Runs a world for up to frameCount frames (fewer when the input quits) with the backend made by
// makeInput, recording what it reports.
Session Record(const std::function<std::unique_ptr<InputBackend>()>& makeInput, int frameCount) {
    World world;
    Watcher& watcher = world.CreateGameObject("Watcher").AddComponent<Watcher>();
    const auto input = makeInput();
    // Created after the backend and, as a local, destroyed before it; the world was made first and
    // goes last. The returned session holds copies, so it outlives all three.
    InputRecorder recorder;
    // The frame in which the input quits is still run and watched; the loop ends after it.
    for (int i = 0; i < frameCount && !world.quitting(); ++i) world.Step(0.02);
    return {watcher.frames, recorder.script()};
}

Session Replay(const std::string& recording, int frameCount) {
    // A replay is itself recorded, which lets the tests compare the second recording with the
    // first.
    return Record([&] { return std::make_unique<ScriptedInput>(recording, "recording"); }, frameCount);
}

void ExpectSameFrames(const Session& original, const Session& replayed) {
    // A failed ASSERT leaves just this function, so the caller goes on to its next check. The
    // recording is printed because it is enough to repeat the failure.
    ASSERT_EQ(original.frames.size(), replayed.frames.size()) << original.recording;
    for (size_t i = 0; i < original.frames.size(); ++i)
        ASSERT_EQ(original.frames[i], replayed.frames[i]) << "frame " << i + 1 << " of\n" << original.recording;
}

TEST(InputRecorder, AScriptedSessionReplaysFrameByFrameAndRecordsTheSameAgain) {
    test::LogCapture log;
    // Packs awkward cases into single frames: a key released and pressed again, clicks and touches
    // that begin and end at once, several moves before one wait, and text with spaces, a
    // backslash, a # and control characters.
    const std::string session =
        "key down left shift\nkey down d\nwait 3\nkey tap space\nkey up d\nkey down d\nwait 2\nkey up left shift\n"
        "key up d\nkey down d\nkey up d\n"
        "press 100 200\nwait 1\nmove 140.25 210\nwait 1\nmove 141 211\nmove 180 230\nrelease\n"
        "press right 20 30\nrelease right\npress middle 20 30\nwait 1\nrelease middle\npress back 5 5\nwait 1\n"
        "release back\npress forward 6 6\nrelease forward\nscroll 1.5 -2\nwait 1\nscroll -3\n"
        "type  Apollo \\\\ #11\\n\\b\\t\\x01 \n"
        "touch down 0 10 10\ntouch down 3 50 60\nwait 1\ntouch move 0 12.5 14\ntouch up 3\nwait 1\n"
        "touch down 1 70 70\ntouch up 1\ntouch cancel 0\nwait 1\ntouch down 2 80 80\ntouch cancel 2\n"
        "stick left 0.5 -0.25\nstick right -1 1\nwait 4\nstick left 0 0\nwait 2s\nkey tap f5\nwait 3\nquit\n";
    const Session original = Record([&] { return std::make_unique<ScriptedInput>(session, "session"); }, 200);
    ASSERT_FALSE(log.contains("Error")) << log.text();
    // The limit of 200 frames lies beyond the end of the script, so a shorter run means that its
    // quit took effect.
    ASSERT_LT(original.frames.size(), 200u) << "the session's quit was not recorded";
    EXPECT_NE(original.recording.find("quit"), std::string::npos);

    const Session replayed = Replay(original.recording, 200);
    EXPECT_FALSE(log.contains("Error")) << log.text();
    ExpectSameFrames(original, replayed);
    // Recording the replay has to give the same script again, which also catches differences the
    // snapshots do not read.
    EXPECT_EQ(replayed.recording, original.recording);
}

// A device that reports what a real one can and a script line cannot say directly: several events
// per frame in any order, presses and releases in one frame, a locked cursor that moves without going
// anywhere, text of any bytes.
class RandomDevice final : public InputBackend {
public:
    // The seed alone decides what is reported, so a failing run can be repeated.
    explicit RandomDevice(uint64_t seed) : random_(seed) {}

protected:
    void Poll(InputState& state) override {
        // The bound 9 in the two key cases below is the length of this list and has to change with
        // it; the upper bound of an integer Range is not included.
        const KeyCode keys[] = {KeyCode::A, KeyCode::D, KeyCode::W, KeyCode::Space, KeyCode::LeftShift,
                                KeyCode::F5, KeyCode::Keypad3, KeyCode::JoystickButton7, KeyCode::Backslash};
        // Between none and five events, so empty frames occur as well as crowded ones.
        const int events = random_.Range(0, 6);
        for (int e = 0; e < events; ++e) {
            switch (random_.Range(0, 10)) {
                // Nothing checks whether the key is already down, so repeated presses and releases
                // without a press are reported too.
                case 0: state.PressKey(keys[random_.Range(0, 9)]); break;
                case 1: state.ReleaseKey(keys[random_.Range(0, 9)]); break;
                case 2: state.PressMouseButton(random_.Range(0, 5)); break;
                case 3: state.ReleaseMouseButton(random_.Range(0, 5)); break;
                // x may lie outside the 1280 wide area used in the other cases, on either side.
                case 4: state.MoveMouse({random_.Range(-10.0f, 1300.0f), random_.Range(0.0f, 720.0f)}); break;
                case 5:
                    // Position and movement are set separately and need not agree, so the recorder
                    // cannot derive one from the other.
                    state.SetMousePosition({random_.Range(0.0f, 1280.0f), 360.0f});
                    state.AddMouseDelta({random_.Range(-3.0f, 3.0f), random_.Range(-3.0f, 3.0f)});
                    break;
                case 6: state.Scroll({random_.Range(-1.0f, 1.0f), random_.Range(-2.0f, 2.0f)}); break;
                case 7: {
                    std::string text;
                    // One to three bytes of any value, including zero, line breaks and broken
                    // UTF-8, which a script line has to carry in escaped form.
                    for (int n = random_.Range(1, 4); n > 0; --n) text.push_back(static_cast<char>(random_.Range(0, 256)));
                    state.AddText(text);
                    break;
                }
                case 8: {
                    // With three fingers and random phases, moves and ends also arrive for fingers
                    // that never touched down.
                    const int finger = random_.Range(0, 3);
                    const Vector2 at{random_.Range(0.0f, 1280.0f), random_.Range(0.0f, 720.0f)};
                    switch (random_.Range(0, 4)) {
                        case 0: state.TouchBegan(finger, at); break;
                        case 1: state.TouchMoved(finger, at); break;
                        case 2: state.TouchEnded(finger, at); break;
                        default: state.TouchCanceled(finger); break;
                    }
                    break;
                }
                // Covers the one remaining value, 9, and picks either of the two sticks.
                default: state.SetStick(random_.Range(0, 2), {random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)});
            }
        }
    }

private:
    Random random_;
};

TEST(InputRecorder, WhatADeviceReportsReplaysExactly) {
    test::LogCapture log;
    // Fixed seeds give three different sessions that are the same on every run.
    for (uint64_t seed : {1u, 2u, 3u}) {
        const Session original = Record([&] { return std::make_unique<RandomDevice>(seed); }, 400);
        // The device never quits, so both runs have to reach the full 400 frames even if the
        // recording has nothing left to do.
        const Session replayed = Replay(original.recording, 400);
        EXPECT_FALSE(log.contains("Error")) << log.text();
        ExpectSameFrames(original, replayed);
        EXPECT_EQ(replayed.recording, original.recording);
    }
}

TEST(InputRecorder, TypedTextIsEscapedSoTheLineReadsBackTheSameBytes) {
    struct Case {
        std::string text, escaped;
    };
    // Spaces are escaped at the ends of the text but not inside it, a # stays as it is, and a
    // backslash is doubled. Control bytes become \x and two digits, while bytes from 0x80 up pass
    // unchanged. The last case gives its length of 6 explicitly because it starts with a zero
    // byte, at which a plain C string would end.
    const Case cases[] = {
        {"a", "a"},
        {" ", "\\x20"},
        {" a b ", "\\x20a b\\x20"},
        {"#1\\", "#1\\\\"},
        {"\n\b\t", "\\n\\b\\t"},
        {std::string("\0\x1f\x7f\xe2\x82\xac", 6), "\\x00\\x1f\\x7f\xe2\x82\xac"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeTypedText(c.text), c.escaped);
        World world;
        // The line goes through the real script reader, so the test covers both directions and not
        // just the expected spelling.
        ScriptedInput input("type " + EscapeTypedText(c.text) + "\n", "typed");
        world.Step(0.02);
        EXPECT_EQ(Input::inputString(), c.text) << c.escaped;
    }
}

TEST(ScriptedInputLines, BadByteEscapesAndPointerLinesAreReported) {
    test::LogCapture log;
    ScriptedInput input("type \\x4\ntype \\xzz\nmouse 1 2 3\nmouse 1 2 3 4 5\nmouse 1 2 3 4\n", "lines");
    // The first four lines are wrong: one digit, no hexadecimal digits, three numbers, five
    // numbers. The last has exactly four and is accepted. No frame is run, so the errors have to
    // be found while the script is constructed.
    EXPECT_EQ(input.malformedLines(), 4);
    EXPECT_TRUE(log.contains("lines:1: '\\x' expects two hexadecimal digits"));
    EXPECT_TRUE(log.contains("lines:3: expects 'mouse X Y DX DY' with four numbers"));
}

}  // namespace
}  // namespace engine
