// The event system: the hit test's order, which elements it sees, and the pointer events the
// mouse and fingers deliver (played through the scripted input backend, as a player would).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/LogCapture.h"

namespace engine::test {
namespace {

using ui::Button;
using ui::Canvas;
using ui::CanvasGroup;
using ui::ColorBlock;
using ui::EventSystem;
using ui::IBeginDragHandler;
using ui::IDragHandler;
using ui::IDropHandler;
using ui::IEndDragHandler;
using ui::Image;
using ui::InputButton;
using ui::IPointerClickHandler;
using ui::IPointerDownHandler;
using ui::IPointerEnterHandler;
using ui::IPointerExitHandler;
using ui::IPointerUpHandler;
using ui::PointerEventData;
using ui::RaycastResult;
using ui::Selectable;
using ui::Text;

// Writes every pointer event it hears as "name:event".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    explicit Recorder(std::vector<std::string>& events) : events_(events) {}
    void OnPointerEnter(const PointerEventData&) override { Add("enter"); }
    void OnPointerExit(const PointerEventData&) override { Add("exit"); }
    // A press with another button is written differently, so a test can see that it reached the
    // element although no click came of it.
    void OnPointerDown(const PointerEventData& e) override { Add(e.button == InputButton::Left ? "down" : "down-other"); }
    void OnPointerUp(const PointerEventData&) override { Add("up"); }
    void OnPointerClick(const PointerEventData&) override { Add("click"); }

private:
    void Add(const char* what) { events_.push_back(gameObject().name() + ":" + what); }
    // Only a reference is held: the list must outlive the component, which may still write to it
    // while its scene is torn down.
    std::vector<std::string>& events_;
};

class Dragger : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    explicit Dragger(std::vector<std::string>& events) : events_(events) {}
    void OnBeginDrag(const PointerEventData& e) override {
        events_.push_back("begin drag");
        // The distance is taken from where the press landed, not from the last move. In the drag
        // test the press is at x 100 and the drag begins at x 140, which gives 40.
        startDistance = (e.position - e.pressPosition).magnitude();
    }
    void OnDrag(const PointerEventData&) override { events_.push_back("drag"); }
    void OnEndDrag(const PointerEventData&) override { events_.push_back("end drag"); }
    float startDistance = 0.0f;

private:
    std::vector<std::string>& events_;
};

class DropTarget : public Component, public IDropHandler {
public:
    explicit DropTarget(std::vector<std::string>& events) : events_(events) {}
    void OnDrop(const PointerEventData&) override { events_.push_back("drop"); }

private:
    std::vector<std::string>& events_;
};

// Keeps the order of the hits, so comparing the names also checks which element lies on top.
std::vector<std::string> NamesOf(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> names;
    for (const RaycastResult& r : hits) names.push_back(r.gameObject->name());
    return names;
}

TEST(HitTestTest, RaycastAllListsTheElementsUnderAPointTopmostFirst) {
    UiScene scene;
    scene.Add<Image>("Panel", Rect(0, 0, 200, 200));
    GameObject& row = scene.Add("Row", Rect(10, 10, 150, 50)).gameObject();
    scene.Add<Image>("Button", Rect(0, 0, 100, 50), &row);
    scene.Add<Text>("Label", Rect(0, 0, 100, 50), &row).setText("OK");
    scene.Add<Image>("Glass", Rect(0, 0, 200, 200)).setRaycastTarget(false);
    GameObject& faded = scene.Add("Faded", Rect(0, 0, 200, 200)).gameObject();
    // The group sits on the parent, yet it is the child image added next that must drop out of the
    // hits.
    faded.AddComponent<CanvasGroup>().setBlocksRaycasts(false);
    scene.Add<Image>("Ghost", Rect(0, 0, 200, 200), &faded);
    // A second canvas drawn above the first, whatever the order they were made in.
    GameObject& popup = scene.world.CreateGameObject("Popup");
    popup.AddComponent<Canvas>().setSortingOrder(5);
    scene.Add<Image>("Dialog", Rect(0, 0, 30, 30), &popup);
    // Both canvases get an order of their own, 5 against 1, so the popup's lead does not rest on a
    // default value.
    scene.canvas->setSortingOrder(1);

    EXPECT_EQ(NamesOf(EventSystem::RaycastAll({20, 20})),
              (std::vector<std::string>{"Dialog", "Label", "Button", "Panel"}));
    // The row reaches to x 160, but it has no graphic of its own and its button and label end at x
    // 110. Only the panel is left at x 150.
    EXPECT_EQ(NamesOf(EventSystem::RaycastAll({150, 20})), std::vector<std::string>{"Panel"});
    EXPECT_TRUE(EventSystem::RaycastAll({250, 20}).empty());
    // A turned element is hit where it is drawn, not where its unturned box would be.
    row.transform().setLocalEulerAngles({0, 0, 90});
    // The row turns about its lower-left corner at (10, 10). Its button, 100 x 50 before the turn,
    // now covers x -40 to 10 and y 10 to 110, so (80, 20) has left it and (5, 60) has come inside.
    EXPECT_EQ(NamesOf(EventSystem::RaycastAll({80, 20})), std::vector<std::string>{"Panel"});
    EXPECT_EQ(NamesOf(EventSystem::RaycastAll({5, 60})), (std::vector<std::string>{"Label", "Button", "Panel"}));
    // Inactive objects and disabled images are not hit.
    popup.SetActive(false);
    scene.world.Find("Panel")->GetComponent<Image>()->setEnabled(false);
    EXPECT_TRUE(EventSystem::RaycastAll({150, 20}).empty());
}

