// The pointer-over-interface flags, frame by frame, with the mouse and with fingers played through
// the scripted input backend over a canvas holding one button.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UITouched.h"

namespace orvanta {
namespace {

struct Flags {
    bool UIT, LastUIT, UITD;
    bool operator==(const Flags&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{UIT " << f.UIT << ", LastUIT " << f.LastUIT << ", UITD " << f.UITD << "}";
}

// One frame of a session: the script commands of that frame and the flags after it; with
// `secondRun`, the test runs once more in that frame (as the assembly editor does) and the flags
// after that run.
struct Frame {
    std::string commands;
    Flags expected;
    std::optional<Flags> secondRun = std::nullopt;
};

// A canvas "UI" over the screen with a button covering pixels 100..300 x 100..200; the scene is
// everywhere else. The test component runs first in every frame.
class UITouchedTest : public ::testing::Test {
protected:
    UITouchedTest() {
        world.CreateGameObject("PointerTest").AddComponent<UITouched>();
        engine::GameObject& ui = world.CreateGameObject("UI");
        ui.AddComponent<engine::ui::Canvas>();
        engine::GameObject& button = world.CreateGameObject("Button", &ui.transform());
        engine::ui::RectTransform& r = engine::ui::EnsureRectTransform(button);
        r.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        r.setPivot({0.0f, 0.0f});
        r.setAnchoredPosition({100.0f, 100.0f});
        r.setSizeDelta({200.0f, 100.0f});
        button.AddComponent<engine::ui::Image>();
        button.AddComponent<engine::ui::Button>();
    }

    static Flags Now() { return {UITouched::UIT, UITouched::LastUIT, UITouched::UITD}; }

    // Plays the frames one by one and checks the flags after each.
    void Play(const std::vector<Frame>& frames) {
        std::string script;
        for (const Frame& f : frames) script += f.commands + "\nwait 1\n";
        input = std::make_unique<engine::ScriptedInput>(script, "pointer test");
        for (size_t i = 0; i < frames.size(); ++i) {
            world.Step(0.02);
            EXPECT_EQ(Now(), frames[i].expected) << "after frame " << i + 1 << " (" << frames[i].commands << ")";
            if (!frames[i].secondRun) continue;
            UITouched::CheckUITouched();
            EXPECT_EQ(Now(), *frames[i].secondRun) << "second run in frame " << i + 1;
        }
    }

    engine::World world;
    std::unique_ptr<engine::ScriptedInput> input;
};

TEST_F(UITouchedTest, MouseTestedOnlyWhileThePrimaryButtonIsHeld) {
    Play({
        {"move 150 150", {false, false, false}},           // over the button, nothing pressed
        {"press right 150 150", {false, false, false}},    // another button does not count
        {"release right", {false, false, false}},
        {"press 150 150", {true, false, true}},            // the frame it goes down counts
        {"", {true, true, true}},
        {"release", {false, true, false}},                 // not held: not tested, press over
        {"", {false, false, false}},
    });
}

TEST_F(UITouchedTest, PressOnAButtonDraggedOntoTheSceneKeepsUITDUntilRelease) {
    Play({
        {"press 150 150", {true, false, true}},
        {"move 640 400", {false, true, true}},   // LastUIT still holds for one frame
        {"", {false, false, true}},
        {"move 700 500", {false, false, true}},
        {"release", {false, false, false}},
        {"", {false, false, false}},
    });
}

TEST_F(UITouchedTest, PressOnTheSceneDraggedOntoAButtonNeverSetsUITD) {
    Play({
        {"press 640 400", {false, false, false}},
        {"move 150 150", {true, false, false}},
        {"", {true, true, false}},
        {"release", {false, true, false}},
    });
}

TEST_F(UITouchedTest, AnyFingerOverTheInterfaceSetsUIT) {
    Play({
        {"touch down 0 150 150\ntouch down 1 640 400", {true, false, true}},  // button and scene
        {"touch move 1 700 420", {true, true, true}},
        {"touch up 0", {true, true, true}},      // the lifted finger is still seen in its last frame
        {"", {false, true, true}},               // only the finger on the scene: the press goes on
        {"touch up 1", {false, false, false}},
        {"", {false, false, false}},
    });
}

TEST_F(UITouchedTest, TouchThatBeganOnTheSceneKeepsUITDClearWhenASecondLandsOnAButton) {
    Play({
        {"touch down 0 640 400", {false, false, false}},
        {"touch down 1 150 150", {true, false, false}},  // not a new press: a finger was down
        {"touch up 1", {true, true, false}},
        {"", {false, true, false}},
        {"touch up 0", {false, false, false}},
    });
}

TEST_F(UITouchedTest, SecondRunInAFrameSeesTheFirstRunAsLastUIT) {
    Play({
        {"press 150 150", {true, false, true}, Flags{true, true, true}},
        {"move 640 400", {false, true, true}, Flags{false, false, true}},
        {"release", {false, false, false}, Flags{false, false, false}},
    });
}

TEST_F(UITouchedTest, HitTestAtTheMouseFindsOnlyElementsThatTakePart) {
    Play({{"move 150 150", {false, false, false}}});
    EXPECT_TRUE(UITouched::IsPointerOverUIObject());  // reported whether or not a button is held
    world.Find("Button")->GetComponent<engine::ui::Image>()->setRaycastTarget(false);
    EXPECT_FALSE(UITouched::IsPointerOverUIObject());
    world.Find("Button")->GetComponent<engine::ui::Image>()->setRaycastTarget(true);
    Play({{"move 640 400", {false, false, false}}});
    EXPECT_FALSE(UITouched::IsPointerOverUIObject());
}

}  // namespace
}  // namespace orvanta
