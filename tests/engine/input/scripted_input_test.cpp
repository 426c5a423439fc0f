// Scripted input played through a headless world: what components see in their Update, frame by
// frame, when a script presses, moves, releases, types, touches and waits.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// What one component saw of the mouse and keyboard in one frame.
struct Seen {
    // Down and up are edges that hold for one frame, while held is the state between them, so an
    // event that plays a frame early or late shows up in the wrong entry.
    bool down = false, held = false, up = false;
    Vector2 position, delta;
    bool spaceDown = false, space = false, spaceUp = false;
    std::string text;
    std::vector<Touch> touches;
};

// Samples Input from inside Update, where game components read it, and appends one Seen per call.
// The tests index the entries by frame, so they rely on one Update for each world step.
class Watcher : public Component {
public:
    void Update() override {
        Seen s;
        s.down = Input::GetMouseButtonDown(0);
        s.held = Input::GetMouseButton(0);
        s.up = Input::GetMouseButtonUp(0);
        s.position = Input::mousePosition();
        s.delta = Input::mouseDelta();
        s.spaceDown = Input::GetKeyDown(KeyCode::Space);
        s.space = Input::GetKey(KeyCode::Space);
        s.spaceUp = Input::GetKeyUp(KeyCode::Space);
        s.text = Input::inputString();
        // The touches are copied into this frame's entry, so a finger's later phases leave what
        // was recorded here unchanged.
        for (int i = 0; i < Input::touchCount(); ++i) s.touches.push_back(Input::GetTouch(i));
        frames.push_back(s);
    }
    std::vector<Seen> frames;
};

class ScriptedInputTest : public ::testing::Test {
protected:
    // Plays the script for a number of frames of dt seconds; frames()[i] is frame i + 1.
    const std::vector<Seen>& Play(std::string_view script, int frameCount, double dt = 0.02) {
        input = std::make_unique<ScriptedInput>(script, "test.script");
        for (int i = 0; i < frameCount; ++i) world.Step(dt);
        // This refers to the live list, not a snapshot: steps made after Play returns append to
        // the same vector.
        return watcher.frames;
    }

    // Declaration order matters: watcher is initialised from world, and members are destroyed in
    // reverse, so the script goes away before the world it was played through.
    World world;
    Watcher& watcher = world.CreateGameObject("Watcher").AddComponent<Watcher>();
    std::unique_ptr<ScriptedInput> input;
    test::LogCapture log;
};

TEST_F(ScriptedInputTest, ClickSequenceGivesEdgesAndPositionsFrameByFrame) {
    // A wait of n puts the next command n frames later: press in frame 1, move in frame 3, release
    // in frame 4. The move's delta is (150, 250) - (100, 200) = (50, 50), and a release without
    // coordinates stays at the last position.
    const auto& f = Play("press 100 200\nwait 2\nmove 150 250\nwait 1\nrelease\n", 5);
    ASSERT_EQ(f.size(), 5u);
    EXPECT_TRUE(f[0].down && f[0].held && !f[0].up);
    EXPECT_EQ(f[0].position, Vector2(100, 200));
    EXPECT_TRUE(!f[1].down && f[1].held && !f[1].up);
    EXPECT_EQ(f[1].delta, Vector2(0, 0));
    EXPECT_TRUE(!f[2].down && f[2].held);
    EXPECT_EQ(f[2].position, Vector2(150, 250));
    EXPECT_EQ(f[2].delta, Vector2(50, 50));
    EXPECT_TRUE(!f[3].down && !f[3].held && f[3].up);
    EXPECT_EQ(f[3].position, Vector2(150, 250));
    EXPECT_TRUE(!f[4].down && !f[4].held && !f[4].up);
    EXPECT_TRUE(input->finished());
}

