// Fitting the interface to phone screens: a notched 2400 x 1080 screen whose safe area leaves
// 132 pixels on the left and 100 on the right, the backdrop sized to the screen, and the
// left and right objects spread by the safe area's width.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/Canvas.h"
#include "game/ui/ScreenFitting.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/LogCapture.h"

namespace orvanta {
namespace {

using engine::GraphicsMode;
using engine::Rect;
using engine::test::UiScene;
using engine::ui::Canvas;
using engine::ui::RectTransform;

// Checks the components that fit interface elements to the screen, each test building a scene of
// its own with a chosen pixel size. The tests place elements, attach a component, run it by a
// direct call (SafeAreaAdjuster) or by stepping the scene one frame (AdjustWithScreen,
// FitScreenSize), then compare positions or sizes. The safe area is set through static Canvas
// functions, so it belongs to no single scene and has to be set before the component runs. The
// fixture's destructor resets it after each test, so that one test's notch does not shift the next
// test's elements.
class ScreenFittingTest : public ::testing::Test {
protected:
    ~ScreenFittingTest() override { Canvas::ResetSafeArea(); }
};

TEST_F(ScreenFittingTest, SafeAreaAdjusterKeepsElementsClearOfTheNotchAndTheRoundedCorner) {
    UiScene scene(GraphicsMode::Null, 2400, 1080);
    // With a factor other than 1, pixels and interface units differ, so an adjuster that forgot to
    // divide would give 132 here and fail.
    scene.canvas->setScaleFactor(2.0f);
    Canvas::SetSafeArea(Rect(132, 0, 2400 - 132 - 100, 1080));
    RectTransform& menu = scene.Add("MenuButton", Rect(0, 300, 100, 100));
    RectTransform& map = scene.Add("MapButton", Rect(0, 500, 100, 100));
    RectTransform& staging = scene.Add("StageButton", Rect(0, 300, 100, 100));
    SafeAreaAdjuster& adjuster = scene.world.CreateGameObject("SafeArea", &scene.canvas->transform()).AddComponent<SafeAreaAdjuster>();
    adjuster.leftElements = {&menu, &map};
    adjuster.rightElements = {&staging};
    adjuster.SetSafeAreaPositions();
    // In interface units: 132 / 2 from the left edge, 100 / 2 in from the right.
    EXPECT_EQ(menu.anchoredPosition().x, 66.0f);
    EXPECT_EQ(map.anchoredPosition().x, 66.0f);
    EXPECT_EQ(staging.anchoredPosition().x, -50.0f);
    // Only x is adjusted; the height an element was given has to survive.
    EXPECT_EQ(map.anchoredPosition().y, 500.0f);
    adjuster.SetPositionsNull();
    EXPECT_EQ(menu.anchoredPosition().x, 0.0f);
    EXPECT_EQ(staging.anchoredPosition().x, 0.0f);
}

TEST_F(ScreenFittingTest, SafeAreaAdjusterLeavesElementsAtTheEdgesOfAScreenWithoutNotches) {
    UiScene scene(GraphicsMode::Null, 1280, 720);
    // Both elements start at 30, so a result of 0 proves that the adjuster writes x outright and
    // neither adds to it nor skips a zero inset.
    RectTransform& left = scene.Add("Left", Rect(30, 0, 10, 10));
    RectTransform& right = scene.Add("Right", Rect(30, 0, 10, 10));
    SafeAreaAdjuster& adjuster = left.gameObject().AddComponent<SafeAreaAdjuster>();
    adjuster.leftElements = {&left};
    adjuster.rightElements = {&right};
    adjuster.SetSafeAreaPositions();
    EXPECT_EQ(left.anchoredPosition().x, 0.0f);
    EXPECT_EQ(right.anchoredPosition().x, 0.0f);
}

TEST_F(ScreenFittingTest, AdjustWithScreenSpreadsItsSidesByTheSafeAreaWidthAt360UnitsHigh) {
    // The expected r is safeWidth * 360 / height, rounded: 2168 * 360 / 1080 = 722.67 gives 723.
    // The two ties are both needed: rounding halves up would turn 640.5 into 641, and cutting off
    // the fraction would turn 641.5 into 641.
    const struct Case {
        int width, height;
        float safeWidth;
        float r;
    } cases[] = {
        {2400, 1080, 2168, 723},  // 722.67
        {1282, 720, 1281, 640},   // 640.5 rounds to the even 640
        {1284, 720, 1283, 642},   // 641.5 rounds to the even 642
        {1280, 720, 1280, 640},   // no notch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", safe width " + std::to_string(c.safeWidth));
        UiScene scene(GraphicsMode::Null, c.width, c.height);
        // The safe area starts at x = 0, so any inset lies wholly on the right, yet both sides are
        // expected at the same distance: only the width counts.
        Canvas::SetSafeArea(Rect(0, 0, c.safeWidth, static_cast<float>(c.height)));
        RectTransform& left = scene.Add("Left", Rect(5, 7, 10, 10));
        const float leftY = left.localPosition().y;
        engine::GameObject& right = scene.world.CreateGameObject("Right");  // not an interface element
        right.transform().setLocalPosition({3.0f, 4.0f, 5.0f});
        AdjustWithScreen& adjust = scene.world.CreateGameObject("Sides").AddComponent<AdjustWithScreen>();
        adjust.Left = &left.transform();
        adjust.Right = &right.transform();
        scene.Step();
        EXPECT_EQ(left.localPosition().x, -c.r);
        EXPECT_EQ(left.localPosition().y, leftY);
        EXPECT_EQ(right.transform().localPosition(), engine::Vector3(c.r, 4.0f, 5.0f));
        // The next round builds its scene before setting its own safe area, so this round's must
        // be gone by then.
        Canvas::ResetSafeArea();
    }
}

TEST_F(ScreenFittingTest, FitScreenSizeSpansTheScreenWidthAtItsAspectRatio) {
    UiScene scene(GraphicsMode::Null, 2400, 1080);
    RectTransform& backdrop = scene.Add("Backdrop", Rect(0, 0, 10, 10));
    backdrop.gameObject().AddComponent<FitScreenSize>();
    RectTransform& square = scene.Add("Square", Rect(0, 0, 10, 10));
    square.gameObject().AddComponent<FitScreenSize>().AspectRatio = 1.0f;
    scene.Step();
    EXPECT_EQ(backdrop.sizeDelta().x, 2400.0f);
    // No ratio was set on the backdrop, so this pins the default of 1.777: 2400 / 1.777 is about
    // 1350.6, taller than the 1080 pixel screen.
    EXPECT_NEAR(backdrop.sizeDelta().y, 2400.0f / 1.777f, 1e-3f);
    EXPECT_EQ(square.sizeDelta(), engine::Vector2(2400.0f, 2400.0f));
}

TEST_F(ScreenFittingTest, FitScreenSizeWithARatioThatIsNotPositiveUsesTheUsualOneAndSaysSo) {
    UiScene scene(GraphicsMode::Null, 1280, 720);
    // Has to exist before the step, or the message checked at the end would not be captured.
    engine::test::LogCapture log;
    RectTransform& backdrop = scene.Add("Backdrop", Rect(0, 0, 10, 10));
    // Dividing the width by 0 would give an infinite height; the fallback gives 1280 / 1.777,
    // about 720.3.
    backdrop.gameObject().AddComponent<FitScreenSize>().AspectRatio = 0.0f;
    scene.Step();
    EXPECT_TRUE(std::isfinite(backdrop.sizeDelta().y));
    EXPECT_NEAR(backdrop.sizeDelta().y, 1280.0f / 1.777f, 1e-3f);
    EXPECT_TRUE(log.contains("FitScreenSize: \"Backdrop\" has the aspect ratio 0"));
}

}  // namespace
}  // namespace orvanta
