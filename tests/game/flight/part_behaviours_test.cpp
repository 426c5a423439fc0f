// The behaviours of parachutes, docking ports, reaction-control thrusters and retractable legs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "game/flight/ControlState.h"
#include "game/flight/PartBehaviours.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/pipeManager.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// The first direct child of a vehicle with this catalogue name.
GameObject& PartNamed(GameObject& vehicle, const std::string& name) {
    // The search goes one level deep, because a vehicle's parts are direct children of its root.
    // The name must match exactly, and with two parts of one name the earlier child wins.
    for (engine::Transform* child : vehicle.transform().children())
        if (child->gameObject().name() == name) return child->gameObject();
    // The function returns a reference, so there is no null to hand back; the throw ends the test
    // with the missing name instead.
    throw std::runtime_error("no part " + name);
}

// Whole strings are compared, so a message key must match to the last character, such as the two
// spaces before "3km".
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A vehicle of the game's parts, radially `altitude` m above a planet's sea, falling at `speed`.
struct Flight {
    // Declared first, so the scene exists before the constructor body puts a vehicle in it and is
    // destroyed after the other members.
    test::FlightScene f;
    engine::Ref<GameObject> vehicle;
    // Counts the calls of the findNextStage hook, which is how a test sees that a refused
    // activation asked for the stage list to be worked out again.
    int nextStage = 0;

    // Builds the scene, the record and the vehicle, then installs the hook before Start so that no
    // call is missed. With "Earth", 2500 and 50 the vehicle begins at (OceanRadius + 2500, 0, 0)
    // with the velocity (-50, 0, 0).
    Flight(const std::vector<Parts>& parts, const std::string& planet, double altitude, double speed) {
        CelestialBody& body = f.Body(planet);
        const DoubleVector3 up{1.0, 0.0, 0.0};
        SpaceCrafts record = f.Record(1, planet, "Suborbit", up * (body.OceanRadius + altitude), up * -speed);
        // The vehicle's own up is +y while up from the planet is +x here. Without this turn it
        // would fall lying on its side and the canopy's direction would mean nothing.
        record.rotation = Quaternion::FromToRotation(Vector3::up(), up.toVector3()).eulerAngles();
        vehicle = &f.Vehicle(test::Design(parts), record, true);
        // The lambda keeps this object's address in a static hook, so a Flight must stay where it
        // was built and not be copied or moved.
        RocketManagement::controlHooks.findNextStage = [this] { ++nextStage; };
        f.Start();
    }
    // The hook outlives this object. Left in place, it would count into a dead Flight when the
    // next case or test runs.
    ~Flight() { RocketManagement::controlHooks.findNextStage = nullptr; }
    PartGravity& body() const { return *vehicle->GetComponent<PartGravity>(); }
};

// The two records name each other: id 1 is attached to 2 and 2 to 1. The parachute sits 0.5 m
// above the probe, so it points up while the vehicle falls.
std::vector<Parts> ProbeAndParachute() {
    return {test::Record("Probe", 1, {2}), test::Record("Parachute", 2, {1}, {0.0f, 0.5f, 0.0f})};
}

// Staging is imitated by writing the part's state, then one step lets the parachute judge it. A
// refusal has to undo both written fields and call the hook once; an accepted deployment keeps the
// state and shows the cloth.
TEST(Parachute, DeployingTooHighOrInVacuumIsRefusedAndLeavesItInTheStageList) {
    struct Case {
        const char* planet;
        double altitude;
        const char* message;  // empty: deployed
    };
    // The rows lie on both sides of the limits: 3500 m is refused on Earth and 2500 m accepted,
    // 7000 m refused on Mars and 5000 m accepted. At 16000 m on Earth both reasons could apply,
    // and the vacuum message is the one expected.
    const Case cases[] = {
        {"Earth", 3500.0, "fadetext.cantdeployparachuteabove  3km"},
        {"Earth", 16000.0, "fadetext.cantdeployparachutevacuum"},
        {"Moon", 100.0, "fadetext.cantdeployparachutevacuum"},
        {"Mars", 7000.0, "fadetext.cantdeployparachuteabove  6km"},
        {"Mars", 5000.0, ""},
        {"Earth", 2500.0, ""},
    };
    for (const Case& c : cases) {
        Flight t(ProbeAndParachute(), c.planet, c.altitude, 50.0);
        GameObject& chute = PartNamed(*t.vehicle, "Parachute");
        Part& part = *chute.GetComponent<Part>();
        // These two fields are what a refusal must put back, so both start from the activated
        // value; otherwise the checks below would pass without anything having been done.
        part.currentState = 1;
        part.neverActivated = false;
        t.f.Step();
        const std::string what = std::string(c.planet) + " at " + std::to_string(c.altitude);
        if (*c.message) {
            EXPECT_TRUE(Contains(t.f.texts, c.message)) << what;
            EXPECT_EQ(part.currentState, 0) << what;
            EXPECT_TRUE(part.neverActivated) << what;
            EXPECT_EQ(t.nextStage, 1) << what;
            EXPECT_FALSE(chute.GetComponent<Parachute>()->ParachuteCloth->activeSelf()) << what;
        } else {
            EXPECT_TRUE(Contains(t.f.texts, "fadetext.parachutedeployed")) << what;
            EXPECT_EQ(part.currentState, 1) << what;
            EXPECT_EQ(t.nextStage, 0) << what;
            EXPECT_TRUE(chute.GetComponent<Parachute>()->ParachuteCloth->activeSelf()) << what;
        }
    }
}

