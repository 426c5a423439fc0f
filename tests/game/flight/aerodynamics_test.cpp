// Air and water on a flown vehicle: drag, lift and buoyancy against closed forms, the water's
// toll on fast parts, heating in the airflow, radiator cooling, the loss of overheated parts, the
// sonic boom and the re-entry glow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/flight/Aerodynamics.h"
#include "game/vehicle/Part.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::GameObject;
using engine::Vector3;

constexpr double kPi = std::numbers::pi;

// One probe (or the given design) in orbit around Earth, started; the passes are then run by hand
// with the vehicle put where a case wants it.
struct Air {
    // Declared before earth, which binds to a body inside this scene; members initialise in
    // declaration order.
    test::FlightScene f{test::MakeTestCatalogue()};
    CelestialBody& earth = f.Body("Earth");
    engine::Ref<GameObject> vehicle;
    int splashes = 0, booms = 0;

    // Starts on the +x axis, so x is up from the sea in every later placement. The hooks capture
    // this object by its address, so an Air must stay where it was built.
    explicit Air(SavedRocket design = test::Design({test::Record("Probe", 1)})) {
        const double r = earth.OceanRadius + 200000.0;
        vehicle = &f.Vehicle(design, f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, 2300.0}), true);
        f.Start();
        RocketManagement::controlHooks.splash = [this](const Vector3&, const Vector3&) { ++splashes; };
        RocketManagement::controlHooks.sonicBoom = [this] { ++booms; };
        // Without sunlight the airflow is left as the heat source, so a part outside the air can
        // be expected to stay at exactly 0.
        RocketManagement::sunVisibility = false;
        // Every part starts with no drag, lift, volume or heat, so each test switches on just the
        // effect it measures. This comes after Start, so the values a test sees are these.
        for (Part* part : Parts()) {
            part->DragCoefficient = 0.0f;
            part->LiftCoefficient = 0.0f;
            part->actualVolume = 0.0f;
            part->temperature = 0.0f;
            // Colliders on the parts' layer, as the game's parts have them.
            part->transform().GetChild(0).gameObject().setLayer(kPartLayer);
        }
    }
    // The hooks and the sun flag are shared by all tests. Left set, the hooks would call into a
    // dead object, and the flag would change the heating in later tests.
    ~Air() {
        RocketManagement::controlHooks.splash = nullptr;
        RocketManagement::controlHooks.sonicBoom = nullptr;
        RocketManagement::sunVisibility = true;
    }
    PartGravity& body() const { return *vehicle->GetComponent<PartGravity>(); }
    // A lost vehicle may still exist with only its destruction pending, so a live reference alone
    // does not mean it survived.
    bool destroyed() const { return !vehicle.get() || vehicle->isBeingDestroyed(); }
    // Follows the order of the vehicle's children. The heating tests index the result as if it
    // matched the order of the records in the design.
    std::vector<Part*> Parts() const {
        std::vector<Part*> parts;
        for (engine::Transform* child : vehicle->transform().children())
            if (Part* p = child->gameObject().GetComponent<Part>()) parts.push_back(p);
        return parts;
    }
    Part& First() const { return *Parts().front(); }
    // The root `altitude` m above the sea (along x), at AT, moving at `velocity`.
    void Place(double altitude, const Vector3& velocity, float at) {
        PartGravity& b = body();
        b.position = {earth.OceanRadius + altitude, 0.0, 0.0};
        // Must run before totalVelocity is overwritten, so that consecutive calls look like
        // consecutive steps of one flight.
        b.lastVelocity = b.totalVelocity;
        b.totalVelocity = DoubleVector3(velocity);
        // AT is set independently of the altitude, so a case can combine any height with any
        // density of air. The scene transform is not moved.
        b.AT = at;
    }
    // Runs one fluid pass and returns the size of the summed force: lift and buoyancy are in Drag
    // too. To measure one of them, the coefficients of the others must be zero.
    float Load(double altitude, const Vector3& velocity, float at) {
        Place(altitude, velocity, at);
        Aerodynamics::RocketFluidDynamics(body());
        return body().Drag.magnitude();
    }
    // Density goes with the square of AT: at 0.5 it is a quarter of the ground value.
    float AirDensity(float at) const { return earth.groundLevelAirDensity * at * at; }
};

