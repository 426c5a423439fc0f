// Rigid bodies: resting contact, kinematic bodies, forces and torques in our left-handed axes,
// mass properties, damping, teleports and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

using BodiesTest = PhysicsTest;

TEST_F(BodiesTest, BoxDroppedOnStaticBoxComesToRestOnIt) {
    GameObject& base = world.CreateGameObject("Base");
    base.transform().setPosition({0.0f, 0.5f, 0.0f});
    base.AddComponent<BoxCollider>().setSize({3.0f, 1.0f, 3.0f});
    GameObject& box = Body("Box", {0.2f, 4.0f, -0.1f});
    box.AddComponent<BoxCollider>();

    Step(150);
    const Rigidbody& rb = *box.GetComponent<Rigidbody>();
    EXPECT_NEAR(box.transform().position().y, 1.5f, 0.02f);  // base top at 1, half a box above it
    EXPECT_NEAR(box.transform().position().x, 0.2f, 0.01f);
    EXPECT_NEAR(box.transform().position().z, -0.1f, 0.01f);
    EXPECT_LT(Quaternion::Angle(box.transform().rotation(), Quaternion::identity()), 1.0f);
    EXPECT_LT(rb.velocity().magnitude(), 0.05f);
    EXPECT_EQ(base.transform().position(), Vector3(0.0f, 0.5f, 0.0f));
}

TEST_F(BodiesTest, KinematicBodyIsNotPushedButPushesDynamicOnes) {
    Ground();
    GameObject& pusher = Body("Pusher", {-3.0f, 0.5f, 0.0f});
    Rigidbody& kinematic = *pusher.GetComponent<Rigidbody>();
    kinematic.setIsKinematic(true);
    pusher.AddComponent<BoxCollider>();
    GameObject& crate = Body("Crate", {-1.0f, 0.5f, 0.0f});
    crate.AddComponent<BoxCollider>();
    // A heavy dynamic body thrown at the kinematic one from the other side.
    GameObject& ram = Body("Ram", {-6.0f, 0.5f, 0.0f}, 50.0f);
    ram.AddComponent<BoxCollider>();
    ram.GetComponent<Rigidbody>()->setVelocity({5.0f, 0.0f, 0.0f});
    Step(5);

    for (int i = 1; i <= 50; ++i) {
        const Vector3 target(-3.0f + 0.05f * static_cast<float>(i), 0.5f, 0.0f);
        kinematic.MovePosition(target);
        Step();
        ASSERT_EQ(pusher.transform().position(), target) << "step " << i;
        ASSERT_LT(Quaternion::Angle(pusher.transform().rotation(), Quaternion::identity()), 1e-3f);
    }
    // The pusher went from -3 to -0.5; the crate, 1 m wide like it, was pushed ahead of it.
    EXPECT_GT(crate.transform().position().x, 0.45f);
    EXPECT_LT(ram.transform().position().x, pusher.transform().position().x - 0.9f);
}

// A force at a point off the centre of mass turns the body so that the point of application
// swings along the force; the angular velocity is Cross(offset, force) / I, with Vector3::Cross.
struct OffCentreCase {
    Vector3 force;
    Vector3 offset;
    Vector3 angularAxis;  // the expected direction of the angular velocity
};

class OffCentreForceTest : public BodiesTest, public ::testing::WithParamInterface<OffCentreCase> {};

