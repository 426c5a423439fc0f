// The desktop extras: the slider's right-click jump, hiding the interface with P, full screen
// with F11, and the custom cursor's two pictures.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/platform/Png.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/ui/DesktopConveniences.h"
#include "game/ui/RightClickSlider.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/LogCapture.h"

namespace orvanta {
namespace {

using engine::GraphicsMode;
using engine::Input;
using engine::Rect;
using engine::test::UiScene;

// A slider from 10 to 50 across pixels 100..300 x 100..140, its handle in a track of the same size.
class RightClickSliderTest : public ::testing::Test {
protected:
    // The range starts at 10 rather than 0, so a jump that forgot to add the minimum would show up
    // in the values.
    RightClickSliderTest() : scene(GraphicsMode::Null, 1280, 720) {
        engine::ui::Image& image = scene.Add<engine::ui::Image>("Volume", Rect(100, 100, 200, 40));
        slider = &image.gameObject().AddComponent<engine::ui::Slider>();
        slider->setMinValue(10.0f);
        slider->setMaxValue(50.0f);
        slider->setHandleRect(&scene.Add("Handle", Rect(0, 0, 20, 40), &image.gameObject()));
        image.gameObject().AddComponent<RightClickSlider>();
    }

    UiScene scene;
    engine::ui::Slider* slider = nullptr;
};

// The value is the minimum plus the pointer's share of the track: at 250 that is (250 - 100) / 200
// = 0.75, so 10 + 0.75 x 40 = 40. At 299 the share is 0.995, which gives 49.8.
TEST_F(RightClickSliderTest, ARightPressSetsTheValueAtThePointerAndSaysSo) {
    const struct Case {
        float x, value;
    } cases[] = {{250, 40}, {100, 10}, {299, 49.8f}, {150, 20}};
    for (const Case& c : cases) {
        // A fresh capture for every case keeps the expected count at one message per press.
        engine::test::LogCapture log;
        scene.Play("press right " + std::to_string(c.x) + " 120\nwait 1\nrelease right\n");
        scene.Step(2);
        EXPECT_NEAR(slider->value(), c.value, 1e-3f) << c.x;
        EXPECT_EQ(log.count("Right-click detected on slider!"), 1) << c.x;
    }
}

// The left press moves the slider through its own handling, without the right-click message. The
// middle press lands at 100, where a jump would give 10; the value is above 10 by then, so an
// unchanged value shows that the press was ignored.
TEST_F(RightClickSliderTest, OtherPressesAreTheSlidersOwn) {
    engine::test::LogCapture log;
    scene.Play("press 250 120\nwait 1\nrelease\n");
    scene.Step(2);
    EXPECT_GT(slider->value(), 10.0f);  // the slider followed its own press
    EXPECT_FALSE(log.contains("Right-click"));
    scene.Play("press middle 100 120\nwait 1\nrelease middle\n");
    const float before = slider->value();
    scene.Step(2);
    EXPECT_EQ(slider->value(), before);
}

// Dividing by a width of 0 would yield no number. The value starts at 30, so reading 10 proves
// that the minimum was really assigned.
TEST_F(RightClickSliderTest, ASliderOfNoWidthJumpsToItsMinimumInsteadOfToNoNumber) {
    slider->setValue(30.0f);
    slider->GetComponent<engine::ui::RectTransform>()->setSizeDelta({0.0f, 40.0f});
    engine::ui::PointerEventData press;
    press.button = engine::ui::InputButton::Right;
    press.position = {100.0f, 120.0f};
    // The handler is called directly with a handmade event, so the result does not depend on the
    // pointer hitting a rectangle without width.
    slider->GetComponent<RightClickSlider>()->OnPointerDown(press);
    EXPECT_EQ(slider->value(), 10.0f);
}

// The key switches the canvas component, while its game object stays active.
TEST(DisableUITest, PTogglesTheInterfaceCanvasOnDesktopsOnly) {
    UiScene scene(GraphicsMode::Null, 1280, 720);
    scene.world.CreateGameObject("Keys").AddComponent<DisableUI>();
    scene.Play("key tap p\nwait 2\nkey tap p\nwait 2\n");
    scene.Step(2);
    EXPECT_FALSE(scene.canvas->enabled());
    EXPECT_TRUE(scene.canvas->gameObject().activeSelf());
    scene.Step(2);
    EXPECT_TRUE(scene.canvas->enabled());
    // From here the same key must leave the canvas as it is, which is enabled after the second
    // tap.
    Input::setIsDesktop(false);
    scene.Play("key tap p\nwait 2\n");
    scene.Step(2);
    EXPECT_TRUE(scene.canvas->enabled());
}

// The state is read from the graphics object, so the test covers the request reaching it and not
// just the key being seen.
TEST(FullscreenToggleTest, F11SwitchesFullScreenOnAndOff) {
    UiScene scene(GraphicsMode::Null, 1280, 720);
    scene.world.CreateGameObject("Keys").AddComponent<FullscreenToggle>();
    scene.Play("key tap f11\nwait 2\nkey tap f11\nwait 2\n");
    scene.Step(2);
    EXPECT_TRUE(scene.graphics->fullScreen());
    scene.Step(2);
    EXPECT_FALSE(scene.graphics->fullScreen());
}

TEST(CustomCursorTest, ShowsTheClickPictureWhileAMouseButtonIsHeld) {
    UiScene scene(GraphicsMode::Null, 1280, 720);
    // Builds a plain 32 x 32 picture with every byte set to the shade. The expected hotspot of 16,
    // 16 is its centre.
    auto picture = [](uint8_t shade) {
        auto image = std::make_shared<engine::Image>();
        image->width = image->height = 32;
        image->rgba.assign(32 * 32 * 4, shade);
        return image;
    };
    {
        CustomCursor& cursor = scene.world.CreateGameObject("Cursor").AddComponent<CustomCursor>();
        cursor.normalCursor = picture(255);
        cursor.clickCursor = picture(128);
        scene.Step();
        EXPECT_EQ(Input::cursorImage(), cursor.normalCursor);
        EXPECT_EQ(Input::cursorHotspot(), engine::Vector2(16.0f, 16.0f));
        const struct Step {
            const char* commands;
            bool pressed;
        } steps[] = {
            {"press 10 10", true}, {"release", false}, {"press right 10 10", true}, {"release right", false}, {"", false},
        };
        // Left and right buttons both count as held. The last step sends no commands and checks
        // that the normal picture stays.
        for (const Step& s : steps) {
            scene.Play(s.commands);
            scene.Step();
            // Compares shared pointers, so it must be the very picture given to the cursor and not
            // an equal one.
            EXPECT_EQ(Input::cursorImage(), s.pressed ? cursor.clickCursor : cursor.normalCursor) << s.commands;
        }
        // The extra frame lets the destruction take effect before the cursor image is read.
        scene.world.Destroy(cursor.gameObject());
        scene.Step();
    }
    EXPECT_EQ(Input::cursorImage(), nullptr);  // the next scene starts with the system arrow
}

}  // namespace
}  // namespace orvanta
