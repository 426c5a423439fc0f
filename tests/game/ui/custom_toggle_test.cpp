// The animated switch through the real event system: the handle's places, the slide over
// toggleDuration, and two quick presses that end where they began.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/CustomToggle.h"
#include "tests/engine/ui/UiTestScene.h"

namespace orvanta {
namespace {

using engine::Color;
using engine::GraphicsMode;
using engine::Rect;
using engine::Vector2;

// A switch of 100 x 40 at pixels 100..200 x 100..140 with a 40-wide handle: the handle's on
// place is x = 30 and its off place x = -30. Frames of 20 ms, so the slide takes 12.5 frames.
class CustomToggleTest : public ::testing::Test {
protected:
    CustomToggleTest() : scene(GraphicsMode::Null, 1280, 720) { toggle = &MakeSwitch("Switch", 100.0f, false); }

    // A switch at pixels 100..200 x y..y+40, starting in the given state.
    CustomToggle& MakeSwitch(const std::string& name, float y, bool on) {
        background = &scene.Add<engine::ui::Image>(name, Rect(100, y, 100, 40));
        background->gameObject().AddComponent<engine::ui::Button>().setTransition(engine::ui::Selectable::Transition::None);
        engine::GameObject& h = scene.world.CreateGameObject("Handle", &background->transform());
        handle = &engine::ui::EnsureRectTransform(h);
        handle->setSizeDelta({40.0f, 40.0f});
        CustomToggle& t = background->gameObject().AddComponent<CustomToggle>();
        t.toggleBackground = background;
        t.toggleHandle = handle;
        t.isOn = on;
        return t;
    }

    float HandleX() const { return handle->anchoredPosition().x; }

    engine::test::UiScene scene;
    engine::ui::Image* background = nullptr;
    engine::ui::RectTransform* handle = nullptr;
    CustomToggle* toggle = nullptr;
};

TEST_F(CustomToggleTest, StartsAtItsStateAtOnce) {
    scene.Step();
    EXPECT_EQ(toggle->onPosition(), Vector2(30.0f, 0.0f));
    EXPECT_EQ(HandleX(), -30.0f);
    EXPECT_EQ(background->color(), toggle->offColor);
    CustomToggle& on = MakeSwitch("OnSwitch", 300.0f, true);
    scene.Step();
    EXPECT_EQ(HandleX(), 30.0f);
    EXPECT_EQ(background->color(), on.onColor);
}

TEST_F(CustomToggleTest, APressSlidesTheHandleAndTurnsTheColourOverAQuarterSecond) {
    scene.Step();
    scene.Play("click 150 120\n");
    scene.Step(2);  // pressed, released: it flips at the release
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(HandleX(), -30.0f);
    scene.Step(5);  // 0.1 s of 0.25: 40 % of the way
    EXPECT_NEAR(HandleX(), -30.0f + 60.0f * 0.4f, 1e-4f);
    const Color expected = Color::LerpUnclamped(toggle->offColor, toggle->onColor, 0.4f);
    EXPECT_NEAR(background->color().r, expected.r, 1e-5f);
    EXPECT_NEAR(background->color().g, expected.g, 1e-5f);
    scene.Step(8);
    EXPECT_EQ(HandleX(), 30.0f);
    EXPECT_EQ(background->color(), toggle->onColor);
}

TEST_F(CustomToggleTest, TwoQuickPressesEndInTheStartingStateTurningBackFromWhereTheFirstHadGot) {
    scene.Step();
    scene.Play("click 150 120\nwait 3\nclick 150 120\n");
    scene.Step(6);  // the first slide has run 3 frames when the second press flips it back
    EXPECT_FALSE(toggle->isOn);
    const float reached = -30.0f + 60.0f * 0.08f * 3.0f;
    scene.Step(4);  // the second slide runs from where the first had got, 4 frames of 12.5
    EXPECT_NEAR(HandleX(), reached + (-30.0f - reached) * 0.32f, 1e-4f);
    scene.Step(10);
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(HandleX(), -30.0f);
    EXPECT_EQ(background->color(), toggle->offColor);
}

TEST_F(CustomToggleTest, TellsTheNewStateAfterEveryPress) {
    std::vector<bool> told;
    toggle->onValueChanged.AddListener([&](bool on) { told.push_back(on); });
    scene.Play("click 150 120\nwait 1\nclick 150 120\n");
    scene.Step(5);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace orvanta