// Opening depends on height and speed together. Low down it grows by 0.2 per second, so 4.9 s
// gives 0.98. At 2000 m and 150 m/s it still stands at 0.1 after 30 s, while at 250 m/s it has
// reached 0.3 after 3 s.
TEST(Parachute, TheCanopyOpensFullyIn5SecondsLowDownAndTo10PercentHigherUp) {
    struct Case {
        float altitude, speed, seconds, opened;
    };
    const Case cases[] = {
        {250.0f, 50.0f, 4.9f, 0.98f},    // 0.2 per second
        {250.0f, 50.0f, 5.0f, 1.0f},
        {250.0f, 50.0f, 8.0f, 1.0f},     // never beyond
        {2000.0f, 150.0f, 10.0f, 0.1f},  // stops at 10 %
        {2000.0f, 150.0f, 30.0f, 0.1f},
        {2000.0f, 250.0f, 3.0f, 0.3f},   // fast enough to go on
    };
    for (const Case& c : cases) {
        Flight t(ProbeAndParachute(), "Earth", 2500.0, 50.0);
        GameObject& chute = PartNamed(*t.vehicle, "Parachute");
        chute.GetComponent<Part>()->currentState = 1;
        t.f.Step();
        Parachute& p = *chute.GetComponent<Parachute>();
        // The cloth is dereferenced below, so a canopy cut away during the deploying step has to
        // end the test here.
        ASSERT_TRUE(p.ParachuteCloth.get());
        // From here the canopy is driven frame by frame with the vehicle held where the case is.
        PartGravity& body = t.body();
        // Drops whatever the deploying step already opened, so the case's seconds count from a
        // closed canopy.
        p.opened_percentage = 0.0f;
        // Rounded, not truncated: with frames of 0.02 s, 4.9 s is 245 frames, but a float quotient
        // just under 245 would be cut to 244. One frame is worth 0.004 of opening, far more than
        // the tolerance of 1e-4.
        const int frames = static_cast<int>(std::lround(c.seconds / engine::Time::deltaTime()));
        for (int i = 0; i < frames; ++i) {
            // Only the parachute's own Update runs in this loop, with no physics step, so height
            // and speed stay at the case's values and the vehicle's real fall cannot disturb them.
            body.Altitude = c.altitude;
            body.Height = std::numeric_limits<float>::infinity();
            body.totalVelocity = DoubleVector3(p.transform().up() * -c.speed);
            p.Update();
        }
        EXPECT_NEAR(p.opened_percentage, c.opened, 1e-4f) << c.altitude << " m, " << c.seconds << " s";
        // The canopy widens in x and y and keeps its length in z: opened to 0.98, its scale is
        // (0.98, 0.98, 1).
        const Vector3 scale = p.ParachuteCloth->transform().localScale();
        EXPECT_NEAR(scale.x, c.opened, 1e-4f);
        EXPECT_NEAR(scale.y, c.opened, 1e-4f);
        EXPECT_EQ(scale.z, 1.0f);
        // It faces against the flight (looks up while falling).
        EXPECT_GT(Vector3::Dot(p.ParachuteCloth->transform().forward(), p.transform().up()), 0.999f);
    }
}

// The two speeds stand for the two ends: 450 m/s is too fast for the canopy and 0.5 m/s counts as
// being at rest. Both must end with the cloth gone and the message shown.
TEST(Parachute, TooFastOrAtRestTheCanopyIsCutAway) {
    for (const double speed : {450.0, 0.5}) {
        Flight t(ProbeAndParachute(), "Earth", 2500.0, speed);
        GameObject& chute = PartNamed(*t.vehicle, "Parachute");
        chute.GetComponent<Part>()->currentState = 1;
        // Written straight before Update, with no step between, so the parachute judges exactly
        // this speed and not one changed by gravity or drag.
        t.body().totalVelocity = DoubleVector3(Vector3::down() * static_cast<float>(speed));
        chute.GetComponent<Parachute>()->Update();
        // A refused parachute keeps its cloth, merely inactive. After a cut the reference itself
        // reads null, so code that uses the cloth has to test it first.
        EXPECT_FALSE(chute.GetComponent<Parachute>()->ParachuteCloth.get()) << speed;
        EXPECT_TRUE(Contains(t.f.texts, "fadetext.parachutecut")) << speed;
    }
}

