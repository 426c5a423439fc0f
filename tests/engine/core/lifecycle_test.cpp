// The order in which the world calls components, within a frame and over their lives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace {

// All recorders write to this one list, which is what makes the order between different objects
// visible.
std::vector<std::string> events;

// Records every callback as "<name>.<callback>".
class Recorder : public Component {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override {
        // The entry is written before the hook runs, so whatever the hook causes comes after this
        // "Update" in the list.
        Record("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    // Lets a test act in the middle of a frame, such as creating an object or looking at one being
    // destroyed. Left empty, it is skipped.
    std::function<void()> onUpdate;

private:
    void Record(const char* what) { events.push_back(name_ + "." + what); }
    std::string name_;
};

// Takes part in no per-frame phase: only lifecycle callbacks reach it.
class Quiet : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    // The list outlives each test's world, so entries from an earlier test must be dropped before
    // the next one compares the whole list.
    void SetUp() override { events.clear(); }
    World world;
};

TEST_F(LifecycleTest, OneFrameRunsFixedStepsThenUpdateThenLateUpdateInCreationOrder) {
    world.CreateGameObject("a").AddComponent<Recorder>("a");
    world.CreateGameObject("b").AddComponent<Recorder>("b");
    // Awake and OnEnable run inside AddComponent, before any frame. Start waits for the first
    // Step.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    events.clear();

    // 0.02 s is one fixed step, so FixedUpdate appears once per component. Each phase goes through
    // all the objects before the next phase begins.
    world.Step(0.02);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                                "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdate) {
    auto& spawner = world.CreateGameObject("spawner").AddComponent<Recorder>("spawner");
    // The hook runs again in the second frame; without this flag it would add another child there
    // and spoil the expected list.
    bool spawned = false;
    spawner.onUpdate = [&] {
        if (spawned) return;
        spawned = true;
        world.CreateGameObject("child").AddComponent<Recorder>("child");
    };
    events.clear();
    // A step of 0 s runs no fixed steps, which keeps FixedUpdate out of the lists. The child wakes
    // inside the running Update but gets neither Update nor LateUpdate in that frame. Its Start
    // opens the next one.
    world.Step(0.0);  // the spawn happens in this frame's Update
    EXPECT_EQ(events, (std::vector<std::string>{"spawner.Start", "spawner.Update", "child.Awake", "child.OnEnable",
                                                "spawner.LateUpdate"}));
    events.clear();
    world.Step(0.0);
    EXPECT_EQ(events, (std::vector<std::string>{"child.Start", "spawner.Update", "child.Update", "spawner.LateUpdate",
                                                "child.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationBeforeAwake) {
    GameObject& parent = world.CreateGameObject("parent");
    // The parent is switched off before the child exists, so the child is never active in the
    // hierarchy although its own flag stays on. AddComponent then holds back even Awake.
    parent.SetActive(false);
    GameObject& child = world.CreateGameObject("child", &parent.transform());
    child.AddComponent<Recorder>("child");
    world.Step(0.02);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    // Activation reaches the children at once, without a Step. Awake runs a single time in a
    // component's life, so switching off and on again adds only OnDisable and OnEnable. No Start
    // shows up because no frame has run since.
    parent.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.OnDisable", "child.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsItsObjectRunning) {
    auto& a = world.CreateGameObject("a").AddComponent<Recorder>("a");
    // This frame uses up Start, so enabling the component later brings OnEnable but no second
    // Start.
    world.Step(0.0);
    a.setEnabled(false);
    // Cleared after disabling, so that the OnDisable just recorded does not count against the
    // empty list expected below.
    events.clear();
    world.Step(0.02);
    EXPECT_TRUE(events.empty());
    a.setEnabled(true);
    world.Step(0.0);
    EXPECT_EQ(events, (std::vector<std::string>{"a.OnEnable", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameAndThenLeavesNoReference) {
    GameObject& parent = world.CreateGameObject("parent");
    parent.AddComponent<Recorder>("parent");
    GameObject& child = world.CreateGameObject("child", &parent.transform());
    auto& childRecorder = child.AddComponent<Recorder>("child");
    // These references notice when their object goes. From Destroy until the end of the frame they
    // still convert to true while alive() is already false; after that they are null.
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRef(childRecorder);
    world.Step(0.0);
    events.clear();

    bool seenBeingDestroyed = false;
    auto& watcher = world.CreateGameObject("watcher").AddComponent<Recorder>("watcher");
    // The watcher looks from inside the frame, where the child must still be reachable but already
    // marked. Checking childRef first guards the access if it were gone.
    watcher.onUpdate = [&] { seenBeingDestroyed = childRef && childRef->isBeingDestroyed(); };
    world.Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there for the rest of the frame
    EXPECT_TRUE(child.isBeingDestroyed());
    EXPECT_FALSE(parentRef.alive());
    // Lookup by name stops finding the object as soon as Destroy is called, before it is removed.
    EXPECT_EQ(world.Find("parent"), nullptr);

    world.Step(0.0);
    EXPECT_TRUE(seenBeingDestroyed);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(childRef.get(), nullptr);
    // Destroying the parent takes the child with it. Both are disabled before either gets
    // OnDestroy, and the parent comes first in each round.
    const std::vector<std::string> expected{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"};
    std::vector<std::string> teardown;
    // "OnD" matches only OnDisable and OnDestroy among the recorded callbacks, leaving out the
    // watcher's frame entries.
    for (const auto& e : events)
        if (e.find("OnD") != std::string::npos) teardown.push_back(e);
    EXPECT_EQ(teardown, expected);
    // Destroyed components receive no updates in the frame they were destroyed.
    for (const auto& e : events) EXPECT_NE(e, "child.Update");
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    GameObject& object = world.CreateGameObject("object");
    auto& recorder = object.AddComponent<Recorder>("r");
    object.AddComponent<Quiet>();
    // Destroying a component, not its object, is also put off to the end of the frame, hence the
    // Step before the lookups. The other component must survive it.
    world.Destroy(recorder);
    world.Step(0.0);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(object.GetComponent<Quiet>(), nullptr);
    EXPECT_EQ(events.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, ApplicationEventsReachActiveComponentsAndQuitRunsOnce) {
    struct AppWatcher : Component {
        int pauses = 0, resumes = 0, quits = 0;
        // One callback serves both directions: true counts as a pause and false as a resume.
        void OnApplicationPause(bool paused) override { paused ? ++pauses : ++resumes; }
        void OnApplicationQuit() override { ++quits; }
    };
    auto& active = world.CreateGameObject("active").AddComponent<AppWatcher>();
    GameObject& hidden = world.CreateGameObject("hidden");
    auto& inactive = hidden.AddComponent<AppWatcher>();
    hidden.SetActive(false);
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    world.Quit();
    // The second Quit must not reach the components again, so quits stays at 1.
    world.Quit();
    EXPECT_EQ(active.pauses, 1);
    EXPECT_EQ(active.resumes, 1);
    EXPECT_EQ(active.quits, 1);
    EXPECT_EQ(inactive.pauses + inactive.quits, 0);
    EXPECT_TRUE(world.quitting());
}

TEST_F(LifecycleTest, FindSeesActiveObjectsAndTagsInCreationOrder) {
    GameObject& first = world.CreateGameObject("Part");
    first.setTag("RocketPart");
    GameObject& second = world.CreateGameObject("Part");
    second.setTag("RocketPart");
    GameObject& third = world.CreateGameObject("Hidden");
    third.setTag("RocketPart");
    // The third object has the same tag but is inactive, so neither the name nor the tag lookup
    // may return it.
    third.SetActive(false);
    GameObject& holder = world.CreateGameObject("Construction");
    world.CreateGameObject("Engine", &holder.transform());

    EXPECT_EQ(world.Find("Part"), &first);
    EXPECT_EQ(world.Find("Hidden"), nullptr);
    // A slash in the name walks from parent to child, so this finds the Engine below Construction.
    EXPECT_EQ(world.Find("Construction/Engine")->name(), "Engine");
    EXPECT_EQ(world.FindGameObjectsWithTag("RocketPart"), (std::vector<GameObject*>{&first, &second}));
    first.AddComponent<Quiet>();
    third.AddComponent<Quiet>();
    // Inactive objects are left out unless true is passed, so the count goes from 1 to 2.
    EXPECT_EQ(world.FindObjectsOfType<Quiet>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Quiet>(true).size(), 2u);
}

TEST_F(LifecycleTest, ComponentLookupsWalkChildrenAndParents) {
    GameObject& root = world.CreateGameObject("root");
    GameObject& mid = world.CreateGameObject("mid", &root.transform());
    GameObject& leaf = world.CreateGameObject("leaf", &mid.transform());
    // The leaf gets its component before the root does, yet the list below has the root first.
    // Results follow the hierarchy, not the order of adding.
    auto& leafQuiet = leaf.AddComponent<Quiet>();
    auto& rootQuiet = root.AddComponent<Quiet>();
    // Searches in both directions begin with the object itself: root and leaf find their own
    // component, while mid has none and must go down to the leaf or up to the root.
    EXPECT_EQ(root.GetComponentInChildren<Quiet>(), &rootQuiet);
    EXPECT_EQ(mid.GetComponentInChildren<Quiet>(), &leafQuiet);
    EXPECT_EQ(leaf.GetComponentInParent<Quiet>(), &leafQuiet);
    EXPECT_EQ(mid.GetComponentInParent<Quiet>(), &rootQuiet);
    EXPECT_EQ(root.GetComponentsInChildren<Quiet>(), (std::vector<Quiet*>{&rootQuiet, &leafQuiet}));
    leaf.SetActive(false);
    // An inactive child is passed over by default, and passing true brings it back.
    EXPECT_EQ(mid.GetComponentInChildren<Quiet>(), nullptr);
    EXPECT_EQ(mid.GetComponentInChildren<Quiet>(true), &leafQuiet);
}

}  // namespace
}  // namespace engine
