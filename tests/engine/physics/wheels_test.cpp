// Wheel colliders: the suspension holds the body at the height its spring gives, the motor drives
// it along its forward axis, the brakes stop it and the steering turns it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

// A 100 kg cart with four wheels at the corners of its chassis, facing +x (turned 90 degrees).
class CartTest : public PhysicsTest {
protected:
    static constexpr float kMass = 100.0f;
    static constexpr float kRadius = 0.3f;
    static constexpr float kTravel = 0.3f;
    static constexpr float kSpring = 20000.0f;

    void SetUp() override {
        Ground();
        cart = &Body("Cart", {0.0f, 0.6f, 0.0f}, kMass);
        cart->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
        rb = cart->GetComponent<Rigidbody>();
        Part(*cart, "Chassis", {0.0f, 0.5f, 0.0f}, {1.6f, 0.4f, 2.4f});
        for (float x : {-0.8f, 0.8f})
            for (float z : {-1.2f, 1.2f}) {
                GameObject& mount = world.CreateGameObject("Wheel", &cart->transform());
                mount.transform().setLocalPosition({x, 0.0f, z});
                auto& wheel = mount.AddComponent<WheelCollider>();
                wheel.setRadius(kRadius);
                wheel.setSuspensionDistance(kTravel);
                wheel.setSuspensionSpring({kSpring, 2000.0f, 0.5f});
                wheels.push_back(&wheel);
            }
    }

    // Mount height over the ground when each wheel carries a quarter of the weight.
    static float RestHeight() { return kRadius + 0.5f * kTravel - kMass * 9.81f / 4.0f / kSpring; }

    GameObject* cart = nullptr;
    Rigidbody* rb = nullptr;
    std::vector<WheelCollider*> wheels;
};

TEST_F(CartTest, SuspensionHoldsTheBodyAtTheHeightOfItsSpring) {
    Step(150);
    EXPECT_NEAR(cart->transform().position().y, RestHeight(), 0.002f);
    EXPECT_LT(rb->velocity().magnitude(), 0.01f);
    for (WheelCollider* wheel : wheels) {
        EXPECT_TRUE(wheel->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, kMass * 9.81f / 4.0f, 5.0f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        Vector3 position;
        Quaternion rotation;
        wheel->GetWorldPose(position, rotation);
        EXPECT_NEAR(position.y, kRadius, 0.002f);  // the drawn wheel sits on the ground
    }
}

TEST_F(CartTest, MotorTorqueDrivesForwardAndBrakesStop) {
    Step(100);
    // 25 N*m over 0.3 m on each wheel: 4 * 83 N on 100 kg, within the grip of every wheel even
    // with the weight shifted to the rear ones.
    for (WheelCollider* wheel : wheels) wheel->setMotorTorque(25.0f);
    Step(50);
    const Vector3 v = rb->velocity();
    const float expected = 4.0f * 25.0f / kRadius / kMass * 1.0f;  // after one second
    EXPECT_NEAR(v.x, expected, 0.05f * expected) << "forward is +x for this cart";
    EXPECT_NEAR(v.z, 0.0f, 0.01f);
    EXPECT_GT(wheels[0]->rpm(), 0.0f);
    EXPECT_GT(cart->transform().position().x, 1.5f);

    // Too much torque for the grip: the wheels spin and push with the sliding friction only.
    for (WheelCollider* wheel : wheels) wheel->setMotorTorque(400.0f);
    const float before = rb->velocity().x;
    Step(25);
    EXPECT_NEAR(rb->velocity().x - before, 0.5f * 9.81f * 0.5f, 0.25f);  // asymptote 0.5 for 0.5 s

    for (WheelCollider* wheel : wheels) {
        wheel->setMotorTorque(0.0f);
        wheel->setBrakeTorque(300.0f);
    }
    Step(150);
    EXPECT_LT(rb->velocity().magnitude(), 0.02f);
    for (WheelCollider* wheel : wheels) EXPECT_NEAR(wheel->rpm(), 0.0f, 0.1f);
}

TEST_F(CartTest, SteeringTurnsTheCartRight) {
    Step(100);
    for (WheelCollider* wheel : wheels) wheel->setMotorTorque(30.0f);
    for (WheelCollider* wheel : wheels)
        if (wheel->transform().localPosition().z > 0.0f) wheel->setSteerAngle(20.0f);
    const float heading = cart->transform().eulerAngles().y;
    Step(100);
    // A positive steering angle turns right: about +y, from +x towards -z.
    EXPECT_GT(cart->transform().eulerAngles().y, heading + 10.0f);
    EXPECT_LT(cart->transform().position().z, -0.2f);
}

TEST_F(CartTest, AWheelInTheAirHangsAtFullTravel) {
    cart->transform().setPosition({0.0f, 5.0f, 0.0f});
    rb->setUseGravity(false);
    Step();
    for (WheelCollider* wheel : wheels) {
        EXPECT_FALSE(wheel->isGrounded());
        WheelHit hit;
        EXPECT_FALSE(wheel->GetGroundHit(hit));
        Vector3 position;
        Quaternion rotation;
        wheel->GetWorldPose(position, rotation);
        EXPECT_NEAR(position.y, 5.0f - kTravel, 1e-4f);
    }
    EXPECT_EQ(rb->velocity(), Vector3::zero());
}

}  // namespace
}  // namespace engine::test