TEST(Aerodynamics, TheTopOfTheAtmosphereGivesNoLiftDragBuoyancyOrHeat) {
    Air a;
    Part& p = a.First();
    p.DragCoefficient = 0.5f;
    p.LiftCoefficient = 1.0f;
    p.LiftDirection = {1.0f, 0.0f, 0.0f};
    p.actualVolume = 1.0f;
    const Vector3 v{0.0f, 500.0f, 500.0f};  // across the lift surface and the drag faces
    // The height is the same 40 km in both halves of the test; AT alone goes from 0 to 0.1, which
    // raises the density from nothing to 1% of the ground value.
    EXPECT_EQ(a.Load(40000.0, v, 0.0f), 0.0f);
    Aerodynamics::Temperature(a.body(), 0.02f);
    EXPECT_EQ(p.temperature, 0.0f);
    // A little lower, every one of them acts.
    EXPECT_GT(a.Load(40000.0, v, 0.1f), 0.0f);
    Aerodynamics::Temperature(a.body(), 0.02f);
    EXPECT_GT(p.temperature, 0.0f);
}

TEST(Aerodynamics, DragInThinAirIsQuadraticAndInWaterLinearWithWaterBuoyancy) {
    // A cube of half-size 0.5 m flying along its y axis shows it a face of W x D; the drag
    // area is 4 W D = 1 m^2.
    Air a;
    Part& p = a.First();
    p.Width = p.Height = p.Depth = 0.5f;
    p.DragCoefficient = 0.8f;
    const float cd = 0.8f, area = 1.0f;
    // The part's y axis in the scene.
    const Vector3 axisY = a.First().transform().up();
    {
        SCOPED_TRACE("air at sea level, 0.5 m above the water line and higher");
        const float rho = a.AirDensity(1.0f);
        for (float speed : {50.0f, 100.0f}) {
            // Quadratic and linear drag are blended by density, the linear share being rho / 10.
            // With rho = 1 at 100 m/s: 0.5 * 0.8 * 10000 * 0.9 = 3600, plus 0.8 * 10 * 100 * 0.1 =
            // 80, so 3680.
            const float expected = 0.5f * cd * area * rho * speed * speed * (1.0f - rho / 10.0f) +
                                   cd * 10.0f * area * rho * speed * (rho / 10.0f);
            EXPECT_NEAR(a.Load(100.0, axisY * -speed, 1.0f), expected, expected * 1e-4f) << speed;
        }
    }
    {
        SCOPED_TRACE("fully under water: linear in speed, water buoyancy, air lift only");
        p.actualVolume = 0.2f;
        const float rho = a.AirDensity(1.0f) + a.earth.oceanFluidDensity;
        // Both fluids push on the full volume: a submerged part keeps its air buoyancy on top of
        // the water's.
        const float buoyancy = 0.2f * a.earth.oceanFluidDensity * 9.81f + 0.2f * a.AirDensity(1.0f) * 9.81f;
        float previous = 0.0f;
        // Both speeds stay well under the 30 m/s at which a part hitting the water is lost.
        for (float speed : {2.0f, 4.0f}) {
            const float drag = cd * 10.0f * area * rho * speed;
            const float load = a.Load(-2.0, axisY * -speed, 1.0f);
            // The cap of 100000 applies to the drag alone, before buoyancy is added. Adding plain
            // magnitudes presumes that both forces point the same way, which is why the part moves
            // against its own up axis.
            EXPECT_NEAR(load, std::min(drag, 100000.0f) + buoyancy, 1.0f) << speed;
            // The first pass has nothing to compare with. Buoyancy does not depend on speed, so it
            // is taken off both loads before checking that twice the speed gives twice the drag.
            if (previous > 0.0f) {
                EXPECT_NEAR(load - buoyancy, 2.0f * (previous - buoyancy), 2.0f) << "linear";
            }
            previous = load;
        }
        // A lift surface across the flow lifts with the air's density, not the water's.
        p.DragCoefficient = 0.0f;
        p.actualVolume = 0.0f;
        p.LiftCoefficient = 1.0f;
        p.LiftDirection = {1.0f, 0.0f, 0.0f};
        const float speed = 4.0f;
        // Lift is the coefficient times 2 pi^2, times Width * Depth (0.25 here), times rho * v^2 /
        // 2.
        const float lift = static_cast<float>(kPi * 2.0 * kPi * 0.25 * a.AirDensity(1.0f) * speed * speed * 0.5);
        EXPECT_NEAR(a.Load(-2.0, axisY * -speed, 1.0f), lift, lift * 1e-4f);
    }
    {
        SCOPED_TRACE("half in the water at the water line");
        p.LiftCoefficient = 0.0f;
        p.DragCoefficient = cd;
        p.actualVolume = 0.2f;
        // At the water line half of the volume displaces water, while the air term still counts
        // the whole volume.
        const float buoyancy = 0.5f * 0.2f * a.earth.oceanFluidDensity * 9.81f + 0.2f * a.AirDensity(1.0f) * 9.81f;
        const float rho = a.AirDensity(1.0f) + 0.5f * a.earth.oceanFluidDensity;
        // Almost at rest, so buoyancy makes up nearly all of the load; the drag is just 0.008
        // times the density, yet still too large for the tolerance to ignore.
        const float speed = 0.001f;
        const float drag = cd * 10.0f * area * rho * speed;  // dense: all linear
        EXPECT_NEAR(a.Load(0.0, axisY * -speed, 1.0f), buoyancy + drag, 0.01f);
    }
}

