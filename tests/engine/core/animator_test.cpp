// The animator: which state plays for which flags, restarting on a change, holding the last
// pose, standing still when disabled, and game or real time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Animator.h"
#include "engine/core/Time.h"
#include "tests/support/SceneFixture.h"

namespace engine {
namespace {

// An animator whose clips write their name and time into `pose`: "Open" (1 s) for the flag
// "Open" and "Close" (0.5 s) for "Close", added in that order.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        animator = &f.world.CreateGameObject("Door").AddComponent<Animator>();
        for (auto [name, length] : {std::pair{"Open", 1.0f}, std::pair{"Close", 0.5f}})
            animator->AddState(name, {name, length, [this, n = std::string(name)](GameObject&, float t) { pose = {n, t}; }});
    }
    ~AnimatorTest() override { Time::setTimeScale(1.0f); }

    struct Pose {
        std::string clip;
        float time = -1.0f;
    };
    test::SceneFixture f;
    Animator* animator = nullptr;
    Pose pose;
};

TEST_F(AnimatorTest, PlaysTheFirstStateWhoseFlagIsOnFromItsStart) {
    f.Step();
    EXPECT_EQ(animator->currentClip(), nullptr);
    EXPECT_EQ(pose.time, -1.0f);
    animator->SetBool("Open", true);
    f.Step();
    EXPECT_EQ(pose.clip, "Open");
    EXPECT_EQ(pose.time, 0.0f);
    f.Step(10);
    EXPECT_NEAR(pose.time, 0.2f, 1e-5f);
    animator->SetBool("Close", true);  // "Open" comes first and is still on
    f.Step();
    EXPECT_EQ(pose.clip, "Open");
    animator->SetBool("Open", false);
    f.Step();
    EXPECT_EQ(pose.clip, "Close");
    EXPECT_EQ(pose.time, 0.0f);
    EXPECT_EQ(animator->currentClip()->name, "Close");
}

TEST_F(AnimatorTest, HoldsTheLastPoseOnceTheClipHasPlayed) {
    animator->SetBool("Close", true);
    f.Step(100);
    EXPECT_EQ(pose.clip, "Close");
    EXPECT_EQ(pose.time, 0.5f);
    EXPECT_EQ(animator->currentTime(), 0.5f);
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStill) {
    animator->SetBool("Open", true);
    f.Step(5);
    animator->setEnabled(false);
    const float t = pose.time;
    f.Step(10);
    EXPECT_EQ(pose.time, t);
}

TEST_F(AnimatorTest, RunsInGameTimeUnlessToldToUseRealTime) {
    Time::setTimeScale(0.0f);
    animator->SetBool("Open", true);
    f.Step(10);
    EXPECT_EQ(pose.time, 0.0f);
    animator->unscaledTime = true;
    f.Step(10);
    EXPECT_NEAR(pose.time, 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, UnknownFlagsReadFalse) {
    EXPECT_FALSE(animator->GetBool("Spin"));
    animator->SetBool("Spin", true);
    EXPECT_TRUE(animator->GetBool("Spin"));
    f.Step();
    EXPECT_EQ(animator->currentClip(), nullptr);
}

}  // namespace
}  // namespace engine
