// A launched vehicle on its pad: it must stand calm and rigid at the normal rate of time.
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
    const engine::Quaternion planetTurn = f.Planet("Earth").transform().rotation();
    f.RunFor(60.0);
    EXPECT_EQ(body.state, "Landed");
    EXPECT_LT(DoubleVector3::Distance(body.position, start), 0.01) << "m drifted in 60 s";
    EXPECT_LT(engine::Quaternion::Angle(turn, root.transform().rotation()), 0.01f) << "degrees turned in 60 s";
    EXPECT_EQ(f.Planet("Earth").transform().rotation(), planetTurn);
    EXPECT_TRUE(f.losses.empty());
    EXPECT_EQ(root.transform().childCount(), static_cast<int>(body.parts.size()));
}

}  // namespace
}  // namespace orvanta
