// The sideways-dragged lists: the left limit from the items, which presses may drag, following
// the finger on screens of any width, the glide after release, the springs at both ends, and the
// panel dragged through the pointer events.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/ui/Image.h"
#include "game/ui/HorizontalSlider.h"
#include "tests/engine/ui/UiTestScene.h"

namespace orvanta {
namespace {

using engine::GraphicsMode;
using engine::Rect;
using engine::Vector2;
using engine::test::UiScene;
using engine::ui::RectTransform;

// A list "Content" centred on the canvas with items at x 100 and 650.5 and a hidden one at 2000.
struct ListScene {
    explicit ListScene(int width = 1280, int height = 720) : scene(GraphicsMode::Null, width, height) {
        engine::GameObject& content = scene.world.CreateGameObject("Content", &scene.canvas->transform());
        rect = &engine::ui::EnsureRectTransform(content);
        for (float x : {100.0f, 650.5f, 2000.0f}) {
            engine::GameObject& item = scene.world.CreateGameObject("Item", &content.transform());
            engine::ui::EnsureRectTransform(item).setLocalPosition({x, 0.0f});
            item.SetActive(x < 1000.0f);
        }
        list = &content.AddComponent<HorizontalSlider>();
    }
    float X() const { return rect->localPosition().x; }
    void SetX(float x) { rect->setLocalPosition({x, 0.0f}); }