TEST(Aerodynamics, LiftVanishesAlongTheLiftDirectionAndIsFullAcrossIt) {
    Air a;
    Part& p = a.First();
    p.Width = 0.5f;
    p.Depth = 2.0f;
    p.LiftCoefficient = 0.5f;
    p.LiftDirection = {1.0f, 0.0f, 0.0f};
    const Vector3 liftAxis = p.transform().right();
    const Vector3 across = p.transform().up();
    const float speed = 100.0f, at = 0.5f;
    // Width * Depth is 1 and the coefficient 0.5, so the shape gives pi^2 = 9.87. With a quarter
    // of the ground density and v^2 / 2 = 5000, the full lift is about 12337 times the ground
    // density.
    const float full = static_cast<float>(0.5 * kPi * 2.0 * kPi * (0.5 * 2.0) * a.AirDensity(at) * speed * speed * 0.5);
    // The lift factor is 1 minus the cosine of the angle between flow and lift direction: 0 here,
    // 1 for the perpendicular case below.
    EXPECT_NEAR(a.Load(20000.0, liftAxis * speed, at), 0.0f, 1e-3f) << "parallel";
    EXPECT_NEAR(a.Load(20000.0, across * speed, at), full, full * 1e-4f) << "perpendicular";
    // Halfway the factor is 1 - cos 45.
    const Vector3 diagonal = (liftAxis + across).normalized();
    EXPECT_NEAR(a.Load(20000.0, diagonal * speed, at), full * (1.0f - std::sqrt(0.5f)), full * 1e-3f);
}

TEST(Aerodynamics, APartHittingTheWaterFasterThan30MetresASecondIsLost) {
    struct Case {
        float speed;
        bool lost;
    };
    for (const Case c : {Case{31.0f, true}, Case{29.0f, false}}) {
        // A fresh vehicle for each case, since the first one is lost.
        Air a;
        // The vehicle sits on the +x axis, so a velocity along -x is straight down into the water.
        a.Load(-1.0, {-c.speed, 0.0f, 0.0f}, 1.0f);
        EXPECT_EQ(a.destroyed(), c.lost) << c.speed;
        if (c.lost) {
            EXPECT_EQ(a.f.losses, std::vector<std::string>{"water"});
        } else {
            EXPECT_TRUE(a.f.losses.empty());
            EXPECT_EQ(a.splashes, 1) << "a splash";
        }
    }
}

TEST(Heating, ThreeDeployedRadiatorsCoolFourTimesAsFast) {
    // Returns the degrees the probe loses in one 0.02 s step. The same four parts fly in every run
    // and only the radiators' states differ, so the ratio of two results shows the radiators'
    // effect alone.
    auto cooling = [](int radiators) {
        std::vector<Parts> records = {test::Record("Probe", 1)};
        for (int i = 0; i < 3; ++i) records.push_back(test::Record("Hub", 2 + i, {}, {2.0f * static_cast<float>(i + 1), 0.0f, 0.0f}));
        Air a(test::Design(records));
        std::vector<Part*> parts = a.Parts();
        for (int i = 0; i < 3; ++i) {
            // Index 0 is the probe, hence i + 1. The hubs count as radiators by this name, and as
            // deployed when their state is 1.
            parts[static_cast<size_t>(i + 1)]->gameObject().setName("Radiator");
            parts[static_cast<size_t>(i + 1)]->currentState = i < radiators ? 1 : 0;
        }
        Part& probe = *parts[0];
        probe.maximumTemperature = 1000.0f;
        probe.temperature = 50.0f;
        a.Place(200000.0, {}, 0.0f);
        Aerodynamics::Temperature(a.body(), 0.02f);
        return 50.0f - probe.temperature;
    };
    const float none = cooling(0), three = cooling(3);
    // Cooling goes with the square of the temperature: 0.02 * 0.0001 * 2500 = 0.005 degrees. The
    // tolerance is little more than one float step at 50, about 3.8e-6.
    EXPECT_NEAR(none, 0.02f * 0.0001f * 50.0f * 50.0f, 1e-6f * 5.0f);
    EXPECT_NEAR(three / none, 4.0f, 1e-3f);
}

