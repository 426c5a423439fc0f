// Rectangle layout: anchors, pivots and offsets under a scaled canvas, turned and scaled
// elements, the screen-size scaler, and the layout groups that place lists of buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/LogCapture.h"

namespace engine::test {
namespace {

using ui::RectTransform;

// Compares the four edges instead of position and size, with a tolerance of a thousandth for the
// rounding that fractional anchors and scales bring.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.xMin(), expected.xMin(), 1e-3f);
    EXPECT_NEAR(actual.yMin(), expected.yMin(), 1e-3f);
    EXPECT_NEAR(actual.xMax(), expected.xMax(), 1e-3f);
    EXPECT_NEAR(actual.yMax(), expected.yMax(), 1e-3f);
}

// Makes an element under the given parent, or directly under the scene's canvas when the parent is
// null. The position places the pivot relative to the anchors, and the size is added to the span
// between them, so with equal anchors it is the whole size.
RectTransform& Element(UiScene& scene, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                       Vector2 position, Vector2 sizeDelta, GameObject* parent = nullptr) {
    GameObject& o = scene.world.CreateGameObject(name, parent ? &parent->transform() : &scene.canvas->transform());
    RectTransform& r = o.AddComponent<RectTransform>();
    r.SetAnchors(anchorMin, anchorMax);
    r.setPivot(pivot);
    r.setAnchoredPosition(position);
    r.setSizeDelta(sizeDelta);
    return r;
}

TEST(RectLayoutTest, AnchorsPivotsAndOffsetsUnderAScaledCanvasGiveScreenRectangles) {
    UiScene scene(GraphicsMode::Null, 320, 240);
    scene.canvas->setScaleFactor(2.0f);  // the canvas is 160 x 120 units
    EXPECT_EQ(scene.canvas->size(), Vector2(160.0f, 120.0f));
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect screen;
    };
    // The expected rectangles are in pixels, twice the canvas units. For "upper right" the anchor
    // is at (160, 120) and the pivot at (155, 115); a size of 20 x 10 gives x 135 to 155 and y 105
    // to 115, doubled to 270 to 310 and 210 to 230. For "pivot off centre" a quarter of the 40
    // units lies left of x 80, so the element runs from 70 to 110 units, or 140 to 220 pixels.
    const Case cases[] = {
        {"lower left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, Rect(20, 40, 60, 80)},
        {"upper right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {20, 10}, Rect::MinMaxRect(270, 210, 310, 230)},
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}, Rect(110, 70, 100, 100)},
        {"pivot off centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1.0f}, {0, 0}, {40, 20}, Rect(140, 80, 80, 40)},
        {"stretched both ways", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, Rect::MinMaxRect(20, 20, 300, 220)},
        {"stretched across", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, 30}, Rect::MinMaxRect(20, 90, 300, 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& r = Element(scene, c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        ExpectRect(r.screenRect(), c.screen);
        // The element's own rectangle is in canvas units, so its size is the pixel size divided by
        // the scale factor of 2.
        EXPECT_EQ(r.rect().size(), c.screen.size() / 2.0f);
    }
    // A child of a stretched element, hanging from its upper-right corner by 10 units each way.
    RectTransform& panel = Element(scene, "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    RectTransform& badge =
        Element(scene, "badge", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {20, 20}, &panel.gameObject());
    // The panel covers x 10 to 150 and y 10 to 110 in units. The badge's upper-right corner is 10
    // in from there, at (140, 100), so it covers 120 to 140 by 80 to 100 units before doubling.
    ExpectRect(badge.screenRect(), Rect::MinMaxRect(240, 160, 280, 200));
    // The same layout follows a change of the screen (rectangles are worked out when asked for).
    scene.graphics->SetScreenSize(640, 480);
    ExpectRect(badge.screenRect(), Rect::MinMaxRect(560, 400, 600, 440));
}

TEST(RectLayoutTest, OffsetsLocalPositionsAndEdgeInsetsAgreeWithTheRectangle) {
    UiScene scene(GraphicsMode::Null, 400, 300);
    // On a 400 x 300 canvas the anchors span x 80 to 240 and y 30 to 150. With the centred pivot
    // the offsets come to (0, 17) and (10, -3): the position minus and plus half the size.
    RectTransform& r = Element(scene, "r", {0.2f, 0.1f}, {0.6f, 0.5f}, {0.5f, 0.5f}, {5, 7}, {10, -20});
    const Vector2 min = r.offsetMin(), max = r.offsetMax();
    // Writing back the offsets just read must leave position and size as they were, even though
    // each setter changes both of them.
    r.setOffsetMin(min);
    r.setOffsetMax(max);
    EXPECT_EQ(r.anchoredPosition(), Vector2(5, 7));
    EXPECT_EQ(r.sizeDelta(), Vector2(10, -20));
    r.setOffsetMin({0, 0});
    r.setOffsetMax({0, 0});
    // With both offsets at zero the element covers exactly the span of its anchors.
    ExpectRect(r.screenRect(), Rect::MinMaxRect(80, 30, 240, 150));
    // The local position is the pivot relative to the canvas centre.
    EXPECT_EQ(r.localPosition(), Vector2(160 - 200, 90 - 150));
    r.setLocalPosition({0, 0});
    EXPECT_EQ(r.screenCenter(), Vector2(200, 150));
    // Each call settles one axis only, so it takes two to place the element. From the right, 400 -
    // 10 gives an edge at 390 and a width of 50 starts at 340; from the top, 300 - 20 gives 280
    // and a height of 30 starts at 250.
    r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 10, 50);
    r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 30);
    ExpectRect(r.screenRect(), Rect::MinMaxRect(340, 250, 390, 280));
    r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 80);
    EXPECT_NEAR(r.rect().width, 80.0f, 1e-4f);
    Vector2 local;
    // The canvas scale is 1 here, so 3 and 4 pixels on the screen are the same distances in local
    // units.
    ASSERT_TRUE(r.ScreenPointToLocalPoint(r.screenCenter() + Vector2(3, 4), local));
    EXPECT_EQ(local, r.rect().center() + Vector2(3, 4));
}

TEST(RectLayoutTest, LocalRotationAndScaleTurnTheRectangleAboutItsPivot) {
    UiScene scene(GraphicsMode::Null, 400, 300);
    RectTransform& r = Element(scene, "r", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {40, 20});
    r.transform().setLocalEulerAngles({0, 0, 90});  // counter-clockwise: x points up
    auto c = r.GetWorldCorners();
    // The corners run from the lower left by way of the upper left to the lower right at index 3.
    // The first one is the pivot, at the canvas centre, and stays put under the turn.
    EXPECT_EQ(c[0], Vector2(200, 150));
    EXPECT_EQ(c[3], Vector2(200, 190));  // the lower-right corner turned up
    EXPECT_EQ(c[1], Vector2(180, 150));  // the upper-left corner turned left
    EXPECT_TRUE(r.ContainsScreenPoint({190, 170}));
    // This point lies in the unturned box, x 200 to 240 and y 150 to 170, but the turned one
    // covers x 180 to 200 and y 150 to 190.
    EXPECT_FALSE(r.ContainsScreenPoint({230, 160}));
    r.transform().setLocalEulerAngles({0, 0, 0});
    r.transform().setLocalScale({2, 0.5f, 1});
    ExpectRect(r.screenRect(), Rect(200, 150, 80, 10));
    // A squashed element has no local points.
    r.transform().setLocalScale({0, 1, 1});
    Vector2 local;
    // A width scaled to zero cannot be undone, so the conversion must report failure, and the
    // point test says no even at the pivot itself.
    EXPECT_FALSE(r.ScreenPointToLocalPoint({200, 150}, local));
    EXPECT_FALSE(r.ContainsScreenPoint({200, 150}));
}

TEST(CanvasScalerTest, ScreenSizeScalingBlendsWidthAndHeightGeometrically) {
    UiScene scene(GraphicsMode::Null, 1600, 600);
    auto& scaler = scene.canvas->gameObject().AddComponent<ui::CanvasScaler>();
    scaler.setUiScaleMode(ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.setReferenceResolution({800, 600});
    const struct {
        // The screen is 2 times the reference in width and 1 time in height. Halfway between them
        // the geometric blend gives the square root of 2, about 1.414, where a plain average would
        // give 1.5.
        float match, scale;
    } cases[] = {{0.0f, 2.0f}, {1.0f, 1.0f}, {0.5f, std::sqrt(2.0f)}};
    for (const auto& c : cases) {
        scaler.setMatchWidthOrHeight(c.match);
        // No frame is stepped in between, so a changed setting must show in the scale factor at
        // once.
        EXPECT_NEAR(scene.canvas->scaleFactor(), c.scale, 1e-5f) << c.match;
    }
    scaler.setUiScaleMode(ui::CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler.setScaleFactor(0.675f);
    EXPECT_FLOAT_EQ(scene.canvas->scaleFactor(), 0.675f);
    EXPECT_NEAR(scene.canvas->size().x, 1600.0f / 0.675f, 1e-2f);
    LogCapture log;
    // Zero goes to the scaler and the NaN straight to the canvas. Each is refused with a message
    // of its own, and the last good factor stays; the canvas size is the screen divided by that
    // factor.
    scaler.setScaleFactor(0.0f);
    scene.canvas->setScaleFactor(std::nanf(""));
    EXPECT_FLOAT_EQ(scene.canvas->scaleFactor(), 0.675f);
    EXPECT_EQ(log.count("refused"), 2);
}

TEST(CanvasTest, TheSafeAreaIsTheScreenUnlessThePlatformSetsOne) {
    UiScene scene(GraphicsMode::Null, 800, 400);
    EXPECT_EQ(ui::Canvas::safeArea(), Rect(0, 0, 800, 400));
    ui::Canvas::SetSafeArea(Rect(44, 0, 712, 400));
    EXPECT_EQ(ui::Canvas::safeArea(), Rect(44, 0, 712, 400));
    // The safe area is static and outlives the scene, so without this reset later tests in the
    // same process would see the one set here.
    ui::Canvas::ResetSafeArea();
    EXPECT_EQ(ui::Canvas::safeArea().width, 800.0f);
}

// --- layout groups -------------------------------------------------------------------------

class LayoutGroupTest : public ::testing::Test {
protected:
    LayoutGroupTest() : scene(GraphicsMode::Null, 400, 300) {}

    // A 300 x 100 list at the canvas's lower-left corner with `count` children of 40 x 20.
    template <class Group>
    Group& List(int count) {
        list = &scene.Add("List", Rect(0, 0, 300, 100));
        // The group only places its children when a frame runs, so the tests set their fields
        // first and call Step before they look at any rectangle.
        Group& g = list->gameObject().AddComponent<Group>();
        for (int i = 0; i < count; ++i)
            children.push_back(&scene.Add("Item" + std::to_string(i), Rect(0, 0, 40, 20), &list->gameObject()));
        return g;
    }
    Rect At(int i) const { return children[static_cast<size_t>(i)]->screenRect(); }

    UiScene scene;
    RectTransform* list = nullptr;
    std::vector<RectTransform*> children;
};

TEST_F(LayoutGroupTest, AHorizontalGroupPlacesChildrenInARowWithPaddingSpacingAndAlignment) {
    auto& g = List<ui::HorizontalLayoutGroup>(3);
    g.padding = {10, 10, 5, 5};
    g.spacing = 6;
    // With control and expansion both off, the children keep their own 40 x 20 and only their
    // positions are worked out.
    g.childControlWidth = g.childControlHeight = false;
    g.childForceExpandWidth = g.childForceExpandHeight = false;
    scene.Step();
    ExpectRect(At(0), Rect(10, 75, 40, 20));  // from the upper-left corner inside the padding
    // The first child ends at 50 and the spacing adds 6. The top edge is 100 - 5 = 95, which puts
    // the lower edge of a 20-unit child at 75.
    ExpectRect(At(1), Rect(56, 75, 40, 20));
    ExpectRect(At(2), Rect(102, 75, 40, 20));
    // The row is 3 * 40 + 2 * 6 = 132 wide, so it starts at 10 + (280 - 132) / 2 = 84. In height
    // it starts at 5 + (90 - 20) / 2 = 40.
    g.childAlignment = ui::TextAnchor::MiddleCenter;
    scene.Step();
    // The row (132 wide) sits in the middle of the 280 inside the padding.
    ExpectRect(At(0), Rect(84, 40, 40, 20));
    // Sizes controlled and expanded: three equal shares of 280 minus two gaps.
    g.childControlWidth = g.childControlHeight = true;
    g.childForceExpandWidth = g.childForceExpandHeight = true;
    scene.Step();
    const float share = (280.0f - 12.0f) / 3.0f;
    ExpectRect(At(0), Rect(10, 5, share, 90));
    ExpectRect(At(2), Rect(10 + 2 * (share + 6), 5, share, 90));
    // An inactive child or one that asks to be ignored leaves its place to the others.
    children[1]->gameObject().SetActive(false);
    children[2]->gameObject().AddComponent<ui::LayoutElement>().ignoreLayout = true;
    scene.Step();
    // With a single child left there are no gaps to take off, so it gets the whole 280 x 90 inside
    // the padding.
    ExpectRect(At(0), Rect(10, 5, 280, 90));
}

TEST_F(LayoutGroupTest, AVerticalGroupSharesSpaceByPreferredAndFlexibleSizes) {
    auto& g = List<ui::VerticalLayoutGroup>(2);
    // With forced expansion off, spare height goes only to children that ask for it through their
    // flexible height.
    g.childForceExpandHeight = false;
    auto& fixed = children[0]->gameObject().AddComponent<ui::LayoutElement>();
    fixed.preferredHeight = 30;
    auto& stretchy = children[1]->gameObject().AddComponent<ui::LayoutElement>();
    stretchy.preferredHeight = 10;
    // The preferred heights add up to 40 of the 100 units. The other 60 all go to this child, the
    // only flexible one, which makes it 70 high.
    stretchy.flexibleHeight = 1;
    scene.Step();
    ExpectRect(At(0), Rect(0, 70, 300, 30));
    ExpectRect(At(1), Rect(0, 0, 300, 70));
    // Less room than preferred: sizes shrink from preferred towards the minimum.
    fixed.minHeight = 10;
    list->setSizeDelta({300, 30});
    scene.Step();
    EXPECT_NEAR(At(0).height + At(1).height, 30.0f, 1e-3f);
    // The minimums add up to 10 and the preferred heights to 40, so a height of 30 lies two thirds
    // of the way between them. The first child gets 10 + 20 * 2/3, about 23.3, and the second 10 *
    // 2/3, about 6.7.
    EXPECT_NEAR(At(0).height, 10.0f + 20.0f * (30.0f - 10.0f) / (40.0f - 10.0f), 1e-3f);
}

TEST_F(LayoutGroupTest, AGridFillsRowsFromItsStartCornerAndAFitterSizesTheList) {
    auto& g = List<ui::GridLayoutGroup>(5);
    // The cell size replaces the children's own 40 x 20. With the spacing, columns are 60 apart
    // and rows 24, which gives the row positions 80, 56 and 32.
    g.cellSize = {50, 20};
    g.spacing = {10, 4};
    g.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 2;
    scene.Step();
    ExpectRect(At(0), Rect(0, 80, 50, 20));
    ExpectRect(At(1), Rect(60, 80, 50, 20));
    ExpectRect(At(2), Rect(0, 56, 50, 20));
    ExpectRect(At(4), Rect(0, 32, 50, 20));
    // The start corner changes the order within the block, not the place of the block. Two columns
    // and three rows take 110 x 68 units at the top left of the list, so the first child moves to
    // x 60 and y 32.
    g.startCorner = ui::GridLayoutGroup::Corner::LowerRight;
    scene.Step();
    ExpectRect(At(0), Rect(60, 32, 50, 20));  // three rows counted from the bottom of the block
    // A flexible grid fits as many columns as the width allows: five in 300.
    g.startCorner = ui::GridLayoutGroup::Corner::UpperLeft;
    g.constraint = ui::GridLayoutGroup::Constraint::Flexible;
    scene.Step();
    // Five columns need 5 * 50 + 4 * 10 = 290 units and a sixth would need 350. The last child is
    // therefore still in the top row, at 4 * 60 = 240.
    ExpectRect(At(4), Rect(240, 80, 50, 20));
    // With a size fitter the list grows to hold its rows (kept at its lower-left corner).
    g.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    auto& fitter = list->gameObject().AddComponent<ui::ContentSizeFitter>();
    // Only the height is fitted; the width stays at 300. Three rows and two gaps make 68, so the
    // last row now rests on the list's lower edge.
    fitter.verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    scene.Step();
    EXPECT_NEAR(list->rect().height, 3 * 20 + 2 * 4, 1e-3f);
    ExpectRect(At(4), Rect(0, 0, 50, 20));
}

TEST_F(LayoutGroupTest, TextsInARowTakeTheWidthTheirWordsNeedAndFollowNewWords) {
    auto& g = List<ui::HorizontalLayoutGroup>(0);
    // Without this the spare width would be shared out and the texts would end up wider than their
    // words.
    g.childForceExpandWidth = false;
    g.spacing = 4;
    ui::Text& first = scene.Add<ui::Text>("First", Rect(0, 0, 10, 10), &list->gameObject());
    ui::Text& second = scene.Add<ui::Text>("Second", Rect(0, 0, 10, 10), &list->gameObject());
    first.setText("Stage");
    second.setText("Separation");
    scene.Step();
    // These are copies from before the change of words, kept so that the new width can be measured
    // against the old one further down.
    const Rect a = first.rectTransform().screenRect(), b = second.rectTransform().screenRect();
    EXPECT_NEAR(a.width, first.preferredWidth(), 1e-3f);
    EXPECT_GT(a.width, 20.0f);
    EXPECT_GT(b.width, a.width);  // the longer word
    EXPECT_NEAR(b.xMin(), a.xMax() + 4.0f, 1e-3f);
    first.setText("Stage separated");
    scene.Step();
    EXPECT_GT(first.rectTransform().screenRect().width, a.width + 20.0f);
    // The second text must have moved along with the first one's new right edge, although its own
    // words did not change.
    EXPECT_NEAR(second.rectTransform().screenRect().xMin(), first.rectTransform().screenRect().xMax() + 4.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