    UiScene scene;
    RectTransform* rect = nullptr;
    HorizontalSlider* list = nullptr;
};

TEST(HorizontalSliderTest, FindsItsLeftLimitFromTheActiveItemsHalfASecondAfterItIsEnabled) {
    ListScene s;
    s.scene.Step(20);
    EXPECT_EQ(s.list->limitX, 0.0f);
    s.scene.Step(10);
    EXPECT_EQ(s.list->limitX, -650.0f);  // 650.5 rounds to the even 650
    for (engine::Transform* item : s.rect->transform().children()) s.scene.world.Destroy(item->gameObject());
    s.list->gameObject().SetActive(false);
    s.list->gameObject().SetActive(true);
    s.scene.Step(30);
    EXPECT_EQ(s.list->limitX, 0.0f);
}

TEST(HorizontalSliderTest, APressDragsUnlessItLandsOnAnotherControlOrAWindowIsOpen) {
    ListScene s;
    auto element = [&](const char* name, float x, const char* tag) {
        engine::ui::Image& image = s.scene.Add<engine::ui::Image>(name, Rect(x, 500, 100, 100));
        image.gameObject().setTag(tag);
        return &image;
    };
    element("Button", 0, "Untagged");
    element("Background", 200, "Untagged");
    element("SiteButton", 200, "Slide");
    element("LoneSite", 400, "Slide");
    element("LowerSite", 600, "Slide");
    element("UpperSite", 600, "Slide");
    engine::ui::Image& backdrop = s.scene.Add<engine::ui::Image>("GameWindows", Rect(0, 0, 10, 10));
    backdrop.setRaycastTarget(false);
    backdrop.setEnabled(false);
    const struct Case {
        const char* name;
        Vector2 at;
        bool windowOpen;
        bool drags;
    } cases[] = {
        {"the open scene", {1000, 300}, false, true},
        {"a plain control", {50, 550}, false, false},
        {"a list item over the list's background", {250, 550}, false, true},
        {"a list item alone", {450, 550}, false, false},
        {"a list item over another", {650, 550}, false, false},
        {"the open scene behind a window", {1000, 300}, true, false},
        {"a list item behind a window", {250, 550}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backdrop.setEnabled(c.windowOpen);
        s.scene.Play("press " + std::to_string(c.at.x) + " " + std::to_string(c.at.y) + "\nwait 1\nrelease\n");
        s.scene.Step();
        EXPECT_EQ(s.list->click, c.drags);
        if (c.drags) {
            EXPECT_EQ(s.list->initialXPos, c.at.x);
        }
        s.scene.Step();
        EXPECT_FALSE(s.list->click);
    }
}

TEST(HorizontalSliderTest, FollowsTheFingerInUnitsOfAScreen1280PixelsWide) {
    const struct Case {
        int width;
        float pixels, units;
    } cases[] = {{1280, 100, 100}, {2560, 200, 100}, {640, 100, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ListScene s(c.width, 720);
        s.scene.Step(30);
        const float x0 = 100.0f;
        s.scene.Play("press " + std::to_string(x0) + " 300\nwait 1\nmove " + std::to_string(x0 + c.pixels / 2) +
                     " 300\nwait 1\nmove " + std::to_string(x0 + c.pixels) + " 300\nwait 1\n");
        s.scene.Step(3);
        EXPECT_NEAR(s.X(), c.units, 1e-3f);
        EXPECT_TRUE(s.list->click);
    }
}

TEST(HorizontalSliderTest, GlidesOnAfterReleaseAndComesToRest) {
    ListScene s;
    s.scene.Step(30);
    s.scene.Play("press 100 300\nwait 1\nmove 120 300\nwait 1\nmove 140 300\nwait 1\nrelease\n");
    s.scene.Step(3);
    EXPECT_NEAR(s.X(), 40.0f, 1e-3f);
    float last = s.X();
    for (int i = 0; i < 100; ++i) {
        s.scene.Step();
        EXPECT_GE(s.X(), last) << "frame " << i;  // slows down without turning back
        last = s.X();
    }
    EXPECT_GT(last, 45.0f);
    EXPECT_LT(std::fabs(s.list->posX), 1e-4f);
    s.scene.Step(50);
    EXPECT_NEAR(s.X(), last, 1e-3f);
}

TEST(HorizontalSliderTest, EndsDraggedFarOutArePulledBackInsideTheListAndComeToRest) {
    // The springs start 300 units past each end (minimX 300 on the right, limitX -650 on the
    // left) and pull with the square of the distance from the end; the speed they give carries
    // the list back inside its ends, where it glides to a stop without turning round.
    const struct Case {
        const char* name;
        float start;
        float direction;  // of the pull
    } cases[] = {
        {"400 beyond the right spring", 1000.0f, -1.0f},
        {"400 beyond the left spring", -1350.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListScene s;
        s.scene.Step(30);
        s.SetX(c.start);
        float last = c.start;
        for (int i = 0; i < 300; ++i) {
            s.scene.Step();
            EXPECT_GE((s.X() - last) * c.direction, 0.0f) << "frame " << i;
            last = s.X();
        }
        EXPECT_GE(last, s.list->limitX);
        EXPECT_LE(last, s.list->minimX);
        EXPECT_LT(std::fabs(s.list->posX), 1e-4f);
        s.scene.Step(100);
        EXPECT_NEAR(s.X(), last, 1e-3f);
    }
}

// A panel 400 x 100 centred on the canvas at y -40 whose first child is a list with an item at
// 500 (so its limits are -500 and 300).
struct PanelScene {
    PanelScene() : scene(GraphicsMode::Null, 1280, 720) {
        engine::ui::Image& image = scene.Add<engine::ui::Image>("Panel", Rect(0, 0, 400, 100));
        rect = &image.rectTransform();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->setPivot({0.5f, 0.5f});
        rect->setLocalPosition({0.0f, -40.0f});
        engine::GameObject& content = scene.world.CreateGameObject("List", &image.transform());
        engine::ui::EnsureRectTransform(content);
        engine::ui::EnsureRectTransform(scene.world.CreateGameObject("Item", &content.transform())).setLocalPosition({500.0f, 0.0f});
        content.AddComponent<HorizontalSlider>().Multiplier = 0.0f;
        panel = &image.gameObject().AddComponent<SlidePanel>();
        scene.Step(30);
    }
    Vector2 Position() const { return rect->localPosition(); }

    UiScene scene;
    RectTransform* rect = nullptr;
    SlidePanel* panel = nullptr;
};

TEST(SlidePanelTest, FollowsTheDragFromWhereItBeganWithinTheListsLimits) {
    PanelScene s;
    s.scene.Play("press 640 320\nwait 1\nmove 660 320\nwait 1\nmove 700 320\nwait 1\nmove 1640 320\nwait 1\nmove -500 320\nwait 1\n");
    s.scene.Step(3);
    EXPECT_TRUE(s.panel->isdragging);
    EXPECT_NEAR(s.Position().x, 40.0f, 1e-3f);
    EXPECT_NEAR(s.Position().y, -40.0f, 1e-3f);
    s.scene.Step();
    EXPECT_NEAR(s.Position().x, 300.0f, 1e-3f);
    s.scene.Step();
    EXPECT_NEAR(s.Position().x, -500.0f, 1e-3f);
}

TEST(SlidePanelTest, GlidesOnWithItsLastSpeedSlowingDownTowardsRest) {
    PanelScene s;
    s.panel->drag = 10.0f;
    s.scene.Play("press 640 320\nwait 1\nmove 660 320\nwait 1\nmove 700 320\nwait 1\nmove 720 320\nwait 1\nrelease\n");
    s.scene.Step(4);
    EXPECT_NEAR(s.Position().x, 60.0f, 1e-3f);
    EXPECT_NEAR(s.panel->xvelocity, 1000.0f, 1e-1f);  // 20 units in a 20 ms frame
    s.scene.Step(200);
    EXPECT_FALSE(s.panel->isdragging);
    EXPECT_NEAR(s.panel->xvelocity, 0.0f, 1e-3f);
    // A speed v decaying critically damped with smoothing time T covers v x T in all: 100 units
    // (within the error of 20 ms steps).
    EXPECT_NEAR(s.Position().x, 160.0f, 15.0f);
    EXPECT_NEAR(s.Position().y, -40.0f, 1e-3f);
}

TEST(SlidePanelTest, ADragInAFrameOfNoLengthKeepsAFiniteSpeed) {
    PanelScene s;
    s.scene.Play("press 640 320\nwait 1\nmove 660 320\nwait 1\nmove 700 320\nwait 1\n");
    s.scene.Step(2);
    s.scene.world.Step(0.0);
    EXPECT_TRUE(std::isfinite(s.panel->xvelocity));
    s.scene.Step(5);
    EXPECT_TRUE(std::isfinite(s.Position().x));
}

TEST(SlidePanelTest, AListLyingLeftOfItsOriginStillGivesARange) {
    PanelScene s;
    HorizontalSlider& list = *s.rect->transform().children().front()->gameObject().GetComponent<HorizontalSlider>();
    list.limitX = 800.0f;  // beyond minimX 300
    s.rect->setLocalPosition({1000.0f, -40.0f});
    s.scene.Step();
    EXPECT_NEAR(s.Position().x, 800.0f, 1e-3f);
}

}  // namespace
}  // namespace orvanta
