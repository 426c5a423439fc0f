// A launched vehicle on its pad: it must stand calm and rigid at the normal rate of time, and
// leave the pad when pushed harder than its weight, not before.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "tests/game/flight/FlightFixture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;

TEST(LaunchPad, AnExampleDesignStandsStillOnItsPadForAMinute) {
    test::FlightScene f;
    engine::GameObject& root = f.Launch("Sky Hopper", kDefaultLaunchSite);
    PartGravity& body = *root.GetComponent<PartGravity>();
    f.Start();
    f.RunFor(1.0);  // settle onto the pad
    ASSERT_EQ(RocketManagement::PhysicsRegime, RocketManagement::PhysicsRegimeTypes::Rigid);
    EXPECT_EQ(body.state, "Landed");
    EXPECT_TRUE(body.hasLanded);
    const DoubleVector3 start = body.position;
    const engine::Quaternion turn = root.transform().rotation();
    f.RunFor(60.0);
    EXPECT_EQ(body.state, "Landed");
    EXPECT_LT(DoubleVector3::Distance(body.position, start), 0.01) << "m drifted in 60 s";
    EXPECT_LT(engine::Quaternion::Angle(turn, root.transform().rotation()), 0.01f) << "degrees turned in 60 s";
    EXPECT_TRUE(f.losses.empty());
    EXPECT_EQ(root.transform().childCount(), static_cast<int>(body.parts.size()));
}

// The terrain under a landed vehicle is built a little every frame, so at a low frame rate its
// collider may be missing when the first 2 s are over: the flight waits for it (and after 10 s
// more starts without it), so the vehicle does not start falling into the ground.
TEST(LaunchPad, TheFlightWaitsForTheGroundUnderALandedVehicle) {
    for (const bool groundComes : {true, false}) {
        SCOPED_TRACE(groundComes ? "the ground comes" : "no ground ever");
        test::FlightScene f;
        f.Launch("Sky Hopper", kDefaultLaunchSite);
        engine::GameObject* pad = f.world.Find("LaunchPad");
        ASSERT_NE(pad, nullptr);
        pad->SetActive(false);
        f.RunFor(3.0);
        EXPECT_FALSE(RocketManagement::safeForPhysics) << "1 s past the start, no ground yet";
        if (groundComes) {
            pad->SetActive(true);
            f.RunFor(0.2);
            EXPECT_TRUE(RocketManagement::safeForPhysics) << "within a look of the ground appearing";
        } else {
            f.RunFor(8.5);
            EXPECT_FALSE(RocketManagement::safeForPhysics);
            f.RunFor(1.0);
            EXPECT_TRUE(RocketManagement::safeForPhysics) << "12 s after the scene opened";
        }
    }
}

// A steady push along the vehicle's up axis, as a fraction of its weight (an engine's thrust).
class Push : public engine::Component {
public:
    float weights = 0.0f;
    void FixedUpdate() override {
        auto* body = gameObject().GetComponent<PartGravity>();
        if (!body || !RocketManagement::safeForPhysics) return;
        const float g = static_cast<float>(KeplerMath::GravitationalAcceleration(body->position, RocketManagement::NearestBody()->M).magnitude());
        body->rb->AddForce(transform().up() * (weights * body->totalMass * g));
    }
};

TEST(LaunchPad, APushWeakerThanTheWeightKeepsItOnThePadAStrongerOneLiftsIt) {
    struct Case {
        float weights;
        bool liftsOff;
    };
    for (const Case c : {Case{0.5f, false}, Case{1.1f, true}}) {
        test::FlightScene f;
        engine::GameObject& root = f.Launch("Sky Hopper", kDefaultLaunchSite);
        PartGravity& body = *root.GetComponent<PartGravity>();
        f.Start();
        f.RunFor(1.0);
        const DoubleVector3 start = body.position;
        root.AddComponent<Push>().weights = c.weights;
        f.RunFor(5.0);
        const double climbed = DoubleVector3::Dot(body.position - start, start.normalized());
        if (c.liftsOff) {
            EXPECT_GT(climbed, 1.0) << c.weights << " weights: 0.1 g for 5 s is 12 m";
        } else {
            EXPECT_LT(std::abs(climbed), 0.01) << c.weights << " weights";
            EXPECT_TRUE(body.hasLanded);
        }
    }
}

}  // namespace
}  // namespace orvanta