TEST(Parachute, AnOpenCanopyFallsAtTheTerminalSpeedOfItsDrag) {
    // With the parts' own drag and buoyancy taken away, the canopy alone holds the weight:
    // m g = DragCoefficient v^2, so v = sqrt(m g / DragCoefficient).
    Flight t(ProbeAndParachute(), "Earth", 2500.0, 10.0);
    GameObject& chute = PartNamed(*t.vehicle, "Parachute");
    for (engine::Transform* child : t.vehicle->transform().children()) {
        Part& part = *child->gameObject().GetComponent<Part>();
        part.DragCoefficient = 1e-6f;  // enough to give the air's load a direction
        part.actualVolume = 0.0f;
    }
    // The parachute has a second drag value that applies once it is activated, apart from the
    // part's own. It has to be made negligible too, or it would add to the canopy's.
    chute.GetComponent<CustomPartDrag>()->activatedDrag = 1e-6f;
    chute.GetComponent<Part>()->currentState = 1;
    t.f.Step();
    Parachute& p = *chute.GetComponent<Parachute>();
    // Set by hand because at this height the canopy could stop at 10 percent, and the formula
    // below takes the full DragCoefficient.
    p.opened_percentage = 1.0f;
    t.f.RunFor(10.0);
    ASSERT_TRUE(p.ParachuteCloth.get());
    const PartGravity& body = t.body();
    const CelestialBody& earth = t.f.Body("Earth");
    // Gravity is worked out where the vehicle is after the 10 s fall, from mu / r^2, so the
    // expected speed belongs to the same moment as the measured one.
    const double r = body.position.magnitude();
    const double g = static_cast<double>(earth.mu()) / (r * r);
    // As an example of the balance, 100 kg at 9.8 m/s^2 with a coefficient of 9.8 would settle at
    // 10 m/s. The 1 percent tolerance leaves room for the small drag that remains and for a speed
    // still settling.
    const double expected = std::sqrt(static_cast<double>(body.rb->mass()) * g / p.DragCoefficient);
    EXPECT_NEAR(body.totalVelocity.magnitude(), expected, 0.01 * expected);
    EXPECT_LT(DoubleVector3::Dot(body.totalVelocity, body.position), 0.0) << "still falling";
    EXPECT_GT(body.parachuteEffect, 0.0f);
}

// Two vehicles in orbit, each a probe under a docking port; the second also carries a tank fed by
// a fuel line, and its port is put `gap` m off the first one's, turned so that the two facing
// directions have the dot product `dot`.
struct DockingPair {
    test::FlightScene f;
    // The vehicle roots. Docking into A marks B's root for destruction, and it must not be used
    // after the step that follows.
    engine::Ref<GameObject> a, b;
    // References to the parts themselves, not to places in a vehicle, so they stay usable when
    // docking or undocking moves a part under another root.
    engine::Ref<GameObject> portA, portB, tankB, lineB, probeB;

    // Both vehicles get the same circular velocity along z, B starting 5 m away in that direction.
    // The pipes and Place come last, since they need the started components and the part
    // references.
    DockingPair(float gap, float dot) {
        CelestialBody& earth = f.Body("Earth");
        const double r = earth.OceanRadius + 300000.0;
        const double v = test::CircularSpeed(earth, r);
        SpaceCrafts ra = f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, v}, "A");
        SpaceCrafts rb = f.Record(2, "Earth", "Orbit", {r, 0.0, 5.0}, {0.0, 0.0, v}, "B");
        ra.launch_id = 1;
        rb.launch_id = 2;
        a = &f.Vehicle(test::Design({test::Record("Probe", 1, {2}), test::Record("Docking Port", 2, {1}, {0.0f, 0.5f, 0.0f})}),
                       ra, true);
        // B's ids 1 and 2 are also used in A. The clash is wanted: it makes docking renumber, and
        // the attachments and pipe ends must follow.
        b = &f.Vehicle(test::Design({test::Record("Probe", 1, {2, 3}), test::Record("Docking Port", 2, {1}, {0.0f, 0.5f, 0.0f}),
                                     test::Record("Fuel Tank", 3, {1, 4}, {0.0f, -2.0f, 0.0f}),
                                     test::Record("Fuel Line", 4, {3}, {1.0f, -2.0f, 0.0f})}),
                       rb, false);
        f.Start();
        portA = &PartNamed(*a, "Docking Port");
        portB = &PartNamed(*b, "Docking Port");
        tankB = &PartNamed(*b, "Fuel Tank");
        lineB = &PartNamed(*b, "Fuel Line");
        probeB = &PartNamed(*b, "Probe");
        // The fuel line's first outlet feeds the tank's first inlet.
        lineB->GetComponent<pipeManager>()->originPipeEnd_id.Set(0, 3);
        tankB->GetComponent<pipeManager>()->endPipeOrigin_id.Set(0, 4);
        Place(gap, dot);
    }
    DockingPort& port(engine::Ref<GameObject>& p) { return *p->GetComponent<DockingPort>(); }
    // Turns and moves B so that its port stands `gap` m off A's, facing it with the dot product.
    void Place(float gap, float dot) {
        const Vector3 facingA = port(portA).Facing();
        const Vector3 across = Vector3::Cross(facingA, Vector3::forward()).normalized();
        // Turning A's facing by acos(dot) about an axis square to it gives a direction with
        // exactly that dot product: -1 is a turn of 180 degrees, -0.98 one of about 168.5.
        const Vector3 wanted = Quaternion::AngleAxis(std::acos(dot) * 57.2957795f, across) * facingA;
        engine::Transform& root = b->transform();
        root.setRotation(Quaternion::FromToRotation(port(portB).Facing(), wanted) * root.rotation());
        // Worked out after the turn, because turning the root swings port B about it. Done the
        // other way round, the gap would be wrong.
        const Vector3 target = portA->transform().position() + facingA * gap;
        root.setPosition(root.position() + (target - portB->transform().position()));
    }
    // The first port's frames with its search allowed (it waited 5 s since the flight began).
    void FramesOfPortA(int frames, bool allowSearch = true) {
        DockingPort& p = port(portA);
        if (allowSearch) p.dockTimeCounter = std::max(p.dockTimeCounter, 5.0f);
        for (int i = 0; i < frames; ++i) p.Update();
    }
};

