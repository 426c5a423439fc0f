// The interface assets of the messages: the pictures the game draws for them, the parts of the
// fade text and of the window, and the window as it appears on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Png.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/MessageTemplates.h"
#include "game/ui/TemplateWindow.h"
#include "game/ui/UIFade.h"
#include "game/world/CallScene.h"
#include "tests/support/GraphicsScene.h"

namespace orvanta {
namespace {

using engine::Color;
using engine::GameObject;

// Checks what slicing relies on: clear corners, a solid middle and straight edges that are opaque
// right up to the picture's border.
TEST(MessagePictures, RoundedPanelIsTransparentInItsCornersAndSlicesOutsideThem) {
    const engine::Sprite& s = RoundedPanelSprite();
    ASSERT_NE(s.texture, nullptr);
    const int w = s.texture->width(), h = s.texture->height();
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_EQ(s.texture->GetPixel(x, y).a, 0.0f) << x << "," << y;
    EXPECT_EQ(s.texture->GetPixel(w / 2, h / 2), Color::white());
    EXPECT_EQ(s.texture->GetPixel(w / 2, 0).a, 1.0f);  // straight edges reach the border
    EXPECT_EQ(s.texture->GetPixel(0, h / 2).a, 1.0f);
    // The borders cover the rounding, so stretching never bends the corners.
    EXPECT_TRUE(s.hasBorder());
    for (float b : {s.border.x, s.border.y, s.border.z, s.border.w}) {
        EXPECT_GE(b, 1.0f);
        // Twice a border must fit into the width, or the left and right borders would overlap and
        // leave no middle to stretch.
        EXPECT_LE(b * 2.0f, static_cast<float>(w));
    }
    // The first column past the left border must already be solid, since that is where the
    // stretched part begins.
    EXPECT_EQ(s.texture->GetPixel(static_cast<int>(s.border.x), h / 2).a, 1.0f);
}

// The tick must cover more than a twentieth of the picture and leave more than half of it empty,
// which allows small changes of shape but catches a blank or filled picture.
TEST(MessagePictures, CheckMarkIsAWhiteTickOnTransparent) {
    const engine::Sprite& s = CheckmarkSprite();
    ASSERT_NE(s.texture, nullptr);
    int opaque = 0, clear = 0;
    for (const engine::Color32& p : s.texture->GetPixels32()) {
        if (p.a == 255) ++opaque;
        if (p.a == 0) ++clear;
        // Partly transparent edge pixels must be pure white too, or they would show as a dark
        // fringe around the tick. Fully clear pixels may hold any colour.
        if (p.a > 0) {
            EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255);
        }
    }
    const int all = s.texture->width() * s.texture->height();
    EXPECT_GT(opaque, all / 20);
    EXPECT_GT(clear, all / 2);
    // The corners and the centre top are empty; the bottom of the tick is drawn.
    EXPECT_EQ(s.texture->GetPixel(2, 2).a, 0.0f);
    // Rows count upwards from the bottom: row 60 is near the top, and row 21 below is the lower
    // part of the tick.
    EXPECT_EQ(s.texture->GetPixel(32, 60).a, 0.0f);
    EXPECT_EQ(s.texture->GetPixel(26, 21).a, 1.0f);
}

// Holds a world with a bare canvas, since the templates are instantiated under a parent transform.
class MessageTemplatesTest : public ::testing::Test {
protected:
    MessageTemplatesTest() {
        canvas = &world.CreateGameObject("UI");
        canvas->AddComponent<engine::ui::Canvas>();
    }
    engine::World world;
    GameObject* canvas = nullptr;
};

TEST_F(MessageTemplatesTest, FadeTextIsAFadedTextWithAnImageAsItsFirstChild) {
    GameObject& o = MakeFadeTextTemplate().Instantiate(&canvas->transform());
    EXPECT_EQ(o.name(), "FadeText");
    ASSERT_NE(o.GetComponent<engine::ui::Text>(), nullptr);
    ASSERT_NE(o.GetComponent<UIFade>(), nullptr);
    // Stops the test when there is no child, because the next line reads child 0.
    ASSERT_GE(o.transform().childCount(), 1);
    EXPECT_NE(o.transform().GetChild(0).gameObject().GetComponent<engine::ui::Image>(), nullptr);
}

// The window's references are compared with the texts found by path inside the new instance. This
// fails if a reference is empty, is swapped with another, or still points outside the copy.
TEST_F(MessageTemplatesTest, WindowKnowsItsTextsAndItsButtonsCallIt) {
    GameObject& o = MakeWindowTemplate().Instantiate(&canvas->transform());
    auto* w = o.GetComponent<TemplateWindow>();
    ASSERT_NE(w, nullptr);
    struct Part {
        const char* path;
        engine::ui::Text* text;
    } const parts[] = {{"Panel/Title", w->TitleText.get()},
                       {"Panel/Heading", w->HeadingText.get()},
                       {"Panel/Description", w->DescriptionText.get()},
                       {"Panel/MainButton/Text", w->ButtonText.get()}};
    for (const Part& p : parts) {
        engine::Transform* t = o.transform().Find(p.path);
        ASSERT_NE(t, nullptr) << p.path;
        EXPECT_EQ(t->gameObject().GetComponent<engine::ui::Text>(), p.text) << p.path;
    }
    for (const char* button : {"Panel/MainButton", "Panel/CloseButton"}) {
        // Exactly one listener means the connection was made for this instance and was not added
        // twice, which would run the action twice for one click.
        EXPECT_EQ(o.transform().Find(button)->gameObject().GetComponent<engine::ui::Button>()->onClick.listenerCount(), 1)
            << button;
    }
    // The texts inside the panel stay inside it.
    const engine::Rect panel = o.transform().Find("Panel")->gameObject().GetComponent<engine::ui::RectTransform>()->screenRect();
    // Touching the panel's edge still counts as inside, since the comparisons include equality.
    for (const Part& p : parts) {
        const engine::Rect r = p.text->rectTransform().screenRect();
        EXPECT_TRUE(r.xMin() >= panel.xMin() && r.xMax() <= panel.xMax() && r.yMin() >= panel.yMin() &&
                    r.yMax() <= panel.yMax())
            << p.path;
    }
}

// Siblings are drawn in order, so the lower index of the fade texts puts them beneath the windows.
// The window layer must span the whole screen, while the fade texts are centred sideways.
TEST_F(MessageTemplatesTest, LayersSitOnTheCanvasWithWindowsDrawnOverFadeTexts) {
    const MessageLayers layers = CreateMessageLayers(*canvas);
    // Both pointers are followed below, so the test ends here if either is missing.
    ASSERT_TRUE(layers.fadeTexts && layers.gameWindows);
    EXPECT_EQ(layers.fadeTexts->name(), "FadeTexts");
    EXPECT_EQ(layers.gameWindows->name(), "GameWindows");
    EXPECT_LT(layers.fadeTexts->transform().GetSiblingIndex(), layers.gameWindows->transform().GetSiblingIndex());
    const engine::Vector2 screen = engine::ui::Canvas::screenSize();
    const engine::Vector2 point = layers.fadeTexts->GetComponent<engine::ui::RectTransform>()->screenCenter();
    EXPECT_FLOAT_EQ(point.x, screen.x * 0.5f);
    // Screen heights grow upwards, so a larger y lies above the middle.
    EXPECT_GT(point.y, screen.y * 0.5f);  // a little above the middle, clear of the vehicle
    EXPECT_EQ(layers.gameWindows->GetComponent<engine::ui::RectTransform>()->screenRect().size(), screen);
}

TEST(MessageWindowPicture, RoundedPanelOverADimmedSceneWithABlueMainButton) {
    engine::test::GraphicsScene picture(engine::GraphicsMode::Offscreen, 1280, 720);
    // The test reads real pixels, so it is skipped where nothing can be rendered off screen.
    SKIP_WITHOUT_OFFSCREEN(picture);
    engine::World& world = picture.world;
    GameObject& ui = world.CreateGameObject("UI");
    ui.AddComponent<engine::ui::Canvas>();
    // A white picture over the full canvas, created before the window so that it is drawn beneath.
    // White makes the dimming measurable and lets the scene be told from the dark panel at the
    // corner.
    GameObject& scene = world.CreateGameObject("Scene", &ui.transform());
    engine::ui::EnsureRectTransform(scene).Stretch();
    scene.AddComponent<engine::ui::Image>().setColor(Color::white());
    GameObject& window = MakeWindowTemplate().Instantiate(&ui.transform());
    window.GetComponent<TemplateWindow>()->ButtonText->setText("Close");
    const engine::Image shot = picture.Shot();

    // Turns the 0 to 255 channels into 0 to 1 and sets alpha to 1, as the checks compare red,
    // green and blue alone.
    const auto pixel = [&](engine::Vector2 p) {
        const engine::test::Rgba at = engine::test::PixelAt(shot, static_cast<int>(p.x), static_cast<int>(p.y));
        return Color(at.r / 255.0f, at.g / 255.0f, at.b / 255.0f, 1.0f);
    };
    // Allows for rounding and blending: 0.03 x 255 is 7.65, so a channel may be off by 7 steps but
    // not by 8.
    const auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
    };
    // Gives the rectangle in screen pixels, so the sample points follow the layout instead of
    // being fixed numbers.
    const auto rectOf = [&](const char* path) {
        return window.transform().Find(path)->gameObject().GetComponent<engine::ui::RectTransform>()->screenRect();
    };
    const Color dimmed(0.45f, 0.45f, 0.45f, 1.0f);  // white under the backdrop
    const engine::Rect panel = rectOf("Panel");
    const engine::Rect button = rectOf("Panel/MainButton");
    // A point near the screen's corner, outside the panel, shows the dimmed scene alone.
    EXPECT_TRUE(near(pixel({10.0f, 10.0f}), dimmed));
    // The panel's colour just inside its left edge, and the scene showing through its corner.
    EXPECT_TRUE(near(pixel({panel.xMin() + 4.0f, panel.center().y}), Color(0.11f, 0.13f, 0.17f, 1.0f)));
    // One pixel in from the left and two down from the top. The panel's own red is 0.11 and the
    // dimmed scene's is 0.45, so more than 0.2 means the scene shows through.
    const Color corner = pixel({panel.xMin() + 1.0f, panel.yMax() - 2.0f});
    EXPECT_GT(corner.r, 0.2f) << "the corner is rounded off";
    // The main button is the game's blue beside its label.
    EXPECT_TRUE(near(pixel({button.xMin() + 8.0f, button.center().y}), Color(0.0f, 0.47f, 0.82f, 1.0f)));
}

}  // namespace
}  // namespace orvanta
