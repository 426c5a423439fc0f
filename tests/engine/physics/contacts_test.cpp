// Contact callbacks: which part touched what, the impact velocity, the enter / stay / exit
// sequence, and the layer collision matrix down to single parts of a compound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

// A lander of a body box with a foot below it, dropped from rest so that its foot meets the pad
// at about sqrt(2 g h).
class LanderTest : public PhysicsTest {
protected:
    void SetUp() override {
        pad = &Ground("Pad");
        padLog = &pad->AddComponent<ContactLog>();
        lander = &Body("Lander", {0.0f, 2.0f + kDrop, 0.0f}, 4.0f);  // the sole is 2 m below
        hull = &Part(*lander, "Hull", Vector3::zero(), {2.0f, 2.0f, 2.0f});
        foot = &Part(*lander, "Foot", {0.0f, -1.5f, 0.0f}, {0.5f, 1.0f, 0.5f});
        log = &lander->AddComponent<ContactLog>();
    }

    static constexpr float kDrop = 1.0f;  // m from the foot's sole to the pad
    GameObject* pad = nullptr;
    GameObject* lander = nullptr;
    BoxCollider* hull = nullptr;
    BoxCollider* foot = nullptr;
    ContactLog* log = nullptr;
    ContactLog* padLog = nullptr;
};

TEST_F(LanderTest, ContactNamesTheTouchingPartAndTheImpactVelocity) {
    Step(60);
    ASSERT_EQ(log->Count("Enter"), 1);
    const Collision& c = log->First("Enter")->collision;
    EXPECT_EQ(c.collider.get(), pad->GetComponent<BoxCollider>());
    EXPECT_EQ(c.gameObject.get(), pad);
    EXPECT_FALSE(c.rigidbody);
    EXPECT_EQ(c.transform(), &pad->transform());
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_EQ(p.thisCollider.get(), foot) << "only the foot reaches the pad";
        EXPECT_EQ(p.otherCollider.get(), pad->GetComponent<BoxCollider>());
        EXPECT_GT(p.normal.y, 0.999f);  // from the pad towards the lander
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_LE(std::fabs(p.point.x), 0.26f);
    }
    // The pad moves up towards the falling lander at the impact speed.
    const float impact = std::sqrt(2.0f * 9.81f * kDrop);
    EXPECT_NEAR(c.relativeVelocity.y, impact, 0.1f * impact);
    EXPECT_NEAR(c.relativeVelocity.x, 0.0f, 1e-3f);

    // The pad hears of it too, from its side.
    ASSERT_EQ(padLog->Count("Enter"), 1);
    const Collision& p = padLog->First("Enter")->collision;
    EXPECT_EQ(p.collider.get(), foot);
    EXPECT_EQ(p.gameObject.get(), &foot->gameObject());
    EXPECT_EQ(p.rigidbody.get(), lander->GetComponent<Rigidbody>());
    EXPECT_NEAR(p.relativeVelocity.y, -c.relativeVelocity.y, 1e-5f);
    EXPECT_EQ(p.contacts.front().thisCollider.get(), pad->GetComponent<BoxCollider>());
    EXPECT_LT(p.contacts.front().normal.y, -0.999f);
}

TEST_F(LanderTest, EnterStaysWhileTouchingThenExitsOnce) {
    Step(60);
    ASSERT_EQ(log->Count("Enter"), 1);
    const int stays = log->Count("Stay");
    EXPECT_GT(stays, 30);
    // Every event after the enter is a stay: no flicker while resting.
    bool afterEnter = false;
    for (const ContactLog::Event& e : log->events) {
        if (afterEnter) {
            EXPECT_EQ(e.kind, "Stay");
        }
        afterEnter = afterEnter || e.kind == "Enter";
    }
    log->events.clear();
    lander->transform().setPosition({0.0f, 10.0f, 0.0f});
    Step();
    ASSERT_EQ(log->events.size(), 1u);
    EXPECT_EQ(log->events[0].kind, "Exit");
    EXPECT_EQ(log->events[0].collision.gameObject.get(), pad);
    EXPECT_TRUE(log->events[0].collision.contacts.empty());
    Step(5);
    EXPECT_EQ(log->events.size(), 1u);

    // Switching the pad's collider off ends the contact as well.
    lander->transform().setPosition({0.0f, 2.0f, 0.0f});
    Step(10);
    ASSERT_EQ(log->Count("Enter"), 1);
    log->events.clear();
    pad->GetComponent<BoxCollider>()->setEnabled(false);
    Step();
    ASSERT_FALSE(log->events.empty());
    EXPECT_EQ(log->events[0].kind, "Exit");
    EXPECT_EQ(log->events[0].collision.collider.get(), pad->GetComponent<BoxCollider>());
    EXPECT_EQ(log->Count("Stay") + log->Count("Enter"), 0);
}

TEST_F(LanderTest, ContactsBetweenTwoBodiesNameThePartsOnBothSides) {
    GameObject& crate = Body("Crate", {0.0f, 0.5f, 0.0f}, 50.0f);
    BoxCollider& lid = Part(crate, "Lid", {0.0f, 0.25f, 0.0f}, {1.0f, 0.5f, 1.0f});
    Part(crate, "Base", {0.0f, -0.25f, 0.0f}, {1.0f, 0.5f, 1.0f});
    auto& crateLog = crate.AddComponent<ContactLog>();
    Step(60);
    const ContactLog::Event* enter = nullptr;
    for (const ContactLog::Event& e : log->events)
        if (e.kind == "Enter" && e.collision.rigidbody.get() == crate.GetComponent<Rigidbody>()) enter = &e;
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->collision.collider.get(), &lid);
    for (const ContactPoint& p : enter->collision.contacts) {
        EXPECT_EQ(p.thisCollider.get(), foot);
        EXPECT_EQ(p.otherCollider.get(), &lid);
    }
    bool crateHeardTheFoot = false;
    for (const ContactLog::Event& e : crateLog.events)
        if (e.kind == "Enter" && e.collision.collider.get() == foot) {
            crateHeardTheFoot = true;
            EXPECT_EQ(e.collision.contacts.front().thisCollider.get(), &lid);
        }
    EXPECT_TRUE(crateHeardTheFoot);
}

TEST_F(LanderTest, IgnoredLayersDoNotTouchDownToSinglePartsOfACompound) {
    pad->setLayer(10);
    foot->gameObject().setLayer(18);
    hull->gameObject().setLayer(13);
    Physics::IgnoreLayerCollision(18, 10);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 18));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(13, 10));
    Step(80);
    // The foot passes into the pad; the hull lands on it.
    EXPECT_NEAR(lander->transform().position().y, 1.0f, 0.03f);
    for (const ContactLog::Event& e : log->events)
        for (const ContactPoint& p : e.collision.contacts) EXPECT_EQ(p.thisCollider.get(), hull);
    ASSERT_GE(log->Count("Enter"), 1);

    // Ignoring the hull's layer too lets the whole lander fall through.
    Physics::IgnoreLayerCollision(13, 10);
    Step(30);
    EXPECT_LT(lander->transform().position().y, 0.0f);
    EXPECT_EQ(log->events.back().kind, "Exit");
}

}  // namespace
}  // namespace engine::test
