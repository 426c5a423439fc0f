// Windows popping open and closing, the backdrop that follows them, and the notice that hides
// itself: end states, hide times, reopening, and real time while the game is paused.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/ui/AnimatedWindow.h"
#include "tests/support/SceneFixture.h"

namespace orvanta {
namespace {

using engine::Vector3;

class AnimatedWindowTest : public ::testing::Test {
protected:
    // The time scale is global, so a test that pauses the game would freeze those after it. The
    // destructor restores it even when a test ends early.
    ~AnimatedWindowTest() override { engine::Time::setTimeScale(1.0f); }

    AnimatedWindow& MakeWindow(Vector3 axes = {1.0f, 1.0f, 1.0f}, float finalScale = 1.0f) {
        engine::GameObject& o = f.world.CreateGameObject("Window");
        // The object stays inactive until the axes and the final scale are set, so that the window
        // already finds them when it is activated.
        o.SetActive(false);
        AnimatedWindow& w = o.AddComponent<AnimatedWindow>();
        w.AnimateVector = axes;
        w.FinalScale = finalScale;
        o.SetActive(true);
        return w;
    }
    static void ExpectScale(const AnimatedWindow& w, Vector3 expected, float tolerance) {
        const Vector3 s = w.transform().localScale();
        EXPECT_NEAR(s.x, expected.x, tolerance);
        EXPECT_NEAR(s.y, expected.y, tolerance);
        EXPECT_EQ(s.z, 1.0f);
    }

    engine::test::SceneFixture f;
};

TEST_F(AnimatedWindowTest, OpensAtTheStartScaleOnItsAnimatedAxesAndGrowsToTheFinalScale) {
    // An axis with 1 starts at half size and one with 0 at full size. The final scale applies to x
    // and y alike, as the last case shows: x is not animated, yet ends at 1.2.
    const struct Case {
        Vector3 axes;
        float finalScale;
        Vector3 atOnce, end;
    } cases[] = {
        {{1, 1, 1}, 1.0f, {0.5f, 0.5f, 1}, {1, 1, 1}},
        {{1, 0, 1}, 1.0f, {0.5f, 1, 1}, {1, 1, 1}},
        {{0, 1, 0}, 1.2f, {1, 0.5f, 1}, {1.2f, 1.2f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finalScale);
        AnimatedWindow& w = MakeWindow(c.axes, c.finalScale);
        // No step has run yet and the tolerance is zero: activation itself must set the start
        // scale, or the window would flash at full size.
        ExpectScale(w, c.atOnce, 0.0f);
        EXPECT_FALSE(w.Deactivate);
        f.Step(5);  // 0.1 s: most of the way
        // The bound is the midpoint between start and end: 0.75 in the first two cases, 1.1 in the
        // third.
        EXPECT_GT(w.transform().localScale().x, c.atOnce.x * 0.5f + c.end.x * 0.5f - 1e-6f);
        f.Step(45);
        ExpectScale(w, c.end, 1e-4f);
        f.world.Destroy(w.gameObject());
        f.Step();
    }
}

TEST_F(AnimatedWindowTest, ClosingShrinksTowardsTheStartScaleAndHidesAfterTwiceItsTime) {
    AnimatedWindow& w = MakeWindow();
    f.Step(50);
    w.Disable();
    EXPECT_TRUE(w.Deactivate);
    // The field tp holds the scale the window is heading for: 0.5 while closing, 1 once it opens
    // again.
    EXPECT_EQ(w.tp, 0.5f);
    f.Step(9);  // 0.18 s
    EXPECT_TRUE(w.gameObject().activeSelf());
    EXPECT_LT(w.transform().localScale().x, 0.6f);
    // Eleven steps of 0.02 s make 0.22 s, just past the 0.2 s after which the window hides; the
    // check at 0.18 s lies just before it.
    f.Step(2);
    EXPECT_FALSE(w.gameObject().activeSelf());
}

TEST_F(AnimatedWindowTest, WithRestartItOpensAgainInsteadOfHiding) {
    AnimatedWindow& w = MakeWindow();
    w.restart = true;
    f.Step(50);
    w.Disable();
    f.Step(2);  // 0.04 s: still closing
    EXPECT_TRUE(w.Deactivate);
    f.Step(1);  // 0.06 s: 0.5 x time has passed
    EXPECT_FALSE(w.Deactivate);
    EXPECT_EQ(w.tp, 1.0f);
    f.Step(50);
    EXPECT_TRUE(w.gameObject().activeSelf());
    ExpectScale(w, {1, 1, 1}, 1e-4f);
}

TEST_F(AnimatedWindowTest, AWindowOpenedAgainWhileClosingStaysOpen) {
    AnimatedWindow& w = MakeWindow();
    f.Step(50);
    w.Disable();
    // This is 0.1 s, half of the closing time. The 50 steps after Activate run well past the
    // moment of hiding, so a hide still pending from Disable would be caught.
    f.Step(5);
    w.Activate();
    f.Step(50);
    EXPECT_TRUE(w.gameObject().activeSelf());
    ExpectScale(w, {1, 1, 1}, 1e-4f);
}

TEST_F(AnimatedWindowTest, OpensAndClosesWhileTheGameIsPaused) {
    // Set before the window is made, so that opening runs entirely on unscaled time. Closing needs
    // the same for both the shrinking and the delay before hiding.
    engine::Time::setTimeScale(0.0f);
    AnimatedWindow& w = MakeWindow();
    f.Step(50);
    ExpectScale(w, {1, 1, 1}, 1e-4f);
    w.Disable();
    f.Step(11);
    EXPECT_FALSE(w.gameObject().activeSelf());
}

TEST(GameWindowsBlackoutTest, TheBackdropShowsExactlyWhileAWindowIsOpen) {
    engine::test::SceneFixture f;
    engine::GameObject& windows = f.world.CreateGameObject("GameWindows");
    engine::ui::Image& backdrop = windows.AddComponent<engine::ui::Image>();
    windows.AddComponent<GameWindowsBlackout>();
    engine::GameObject& a = f.world.CreateGameObject("Pause", &windows.transform());
    engine::GameObject& b = f.world.CreateGameObject("Report", &windows.transform());
    const struct Case {
        // The cases build on each other: the third swaps one window for the other within a single
        // step, and the last checks that the backdrop goes away again.
        bool a, b, shown;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}, {false, false, false}};
    for (const Case& c : cases) {
        a.SetActive(c.a);
        b.SetActive(c.b);
        f.Step();
        // The image's own flag is checked, not the object's active state, because the windows are
        // children of that same object.
        EXPECT_EQ(backdrop.enabled(), c.shown) << c.a << c.b;
    }
}

TEST(FadeUITest, HidesThreeSecondsAfterEachTimeItIsShown) {
    engine::test::SceneFixture f;
    engine::GameObject& notice = f.world.CreateGameObject("Notice");
    notice.AddComponent<FadeUI>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // At 0.02 s a step this is 2.96 s, and the three steps below bring it to 3.02 s. The
        // second round shows that being activated again starts a full new countdown.
        f.Step(148);
        EXPECT_TRUE(notice.activeSelf());
        f.Step(3);
        EXPECT_FALSE(notice.activeSelf());
        notice.SetActive(true);
    }
}

}  // namespace
}  // namespace orvanta