TEST(DockingPort, PortsCloseAndFacingEachOtherDockAtADotOfMinus099Only) {
    struct Case {
        float gap, dot;
        bool docks;
    };
    // The first case meets both conditions, and each of the others breaks just one: 0.98 is not
    // opposed enough at a good distance, and 0.6 m is too far at a perfect angle.
    for (const Case c : {Case{0.4f, -1.0f, true}, Case{0.4f, -0.98f, false}, Case{0.6f, -1.0f, false}}) {
        DockingPair d(c.gap, c.dot);
        EXPECT_NEAR(Vector3::Dot(d.port(d.portA).Facing(), d.port(d.portB).Facing()), c.dot, 1e-4f);
        d.FramesOfPortA(1);
        // The root is checked while it still exists: it is marked at once and goes with the next
        // scene step.
        EXPECT_EQ(d.b->isBeingDestroyed(), c.docks) << c.gap << " m at " << c.dot;
        // A's 2 parts and B's 4 make 6 when docked. Without docking A keeps its 2.
        EXPECT_EQ(d.a->transform().childCount(), c.docks ? 6 : 2);
        EXPECT_EQ(Contains(d.f.texts, "fadetext.docked"), c.docks);
    }
}

// Docking merges two vehicles that both number their parts from 1. What has to hold afterwards is
// one set of unique ids, with attachments, pipe ends and the parts list all agreeing with it.
TEST(DockingPort, AfterDockingTheIdsAreUniqueAndThePipesJoinTheSameParts) {
    DockingPair d(0.4f, -1.0f);
    d.FramesOfPortA(1);
    ASSERT_TRUE(d.b->isBeingDestroyed());
    std::set<int32_t> ids;
    for (engine::Transform* child : d.a->transform().children()) {
        Part& part = *child->gameObject().GetComponent<Part>();
        // The insertion reports false when the id is already in the set, which is how a duplicate
        // shows.
        EXPECT_TRUE(ids.insert(part.id).second) << "id " << part.id << " twice";
        // Every attachment still names a part of the vehicle, mutually.
        for (int32_t other : part.id_connected) {
            // The lookup goes through A's root, so an attachment still holding one of B's former
            // ids either finds nothing or finds a part of A that does not name it back.
            GameObject* o = Utility::idFindInsideSC(other, d.a->transform());
            ASSERT_TRUE(o) << other;
            const auto& back = o->GetComponent<Part>()->id_connected;
            EXPECT_NE(std::find(back.begin(), back.end(), part.id), back.end());
        }
    }
    const Part& tank = *d.tankB->GetComponent<Part>();
    const Part& line = *d.lineB->GetComponent<Part>();
    // The tank had id 3, which A did not use, yet it is renumbered too: B's parts move to the
    // range from 1000 up whether or not they clash.
    EXPECT_GE(tank.id, 1000);
    EXPECT_EQ(d.lineB->GetComponent<pipeManager>()->originPipeEnd_id.Get(0), tank.id);
    // Slot value 0 means no pipe. A renumbering that shifted it with the rest would turn an empty
    // slot into the name of a part.
    EXPECT_EQ(d.lineB->GetComponent<pipeManager>()->originPipeEnd_id.Get(1), 0) << "no pipe stays no pipe";
    EXPECT_EQ(d.tankB->GetComponent<pipeManager>()->endPipeOrigin_id.Get(0), line.id);
    EXPECT_EQ(d.tankB->GetComponent<pipeManager>()->endPipeOrigin_id.Get(1), 0);
    // The two ports are attached, docked, and 0.35 m apart.
    const Part& a = *d.portA->GetComponent<Part>();
    const Part& b = *d.portB->GetComponent<Part>();
    EXPECT_NE(std::find(a.id_connected.begin(), a.id_connected.end(), b.id), a.id_connected.end());
    EXPECT_EQ(a.currentState, 1);
    EXPECT_EQ(b.currentState, 1);
    // The ports were placed 0.4 m apart, so docking also moves the joining vehicle, closing the
    // last 0.05 m.
    EXPECT_NEAR(Vector3::Distance(d.portA->transform().position(), d.portB->transform().position()), 0.35f, 1e-4f);
    const auto& tags = *d.a->GetComponent<PartGravity>()->accomplishments;
    EXPECT_EQ(std::count(tags.begin(), tags.end(), "dock"), 1);
    EXPECT_EQ(d.a->GetComponent<PartGravity>()->parts.size(), 6u);
}

