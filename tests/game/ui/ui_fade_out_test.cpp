// Whole-panel fades and the looping hint: opacities over time from each element's own start,
// a fade taking over from another, and the hint's round of slide, fade out, jump, fade in, wait.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIElementMover.h"
#include "game/ui/UIFadeOut.h"
#include "tests/engine/ui/UiTestScene.h"

namespace orvanta {
namespace {

using engine::Color;
using engine::GraphicsMode;
using engine::Rect;
using engine::Vector2;
using engine::test::UiScene;

// A panel image (opacity 0.2) with a text (opacity 1) and, one level further down, an image
// (opacity 0.6) that is hidden.
class UIFadeOutTest : public ::testing::Test {
protected:
    UIFadeOutTest() : scene(GraphicsMode::Null, 1280, 720) {
        panel = &scene.Add<engine::ui::Image>("Panel", Rect(0, 0, 300, 200));
        panel->setColor(Color(1, 1, 1, 0.2f));
        text = &scene.Add<engine::ui::Text>("Title", Rect(0, 0, 300, 40), &panel->gameObject());
        text->setColor(Color(1, 0, 0, 1));
        engine::GameObject& row = scene.world.CreateGameObject("Row", &text->transform());
        icon = &row.AddComponent<engine::ui::Image>();
        icon->setColor(Color(0, 0, 1, 0.6f));
        row.SetActive(false);
        fade = &panel->gameObject().AddComponent<UIFadeOut>();
    }

    UiScene scene;
    engine::ui::Image* panel = nullptr;
    engine::ui::Text* text = nullptr;
    engine::ui::Image* icon = nullptr;
    UIFadeOut* fade = nullptr;
};

TEST_F(UIFadeOutTest, FadesInAtStartEachElementFromItsOwnOpacityOnOneClock) {
    scene.Step();  // starts: t = 0
    scene.Step(50);  // 1 s of 2
    EXPECT_NEAR(panel->color().a, 0.6f, 1e-4f);
    EXPECT_NEAR(text->color().a, 1.0f, 1e-6f);
    EXPECT_NEAR(icon->color().a, 0.8f, 1e-4f);
    EXPECT_EQ(text->color().r, 1.0f);  // only the opacity changes
    scene.Step(51);  // the 2 s are up within a frame, on which the fade lands exactly
    EXPECT_EQ(panel->color().a, 1.0f);
    EXPECT_EQ(icon->color().a, 1.0f);
}

TEST_F(UIFadeOutTest, AFadeOutTakesOverFromWhereTheFadeInHadGot) {
    scene.Step(26);  // half a second of the fade in: the panel at 0.4
    fade->FadeOut();
    EXPECT_NEAR(panel->color().a, 0.4f, 1e-4f);
    scene.Step(50);
    EXPECT_NEAR(panel->color().a, 0.2f, 1e-4f);
    EXPECT_NEAR(text->color().a, 0.5f, 1e-4f);
    scene.Step(51);
    EXPECT_EQ(panel->color().a, 0.0f);
    EXPECT_EQ(text->color().a, 0.0f);
    EXPECT_EQ(icon->color().a, 0.0f);
    scene.Step(50);  // and stays there
    EXPECT_EQ(text->color().a, 0.0f);
}

TEST_F(UIFadeOutTest, ADurationThatIsNotPositiveFadesAtOnce) {
    fade->fadeDuration = 0.0f;
    scene.Step();
    EXPECT_EQ(panel->color().a, 1.0f);
    fade->FadeOut();
    EXPECT_EQ(text->color().a, 0.0f);
}

TEST(UIElementMoverTest, SlidesFadesOutJumpsBackFadesInAndWaitsInALoop) {
    UiScene scene(GraphicsMode::Null, 1280, 720);
    engine::ui::RectTransform& hint = scene.Add("Hint", Rect(0, 0, 50, 50));
    hint.gameObject().SetActive(false);
    UIElementMover& mover = hint.gameObject().AddComponent<UIElementMover>();
    mover.originalPosition = {0.0f, 0.0f};
    mover.finalPosition = {200.0f, 100.0f};
    hint.gameObject().SetActive(true);
    engine::ui::CanvasGroup* group = hint.gameObject().GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // One round: slide 2 s, fade out 1 s, fade in 1 s, wait 1 s. Checked at frames of 20 ms,
    // within a frame or two of the phases' ends adding up.
    const struct At {
        int frame;
        Vector2 position;
        float alpha;
    } timeline[] = {
        {50, {100.0f, 50.0f}, 1.0f},    // halfway along
        {100, {200.0f, 100.0f}, 1.0f},  // arrived
        {125, {200.0f, 100.0f}, 0.5f},  // fading out
        {160, {0.0f, 0.0f}, 0.2f},      // back at the start, fading in
        {175, {0.0f, 0.0f}, 0.5f},
        {225, {0.0f, 0.0f}, 1.0f},      // waiting
        {300, {100.0f, 50.0f}, 1.0f},   // halfway along again
    };
    int frame = 0;
    for (const At& at : timeline) {
        scene.Step(at.frame - frame);
        frame = at.frame;
        EXPECT_NEAR(hint.anchoredPosition().x, at.position.x, 4.5f) << "frame " << frame;
        EXPECT_NEAR(hint.anchoredPosition().y, at.position.y, 2.5f) << "frame " << frame;
        EXPECT_NEAR(group->alpha(), at.alpha, 0.041f) << "frame " << frame;
    }
    EXPECT_EQ(hint.gameObject().GetComponents<engine::ui::CanvasGroup>().size(), 1u);
}

}  // namespace
}  // namespace orvanta