class PointerEventTest : public ::testing::Test {
protected:
    PointerEventTest() {
        button = &scene.Add<Button>("OK", Rect(50, 50, 100, 40));
        scene.Add<Image>("OK", Rect(0, 0, 0, 0)).gameObject().SetActive(false);  // a hidden namesake
        // The image is the area the pointer hits and also the graphic whose tint is read in the
        // last test.
        image = &button->gameObject().AddComponent<Image>();
        button->gameObject().AddComponent<Recorder>(events);
        button->onClick.AddListener([this] { ++clicks; });
    }
    // The script advances with the frames, and each "wait 1" holds the rest back for one frame.
    // The frame count therefore decides how far a script gets: too few frames leave a button held,
    // which some tests do on purpose to look at the state in between.
    void Play(const std::string& script, int frames) {
        scene.Play(script);
        scene.Step(frames);
    }

    std::vector<std::string> events;  // before the scene: its objects still report while it goes
    int clicks = 0;
    UiScene scene;
    Button* button = nullptr;
    Image* image = nullptr;
};

TEST_F(PointerEventTest, PressAndReleaseOnAButtonClicksIt) {
    // The pointer first rests at (10, 10), outside the button's x 50 to 150 and y 50 to 90, so the
    // enter can only come from the move that the press makes.
    Play("move 10 10\nwait 1\npress 100 70\nwait 1\nrelease\n", 4);
    EXPECT_EQ(events, (std::vector<std::string>{"OK:enter", "OK:down", "OK:up", "OK:click"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventTest, PressOnAButtonDragOffAndReleaseGivesDownExitUpAndNoClick) {
    // The up still goes to the button that was pressed, although the pointer is at (300, 200) by
    // then. Only the click depends on what lies under the pointer at the release.
    Play("press 100 70\nwait 1\nmove 300 200\nwait 1\nrelease\n", 4);
    EXPECT_EQ(events, (std::vector<std::string>{"OK:enter", "OK:down", "OK:exit", "OK:up"}));
    EXPECT_EQ(clicks, 0);
    // Coming back over it before the release would still have clicked.
    events.clear();
    // The pointer was left at (300, 200), so this press enters the button afresh. It is released
    // at (110, 75), inside the button but not where it was pressed, and that is enough for a
    // click.
    Play("press 100 70\nwait 1\nmove 300 200\nwait 1\nmove 110 75\nwait 1\nrelease\n", 5);
    EXPECT_EQ(events, (std::vector<std::string>{"OK:enter", "OK:down", "OK:exit", "OK:enter", "OK:up", "OK:click"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventTest, AScriptedClickAtAnObjectNameFindsTheVisibleButton) {
    // The capture has to exist before the script runs, since the unknown name shows up only as a
    // log message.
    LogCapture log;
    Play("click OK\nwait 1\nclick \"No Such Button\"\n", 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.contains("No Such Button"));
}

TEST_F(PointerEventTest, OnlyTheLeftButtonClicksAndDisabledOrBlockedButtonsDoNot) {
    Play("click right 100 70\n", 3);
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(std::find(events.begin(), events.end(), "OK:down-other"), events.end());
    button->setInteractable(false);
    Play("click 100 70\n", 3);
    EXPECT_EQ(clicks, 0);
    button->setInteractable(true);
    // The button itself is interactable again here, so the group on the canvas above it is the
    // only thing that can stop the click.
    auto& group = scene.canvas->gameObject().AddComponent<CanvasGroup>();
    group.setInteractable(false);
    Play("click 100 70\n", 3);
    EXPECT_EQ(clicks, 0);
    group.setInteractable(true);
    // The same click works once the group allows it, which shows that the zero before came from
    // the group and not from a missed position.
    Play("click 100 70\n", 3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventTest, PressesOnAnElementWithoutHandlersGoToTheNearestParentThatHasThem) {
    // The label covers x 60 to 140 and y 60 to 80 on the screen and lies above the button's image,
    // so the click at (70, 70) hits the label first and has to climb to its parent.
    scene.Add<Text>("Label", Rect(10, 10, 80, 20), &button->gameObject()).setText("OK");
    Play("click 70 70\n", 3);  // on the label, inside the button
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventTest, DragsBeginPastTheThresholdAndDropOnTheElementUnderThePointer) {
    std::vector<std::string> drags;
    // The dragger and the drop target write to one list, which makes the order between them
    // visible: the drop comes before the end of the drag.
    auto& dragger = button->gameObject().AddComponent<Dragger>(drags);
    scene.Add<Image>("Bin", Rect(200, 50, 60, 60)).gameObject().AddComponent<DropTarget>(drags);
    // The move to x 105 is only 5 pixels from the press and starts nothing. The move to 140 begins
    // the drag and gives the first "drag", the move to 230 gives the second and ends over the bin,
    // which spans x 200 to 260.
    Play("press 100 70\nwait 1\nmove 105 70\nwait 1\nmove 140 70\nwait 1\nmove 230 80\nwait 1\nrelease\n", 6);
    EXPECT_EQ(drags, (std::vector<std::string>{"begin drag", "drag", "drag", "drop", "end drag"}));
    EXPECT_GE(dragger.startDistance, static_cast<float>(scene.events->pixelDragThreshold()));
    // The press ended when the drag began: no click, and the release came early.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "OK:up"), 1);
}

TEST_F(PointerEventTest, FingersAreSeparatePointersAndATapClicks) {
    // One frame plays only the part before the wait, so both fingers are still down for the checks
    // that follow. Finger 0 is on the button and finger 1 over empty canvas.
    Play("touch down 0 100 70\ntouch down 1 300 200\nwait 1\ntouch up 0\ntouch up 1\n", 1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(7));  // no such finger
    scene.Step(3);
    EXPECT_EQ(clicks, 1);
    // Unlike the mouse, a lifted finger no longer hovers anywhere, so an exit follows the click.
    // Finger 1 adds nothing to the list.
    EXPECT_EQ(events, (std::vector<std::string>{"OK:enter", "OK:down", "OK:up", "OK:click", "OK:exit"}));
    // A touch the system cancels does not click.
    Play("touch down 2 100 70\nwait 1\ntouch cancel 2\n", 3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventTest, TheMouseIsOverTheInterfaceWhereverAnElementIsHit) {
    Play("move 100 70\n", 1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    // At (5, 5) there is only the bare canvas, which does not count as an element.
    Play("move 5 5\n", 1);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

TEST_F(PointerEventTest, AnEventSystemSwitchedOffMidPressEndsThePressWithoutAClick) {
    Play("press 100 70\n", 1);
    // Switching off must itself send the up and the exit, because the release played afterwards
    // finds no event system to deliver it.
    scene.events->setEnabled(false);
    Play("release\n", 2);
    EXPECT_EQ(events, (std::vector<std::string>{"OK:enter", "OK:down", "OK:up", "OK:exit"}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(PointerEventTest, TheTintFollowsTheButtonState) {
    ColorBlock colors;
    // Without a fade the tint reaches its target within the frame, so the exact colours can be
    // compared after a single step.
    colors.fadeDuration = 0.0f;
    button->setColors(colors);
    Play("move 100 70\n", 1);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(image->tintColor(), colors.highlightedColor);
    Play("press 100 70\n", 1);
    EXPECT_EQ(image->tintColor(), colors.pressedColor);
    // The mouse is still held down here, so the disabled state has to win over the pressed one.
    button->setInteractable(false);
    scene.Step();
    EXPECT_EQ(image->tintColor(), colors.disabledColor);
    // The tint reaches the batch as the vertex colour.
    EXPECT_EQ(scene.graphics->overlayBatch().vertices()[0].color, Color32(colors.disabledColor));
}

}  // namespace
}  // namespace engine::test