TEST(Heating, AnOverheatedPartIsLostAndTheLossNamesTheHeat) {
    for (const float ratio : {1.01f, 0.99f}) {
        Air a;
        Part& p = a.First();
        p.maximumTemperature = 1000.0f;
        p.temperature = 1000.0f * ratio;
        a.Place(200000.0, {}, 0.0f);
        Aerodynamics::Temperature(a.body(), 0.02f);
        if (ratio > 1.0f) {
            EXPECT_TRUE(a.destroyed());
            EXPECT_EQ(a.f.losses, std::vector<std::string>{"overheat"});
        } else {
            EXPECT_FALSE(a.destroyed());
            // maxTemperature is a share of the part's limit, taken before this step's cooling. The
            // square law would remove about 1.96 degrees from 990, and the resulting 0.988 would
            // miss the tolerance.
            EXPECT_NEAR(a.body().maxTemperature, ratio, 1e-3f);
        }
    }
}

TEST(Heating, OnlyThePartFacingTheFlowHeats) {
    // Two probes one behind the other along the flow: the front one shields the rear one.
    Air a(test::Design({test::Record("Probe", 1, {2}, {0.0f, 0.0f, 0.0f}), test::Record("Probe", 2, {1}, {0.0f, 3.0f, 0.0f})}));
    std::vector<Part*> parts = a.Parts();
    const Vector3 front = parts[1]->transform().position(), rear = parts[0]->transform().position();
    // The direction comes from the parts' scene positions, so the second part leads however the
    // vehicle is turned.
    a.Place(10000.0, (front - rear).normalized() * 1000.0f, 0.8f);
    // A limit far out of reach keeps the parts from being lost to overheating.
    for (Part* p : parts) p->maximumTemperature = 1e9f;
    Aerodynamics::Temperature(a.body(), 0.02f);
    // Heating is density * v^2 * 0.0002 * dt, here 0.64 * 1000000 * 0.0002 * 0.02 = 2.56 times the
    // ground density.
    const float expected = 0.8f * 0.8f * a.earth.groundLevelAirDensity * 1000.0f * 1000.0f * 0.0002f * 0.02f;
    // The front part was heated by the flow, then cooled a little by radiation.
    EXPECT_NEAR(parts[1]->temperature, expected - 0.02f * 0.0001f * expected * expected, expected * 1e-3f);
    // Exactly 0 can be asked for because radiation takes nothing from a part at 0.
    EXPECT_EQ(parts[0]->temperature, 0.0f);
}

TEST(FastFlight, TheSonicBoomSoundsOnceAtTheSpeedOfSound) {
    Air a;
    a.First().DragCoefficient = 0.2f;
    int firstStep = -1;
    for (int i = 0; i <= 40; ++i) {
        const float speed = 330.0f + static_cast<float>(i);  // through 343 m/s, 1 m/s a step
        const int before = a.booms;
        a.Load(10000.0, {0.0f, speed, 0.0f}, 0.5f);
        if (a.booms > before && firstStep < 0) firstStep = i;
    }
    // The steps from 339 to 347 m/s all lie within 5 m/s of 343, so a single boom also shows that
    // it does not repeat inside that window.
    EXPECT_EQ(a.booms, 1);
    // 338 is exactly 5 m/s short and does not count, so the boom belongs to step 9.
    EXPECT_EQ(330 + firstStep, 339) << "the first step within 5 m/s of 343";
}

