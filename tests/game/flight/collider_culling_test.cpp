// Collider culling: the focused vehicle's part colliders stop colliding while neither the ground
// nor another vehicle is near, and still answer ray casts (the heating's flow probes, taps).
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/flight/Aerodynamics.h"
#include "game/flight/ColliderCulling.h"
#include "game/vehicle/Part.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::GameObject;
using engine::Vector3;

// The layers of the first children of a vehicle's parts, when they all agree; -1 otherwise.
int ColliderLayer(const GameObject& vehicle) {
    int layer = -2;
    for (const engine::Transform* part : vehicle.transform().children()) {
        if (part->childCount() == 0 || !part->gameObject().GetComponent<Part>()) continue;
        const int l = part->GetChild(0).gameObject().layer();
        layer = layer == -2 || layer == l ? l : -1;
    }
    return layer;
}

// A focused probe and, optionally, a second one `apart` m beside it, radially `altitude` m above
// Earth's sea, moving at `speed` along the radial (outwards when positive).
struct Culling {
    test::FlightScene f{test::MakeTestCatalogue()};
    CelestialBody& earth = f.Body("Earth");
    engine::Ref<GameObject> focused, other;

    Culling(double altitude, double speed, double apart) {
        const DoubleVector3 up{1.0, 0.0, 0.0};
        const DoubleVector3 at = up * (earth.OceanRadius + altitude), v = up * speed;
        const auto probe = test::Design({test::Record("Probe", 1, {2}), test::Record("Probe", 2, {1}, {0.0f, 1.0f, 0.0f})});
        focused = &f.Vehicle(probe, f.Record(1, "Earth", "Suborbit", at, v), true);
        if (apart > 0.0) other = &f.Vehicle(probe, f.Record(2, "Earth", "Suborbit", at + DoubleVector3{0.0, 0.0, apart}, v), false);
        f.Start();
        f.Step();
    }
    RaycastChecker& checker() { return *f.objects.spacecrafts->GetComponent<RaycastChecker>(); }
};

TEST(ColliderCulling, TheFocusedVehicleStopsCollidingOnlyWhileNothingIsNear) {
    struct Case {
        const char* what;
        double altitude;  // m above the sea
        double apart;     // m to the second vehicle, 0 for none
        bool culled;
    };
    const Case cases[] = {
        {"alone in orbit", 300000.0, 0.0, true},
        {"another vehicle 50 m off", 300000.0, 50.0, false},
        {"another vehicle 150 m off", 300000.0, 150.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Culling s(c.altitude, 0.0, c.apart);
        EXPECT_EQ(s.checker().FocusedCulled(), c.culled);
        EXPECT_EQ(ColliderLayer(*s.focused), c.culled ? kFocusedPartLayer : kPartLayer);
        if (s.other.get()) {
            EXPECT_EQ(ColliderLayer(*s.other), kPartLayer) << "other vehicles always collide";
        }
    }
    // The culled layer collides with nothing at all.
    Culling s(300000.0, 0.0, 0.0);
    for (int layer = 0; layer < 32; ++layer) EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(kFocusedPartLayer, layer)) << layer;
}

TEST(ColliderCulling, TheGroundWithinReachKeepsTheCollidersOn) {
    // On the launch pad: the ground is under the vehicle.
    test::FlightScene f{test::MakeTestCatalogue()};
    GameObject& launched = f.Launch("Docking Chaser", kDefaultLaunchSite);
    f.Step(3);
    EXPECT_FALSE(f.objects.spacecrafts->GetComponent<RaycastChecker>()->FocusedCulled());
    EXPECT_EQ(ColliderLayer(launched), kPartLayer);
}

TEST(ColliderCulling, CulledPartsStillHeatInTheFlowAndAnswerTaps) {
    // High in the air, falling fast, nothing within 100 m: culled, yet the part facing the flow heats.
    Culling s(20000.0, -2000.0, 0.0);
    ASSERT_TRUE(s.checker().FocusedCulled());
    PartGravity& body = *s.focused->GetComponent<PartGravity>();
    ASSERT_GT(body.AT, 0.0f);
    std::vector<Part*> parts;
    for (engine::Transform* child : s.focused->transform().children())
        if (Part* p = child->gameObject().GetComponent<Part>()) {
            p->temperature = 0.0f;
            p->maximumTemperature = 1e9f;
            parts.push_back(p);
        }
    // The flow along the line of the two parts, the second one in front.
    const Vector3 front = parts[1]->transform().position(), rear = parts[0]->transform().position();
    body.totalVelocity = DoubleVector3((front - rear).normalized() * 2000.0f);
    RocketManagement::sunVisibility = false;  // the flow's heat alone
    Aerodynamics::Temperature(body, 0.02f);
    RocketManagement::sunVisibility = true;
    EXPECT_GT(parts[1]->temperature, 0.0f);
    int heated = 0;
    for (const Part* p : parts) heated += p->temperature > 0.0f ? 1 : 0;
    EXPECT_EQ(heated, 1) << "the part facing the flow, not the one behind it";
    // A ray for parts, as a tap casts it, still finds the culled part.
    const Vector3 at = parts[0]->transform().position();
    engine::RaycastHit hit;
    EXPECT_TRUE(engine::Physics::Raycast(at + Vector3(0.0f, 0.0f, -10.0f), Vector3::forward(), hit, 20.0f, kPartQueryMask));
}

}  // namespace
}  // namespace orvanta