TEST_P(OffCentreForceTest, TurnsTheBodyTheWayTheForcePushesThePoint) {
    const OffCentreCase& c = GetParam();
    Physics::setGravity(Vector3::zero());
    GameObject& body = Body("Body", Vector3::zero());
    body.AddComponent<BoxCollider>();
    Rigidbody& rb = *body.GetComponent<Rigidbody>();
    rb.setAngularDrag(0.0f);
    rb.AddForceAtPosition(c.force, c.offset, ForceMode::Impulse);
    Step();

    const Vector3 w = rb.angularVelocity();
    EXPECT_GT(Vector3::Dot(w.normalized(), c.angularAxis), 0.9999f) << w.x << " " << w.y << " " << w.z;
    // A unit cube of 1 kg: I = 1/6 about every axis.
    EXPECT_NEAR(w.magnitude(), 6.0f * Vector3::Cross(c.offset, c.force).magnitude(), 1e-3f);
    EXPECT_NEAR(Vector3::Dot(rb.velocity(), c.force.normalized()), c.force.magnitude(), 1e-4f);

    Step(10);
    // The point of application moved along the force more than the centre did.
    const Vector3 arm = body.transform().TransformPoint(c.offset) - body.transform().position();
    EXPECT_GT(Vector3::Dot(arm - c.offset, c.force), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    LeftHandedAxes, OffCentreForceTest,
    ::testing::Values(
        // Push the top to the right: it tips over to the right, turning about -z.
        OffCentreCase{{1.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, -1.0f}},
        // Push the top forward: it tips forward, turning about +x.
        OffCentreCase{{0.0f, 0.0f, 1.0f}, {0.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        // Push the nose to the right: it turns right (yaw), about +y.
        OffCentreCase{{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.5f}, {0.0f, 1.0f, 0.0f}}));

TEST_F(BodiesTest, CentreOfMassAndInertiaTakeEffect) {
    Physics::setGravity(Vector3::zero());
    GameObject& body = Body("Body", {2.0f, 0.0f, 0.0f}, 12.0f);
    body.AddComponent<BoxCollider>().setSize({1.0f, 2.0f, 3.0f});
    Rigidbody& rb = *body.GetComponent<Rigidbody>();
    rb.setAngularDrag(0.0f);

    // Computed from the box: I = m (b^2 + c^2) / 12 about each axis.
    EXPECT_EQ(rb.inertiaTensor(), Vector3(13.0f, 10.0f, 5.0f));
    EXPECT_EQ(rb.centerOfMass(), Vector3::zero());

    // A force through the object's origin turns a body whose centre of mass is elsewhere.
    rb.setCenterOfMass({0.0f, -0.5f, 0.0f});
    EXPECT_EQ(rb.worldCenterOfMass(), Vector3(2.0f, -0.5f, 0.0f));
    rb.setInertiaTensor({1.0f, 2.0f, 4.0f});
    rb.AddForceAtPosition({4.0f, 0.0f, 0.0f}, body.transform().position(), ForceMode::Impulse);
    Step();
    // Torque impulse Cross((0, 0.5, 0), (4, 0, 0)) = (0, 0, -2) over Izz = 4.
    EXPECT_NEAR(rb.angularVelocity().z, -0.5f, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().x, 0.0f, 1e-5f);

    // The principal axes turned 90 degrees about z put the x moment (1) on the world y axis.
    rb.setAngularVelocity(Vector3::zero());
    rb.setInertiaTensorRotation(Quaternion::AngleAxis(90.0f, Vector3::forward()));
    body.transform().setRotation(Quaternion::identity());
    rb.AddTorque({0.0f, 1.0f, 0.0f}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(rb.angularVelocity().y, 1.0f, 1e-4f);

    rb.ResetInertiaTensor();
    rb.setAngularVelocity(Vector3::zero());
    body.transform().setRotation(Quaternion::identity());
    rb.AddTorque({0.0f, 1.0f, 0.0f}, ForceMode::Impulse);
    Step();
    // Back to the box's own moments, about the centre of mass set above: Iyy = 10 + 12 * 0 (the
    // offset lies along y) = 10.
    EXPECT_NEAR(rb.angularVelocity().y, 0.1f, 1e-4f);
}

// One step of each force mode on a 2 kg unit cube (I = 1/3 about every axis), without gravity.
struct ModeCase {
    ForceMode mode;
    float linear;   // m/s gained from 10 N (or its mode's equivalent)
    float angular;  // rad/s gained from 10 N*m
};

class ForceModeTest : public BodiesTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModeTest, EachModeChangesTheVelocitiesByItsOwnRule) {
    Physics::setGravity(Vector3::zero());
    GameObject& body = Body("Body", Vector3::zero(), 2.0f);
    body.AddComponent<BoxCollider>();
    Rigidbody& rb = *body.GetComponent<Rigidbody>();
    rb.setAngularDrag(0.0f);
    rb.AddForce({10.0f, 0.0f, 0.0f}, GetParam().mode);
    rb.AddRelativeTorque({0.0f, 10.0f, 0.0f}, GetParam().mode);
    EXPECT_EQ(rb.velocity(), Vector3::zero()) << "forces act in the next step";
    Step();
    EXPECT_NEAR(rb.velocity().x, GetParam().linear, 1e-4f * GetParam().linear);
    EXPECT_NEAR(rb.angularVelocity().y, GetParam().angular, 1e-4f * GetParam().angular);
    Step();
    EXPECT_NEAR(rb.velocity().x, GetParam().linear, 1e-4f * GetParam().linear) << "and are then cleared";
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ModeCase{ForceMode::Force, 10.0f / 2.0f * 0.02f, 10.0f * 3.0f * 0.02f},
                                           ModeCase{ForceMode::Acceleration, 10.0f * 0.02f, 10.0f * 0.02f},
                                           ModeCase{ForceMode::Impulse, 10.0f / 2.0f, 10.0f * 3.0f},
                                           ModeCase{ForceMode::VelocityChange, 10.0f, 10.0f}));

TEST_F(BodiesTest, KinematicFlagSwitchesBetweenPlacedAndSimulated) {
    GameObject& body = Body("Body", {0.0f, 10.0f, 0.0f});
    body.AddComponent<SphereCollider>();
    Rigidbody& rb = *body.GetComponent<Rigidbody>();
    rb.setIsKinematic(true);
    rb.setVelocity({1.0f, 0.0f, 0.0f});
    Step(10);
    EXPECT_EQ(body.transform().position(), Vector3(0.0f, 10.0f, 0.0f)) << "neither gravity nor velocity move it";
    rb.setIsKinematic(false);
    Step(10);
    EXPECT_NEAR(body.transform().position().x, 0.2f, 1e-4f);
    EXPECT_LT(body.transform().position().y, 10.0f);
}

TEST(PhysicsWorldTest, ComponentsMadeBeforeThePhysicsWorldJoinIt) {
    World world;
    GameObject& ground = world.CreateGameObject("Ground");
    ground.AddComponent<BoxCollider>().setSize({10.0f, 1.0f, 10.0f});
    GameObject& ball = world.CreateGameObject("Ball");
    ball.transform().setPosition({0.0f, 3.0f, 0.0f});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    PhysicsWorld physics(world);
    EXPECT_EQ(PhysicsWorld::current(), &physics);
    for (int i = 0; i < 100; ++i) world.Step(0.02);
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.02f);
}

TEST_F(BodiesTest, ABodyAddedToAnObjectTakesItsCollidersAlongAndLeavesThemWhenRemoved) {
    GameObject& crate = world.CreateGameObject("Crate");
    crate.transform().setPosition({0.0f, 5.0f, 0.0f});
    crate.AddComponent<BoxCollider>();
    Step(10);
    EXPECT_EQ(crate.transform().position().y, 5.0f) << "a static collider stays put";
    Rigidbody& rb = crate.AddComponent<Rigidbody>();
    Step(10);
    EXPECT_LT(crate.transform().position().y, 4.9f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 20.0f, 0.0f}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    rb.setEnabled(false);
    const float y = crate.transform().position().y;
    Step(10);
    EXPECT_EQ(crate.transform().position().y, y);
    ASSERT_TRUE(Physics::Raycast({0.0f, 20.0f, 0.0f}, Vector3::down(), hit));
    EXPECT_FALSE(hit.rigidbody);
}

struct DampingCase {
    float drag;
    float angularDrag;
    int steps;
};

class DampingTest : public BodiesTest, public ::testing::WithParamInterface<DampingCase> {};

TEST_P(DampingTest, EachStepDividesTheVelocitiesByOnePlusCoefficientTimesStep) {
    const DampingCase& c = GetParam();
    Physics::setGravity(Vector3::zero());
    GameObject& ball = Body("Ball", Vector3::zero());
    ball.AddComponent<SphereCollider>();
    Rigidbody& rb = *ball.GetComponent<Rigidbody>();
    rb.setDrag(c.drag);
    rb.setAngularDrag(c.angularDrag);
    rb.setVelocity({10.0f, 0.0f, 0.0f});
    rb.setAngularVelocity({0.0f, 0.0f, 2.0f});
    Step(c.steps);
    const double dt = 0.02;
    EXPECT_NEAR(rb.velocity().x, 10.0 / std::pow(1.0 + c.drag * dt, c.steps), 1e-4);
    EXPECT_NEAR(rb.angularVelocity().z, 2.0 / std::pow(1.0 + c.angularDrag * dt, c.steps), 1e-5);
    double x = 0.0;
    for (int i = 1; i <= c.steps; ++i) x += 10.0 / std::pow(1.0 + c.drag * dt, i) * dt;
    EXPECT_NEAR(ball.transform().position().x, x, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Coefficients, DampingTest,
                         ::testing::Values(DampingCase{0.0f, 0.0f, 10}, DampingCase{0.5f, 0.05f, 50},
                                           DampingCase{5.0f, 2.0f, 25}, DampingCase{50.0f, 100.0f, 5}));

TEST_F(BodiesTest, MovingTheTransformOrAnAncestorTeleportsTheBodyKeepingItsVelocity) {
    Physics::setGravity(Vector3::zero());
    GameObject& universe = world.CreateGameObject("Universe");
    GameObject& craft = world.CreateGameObject("Craft", &universe.transform());
    Rigidbody& rb = craft.AddComponent<Rigidbody>();
    craft.AddComponent<SphereCollider>();
    rb.setVelocity({1.0f, 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(craft.transform().position().x, 0.02f, 1e-6f);

    craft.transform().setPosition({5.0f, 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(craft.transform().position().x, 5.02f, 1e-5f);
    EXPECT_EQ(rb.velocity(), Vector3(1.0f, 0.0f, 0.0f));

    // The scene moved under the body: it keeps its place relative to its parent, plus its motion.
    universe.transform().setPosition({-100.0f, 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(craft.transform().position().x, -94.96f, 1e-4f);
    EXPECT_NEAR(craft.transform().localPosition().x, 5.04f, 1e-4f);
}

TEST_F(BodiesTest, GravityActsOnlyOnBodiesThatUseIt) {
    GameObject& falling = Body("Falling", {0.0f, 10.0f, 0.0f});
    GameObject& floating = Body("Floating", {5.0f, 10.0f, 0.0f});
    floating.GetComponent<Rigidbody>()->setUseGravity(false);
    Step(50);
    EXPECT_NEAR(falling.GetComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3f);
    EXPECT_EQ(floating.transform().position(), Vector3(5.0f, 10.0f, 0.0f));

    Physics::setGravity(Vector3::zero());
    const Vector3 v = falling.GetComponent<Rigidbody>()->velocity();
    Step(10);
    EXPECT_EQ(falling.GetComponent<Rigidbody>()->velocity(), v);
}

TEST_F(BodiesTest, NonFiniteValuesAreRefusedAndThePreviousOnesKept) {
    LogCapture log;
    GameObject& body = Body("Probe", {0.0f, 3.0f, 0.0f}, 2.0f);
    Rigidbody& rb = *body.GetComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setVelocity({1.0f, 0.0f, 0.0f});
    rb.setVelocity({NAN, 0.0f, 0.0f});
    rb.setMass(-1.0f);
    rb.AddForce({INFINITY, 0.0f, 0.0f});
    EXPECT_EQ(rb.velocity(), Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(rb.mass(), 2.0f);
    EXPECT_TRUE(log.contains("Rigidbody on 'Probe': velocity (nan"));
    EXPECT_TRUE(log.contains("Rigidbody on 'Probe': mass -1.000000 ignored"));
    Step();
    EXPECT_NEAR(body.transform().position().x, 0.02f, 1e-6f);

    body.transform().setPosition({NAN, 0.0f, 0.0f});
    Step();
    EXPECT_TRUE(log.contains("Rigidbody on 'Probe': its Transform was given a non-finite pose"));
    EXPECT_TRUE(body.transform().position().isFinite());
    EXPECT_NEAR(body.transform().position().x, 0.04f, 1e-6f);
}

// Poses and velocities of every body after every step, as raw bits.
std::vector<float> RunScene() {
    World world;
    PhysicsWorld physics(world);
    GameObject& ground = world.CreateGameObject("Ground");
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().setSize({30.0f, 1.0f, 30.0f});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
        GameObject& o = world.CreateGameObject("Box");
        o.transform().setPosition({0.3f * static_cast<float>(i % 2), 0.6f + 1.05f * static_cast<float>(i), 0.0f});
        o.transform().setEulerAngles({0.0f, 15.0f * static_cast<float>(i), 3.0f});
        o.AddComponent<BoxCollider>();
        bodies.push_back(&o.AddComponent<Rigidbody>());
    }
    GameObject& craft = world.CreateGameObject("Craft");
    craft.transform().setPosition({4.0f, 3.0f, 0.0f});
    bodies.push_back(&craft.AddComponent<Rigidbody>());
    for (int i = 0; i < 5; ++i) {
        GameObject& part = world.CreateGameObject("Part", &craft.transform());
        part.transform().setLocalPosition({0.0f, 0.8f * static_cast<float>(i), 0.1f * static_cast<float>(i)});
        part.AddComponent<CapsuleCollider>().setRadius(0.4f);
    }
    std::vector<float> out;
    for (int frame = 0; frame < 200; ++frame) {
        bodies.back()->AddForceAtPosition({3.0f, 0.0f, 1.0f}, craft.transform().TransformPoint({0.0f, 2.0f, 0.0f}));
        world.Step(0.02);
        for (const Rigidbody* rb : bodies) {
            const Vector3 p = rb->transform().position();
            const Quaternion q = rb->transform().rotation();
            const Vector3 v = rb->velocity();
            const Vector3 w = rb->angularVelocity();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z});
        }
    }
    return out;
}

TEST(PhysicsDeterminismTest, TheSameSceneRunTwiceGivesBitIdenticalStates) {
    const std::vector<float> first = RunScene();
    const std::vector<float> second = RunScene();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The scene does move (a stack collapsing, a craft pushed along).
    EXPECT_NE(first[first.size() - 13], first[13 * 6]);
}

}  // namespace
}  // namespace engine::test