TEST(FastFlight, TheMachConeShowsAboveTheSpeedOfSoundInTheAirAndOpensWithIt) {
    Air a;
    engine::Renderer* cone = a.body().SonicBoom.get();
    ASSERT_TRUE(cone);
    struct Case {
        float speed;
        float at;  // 0: above the air
        bool shown;
    };
    // The pairs isolate one condition each: 342 and 344 differ across the speed of sound, and the
    // two at 2200 differ only in whether there is any air.
    for (const Case c : {Case{342.0f, 0.5f, false}, Case{344.0f, 0.5f, true}, Case{686.0f, 0.5f, true},
                         Case{100.0f, 0.5f, false}, Case{2200.0f, 0.0f, false}, Case{2200.0f, 0.01f, true}}) {
        a.Place(10000.0, {0.0f, c.speed, 0.0f}, c.at);
        Aerodynamics::UpdateMachCone(a.body());
        EXPECT_EQ(cone->enabled(), c.shown) << c.speed << " m/s at AT " << c.at;
        if (c.speed == 686.0f) {
            // Twice the speed of sound: the cone's half-angle is 30 degrees.
            const float t = std::tan(static_cast<float>(kPi) / 6.0f);
            // The half-angle is asin(343 / 686), whose tangent is 0.577. That gives an expansion
            // of 6.77 and a transparency of 0.173, so a narrower cone has a higher transparency
            // value.
            EXPECT_NEAR(cone->material().GetFloat("_ExpansionRatio"), 10.0f * t + 1.0f, 1e-4f);
            EXPECT_NEAR(cone->material().GetFloat("_Transparency"), 0.1f / t, 1e-4f);
            // Its axis trails behind the vehicle.
            EXPECT_NEAR(Vector3::Dot(cone->transform().up(), Vector3::down()), 1.0f, 1e-4f);
            EXPECT_EQ(cone->transform().position(), a.vehicle->transform().position());
        }
    }
}

TEST(FastFlight, TheGlowIsWhiteUpTo300MetresASecondAndOrangeRedFrom600) {
    struct Case {
        float speed;
        engine::Color colour;
    };
    // Between 300 and 600 m/s the colour is blended linearly. 450 is halfway: green goes from 1 to
    // 0.2 and reaches 0.6, blue goes from 1 to 0 and reaches 0.5.
    const Case cases[] = {{100.0f, {1.0f, 1.0f, 1.0f, 1.0f}},
                          {300.0f, {1.0f, 1.0f, 1.0f, 1.0f}},
                          {450.0f, {1.0f, 0.6f, 0.5f, 1.0f}},
                          {600.0f, {1.0f, 0.2f, 0.0f, 1.0f}},
                          {2000.0f, {1.0f, 0.2f, 0.0f, 1.0f}}};
    Air a;
    // The glow takes its direction from the drag, so the part needs some; flying towards -y then
    // makes it point to +y.
    a.First().DragCoefficient = 0.5f;
    for (const Case& c : cases) {
        a.Load(30000.0, {0.0f, -c.speed, 0.0f}, 0.5f);
        const engine::Color got = a.body().ReentryMaterial->GetColor("_Color");
        EXPECT_NEAR(got.g, c.colour.g, 1e-5f) << c.speed;
        EXPECT_NEAR(got.b, c.colour.b, 1e-5f) << c.speed;
        EXPECT_EQ(got.r, 1.0f);
        // The glow points against the flow: the drag's direction.
        const engine::Vector4 direction = a.body().ReentryMaterial->GetVector("_ReentryDirection");
        EXPECT_NEAR(direction.y, 1.0f, 1e-5f) << c.speed;
    }
    // Strength: none at 1 km/s with a light load; grows with speed and depth in the air.
    EXPECT_EQ(Aerodynamics::GlowIntensity(1000.0f, 0.0f, 100.0f, 1.0f), 0.0f);
    // Speed counts as the square of km/s, less a threshold of 1: 9 - 1 = 8, and 1 - 1 = 0 in the
    // case above.
    EXPECT_NEAR(Aerodynamics::GlowIntensity(3000.0f, 0.0f, 100.0f, 1.0f), 8.0f, 1e-4f);
    // The load of 1000 doubles the 9 and the thin air at 0.05 halves it again, before the 1 is
    // taken off, so the result is 8 once more.
    EXPECT_NEAR(Aerodynamics::GlowIntensity(3000.0f, 1000.0f, 100.0f, 0.05f), 2.0f * 9.0f * 0.5f - 1.0f, 1e-4f);
}

}  // namespace
}  // namespace orvanta