TEST(DockingPort, UndockedPortsAreFreeAndDoNotDockAgainFor5Seconds) {
    DockingPair d(0.4f, -1.0f);
    d.FramesOfPortA(1);
    ASSERT_TRUE(d.b->isBeingDestroyed());
    d.f.Step();  // the other root goes
    // State 2 asks a docked port to let go. The port answers it in its next Update and sets both
    // ports back to 0, the free state.
    d.portA->GetComponent<Part>()->currentState = 2;
    // The search is not forced from here on, since raising the counter to 5 would skip the very
    // wait this test measures.
    d.FramesOfPortA(1, false);
    EXPECT_TRUE(Contains(d.f.texts, "fadetext.undocked"));
    EXPECT_EQ(d.portA->GetComponent<Part>()->currentState, 0);
    EXPECT_EQ(d.portB->GetComponent<Part>()->currentState, 0);
    ASSERT_NE(d.portB->transform().parent(), d.portA->transform().parent()) << "two vehicles";
    // Port B now hangs under a root made by the undocking, as B's first root is gone. It is
    // fetched again through the port.
    engine::Ref<GameObject> other = &d.portB->transform().parent()->gameObject();
    // Still 0.35 m apart and facing: they wait 5 s of frames before docking again.
    const int frames = static_cast<int>(std::lround(5.0f / engine::Time::deltaTime()));
    d.FramesOfPortA(frames - 1, false);
    EXPECT_FALSE(other->isBeingDestroyed()) << "before 5 s";
    d.FramesOfPortA(2, false);
    EXPECT_TRUE(other->isBeingDestroyed()) << "after 5 s";
}

// Commands are world directions built from the thruster's own axes, so the result does not depend
// on how the vehicle is turned. Forward must show plume 2 and no other, backward plume 1, right 4
// and left 3.
TEST(ReactionControl, TheTranslationCommandFiresTheThrusterFacingItAndDrawsMonopropellant) {
    Flight t({test::Record("Probe", 1, {2, 3}), test::Record("N2H4 Tank", 2, {1}, {0.0f, -1.0f, 0.0f}),
              test::Record("RCS", 3, {1}, {0.6f, 0.0f, 0.0f})},
             "Earth", 300000.0, 0.0);
    RCS& rcs = *PartNamed(*t.vehicle, "RCS").GetComponent<RCS>();
    pipeManager& tank = *PartNamed(*t.vehicle, "N2H4 Tank").GetComponent<pipeManager>();
    tank.fluidContent.volume = 0.01f;  // 10 kg or so
    RocketControllerState::ControlMode = RocketControllerState::ControlModes::RCS;
    struct Case {
        Vector3 command;
        int shown;  // the plume shown: 1 to 4
    };
    const Case cases[] = {{rcs.transform().forward(), 2}, {-rcs.transform().forward(), 1},
                          {rcs.transform().right(), 4}, {-rcs.transform().right(), 3}};
    for (const Case& c : cases) {
        RocketControllerState::MovingDir = c.command;
        // Read again for each case, because the cases before it have already drawn from the same
        // tank.
        const float left = tank.fluidContent.volume;
        rcs.Update();
        rcs.FixedUpdate();
        const engine::Transform* gases[] = {rcs.Gas1.get(), rcs.Gas2.get(), rcs.Gas3.get(), rcs.Gas4.get()};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(gases[i]->gameObject().activeSelf(), i + 1 == c.shown) << c.shown;
        EXPECT_NEAR(gases[c.shown - 1]->localScale().x, 1.0f, 1e-5f);
        // A full command draws flowRate (1 kg/s) in the frame.
        EXPECT_NEAR((left - tank.fluidContent.volume) * tank.fluidContent.density, engine::Time::deltaTime(), 1e-4f);
    }
    // Outside docking control nothing fires.
    RocketControllerState::ControlMode = RocketControllerState::ControlModes::Normal;
    // MovingDir still holds the last command, so it is the control mode alone that must keep the
    // thruster shut.
    const float left = tank.fluidContent.volume;
    rcs.Update();
    rcs.FixedUpdate();
    EXPECT_EQ(tank.fluidContent.volume, left);
    EXPECT_FALSE(rcs.Gas2->gameObject().activeSelf());
    // The command is static and would go on pushing in a later test.
    RocketControllerState::MovingDir = Vector3::zero();
}

