// Named axes and buttons as the camera and flight controls read them, driven by scripted keys,
// mouse movement, wheel steps and controller sticks.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// Feeds short input scripts to the world and reads the named axes, buttons and keys that result
// after each frame. A script runs its lines up to a wait within one frame, and "wait N" lets N
// frames pass before the next lines apply, so the tests match their Step calls to those waits.
// Frames last 0.02 s, which makes a keyboard axis move by 0.06 per frame at its rate of 3 per
// second. Input is static, so state that a test sets there can outlast its world.
class InputAxesTest : public ::testing::Test {
protected:
    // The new script is constructed before the old one is destroyed, so for a moment two of them
    // exist.
    void Script(std::string_view text) { input = std::make_unique<ScriptedInput>(text, "axes.script"); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(0.02);
    }

    World world;
    std::unique_ptr<ScriptedInput> input;
};

TEST_F(InputAxesTest, KeyboardAxesRiseWithSensitivityAndFallWithGravity) {
    Script("key down right\nwait 20\nkey up right\n");
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.06f, 1e-5f);  // 3 per second over 0.02 s
    Step(9);
    // Ten frames at 0.06 each.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.6f, 1e-5f);
    Step(10);
    // Twenty frames would add up to 1.2, so the value has been clamped to 1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // held at the top
    Step();                                               // released
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.94f, 1e-5f);
    // The remaining 0.94 needs 16 frames at 0.06; the extra ones show that the fall stops at zero
    // and does not swing to the negative side.
    Step(20);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputAxesTest, ReversingSnapsThroughZeroAndOpposingKeysCancel) {
    // w and the up and down arrows drive the same axis, so releasing w and pressing the down arrow
    // in one frame is a reversal.
    Script("key down w\nwait 10\nkey up w\nkey down down\nwait 5\nkey down up\n");
    Step(10);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.6f, 1e-5f);
    Step();  // s pressed the other way: from zero, not from 0.6
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.06f, 1e-5f);
    Step(5);  // both arrows held
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    // Four more frames with the down arrow alone reach -0.3; in the fifth the keys cancel, and the
    // axis falls back towards zero by 0.06.
    EXPECT_NEAR(Input::GetAxis("Vertical"), -0.3f + 0.06f, 1e-5f);
}

TEST_F(InputAxesTest, MouseAxesFollowThisFramesMovementAndWheel) {
    // The first move has a frame of its own, so the second frame sees just the step from (100,
    // 100) to (130, 80): 30 and -20, which the axes scale by 0.1.
    Script("move 100 100\nwait 1\nmove 130 80\nscroll 2\nwait 1\n");
    Step(2);
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -2.0f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    // Movement and wheel belong to one frame; without new events they read zero again.
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputAxesTest, SticksHaveADeadZoneAndDriveTheNamedAxes) {
    struct Case {
        float x;
        float expected;
    };
    // The values fit a dead zone of 0.19 with the rest stretched to the full range: (0.595 - 0.19)
    // / (1 - 0.19) = 0.5, so there is no jump at its edge and full deflection still gives 1.
    for (const Case c : {Case{0.1f, 0.0f}, Case{-0.18f, 0.0f}, Case{0.595f, 0.5f}, Case{-1.0f, -1.0f}}) {
        SCOPED_TRACE(c.x);
        // The value goes to x of the right stick and to y of the left one, which is why
        // JoystickSHY stays at zero while Vertical follows.
        Script("stick right " + std::to_string(c.x) + " 0\nstick left 0 " + std::to_string(c.x) + "\n");
        Step();
        EXPECT_NEAR(Input::GetAxis("JoystickSHX"), c.expected, 1e-5f);
        EXPECT_FLOAT_EQ(Input::GetAxis("JoystickSHY"), 0.0f);
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.expected, 1e-5f);
    }
}

