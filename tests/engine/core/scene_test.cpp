// Scenes and templates: loading, asynchronous progress, what survives a change, kept templates.
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// Checks how a world swaps scenes and how templates keep and copy object trees. The fixture
// registers two scenes as lists of build functions; its tests ask for a load, drive the world with
// Step and then look objects up by name. Marker separates waking and destruction from mere
// existence. Its counters are static, so they outlive each world, and a test that reads one has to
// reset it first: the fixture does so in SetUp, the template test by hand.
struct Marker : Component {
    static inline int awakes = 0;
    static inline int destroys = 0;
    float value = 0;
    void Awake() override { ++awakes; }
    void OnDestroy() override { ++destroys; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Marker::awakes = Marker::destroys = 0;
        world.scenes().Register("Menu", {[](World& w) { w.CreateGameObject("Title").AddComponent<Marker>(); }});
        // Three build functions make the asynchronous load visible in stages: the test below
        // expects 0.3, 0.6 and 0.9 after successive frames, a third of 0.9 for each function.
        world.scenes().Register("Flight", {
                                              [](World& w) { w.CreateGameObject("Spacecrafts").AddComponent<Marker>(); },
                                              [](World& w) { w.CreateGameObject("WorldManager"); },
                                              [](World& w) {
                                                  GameObject& ui = w.CreateGameObject("UI");
                                                  w.CreateGameObject("Panel", &ui.transform());
                                              },
                                          });
    }
    World world;
};

TEST_F(SceneTest, LoadSwitchesAtTheEndOfTheFrameAndRemovesTheOldScene) {
    world.scenes().LoadScene("Menu");
    EXPECT_EQ(world.Find("Title"), nullptr);
    // A step of zero seconds still ends a frame, so the switch happens without any game time
    // passing.
    world.Step(0.0);
    ASSERT_NE(world.Find("Title"), nullptr);
    EXPECT_EQ(world.scenes().activeSceneName(), "Menu");

    GameObject& keeper = world.CreateGameObject("SettingsManager");
    world.DontDestroyOnLoad(keeper);
    world.scenes().LoadScene("Flight");
    world.Step(0.0);
    EXPECT_EQ(world.Find("Title"), nullptr);
    // Title carried the one Marker of the old scene; the Marker on Spacecrafts belongs to the new
    // one and is still alive.
    EXPECT_EQ(Marker::destroys, 1);
    EXPECT_NE(world.Find("SettingsManager"), nullptr);
    EXPECT_NE(world.Find("UI/Panel"), nullptr);
}

TEST_F(SceneTest, AsynchronousLoadRisesToNineTenthsThenCompletesWhenSwitchedIn) {
    world.scenes().LoadScene("Menu");
    world.Step(0.0);
    auto op = world.scenes().LoadSceneAsync("Flight");
    // Has to be set before the frames run, or the load would switch the scene in once it is built.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 5; ++i) {
        world.Step(0.02);
        progress.push_back(op->progress());
        EXPECT_NE(world.Find("Title"), nullptr) << "the old scene stays until the switch";
        EXPECT_EQ(world.Find("Spacecrafts"), nullptr) << "the new scene is built out of sight";
    }
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_FLOAT_EQ(progress[1], 0.6f);
    EXPECT_FLOAT_EQ(progress[2], 0.9f);
    EXPECT_FLOAT_EQ(progress[4], 0.9f);
    EXPECT_FALSE(op->isDone());
    // The one awake is Title's from the Menu scene; the Marker on Spacecrafts raises the count to
    // 2 after the switch.
    EXPECT_EQ(Marker::awakes, 1) << "components of the new scene wake only when it is switched in";

    op->allowSceneActivation = true;
    world.Step(0.02);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(world.Find("Title"), nullptr);
    EXPECT_NE(world.Find("Spacecrafts"), nullptr);
    EXPECT_EQ(Marker::awakes, 2);
    EXPECT_EQ(world.scenes().activeSceneName(), "Flight");
    // Spacecrafts, WorldManager and UI are the roots; Panel hangs below UI and is not counted.
    EXPECT_EQ(world.rootObjects().size(), 3u);
}

TEST_F(SceneTest, UnknownSceneIsReportedAndChangesNothing) {
    test::LogCapture log;
    world.scenes().LoadScene("Menu");
    world.Step(0.0);
    world.scenes().LoadScene("Nowhere");
    auto op = world.scenes().LoadSceneAsync("Nowhere");
    world.Step(0.0);
    EXPECT_EQ(world.scenes().activeSceneName(), "Menu");
    EXPECT_FALSE(op->isDone());
    // One report from the plain load and one from the asynchronous load.
    EXPECT_EQ(log.count("Scene 'Nowhere' cannot be loaded"), 2);
}

TEST(Template, InstancesAreFreshAndTheKeptTreeStaysInactive) {
    World world;
    Template probe("Probe", [](World& w, Transform* parent) -> GameObject& {
        GameObject& root = w.CreateGameObject("built", parent);
        root.AddComponent<Marker>().value = 42;
        w.CreateGameObject("collider", &root.transform());
        return root;
    });
    Marker::awakes = 0;
    GameObject& kept = probe.instance();
    EXPECT_EQ(&kept, &probe.instance());
    EXPECT_FALSE(kept.activeInHierarchy());
    // The builder wrote the value, so it is there although the kept Marker has never woken.
    EXPECT_EQ(kept.GetComponent<Marker>()->value, 42);
    EXPECT_EQ(Marker::awakes, 0);
    EXPECT_EQ(world.Find("Probe"), nullptr);

    GameObject& construction = world.CreateGameObject("Construction");
    GameObject& copy = probe.Instantiate(&construction.transform());
    // The copy takes the template's name, not the name "built" that the builder gave its root.
    EXPECT_EQ(copy.name(), "Probe");
    EXPECT_NE(&copy, &kept);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(Marker::awakes, 1);
    EXPECT_EQ(copy.transform().childCount(), 1);
    EXPECT_EQ(world.Find("Construction/Probe"), &copy);
}

}  // namespace
}  // namespace engine