TEST(ReactionControl, TheThrustPushesTheVehicleAlongTheCommand) {
    Flight t({test::Record("Probe", 1, {2, 3}), test::Record("N2H4 Tank", 2, {1}, {0.0f, -1.0f, 0.0f}),
              test::Record("RCS", 3, {1}, {0.6f, 0.0f, 0.0f})},
             "Earth", 300000.0, 50.0);  // falling: a vehicle at rest is held still
    RCS& rcs = *PartNamed(*t.vehicle, "RCS").GetComponent<RCS>();
    PartNamed(*t.vehicle, "N2H4 Tank").GetComponent<pipeManager>()->fluidContent.volume = 0.01f;
    const engine::Rigidbody& rb = *t.body().rb;
    const Vector3 forward = rcs.transform().forward();
    // The vehicle's speed along the thruster's forward direction, which was fixed at the start so
    // that later readings are taken along the same line.
    auto along = [&] { return static_cast<float>(DoubleVector3::Dot(t.body().totalVelocity, DoubleVector3(forward))); };
    RocketControllerState::ControlMode = RocketControllerState::ControlModes::RCS;
    // One step without thrust (gravity alone), then one with the force a frame asked for: the
    // frame asks, the next step integrates it, the one after reads it into the vehicle's velocity.
    t.f.Step();
    const float v0 = along();
    t.f.Step();
    // Gravity's gain over one step along this line. It is taken off the thrusted step below, which
    // holds because gravity hardly changes over a few steps.
    const float gravityAlone = along() - v0;
    RocketControllerState::MovingDir = forward;
    t.f.Step(2);
    const float v2 = along();
    t.f.Step();
    const float gained = along() - v2 - gravityAlone;
    // One physics step of 0.02 s of full thrust, F / m times the step.
    const float expected = rcs.Thrust / rb.mass() * 0.02f;
    EXPECT_NEAR(gained, expected, 0.05f * expected);
    RocketControllerState::MovingDir = Vector3::zero();
}

// A second of thrusting gains the vehicle the same speed whatever the frame rate: the thrust acts
// in every physics step, not once per frame (frames of 0.05 s span two and a half steps).
TEST(ReactionControl, ASecondOfThrustGivesTheSameSpeedAtEveryFrameRate) {
    std::vector<float> gains;
    // A second holds 50 physics steps in all three cases, but 100, 50 and 20 frames. Thrust given
    // once per frame would reach only 20 / 50, or 40 percent, of the right speed at 0.05 s.
    for (const double frame : {0.01, 0.02, 0.05}) {
        SCOPED_TRACE(frame);
        Flight t({test::Record("Probe", 1, {2, 3}), test::Record("N2H4 Tank", 2, {1}, {0.0f, -1.0f, 0.0f}),
                  test::Record("RCS", 3, {1}, {0.6f, 0.0f, 0.0f})},
                 "Earth", 300000.0, 50.0);
        RCS& rcs = *PartNamed(*t.vehicle, "RCS").GetComponent<RCS>();
        PartNamed(*t.vehicle, "N2H4 Tank").GetComponent<pipeManager>()->fluidContent.volume = 0.01f;
        const DoubleVector3 forward(rcs.transform().forward());
        RocketControllerState::ControlMode = RocketControllerState::ControlModes::RCS;
        // The same second coasted and thrusted: the difference is the thrust's alone.
        auto along = [&] { return DoubleVector3::Dot(t.body().totalVelocity, forward); };
        double v = along();
        t.f.RunFor(1.0, frame);
        const double coast = along() - v;
        RocketControllerState::MovingDir = forward.toVector3();
        v = along();
        t.f.RunFor(1.0, frame);
        RocketControllerState::MovingDir = Vector3::zero();
        gains.push_back(static_cast<float>(along() - v - coast));
        // Over one second the gain in speed is numerically F / m. The 5 percent covers the delay
        // before the command takes hold.
        EXPECT_NEAR(gains.back(), rcs.Thrust / t.body().rb->mass(), 0.05f * rcs.Thrust / t.body().rb->mass());
    }
    // The longest and shortest frames are also compared with each other, more tightly than either
    // with the formula.
    EXPECT_NEAR(gains[2], gains[0], 0.02f * gains[0]);
}