TEST_F(ScriptedInputTest, KeyEdgesLastOneFrame) {
    // The tap takes up a frame of its own. It goes down in frame 4 and up in frame 5, and the wait
    // 2 behind it counts from frame 5, so the closing down and up pair plays in frame 7, not 6.
    const auto& f = Play("key down space\nwait 2\nkey up space\nwait 1\nkey tap space\nwait 2\n"
                         "key down space\nkey up space\n",
                         7);
    ASSERT_EQ(f.size(), 7u);
    EXPECT_TRUE(f[0].spaceDown && f[0].space && !f[0].spaceUp);
    EXPECT_TRUE(!f[1].spaceDown && f[1].space && !f[1].spaceUp);
    EXPECT_TRUE(!f[2].spaceDown && !f[2].space && f[2].spaceUp);
    EXPECT_TRUE(f[3].spaceDown && f[3].space);  // tap: down for one frame ...
    EXPECT_TRUE(f[4].spaceUp && !f[4].space);   // ... then up
    EXPECT_TRUE(!f[5].spaceDown && !f[5].spaceUp);
    // Down and up in one frame: both edges are seen, nothing stays held.
    EXPECT_TRUE(f[6].spaceDown && f[6].spaceUp && !f[6].space);
}

TEST_F(ScriptedInputTest, TwoFingersGoThroughTheirPhases) {
    // Finger 0 lands in frame 1, moves in frame 2 and lifts in frame 3; finger 1 lands in frame 2,
    // rests in frame 3 and lifts in frame 4. A lifted finger is still listed for the frame in
    // which it ends and is gone in the next.
    const auto& f = Play("touch down 0 100 100\nwait 1\n"
                         "touch down 1 300 100\ntouch move 0 110 100\nwait 1\n"
                         "touch up 0\nwait 1\n"
                         "touch up 1 310 120\n",
                         5);
    ASSERT_EQ(f.size(), 5u);
    ASSERT_EQ(f[0].touches.size(), 1u);
    EXPECT_EQ(f[0].touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(f[0].touches[0].position, Vector2(100, 100));

    ASSERT_EQ(f[1].touches.size(), 2u);
    EXPECT_EQ(f[1].touches[0].fingerId, 0);
    EXPECT_EQ(f[1].touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(f[1].touches[0].deltaPosition, Vector2(10, 0));
    EXPECT_EQ(f[1].touches[1].fingerId, 1);
    EXPECT_EQ(f[1].touches[1].phase, TouchPhase::Began);

    ASSERT_EQ(f[2].touches.size(), 2u);
    EXPECT_EQ(f[2].touches[0].phase, TouchPhase::Ended);
    // Lifted without coordinates, the finger ends where its last move left it.
    EXPECT_EQ(f[2].touches[0].position, Vector2(110, 100));
    EXPECT_EQ(f[2].touches[1].phase, TouchPhase::Stationary);
    EXPECT_EQ(f[2].touches[1].deltaPosition, Vector2(0, 0));

    ASSERT_EQ(f[3].touches.size(), 1u);
    EXPECT_EQ(f[3].touches[0].fingerId, 1);
    EXPECT_EQ(f[3].touches[0].phase, TouchPhase::Ended);
    // A lift with coordinates also moves the finger: (310, 120) - (300, 100) = (10, 20), reported
    // together with Ended.
    EXPECT_EQ(f[3].touches[0].deltaPosition, Vector2(10, 20));
    EXPECT_TRUE(f[4].touches.empty());
}

TEST_F(ScriptedInputTest, AQuickTapOrCancelInOneFrameIsStillSeen) {
    // A touch carries a single phase per frame, so when a finger lands and lifts in the same frame
    // its end is held over to the next one. Keys differ: their two edges can both be seen in one
    // frame.
    const auto& f = Play("touch down 3 50 60\ntouch up 3\ntouch down 4 70 80\ntouch cancel 4\n", 3);
    ASSERT_EQ(f[0].touches.size(), 2u);
    EXPECT_EQ(f[0].touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(f[0].touches[1].phase, TouchPhase::Began);
    ASSERT_EQ(f[1].touches.size(), 2u);
    EXPECT_EQ(f[1].touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(f[1].touches[1].phase, TouchPhase::Canceled);
    EXPECT_TRUE(f[2].touches.empty());
}

// The frame (1-based) in which a key pressed after a wait is first seen.
int FrameOfPress(const std::vector<Seen>& frames) {
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].spaceDown) return static_cast<int>(i) + 1;
    // No case expects -1, so a script that stays stuck in its wait fails the comparison.
    return -1;
}

TEST_F(ScriptedInputTest, WaitsCountFramesOrUnscaledSeconds) {
    struct Case {
        const char* wait;
        double dt;
        float timeScale;
        int frame;
    };
    // A wait in seconds ends with the first frame that has covered it. At dt 0.04, 0.1 s takes
    // three steps (0.08 is too short), so the key comes in frame 4; at 0.05 two steps do and it
    // comes in frame 3. With time scale 0 the 1 s wait still ends after 50 steps of 0.02, in frame
    // 51, because it runs on unscaled time.
    const Case cases[] = {
        {"wait 0", 0.02, 1.0f, 1},    {"wait 3", 0.02, 1.0f, 4},   {"wait 0.1s", 0.02, 1.0f, 6},
        {"wait 0.1s", 0.04, 1.0f, 4}, {"wait 0.1s", 0.05, 1.0f, 3}, {"wait 1s", 0.02, 0.0f, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wait) + " at dt " + std::to_string(c.dt) + ", time scale " +
                     std::to_string(c.timeScale));
        // World and watcher live through the whole loop, so without this the search would find the
        // key press of an earlier case.
        watcher.frames.clear();
        Time::setTimeScale(c.timeScale);
        // The new script is constructed before the assignment destroys the previous one, so two
        // ScriptedInput objects exist for a moment.
        input = std::make_unique<ScriptedInput>(std::string(c.wait) + "\nkey tap space\n", "waits.script");
        // Sixty steps reach past the latest expected press, in frame 51.
        for (int i = 0; i < 60; ++i) world.Step(c.dt);
        EXPECT_EQ(FrameOfPress(watcher.frames), c.frame);
    }
}

TEST_F(ScriptedInputTest, MalformedLinesAreReportedWithFileAndLineAndTheRestPlays) {
    const auto& f = Play("# a comment, then a blank line\n"
                         "\n"
                         "jump 3\n"
                         "press 100\n"
                         "wait -1\n"
                         "key down notakey\n"
                         "touch down 12 5 5\n"
                         "type unfinished \\\n"
                         "press 40 50   # trailing comment\n",
                         2);
    EXPECT_EQ(input->malformedLines(), 6);
    for (int line : {3, 4, 5, 6, 7, 8}) EXPECT_TRUE(log.contains("test.script:" + std::to_string(line) + ":")) << line;
    EXPECT_FALSE(log.contains("test.script:9:"));
    EXPECT_TRUE(log.contains("unknown command 'jump'"));
    EXPECT_TRUE(log.contains("unknown key 'notakey'"));
    ASSERT_FALSE(f.empty());
    // The press is seen in the first frame, so the malformed lines before it, the wait included,
    // cost no time.
    EXPECT_TRUE(f[0].down);
    EXPECT_EQ(f[0].position, Vector2(40, 50));
}

// Counts clicks that begin and end inside its square, as an interface button would.
class ClickTarget : public Component {
public:
    explicit ClickTarget(Vector2 centre) : centre_(centre) {}
    void Update() override {
        const Vector2 p = Input::mousePosition();
        // The comparison is strict, so a point exactly 20 units from the centre is outside.
        const bool inside = std::abs(p.x - centre_.x) < 20 && std::abs(p.y - centre_.y) < 20;
        // The press is handled before the release, so a click whose two edges fall in one frame
        // still counts. A press outside overwrites the flag with false, which keeps an earlier
        // press from completing a later click.
        if (Input::GetMouseButtonDown(0)) pressedInside_ = inside;
        if (Input::GetMouseButtonUp(0) && pressedInside_ && inside) ++clicks;
    }
    int clicks = 0;

private:
    Vector2 centre_;
    bool pressedInside_ = false;
};

TEST_F(ScriptedInputTest, AClickOnANamedObjectReachesItsComponent) {
    auto& button = world.CreateGameObject("Launch Button").AddComponent<ClickTarget>(Vector2(640, 360));
    // The locator answers with the same centre the target was built with, so a found click lands
    // in the middle of the square. It holds the fixture's world by reference and may be called
    // only while that world exists.
    Input::SetObjectLocator([&](std::string_view name) -> std::optional<Vector2> {
        if (GameObject* o = world.Find(name); o && o->GetComponent<ClickTarget>()) return Vector2(640, 360);
        return std::nullopt;
    });
    // A name with a space works with or without quotes. The third click names an object the
    // locator does not know, so it leaves the count at 2.
    Play("click Launch Button\nwait 1\nclick \"Launch Button\"\nwait 1\nclick Missing Panel\n", 8);
    EXPECT_EQ(button.clicks, 2);
    EXPECT_TRUE(log.contains("test.script:5: no object named 'Missing Panel' is on screen; event skipped"));
    EXPECT_EQ(Input::mousePosition(), Vector2(640, 360));  // the skipped click moved nothing
}

TEST_F(ScriptedInputTest, ANameWithoutALocatorIsReported) {
    // No locator is set here, which gives a different message from a locator that finds nothing.
    const auto& f = Play("press Stage\n", 1);
    EXPECT_FALSE(f[0].down);
    EXPECT_TRUE(log.contains("test.script:1: cannot find 'Stage'"));
}

TEST_F(ScriptedInputTest, AReleaseAtAnUnknownObjectStillLetsGo) {
    Input::SetObjectLocator([](std::string_view) { return std::nullopt; });
    // A press at an unknown object is skipped, but a release is carried out without moving to it;
    // otherwise the button would stay held for the rest of the script.
    const auto& f = Play("press 10 10\nwait 1\nrelease Gone\n", 3);
    EXPECT_TRUE(f[1].up);
    EXPECT_FALSE(f[2].held);
    EXPECT_TRUE(log.contains("test.script:3: no object named 'Gone'"));
}

TEST_F(ScriptedInputTest, TypedTextLastsOneFrameAndQuitEndsTheRun) {
    // In a type command the # belongs to the text and does not start a comment, and the two
    // characters \n become a newline. The quit comes in frame 3, so two steps leave the world
    // running and the third ends it.
    const auto& f = Play("type Apollo 11 #1\\n\nwait 2\nquit\n", 2);
    EXPECT_EQ(f[0].text, "Apollo 11 #1\n");
    EXPECT_EQ(f[1].text, "");
    EXPECT_FALSE(world.quitting());
    world.Step(0.02);
    EXPECT_TRUE(world.quitting());
}

TEST_F(ScriptedInputTest, LoadReadsAFileAndReportsOneThatIsMissing) {
    test::TempDir dir;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Load reads it.
    std::ofstream(dir / "play.txt") << "key down space\nbogus\n";
    input = ScriptedInput::Load(dir / "play.txt");
    ASSERT_NE(input, nullptr);
    // The report is there before the first step, so the script is parsed while loading; the good
    // line before the bad one still plays.
    EXPECT_TRUE(log.contains((dir / "play.txt").string() + ":2: unknown command 'bogus'"));
    world.Step(0.02);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));

    // An unreadable file gives a null pointer and a log entry, so callers have to check the result
    // before using it.
    EXPECT_EQ(ScriptedInput::Load(dir / "absent.txt"), nullptr);
    EXPECT_TRUE(log.contains("Input script cannot be read: " + (dir / "absent.txt").string()));
}

}  // namespace
}  // namespace engine
