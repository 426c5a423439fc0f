// Elements that grow, turn and slide: growing while pressed or hovered through the real event
// system, the page rule of SwipeDirection, the slider handle and its fill, the toggle-driven
// slide and the panel that slides up and down.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Animator.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UIScaleSmooth.h"
#include "tests/engine/ui/UiTestScene.h"

namespace orvanta {
namespace {

using engine::GraphicsMode;
using engine::Rect;
using engine::Vector2;
using engine::test::UiScene;

// An element at pixels 100..200 x 100..200 of a 1280 x 720 screen.
class UIScaleSmoothTest : public ::testing::Test {
protected:
    // The component is left at its defaults here; a test that needs Rotate, ScaleWhenHover or
    // ScaleTransform sets it before stepping the scene.
    UIScaleSmoothTest() : scene(GraphicsMode::Null, 1280, 720) {
        image = &scene.Add<engine::ui::Image>("Element", Rect(100, 100, 100, 100));
        grow = &image->gameObject().AddComponent<UIScaleSmooth>();
    }
    // Stands for the whole size by x alone, so the tests check y and z separately where they
    // matter.
    float Scale() const { return image->transform().localScale().x; }
    float Turn() const { return image->transform().localEulerAngles().z; }

    UiScene scene;
    engine::ui::Image* image = nullptr;
    UIScaleSmooth* grow = nullptr;
};

TEST_F(UIScaleSmoothTest, GrowsWhilePressedAndEasesBackAfterRelease) {
    // The button stays down for 50 frames, which the steps of 3 and 47 below use up; the release
    // falls into the last 50.
    scene.Play("press 150 150\nwait 50\nrelease\n");
    scene.Step(3);
    // Strictly between the two sizes after three frames: the element eases and does not jump.
    EXPECT_GT(Scale(), 1.0f);
    EXPECT_LT(Scale(), 1.3f);
    scene.Step(47);
    EXPECT_NEAR(Scale(), 1.3f, 1e-4f);
    EXPECT_NEAR(image->transform().localScale().y, 1.3f, 1e-4f);
    EXPECT_EQ(image->transform().localScale().z, 1.0f);
    EXPECT_NEAR(Turn(), 0.0f, 1e-4f);  // turning is off
    scene.Step(50);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

TEST_F(UIScaleSmoothTest, WithRotateItTurnsHalfRoundWhenGrownAndBack) {
    grow->Rotate = true;
    scene.Play("press 150 150\nwait 50\nrelease\n");
    scene.Step(50);
    EXPECT_NEAR(Turn(), 180.0f, 1e-2f);
    scene.Step(50);
    const float z = Turn();
    // An ease that ends a hair below zero can read as an angle just under 360, so the distance to
    // the nearer full turn is compared: 359.995 counts as 0.005.
    EXPECT_NEAR(std::fmin(z, 360.0f - z), 0.0f, 1e-2f);
}

TEST_F(UIScaleSmoothTest, WithScaleWhenHoverThePointerOverItGrowsItAndPressesDoNot) {
    grow->ScaleWhenHover = true;
    // The press and release happen away from the element, and the pointer reaches it only in the
    // third frame, so after two steps the target must still be the normal size.
    scene.Play("press 600 600\nwait 1\nrelease 600 600\nwait 1\nmove 150 150\n");
    scene.Step(2);
    // The target changes at once while the scale eases after it, so checking the target needs no
    // long wait.
    EXPECT_EQ(grow->targetSize, 1.0f);
    scene.Step(50);
    EXPECT_NEAR(Scale(), 1.3f, 1e-4f);
    scene.Play("press 150 150\nwait 1\nrelease\n");
    scene.Step(2);
    EXPECT_EQ(grow->targetSize, 1.3f);  // a press and a release over it change nothing
    scene.Play("move 600 600\n");
    scene.Step();
    EXPECT_EQ(grow->targetSize, 1.0f);
    scene.Play("move 150 150\n");
    scene.Step();
    EXPECT_EQ(grow->targetSize, 1.3f);
    grow->setEnabled(false);  // hidden while hovered: it comes back at its normal size
    EXPECT_EQ(grow->targetSize, 1.0f);
    EXPECT_EQ(grow->targetRot, 0.0f);
}

TEST_F(UIScaleSmoothTest, OddPagesGrowItAndEvenPagesShrinkIt) {
    // The negative pages matter because -1 % 2 is -1 in C++: a test for a remainder of 1 would
    // take page -1 for an even one.
    const struct Case {
        int page;
        float size, rotation;
    } cases[] = {{0, 1.0f, 0.0f}, {1, 1.3f, 180.0f}, {2, 1.0f, 0.0f}, {7, 1.3f, 180.0f}, {-1, 1.3f, 180.0f}, {-2, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        grow->SwipeDirection(c.page);
        EXPECT_EQ(grow->targetSize, c.size) << c.page;
        EXPECT_EQ(grow->targetRot, c.rotation) << c.page;
    }
}

TEST_F(UIScaleSmoothTest, ScalesTheGivenTransformInsteadOfItsOwn) {
    engine::GameObject& icon = scene.world.CreateGameObject("Icon", &image->transform());
    grow->ScaleTransform = &icon.transform();
    grow->SwipeDirection(1);
    scene.Step(50);
    EXPECT_NEAR(icon.transform().localScale().x, 1.3f, 1e-4f);
    // Exactly 1, since the component must leave its own transform alone once another is given.
    EXPECT_EQ(Scale(), 1.0f);
}

TEST(UISliderSmoothTest, TheHandleGrowsAndTheFillIsTintedWhileTheSliderIsHeld) {
    UiScene scene(GraphicsMode::Null, 1280, 720);
    engine::ui::Image& track = scene.Add<engine::ui::Image>("Throttle", Rect(100, 100, 400, 40));
    engine::ui::Slider& slider = track.gameObject().AddComponent<engine::ui::Slider>();
    engine::ui::Image& fill = scene.Add<engine::ui::Image>("Fill", Rect(0, 0, 10, 40), &track.gameObject());
    engine::ui::RectTransform& handle = scene.Add("Handle", Rect(0, 0, 40, 40), &track.gameObject());
    slider.setFillRect(&fill.rectTransform());
    slider.setHandleRect(&handle);
    UISliderSmooth& smooth = track.gameObject().AddComponent<UISliderSmooth>();
    // The component sits on the track, which spans the whole slider, but only the handle is to
    // grow.
    smooth.ScaleTransform = &handle.transform();
    smooth.fill = &fill;
    smooth.pressedColor = engine::Color(0.26f, 0.85f, 0.53f, 1.0f);
    // The track spans x from 100 to 500, so a press at 300 is (300 - 100) / 400 = 0.5 of the way,
    // the slider value expected below.
    scene.Play("press 300 120\nwait 50\nrelease\n");
    scene.Step(50);
    EXPECT_NEAR(handle.transform().localScale().x, 1.3f, 1e-4f);
    // Compared exactly: by the end of the hold the tint must have reached the pressed colour, not
    // just come near it.
    EXPECT_EQ(fill.color(), smooth.pressedColor);
    EXPECT_NEAR(slider.value(), 0.5f, 0.05f);  // the slider still works underneath
    scene.Step(50);
    EXPECT_NEAR(handle.transform().localScale().y, 1.0f, 1e-4f);
    EXPECT_EQ(fill.color(), smooth.defaultColor);
}

TEST(UIToggleSwipeTest, EasesTheObjectToThePlaceOfTheToggleState) {
    UiScene scene(GraphicsMode::Null, 1280, 720);
    engine::ui::Image& box = scene.Add<engine::ui::Image>("Orbit", Rect(100, 100, 40, 40));
    engine::ui::Toggle& toggle = box.gameObject().AddComponent<engine::ui::Toggle>();
    engine::ui::RectTransform& marker = scene.Add("Marker", Rect(0, 0, 10, 10));
    UIToggleSwipe& swipe = box.gameObject().AddComponent<UIToggleSwipe>();
    swipe.CM = &marker;
    swipe.OnTargetPosition = {200.0f, 50.0f};
    swipe.OffTargetPosition = {-100.0f, 0.0f};
    // ChangeSide is not handed the new state, so the listener drops its argument. Without this
    // connection the click below would flip the toggle but leave the marker where it is.
    toggle.onValueChanged.AddListener([&](bool) { swipe.ChangeSide(); });
    scene.Step(50);  // toggles start on
    EXPECT_NEAR(marker.anchoredPosition().x, 200.0f, 1e-2f);
    EXPECT_NEAR(marker.anchoredPosition().y, 50.0f, 1e-2f);
    scene.Play("click 120 120\n");
    // Five frames are enough for the toggle to flip but not for the marker to arrive, which shows
    // that it eases.
    scene.Step(5);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_GT(marker.anchoredPosition().x, -100.0f);
    scene.Step(50);
    EXPECT_NEAR(marker.anchoredPosition().x, -100.0f, 1e-2f);
    EXPECT_NEAR(marker.anchoredPosition().y, 0.0f, 1e-2f);
}

// A toggle with its image, and a panel whose animator slides it between heights 0 and 300 over
// half a second for the flags "Up" and "Down".
class UISwipeTest : public ::testing::Test {
protected:
    UISwipeTest() : scene(GraphicsMode::Null, 1280, 720) {
        engine::ui::Image& box = scene.Add<engine::ui::Image>("Pages", Rect(100, 100, 40, 40));
        toggle = &box.gameObject().AddComponent<engine::ui::Toggle>();
        image = &scene.Add<engine::ui::Image>("Arrow", Rect(0, 0, 20, 20), &box.gameObject());
        // The x of 5 is there to be kept: the tests expect UISwipe to change only the height.
        image->rectTransform().setLocalPosition({5.0f, 0.0f});
        engine::ui::RectTransform& panelRect = scene.Add("Panel", Rect(0, 0, 400, 300));
        // ContentHeight reads the panel's first child and its RectTransform, so this object must
        // stay first and must have one.
        engine::ui::EnsureRectTransform(scene.world.CreateGameObject("Content", &panelRect.transform()));
        animator = &panelRect.gameObject().AddComponent<engine::Animator>();
        // Builds the callback for one state. The inner lambda copies from and to, because they are
        // parameters that are gone when the animator calls it, and refers to the panel, which
        // lives in the scene. The motion is linear: going up, t = 0.25 gives 0 + 300 * 0.25 / 0.5
        // = 150.
        auto slide = [&panelRect](float from, float to) {
            return [&panelRect, from, to](engine::GameObject&, float t) {
                panelRect.setAnchoredPosition({0.0f, from + (to - from) * t / 0.5f});
            };
        };
        animator->AddState("Up", {"Up", 0.5f, slide(0.0f, 300.0f)});
        animator->AddState("Down", {"Down", 0.5f, slide(300.0f, 0.0f)});
        panel = &panelRect;
        swipe = &box.gameObject().AddComponent<UISwipe>();
        swipe->Image = image;
        swipe->panel = animator;
    }
    float ContentHeight() const { return panel->transform().children().front()->gameObject().GetComponent<engine::ui::RectTransform>()->localPosition().y; }

    UiScene scene;
    engine::ui::Toggle* toggle = nullptr;
    engine::ui::Image* image = nullptr;
    engine::ui::RectTransform* panel = nullptr;
    engine::Animator* animator = nullptr;
    UISwipe* swipe = nullptr;
};

TEST_F(UISwipeTest, TheImageSitsLowWhileTheToggleIsOnAndHighWhileOff) {
    scene.Step();
    EXPECT_EQ(image->rectTransform().localPosition(), Vector2(5.0f, -10.0f));
    toggle->setIsOn(false);
    // This fixture connects no listener to the toggle, so the change has to be passed on by hand.
    swipe->Swipe();
    EXPECT_EQ(image->rectTransform().localPosition(), Vector2(5.0f, 10.0f));
}

TEST_F(UISwipeTest, SlidesThePanelAndASecondLaterStopsTheAnimatorWithTheContentInPlace) {
    scene.Step();
    swipe->FUp();
    EXPECT_TRUE(animator->GetBool("Up"));
    EXPECT_FALSE(animator->GetBool("Down"));
    // At 20 ms a frame this is 0.6 s: the half-second slide is over, but the second after which
    // the animator stops is not.
    scene.Step(30);
    EXPECT_NEAR(panel->anchoredPosition().y, 300.0f, 1e-3f);
    EXPECT_TRUE(animator->enabled());
    // Now 51 frames, 1.02 s, have passed since FUp, just beyond the second.
    scene.Step(21);
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(ContentHeight(), 150.0f);
    swipe->FDown();
    // The first slide left the animator disabled, so FDown has to enable it again or the panel
    // would not move.
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(animator->GetBool("Down"));
    scene.Step(51);
    EXPECT_NEAR(panel->anchoredPosition().y, 0.0f, 1e-3f);
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(ContentHeight(), 0.0f);
}

TEST_F(UISwipeTest, ASlideBackBeforeTheFirstSettledSettlesOnlyTheLastOne) {
    scene.Step();
    swipe->FUp();
    // Half a second in, the up slide has run its length but its stop is still pending when FDown
    // begins.
    scene.Step(25);
    swipe->FDown();
    scene.Step(30);  // the first slide's second has passed: it must not stop the second slide
    EXPECT_TRUE(animator->enabled());
    // That makes 60 frames, 1.2 s, since FDown, so its own stop is due. A content height of 0 and
    // not 150 shows that the down slide was the one settled.
    scene.Step(30);
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(ContentHeight(), 0.0f);
}

}  // namespace
}  // namespace orvanta