TEST_F(InputAxesTest, ButtonsAnswerToKeysAndMouseButtons) {
    Script("key down left ctrl\nwait 1\nkey up left ctrl\npress right 5 5\nwait 1\n");
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Fire1"), 1.0f);
    // Both changes fall in the second frame: ctrl comes up, which ends Fire1, and the right mouse
    // button goes down, which starts Fire2.
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetButton("Fire2"));
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetKey("left ctrl") == false && Input::GetKeyUp("left ctrl"));
}

TEST_F(InputAxesTest, UnknownNamesReadZeroAndAreReportedOnce) {
    test::LogCapture log;
    EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Throttle"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Fire9"));
    EXPECT_FALSE(Input::GetKey("hyper"));
    // Two reads through different functions share one report, so code that asks every frame does
    // not flood the log.
    EXPECT_EQ(log.count("Input axis 'Throttle' is not set up"), 1);
    EXPECT_EQ(log.count("Input button 'Fire9' is not set up"), 1);
    EXPECT_EQ(log.count("Input key 'hyper' is not set up"), 1);
}

TEST_F(InputAxesTest, AnyKeyCoversKeysAndMouseButtons) {
    Script("press middle 1 1\nwait 1\nrelease middle\nkey down f5\nwait 1\n");
    Step();
    EXPECT_TRUE(Input::anyKeyDown() && Input::anyKey());
    Step();
    EXPECT_TRUE(Input::anyKeyDown() && Input::anyKey());  // f5 went down as the button came up
    // f5 is still held from the frame before, so a key is down but none has newly gone down.
    Step();
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_TRUE(Input::anyKey());
}

TEST_F(InputAxesTest, ResettingForgetsCursorDesktopAndPulsesButKeepsTheLocator) {
    Input::setCursorLockState(CursorLockMode::Locked);
    Input::setCursorVisible(false);
    Input::setIsDesktop(!Input::isDesktop());
    // The flag was flipped just above, so its opposite is the platform's own value, whichever
    // machine runs the test.
    const bool platformDesktop = !Input::isDesktop();
    Input::HapticPulse();
    Input::HapticPulse(NAN, 1.0f);  // refused by the device, still asked for
    EXPECT_EQ(Input::hapticPulseCount(), 2);
    Input::SetObjectLocator([](std::string_view) { return Vector2(1, 2); });
    Input::ResetState();
    EXPECT_EQ(Input::cursorLockState(), CursorLockMode::None);
    EXPECT_TRUE(Input::cursorVisible());
    EXPECT_EQ(Input::isDesktop(), platformDesktop);
    EXPECT_EQ(Input::hapticPulseCount(), 0);
    EXPECT_EQ(Input::LocateObject("x"), Vector2(1, 2));
    // The locator survives ResetState, so it has to be removed by hand or later tests in this
    // process would still find it.
    Input::SetObjectLocator({});
    EXPECT_FALSE(Input::hasObjectLocator());
}

TEST(KeyCodeNames, ReadBackAndIgnoreCase) {
    for (KeyCode k : {KeyCode::A, KeyCode::Alpha7, KeyCode::Space, KeyCode::LeftShift, KeyCode::UpArrow, KeyCode::F11,
                      KeyCode::Keypad3, KeyCode::KeypadEnter, KeyCode::JoystickButton12, KeyCode::Slash}) {
        SCOPED_TRACE(static_cast<int>(k));
        const auto name = KeyCodeName(k);
        ASSERT_FALSE(name.empty());
        // Each name has to lead back to its own code, which also fails if two of these codes
        // shared a name.
        EXPECT_EQ(KeyCodeFromName(name), k);
    }
    EXPECT_EQ(KeyCodeFromName("Left Shift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyCodeFromName("Z"), KeyCode::Z);
    // Unknown and empty names give no value at all, so a caller can tell them from a real key.
    EXPECT_EQ(KeyCodeFromName("f13"), std::nullopt);
    EXPECT_EQ(KeyCodeFromName(""), std::nullopt);
}

}  // namespace
}  // namespace engine
