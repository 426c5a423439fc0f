// The tap-only button, played through the real event system: which finger paths click, the
// darkening while pressed and the fade back, and the fixed threshold.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "game/ui/CustomButton.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/LogCapture.h"

namespace orvanta {
namespace {

using engine::Color;
using engine::GraphicsMode;
using engine::Rect;

// A 200 x 100 button at pixels 100..300 x 100..200 of a 1280 x 720 screen.
class CustomButtonTest : public ::testing::Test {
protected:
    // The image and the button share one game object, and the listener counts clicks in a member,
    // so the tests see nothing but what onClick reports.
    CustomButtonTest() : scene(GraphicsMode::Null, 1280, 720) {
        image = &scene.Add<engine::ui::Image>("Button", Rect(100, 100, 200, 100));
        button = &image->gameObject().AddComponent<CustomButton>();
        button->onClick.AddListener([this] { ++clicks; });
    }

    engine::test::UiScene scene;
    engine::ui::Image* image = nullptr;
    CustomButton* button = nullptr;
    int clicks = 0;
};

// Distance is measured in a straight line from the press: 162 166 lies 12 across and 16 up from
// 150 150, which is exactly 20, and 20 still clicks. Steps of 5 pixels add up to 25 and lose the
// click, and so does going out to 25 and returning, because having slid away is remembered until
// the release.
TEST_F(CustomButtonTest, ClicksOnlyWhenTheFingerEndsWithinTwentyPixelsWithoutHavingSlidAway) {
    const struct Case {
        const char* name;
        bool finger;
        std::vector<std::string> path;  // positions after the press at 150 150, one a frame
        int clicks;
    } cases[] = {
        {"tap in place", false, {}, 1},
        {"15 pixels", false, {"165 150"}, 1},
        {"15 pixels with a finger", true, {"165 150"}, 1},
        {"exactly 20 pixels", false, {"162 166"}, 1},
        {"25 pixels", false, {"175 150"}, 0},
        {"25 pixels with a finger", true, {"150 175"}, 0},
        {"25 pixels and back", false, {"175 150", "150 150"}, 0},
        {"in small steps to 25 pixels", false, {"155 150", "160 150", "165 150", "170 150", "175 150"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One scene and one button serve all the cases, so the count starts again here.
        clicks = 0;
        std::string script = c.finger ? "touch down 0 150 150\nwait 1\n" : "press 150 150\nwait 1\n";
        for (const std::string& p : c.path) script += (c.finger ? "touch move 0 " : "move ") + p + "\nwait 1\n";
        script += c.finger ? "touch up 0\nwait 1\n" : "release\nwait 1\n";
        scene.Play(script);
        // The press, the moves and the release take one frame apiece, which is size + 2; the extra
        // frame lets the release settle before the checks.
        scene.Step(static_cast<int>(c.path.size()) + 3);
        EXPECT_EQ(clicks, c.clicks);
        // The flag has to be down again after the release, or the next case would begin as a
        // slide.
        EXPECT_FALSE(button->isDragging);
    }
}

TEST_F(CustomButtonTest, ReleasingOffTheButtonAfterSlidingDoesNotClick) {
    scene.Play("press 150 150\nwait 1\nmove 150 400\nwait 1\nrelease\nwait 1\n");
    scene.Step(4);
    EXPECT_EQ(clicks, 0);
}

TEST_F(CustomButtonTest, DarkensWhilePressedAndFadesBackEachFrameByTwentyTimesTheFrameTime) {
    scene.Step();
    EXPECT_EQ(image->color(), button->stationaryColor);
    // Each 20 ms frame moves the colour 0.4 of the way: after n frames 0.5 + 0.5 x 0.6^n.
    scene.Play("press 150 150\nwait 3\nrelease\nwait 1\n");
    scene.Step();
    EXPECT_NEAR(image->color().r, 0.5f + 0.5f * 0.6f, 1e-5f);
    // Three frames in all: 0.5 + 0.5 x 0.216 = 0.608.
    scene.Step(2);
    EXPECT_NEAR(image->color().g, 0.5f + 0.5f * std::pow(0.6f, 3.0f), 1e-5f);
    EXPECT_EQ(image->color().a, 1.0f);
    // The remaining 0.392 to white shrinks to 0.392 x 0.6, giving 0.7648.
    scene.Step();  // released: back towards white from where it was
    const float from = 0.5f + 0.5f * std::pow(0.6f, 3.0f);
    EXPECT_NEAR(image->color().b, 1.0f - (1.0f - from) * 0.6f, 1e-5f);
    scene.Step(60);
    EXPECT_NEAR(image->color().r, 1.0f, 1e-5f);
}

TEST_F(CustomButtonTest, SlidingAwayFadesBackWhileTheFingerIsStillDown) {
    scene.Play("press 150 150\nwait 5\nmove 200 150\nwait 60\nrelease\n");
    // Five frames of darkening give about 0.539. The move of 50 pixels arrives in the sixth frame
    // and the release after 65, so the finger is still down at the last checks.
    scene.Step(5);
    EXPECT_LT(image->color().r, 0.6f);
    scene.Step(60);
    EXPECT_TRUE(button->isDragging);
    EXPECT_NEAR(image->color().r, 1.0f, 1e-5f);
}

// Both values are set before the first frame, and the start overwrites them. The 25 pixel slide
// tells the thresholds apart: it would click under 100 but not under 20.
TEST_F(CustomButtonTest, TheThresholdAndTheSpeedAreFixedAtStartWhateverTheSceneSet) {
    button->dragThreshold = 100.0f;
    button->colorTransitionSpeed = 1.0f;
    scene.Play("press 150 150\nwait 1\nmove 175 150\nwait 1\nrelease\nwait 1\n");
    scene.Step(3);
    EXPECT_EQ(button->dragThreshold, 20.0f);
    EXPECT_EQ(button->colorTransitionSpeed, 20.0f);
    EXPECT_EQ(clicks, 0);
}

TEST(CustomButtonWithoutImageTest, SaysItNeedsAnImage) {
    engine::test::UiScene scene;
    // Capturing begins before the component is added, so the message is caught whether it comes on
    // adding or in the first frame.
    engine::test::LogCapture log;
    scene.Add("Bare", Rect(0, 0, 10, 10)).gameObject().AddComponent<CustomButton>();
    scene.Step();
    EXPECT_TRUE(log.contains("CustomButton requires an Image component."));
}

}  // namespace
}  // namespace orvanta
