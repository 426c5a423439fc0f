// The fade text's fader: its opacity over game time, the turn at half the stay time, the hide at
// the full stay time, the stand-still at time scale 0, and the check mark fading with the text.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIFade.h"
#include "tests/support/LogCapture.h"

namespace orvanta {
namespace {

using engine::Color;

constexpr double kFrame = 0.02;

class UIFadeTest : public ::testing::Test {
protected:
    UIFadeTest() { canvas = &world.CreateGameObject("UI"); canvas->AddComponent<engine::ui::Canvas>(); }

    // A red text with a green image under it, faded with the given stay time.
    UIFade& MakeFadeText(float stayTime) {
        engine::GameObject& o = world.CreateGameObject("FadeText", &canvas->transform());
        o.AddComponent<engine::ui::Text>().setColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
        mark = &world.CreateGameObject("CheckMark", &o.transform()).AddComponent<engine::ui::Image>();
        mark->setColor(Color(0.2f, 0.64f, 0.33f, 1.0f));
        UIFade& fade = o.AddComponent<UIFade>();
        fade.stayTime = stayTime;
        return fade;
    }
    // Runs whole frames of 20 ms.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kFrame);
    }
    // The opacity the fader should show after n frames: up by 4/stay per second until half the
    // stay time, then down again.
    static float Expected(int n, float stay) {
        const double t = n * kFrame, half = stay * 0.5;
        return static_cast<float>((t <= half ? t : 2.0 * half - t) * 4.0 / stay);
    }

    engine::World world;
    engine::GameObject* canvas = nullptr;
    engine::ui::Image* mark = nullptr;
};

TEST_F(UIFadeTest, StartsWhiteAndTransparent) {
    UIFade& fade = MakeFadeText(3.0f);
    const Color c = fade.GetComponent<engine::ui::Text>()->color();
    EXPECT_EQ(c, Color(1.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(fade.direction(), 1.0f);
}

TEST_F(UIFadeTest, OpacityRisesToTwoAndFallsBackThenTheTextHidesAtTheStayTime) {
    for (float stay : {3.0f, 1.0f}) {
        SCOPED_TRACE(stay);
        UIFade& fade = MakeFadeText(stay);
        engine::GameObject& o = fade.gameObject();
        const int all = static_cast<int>(std::lround(stay / kFrame));
        int n = 0;
        for (int at : {1, all / 4, all / 2 - 1, all / 2, all / 2 + 1, all * 3 / 4, all - 1}) {
            Frames(at - n);
            n = at;
            EXPECT_NEAR(fade.opacity(), Expected(n, stay), 1e-4f) << "after " << n << " frames";
            EXPECT_EQ(fade.direction(), n < all / 2 ? 1.0f : -1.0f) << "after " << n << " frames";
            EXPECT_TRUE(o.activeSelf()) << "after " << n << " frames";
        }
        Frames(1);
        EXPECT_FALSE(o.activeSelf());
        EXPECT_NEAR(fade.opacity(), 0.0f, 1e-4f);
        world.Destroy(o);
        Frames(1);
    }
}

TEST_F(UIFadeTest, FullyVisibleFromAQuarterToThreeQuartersOfTheStay) {
    UIFade& fade = MakeFadeText(3.0f);
    Frames(37);  // 0.74 s
    EXPECT_LT(fade.opacity(), 1.0f);
    Frames(2);  // 0.78 s
    EXPECT_GT(fade.opacity(), 1.0f);
    Frames(72);  // 2.22 s
    EXPECT_GT(fade.opacity(), 1.0f);
    Frames(3);  // 2.28 s
    EXPECT_LT(fade.opacity(), 1.0f);
}

TEST_F(UIFadeTest, StandsStillWhileTheTimeScaleIsZero) {
    UIFade& fade = MakeFadeText(3.0f);
    Frames(50);
    const float before = fade.opacity();
    engine::Time::setTimeScale(0.0f);
    Frames(250);  // long past the turn and the hide in real time
    EXPECT_EQ(fade.opacity(), before);
    EXPECT_EQ(fade.direction(), 1.0f);
    EXPECT_TRUE(fade.gameObject().activeSelf());
    engine::Time::setTimeScale(1.0f);
    Frames(25);
    EXPECT_EQ(fade.direction(), -1.0f);
    Frames(74);
    EXPECT_TRUE(fade.gameObject().activeSelf());
    Frames(1);
    EXPECT_FALSE(fade.gameObject().activeSelf());
}

TEST_F(UIFadeTest, ImagesUnderTheTextKeepTheirColourAndFadeWithIt) {
    UIFade& fade = MakeFadeText(3.0f);
    EXPECT_EQ(mark->drawColor().a, 0.0f);
    Frames(18);
    EXPECT_EQ(mark->color(), Color(0.2f, 0.64f, 0.33f, 1.0f));
    EXPECT_NEAR(mark->drawColor().a, fade.opacity(), 1e-6f);
    EXPECT_NEAR(mark->drawColor().g, 0.64f, 1e-6f);
    Frames(45);  // opacity above 1: the mark is simply opaque
    EXPECT_GT(fade.opacity(), 1.0f);
    EXPECT_EQ(mark->drawColor().a, 1.0f);
}

TEST_F(UIFadeTest, AStayTimeThatIsNotPositiveHidesAtOnceAndIsReported) {
    engine::test::LogCapture log;
    UIFade& fade = MakeFadeText(0.0f);
    world.Step(kFrame);
    EXPECT_FALSE(fade.gameObject().activeSelf());
    EXPECT_TRUE(log.contains("UIFade: \"FadeText\" has the stay time 0"));
}

}  // namespace
}  // namespace orvanta
