// Compound bodies: the colliders of a body's object and its descendants move as one body, and the
// compound follows its parts as they are removed, switched off, moved, re-layered or re-scaled.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

// A bar standing on two legs, with a weight hanging out past the right leg. Without the right leg
// it tips over to the right.
class TableTest : public PhysicsTest {
protected:
    void SetUp() override {
        Ground();
        table = &Body("Table", {0.0f, 1.25f, 0.0f}, 10.0f);
        rb = table->GetComponent<Rigidbody>();
        Part(*table, "Top", {0.0f, 0.0f, 0.0f}, {3.0f, 0.5f, 1.0f});
        left = &Part(*table, "LeftLeg", {-1.25f, -0.75f, 0.0f}, {0.5f, 1.0f, 1.0f});
        right = &Part(*table, "RightLeg", {1.25f, -0.75f, 0.0f}, {0.5f, 1.0f, 1.0f});
        Part(*table, "Weight", {2.5f, 0.0f, 0.0f}, {1.0f, 0.5f, 1.0f});
    }
    // How far the table has turned about -z (right side down), degrees.
    float TiltRight() const {
        const Vector3 side = table->transform().right();
        return Mathf::Rad2Deg * std::atan2(-side.y, side.x);
    }

    GameObject* table = nullptr;
    Rigidbody* rb = nullptr;
    BoxCollider* left = nullptr;
    BoxCollider* right = nullptr;
};

struct Removal {
    const char* name;
    std::function<void(World&, BoxCollider&)> remove;
};

class RemovedPartTest : public TableTest, public ::testing::WithParamInterface<Removal> {};

TEST_P(RemovedPartTest, ChangesTheCompoundAtTheNextStep) {
    Step(50);
    ASSERT_LT(std::fabs(TiltRight()), 0.2f) << "the table stands on both legs";
    const float comBefore = rb->worldCenterOfMass().x;

    GetParam().remove(world, *right);
    Step();
    // The leg's volume left the body: (-1.25 * 0.5 + 2.5 * 0.5) / 2.5 instead of 1.25 / 3.
    EXPECT_NEAR(rb->worldCenterOfMass().x - comBefore, 0.25f - 1.25f / 3.0f, 0.01f);
    Step(60);
    // It tips over the left leg until the weight touches the ground.
    EXPECT_GT(TiltRight(), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RemovedPartTest,
    ::testing::Values(Removal{"DestroyObject", [](World& w, BoxCollider& c) { w.Destroy(c.gameObject()); }},
                      Removal{"DestroyCollider", [](World& w, BoxCollider& c) { w.Destroy(c); }},
                      Removal{"Deactivate", [](World&, BoxCollider& c) { c.gameObject().SetActive(false); }},
                      Removal{"Disable", [](World&, BoxCollider& c) { c.setEnabled(false); }},
                      Removal{"Reparent", [](World&, BoxCollider& c) {
                          c.transform().SetParent(nullptr);  // a static collider now, put away
                          c.transform().setPosition({20.0f, 0.5f, 0.0f});
                      }}),
    [](const ::testing::TestParamInfo<Removal>& tested) { return std::string(tested.param.name); });

TEST_F(TableTest, PartsMovedRescaledOrAddedReformTheCompound) {
    Step(20);
    // Move the right leg to the left of the centre of mass: the table tips to the right.
    right->transform().setLocalPosition({-0.5f, -0.75f, 0.0f});
    Step(60);
    EXPECT_GT(TiltRight(), 10.0f);

    // A fresh table whose right leg is shrunk to nothing tips the same way.
    world.Destroy(*table);
    Step();
    SetUp();
    Step(20);
    right->transform().setLocalScale({1.0f, 0.01f, 1.0f});
    Step(60);
    EXPECT_GT(TiltRight(), 8.0f);

    // Adding a leg under the weight puts it back on three feet (after a teleport back upright).
    world.Destroy(*table);
    Step();
    SetUp();
    right->transform().setLocalScale({1.0f, 0.01f, 1.0f});
    Part(*table, "ExtraLeg", {2.5f, -0.75f, 0.0f}, {0.5f, 1.0f, 1.0f});
    Step(60);
    EXPECT_LT(std::fabs(TiltRight()), 0.5f);
}

TEST_F(PhysicsTest, CentreOfMassComesFromTheColliderVolumes) {
    GameObject& craft = Body("Craft", {0.0f, 5.0f, 0.0f}, 9.0f);
    Rigidbody& rb = *craft.GetComponent<Rigidbody>();
    Part(craft, "A", {0.0f, 0.0f, 0.0f});
    BoxCollider& b = Part(craft, "B", {2.0f, 0.0f, 0.0f});
    EXPECT_EQ(rb.centerOfMass(), Vector3(1.0f, 0.0f, 0.0f));

    b.setSize({2.0f, 2.0f, 2.0f});  // eight times the volume: (0 * 1 + 2 * 8) / 9
    EXPECT_NEAR(rb.centerOfMass().x, 16.0f / 9.0f, 1e-5f);

    // Parallel axes about that centre, for a body of 9 kg: 1 kg at x = 0, 8 kg at x = 2; a cube of
    // mass m and edge a has m a^2 / 6 about its centre.
    const float d0 = 16.0f / 9.0f, d1 = 2.0f - d0;
    const float own = 1.0f / 6.0f + 8.0f * 4.0f / 6.0f;
    EXPECT_NEAR(rb.inertiaTensor().x, own, 1e-3f);
    EXPECT_NEAR(rb.inertiaTensor().y, own + 1.0f * d0 * d0 + 8.0f * d1 * d1, 1e-3f);

    // The craft's own scale scales the part offsets: the centre stays at the same local point.
    craft.transform().setLocalScale({2.0f, 2.0f, 2.0f});
    EXPECT_NEAR(rb.centerOfMass().x, 16.0f / 9.0f, 1e-5f);
    EXPECT_NEAR(rb.worldCenterOfMass().x, 32.0f / 9.0f, 1e-5f);

    // An explicit centre wins until reset.
    rb.setCenterOfMass({0.0f, 0.0f, 0.0f});
    b.setSize(Vector3::one());
    EXPECT_EQ(rb.centerOfMass(), Vector3::zero());
    rb.ResetCenterOfMass();
    EXPECT_NEAR(rb.centerOfMass().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, APartReparentedToAnotherBodyJoinsIt) {
    Physics::setGravity(Vector3::zero());
    GameObject& a = Body("A", {0.0f, 0.0f, 0.0f});
    GameObject& b = Body("B", {10.0f, 0.0f, 0.0f});
    Part(a, "Core", Vector3::zero());
    BoxCollider& moved = Part(a, "Moved", {0.0f, 3.0f, 0.0f});
    Part(b, "Core", Vector3::zero());
    b.GetComponent<Rigidbody>()->setVelocity({0.0f, 0.0f, 1.0f});
    Step();

    moved.transform().SetParent(&b.transform());  // keeps its world place, 10 m from B's centre
    EXPECT_EQ(moved.attachedRigidbody(), b.GetComponent<Rigidbody>());
    Step(50);
    // It travels with B now: 50 steps at 1 m/s.
    EXPECT_NEAR(moved.transform().position().z, 1.0f, 1e-4f);
    EXPECT_NEAR(b.transform().position().z, 1.02f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 10.0f, moved.transform().position().z}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider.get(), &moved);
    EXPECT_EQ(hit.rigidbody.get(), b.GetComponent<Rigidbody>());
    EXPECT_EQ(a.transform().position(), Vector3::zero());
}

}  // namespace
}  // namespace engine::test