// What a thruster burns leaves its tanks: in every frame the propellant gone from the tank is the
// share of the demand the thrust got (read from the hiss it raises) times the demand and the frame
// time, a tank running dry falls to zero and never below, and a content the tank cannot weigh
// (density 0) gives neither thrust nor a broken tank.
TEST(ReactionControl, ThePropellantBurntIsWhatTheThrustWasGivenAndNothingMore) {
    struct Case {
        const char* what;
        float mass;     // kg in the tank
        float density;  // kg/m^3
        float flowRate; // kg/s at full thrust
        Vector3 command;  // in the thruster's axes: x right, z forward
    };
    const float diagonal = std::sqrt(0.5f);
    const Case cases[] = {
        {"forward, a few frames' worth", 0.05f, 1000.0f, 1.0f, {0.0f, 0.0f, 1.0f}},
        {"sideways and back, more flow", 0.3f, 1000.0f, 2.0f, {-diagonal, 0.0f, -diagonal}},
        {"a content of no density", 0.0f, 0.0f, 1.0f, {0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Flight t({test::Record("Probe", 1, {2, 3}), test::Record("N2H4 Tank", 2, {1}, {0.0f, -1.0f, 0.0f}),
                  test::Record("RCS", 3, {1}, {0.6f, 0.0f, 0.0f})},
                 "Earth", 300000.0, 0.0);
        RCS& rcs = *PartNamed(*t.vehicle, "RCS").GetComponent<RCS>();
        rcs.flowRate = c.flowRate;
        // A source of the test's own, so its volume shows nothing but what this thruster sets.
        engine::AudioSource& hiss = t.f.world.CreateGameObject("probe hiss").AddComponent<engine::AudioSource>();
        rcs.audio = &hiss;
        FluidContent& content = PartNamed(*t.vehicle, "N2H4 Tank").GetComponent<pipeManager>()->fluidContent;
        content.density = c.density;
        // 0.05 kg at 1000 kg/m^3 is 0.00005 m^3. With density 0 the division is avoided and some
        // volume given, so that the tank has content but no mass.
        content.volume = c.density > 0.0f ? c.mass / c.density : 0.01f;
        const float startVolume = content.volume;
        RocketControllerState::ControlMode = RocketControllerState::ControlModes::RCS;
        RocketControllerState::MovingDir = rcs.transform().right() * c.command.x + rcs.transform().forward() * c.command.z;
        const float demand = std::abs(c.command.z) + std::abs(c.command.x) * c.flowRate;
        const float dt = engine::Time::deltaTime();
        // With a frame time of 0 both sides of the balance would be 0 and the checks would pass
        // without testing anything.
        ASSERT_GT(dt, 0.0f);
        float burnt = 0.0f, given = 0.0f;
        // With 0.02 s per call, the first case needs 0.02 kg each time, so 0.05 kg lasts two and a
        // half calls. The rest of the 500 run on an empty tank, where the volume must stay at
        // zero.
        for (int frame = 0; frame < 500; ++frame) {
            const float before = content.volume * content.density;
            // Silenced before each call, so a call that gives no thrust reads as a share of 0 and
            // not as the share of the call before.
            hiss.setVolume(0.0f);
            rcs.FixedUpdate();
            const float share = hiss.volume();
            // Catches a division by the zero density or by an empty tank, which would leave an
            // infinite or undefined volume behind.
            ASSERT_TRUE(std::isfinite(content.volume)) << "frame " << frame;
            ASSERT_GE(content.volume, 0.0f) << "frame " << frame;
            ASSERT_LE(share, 1.0f);
            burnt += before - content.volume * content.density;
            given += share * demand * dt;
            ASSERT_NEAR(before - content.volume * content.density, share * demand * dt, 1e-6f) << "frame " << frame;
        }
        EXPECT_NEAR(burnt, given, 1e-4f);
        EXPECT_NEAR(burnt, c.mass, 1e-3f) << "the tank is all but dry";
        if (c.density == 0.0f) {
            // Nothing was weighed out, so the volume must be untouched. The mass alone could not
            // show this, being 0 whatever the volume.
            EXPECT_EQ(content.volume, startVolume);
        }
        RocketControllerState::MovingDir = Vector3::zero();
    }
}

TEST(Retract, ALegReachesItsPoseExactlyHalfASecondAfterTheStateChanges) {
    Flight t({test::Record("Probe", 1, {2}), test::Record("Landing Leg", 2, {1}, {0.6f, 0.0f, 0.0f})}, "Earth", 300000.0, 0.0);
    GameObject& leg = PartNamed(*t.vehicle, "Landing Leg");
    Retract& r = *leg.GetComponent<Retract>();
    engine::Transform& strut = *r.retractObjects.front();
    const Quaternion folded = Quaternion::Euler(0.0f, 180.0f, 0.0f), extended = Quaternion::Euler(0.0f, 180.0f, 35.0f);
    EXPECT_LT(Quaternion::Angle(strut.localRotation(), folded), 0.01f);
    // 25 frames of 0.02 s make up the half second of the transition.
    const int frames = static_cast<int>(std::lround(0.5f / 0.02f));
    // Extending first and folding second makes the second pass start from the pose the first one
    // reached, so both directions are covered.
    for (const auto& [state, goal] : {std::pair{1, extended}, std::pair{0, folded}}) {
        const Quaternion start = strut.localRotation();
        leg.GetComponent<Part>()->currentState = state;
        t.f.Step();
        // The first frame moves it 1/25 of the way (k = 0.02 s / 0.5 s).
        EXPECT_NEAR(Quaternion::Angle(strut.localRotation(), start), 35.0f / 25.0f, 0.01f) << state;
        // With the frame above this makes 24, or 0.48 s, so the timer must still be short of its
        // end. The single step after it is the 25th.
        t.f.Step(frames - 2);
        EXPECT_LT(r.elapsedTimes.front(), r.transitionTime) << "not there yet, state " << state;
        t.f.Step();
        // Exact equality is meant: the timer has to end on transitionTime itself, which a plain
        // sum of 25 float steps need not hit.
        EXPECT_EQ(r.elapsedTimes.front(), r.transitionTime) << state;
        EXPECT_LT(Quaternion::Angle(strut.localRotation(), goal), 0.01f) << "there, state " << state;
        // A leg that kept turning would be 5 times 1.4, or 7 degrees, past its goal by now.
        t.f.Step(5);
        EXPECT_LT(Quaternion::Angle(strut.localRotation(), goal), 0.01f) << "and stays, state " << state;
    }
}

TEST(Wheels, TheDrivenWheelFollowsTheJoystickOnlyWhileDrivingAndTheFreeWheelRolls) {
    Flight t({test::Record("Probe", 1, {2, 3}), test::Record("Wheel", 2, {1}, {0.6f, 0.0f, 0.0f}),
              test::Record("Free Wheel", 3, {1}, {-0.6f, 0.0f, 0.0f})},
             "Earth", 300000.0, 0.0);
    GameObject& wheel = PartNamed(*t.vehicle, "Wheel");
    Wheel& driven = *wheel.GetComponent<Wheel>();
    // The wheel's first child carries both a wheel collider and a mesh collider. If both were
    // enabled, the mesh would rub on the ground while the wheel rolls.
    engine::WheelCollider& collider = *wheel.transform().GetChild(0).gameObject().GetComponent<engine::WheelCollider>();
    EXPECT_FALSE(wheel.transform().GetChild(0).gameObject().GetComponent<engine::MeshCollider>()->enabled())
        << "the wheel collider does the rolling";
    // The first joystick value steers and the second drives: 0.5 gives half the greatest steering
    // angle, and -1 full torque in reverse.
    RocketControllerState::JoystickGyro = {0.5f, -1.0f};
    RocketControllerState::ControlMode = RocketControllerState::ControlModes::Driving;
    driven.Update();
    EXPECT_FLOAT_EQ(collider.motorTorque(), -driven.Torque);
    EXPECT_FLOAT_EQ(collider.steerAngle(), 0.5f * driven.maxSteerAngle);
    RocketControllerState::ControlMode = RocketControllerState::ControlModes::Normal;
    driven.Update();
    // The joystick is still deflected, so leaving the driving mode must itself take the torque
    // off, or the wheel would keep driving.
    EXPECT_EQ(collider.motorTorque(), 0.0f);
    RocketControllerState::JoystickGyro = {};

    // The free wheel turns by its forward speed times the frame time times rotationSpeed degrees.
    GameObject& free = PartNamed(*t.vehicle, "Free Wheel");
    StaticWheel& rolling = *free.GetComponent<StaticWheel>();
    // The speed is 5 m/s in all, but only the 4 m/s along the wheel's forward axis may turn it;
    // the 3 m/s upward must not count.
    t.body().totalVelocity = DoubleVector3(free.transform().forward() * 4.0f + free.transform().up() * 3.0f);
    const Quaternion before = rolling.wheelMesh->localRotation();
    rolling.Update();
    EXPECT_NEAR(rolling.rotationVelocity, 4.0f, 1e-4f);
    // With frames of 0.02 s this is 4 * 0.02 * 5 = 0.4 degrees, the 5 being rotationSpeed.
    EXPECT_NEAR(Quaternion::Angle(before, rolling.wheelMesh->localRotation()), 4.0f * engine::Time::deltaTime() * 5.0f, 1e-3f);
}

// The light component and its brightness change separately: switching on enables it at once, while
// switching off must leave it enabled until the fade is over.
TEST(Lamp, SwitchedOnItShinesAndSwitchedOffItFadesOutAndGoesDark) {
    Flight t({test::Record("Probe", 1, {2}), test::Record("Lamp", 2, {1}, {0.0f, 0.5f, 0.0f})}, "Earth", 300000.0, 0.0);
    GameObject& lamp = PartNamed(*t.vehicle, "Lamp");
    const engine::Light& light = *lamp.GetComponent<Lamp>()->lampLight;
    EXPECT_FALSE(light.enabled());
    lamp.GetComponent<Part>()->currentState = 1;
    t.f.Step();
    EXPECT_TRUE(light.enabled());
    t.f.RunFor(3.0);
    EXPECT_NEAR(light.intensity, 1.0f, 0.01f);
    lamp.GetComponent<Part>()->currentState = 0;
    t.f.Step();
    EXPECT_TRUE(light.enabled()) << "fading";
    EXPECT_LT(light.intensity, 1.0f);
    EXPECT_GT(light.intensity, 0.5f) << "not at once";
    t.f.RunFor(3.0);
    // The component itself must be disabled at the end, not just left burning at a brightness near
    // zero.
    EXPECT_FALSE(light.enabled());
}

}  // namespace
}  // namespace orvanta
