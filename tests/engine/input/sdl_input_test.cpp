// The SDL backend fed with SDL events, with no window and with a hidden one (dummy video driver).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Png.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// The tests put events into SDL's own queue, and the backend picks them up during world.Step, so
// nothing shows in Input until the step after a Push.
class SdlInputTest : public ::testing::Test {
protected:
    // SDL_PushEvent copies the event and returns 1 when it was queued, so callers may change and
    // reuse their struct. A failed ASSERT leaves this helper only; the calling test goes on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    World world;
    SdlInput input;
};

TEST_F(SdlInputTest, KeysTextAndWheelArriveWithoutAWindow) {
    Push(Key(SDL_KEYDOWN, SDLK_z));
    Push(Key(SDL_KEYDOWN, SDLK_LSHIFT));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // An h and an e with acute accent, the second being two bytes in UTF-8, to show that the text
    // passes through byte for byte.
    std::strcpy(text.text.text, "h\xc3\xa9");
    Push(text);
    Push(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -1.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(wheel);
    world.Step(0.02);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Z));
    EXPECT_TRUE(Input::GetKey("left shift"));
    // Backspace comes as a key event, not as text, yet it appears in the string as \b, behind the
    // text that was queued before it.
    EXPECT_EQ(Input::inputString(), "h\xc3\xa9\b");
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, -1));

    Push(Key(SDL_KEYDOWN, SDLK_z, true));  // key repeat: still held, no new press
    world.Step(0.02);
    EXPECT_TRUE(Input::GetKey(KeyCode::Z));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Z));
    EXPECT_EQ(Input::inputString(), "");

    Push(Key(SDL_KEYUP, SDLK_z));
    world.Step(0.02);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Z));
    EXPECT_FALSE(Input::GetKey(KeyCode::Z));
}

TEST_F(SdlInputTest, ControllerSticksFeedTheNamedAxes) {
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    axis.caxis.value = 32767;
    Push(axis);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick values grow downwards, so the sign is turned for Vertical. The range is
    // lopsided: dividing -32768 by 32767 would give a size of about 1.00003, too far from 1 for
    // EXPECT_FLOAT_EQ, so full deflection has to come out as 1 both ways.
    axis.caxis.value = -32768;  // pushed away from the player: up
    Push(axis);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Push(button);
    world.Step(0.02);
    EXPECT_FLOAT_EQ(Input::GetAxis("JoystickSHX"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    // One button press is visible under two names, the key code and the virtual button Fire1.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton0));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
}

TEST_F(SdlInputTest, ClosingTheWindowQuitsTheWorld) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    world.Step(0.02);
    EXPECT_TRUE(world.quitting());
}

TEST_F(SdlInputTest, LosingTheFocusLetsGoOfEverything) {
    Push(Key(SDL_KEYDOWN, SDLK_a));
    world.Step(0.02);
    ASSERT_TRUE(Input::GetKey(KeyCode::A));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No SDL_KEYUP is queued: once the window has lost the focus, the real release may go to
    // another window. The backend has to produce the up edge itself, or the key would stay held.
    Push(focus);
    world.Step(0.02);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
}

TEST_F(SdlInputTest, WindowPositionsBecomePixelsFromTheBottomLeft) {
    // SDL chooses its video driver when the subsystem starts, so the variable must be set first.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // The backend was constructed before this window and is not handed it, so the events carry the
    // window's id.
    const Uint32 id = SDL_GetWindowID(window);

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = id;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 10;
    press.button.y = 20;
    // Press and motion are played in the same step. The press puts the mouse at y = 479 - 20 = 459
    // and the motion at 479 - 27 = 452, so the frame ends at (15, 452) with a delta of -7 in y.
    Push(press);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = 15;
    motion.motion.y = 27;
    motion.motion.xrel = 5;
    motion.motion.yrel = 7;
    Push(motion);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.windowID = id;
    finger.tfinger.touchId = 7;
    finger.tfinger.fingerId = 1234;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    world.Step(0.02);

    // SDL numbers the right button 3, while Input calls it 1.
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition(), Vector2(15, 452));
    EXPECT_EQ(Input::mouseDelta(), Vector2(5, -7));  // moving down the window is moving down
    ASSERT_EQ(Input::touchCount(), 1);
    ASSERT_EQ(Input::touches().size(), 1u);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // SDL gives finger positions as fractions of the window from the top left. They are scaled by
    // the last pixel index, 639 and 479, after y is turned over: 1 - 0.25 = 0.75. SDL's finger id
    // 1234 becomes the small id 0.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(0.5f * 639, 0.75f * 479));

    // The same struct goes out again with its ids unchanged, which is how the lift finds its
    // finger. The ended touch is still listed for this one frame.
    finger.type = SDL_FINGERUP;
    Push(finger);
    world.Step(0.02);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(SdlInputTest, ACursorPictureTheDriverCannotShowLeavesTheSystemArrowAndSaysWhy) {
    // The dummy driver has no cursors at all; a real display shows the picture the same way.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
    auto picture = std::make_shared<Image>();
    picture->width = picture->height = 32;
    // Four bytes for each of the 32 x 32 pixels, so the data matches the stated size and the
    // failure comes from the driver.
    picture->rgba.assign(32 * 32 * 4, 200);
    {
        // The capture spans both the request and the step, so the message is found whichever of
        // the two reports it.
        test::LogCapture log;
        Input::SetCursor(picture, {16, 16});
        world.Step(0.02);
        EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
        EXPECT_TRUE(log.contains("The cursor image cannot be shown, the system arrow stays: "));
    }
    // The reset runs while the video subsystem is still up, and it also drops the picture that was
    // asked for.
    Input::ResetState();  // between runs the system arrow is back
    EXPECT_EQ(Input::cursorImage(), nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine
