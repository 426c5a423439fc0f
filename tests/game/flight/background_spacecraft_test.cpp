// The background spacecraft: records brought up to date in turn, rebuilt near the focused vehicle
// and hidden again far from it, crashes and other planets.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/flight/FlightFixture.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::GameObject;

SavedRocket Design(const char* part) { return test::Design({test::Record(part, 1)}); }

class Background : public ::testing::Test {
protected:
    test::FlightScene f{test::MakeTestCatalogue()};
    CelestialBody& earth = f.Body("Earth");
    const double r = earth.OceanRadius + 100000.0;
    const double speed = test::CircularSpeed(earth, r);
    HiddenSpacecraftsManager& hidden = *f.objects.hidden;
    GameObject* focused = nullptr;

    // The focused probe on a circular orbit through (r, 0, 0), moving towards +z.
    void SetUp() override {
        focused = &f.Vehicle(Design("Probe"), f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, speed}), true);
        hidden.Add(f.Record(1, "Earth", "Orbit", {r, 0.0, 0.0}, {0.0, 0.0, speed}), true);
    }
    // A record on the same circle, `ahead` metres of arc further on, with its design copy.
    SpaceCrafts Ahead(int32_t id, double ahead, const std::string& state = "Orbit", const char* part = "Probe") {
        const double angle = ahead / r;
        SpaceCrafts record = f.Record(id, "Earth", state, {r * std::cos(angle), 0.0, r * std::sin(angle)},
                                      {-speed * std::sin(angle), 0.0, speed * std::cos(angle)});
        test::FlightScene::WriteCopy(Design(part), record);
        return record;
    }
    int Index(int32_t id) const {
        for (size_t i = 0; i < hidden.AllSpacecrafts.size(); ++i)
            if (hidden.AllSpacecrafts[i].id == id) return static_cast<int>(i);
        return -1;
    }
    bool Built(int32_t id) const {
        for (engine::Transform* child : f.objects.spacecrafts->transform().children())
            if (const auto* body = child->gameObject().GetComponent<PartGravity>())
                if (body->id == id && !child->gameObject().isBeingDestroyed()) return true;
        return false;
    }
};

TEST_F(Background, TenRecordsAreBroughtUpToDateInTurnOverTheWholeElapsedTime) {
    // Nine hidden records far ahead on the same circle (the focused one is the tenth).
    for (int32_t id = 2; id <= 10; ++id) hidden.Add(Ahead(id, 100000.0 * id), false);
    const std::vector<SpaceCrafts> start = hidden.AllSpacecrafts;
    double elapsed = 0.0;  // the flight's simulated time
    for (int step = 0; step < 200; ++step) {
        f.Step();
        elapsed += RocketManagement::LastStepSeconds();
    }
    ASSERT_GT(elapsed, 1.0);
    for (size_t i = 1; i < hidden.AllSpacecrafts.size(); ++i) {
        const SpaceCrafts& now = hidden.AllSpacecrafts[i];
        const double lag = hidden.AllSpacecraftsPhysicsTimer[i];
        EXPECT_GT(lag, 0.0) << now.id;
        EXPECT_LE(lag, 10 * 0.02 + 1e-6) << now.id << ": brought up to date within the last ten steps";
        // Where the circle puts it at the time of its last update.
        const double angle = std::atan2(start[i].position.z, start[i].position.x) + speed / r * (elapsed - lag);
        const DoubleVector3 expected{r * std::cos(angle), 0.0, r * std::sin(angle)};
        EXPECT_LT(DoubleVector3::Distance(now.position, expected), 1.0) << now.id;
    }
}

TEST_F(Background, ARecordWaitingForItsTurnIsRebuiltWhereItReallyIs) {
    // Nine records far away keep the round robin slow; a tenth comes the other way round the
    // same circle, 100 km ahead, closing at twice the orbital speed.
    for (int32_t id = 2; id <= 9; ++id) hidden.Add(Ahead(id, 300000.0 * id), false);
    const double ahead = 100000.0 / r;
    SpaceCrafts oncoming = f.Record(10, "Earth", "Orbit", {r * std::cos(ahead), 0.0, r * std::sin(ahead)},
                                    {speed * std::sin(ahead), 0.0, -speed * std::cos(ahead)});
    test::FlightScene::WriteCopy(Design("Probe"), oncoming);
    hidden.Add(oncoming, false);
    double elapsed = 0.0;  // the flight's simulated time
    for (int frame = 0; frame < 2000 && !Built(10); ++frame) {
        if (RocketManagement::safeForPhysics) RocketManagement::actualSimulationTime = 10.0f;
        f.Step();
        elapsed += RocketManagement::LastStepSeconds();
    }
    ASSERT_TRUE(Built(10));
    ASSERT_EQ(RocketManagement::SimulationTime, 10.0f);
    const double angle = ahead - speed / r * elapsed;  // where the circle puts it now
    const DoubleVector3 truth{r * std::cos(angle), 0.0, r * std::sin(angle)};
    const SpaceCrafts& record = hidden.AllSpacecrafts[static_cast<size_t>(Index(10))];
    EXPECT_LT(DoubleVector3::Distance(record.position, truth), 10.0) << "rebuilt where it is, not where it was";
    EXPECT_LT(DoubleVector3::Distance(record.position, focused->GetComponent<PartGravity>()->position),
              HiddenSpacecraftsManager::kActivateDistance);
}

TEST_F(Background, RebuiltWithin2800MetresKeptUpTo3000AndHiddenBeyond) {
    hidden.Add(Ahead(2, 2900.0), false);
    hidden.Add(Ahead(3, 2700.0), false);
    f.Start();
    f.Step();
    EXPECT_FALSE(hidden.isActive[static_cast<size_t>(Index(2))]) << "2900 m: stays hidden";
    EXPECT_FALSE(Built(2));
    EXPECT_TRUE(hidden.isActive[static_cast<size_t>(Index(3))]) << "2700 m: rebuilt";
    ASSERT_TRUE(Built(3));
    // The rebuilt vehicle follows its record.
    f.Step(5);
    EXPECT_TRUE(Built(3));
    // Moved to 2900 m it stays a vehicle; to 3100 m it becomes a record again.
    GameObject* three = nullptr;
    for (engine::Transform* child : f.objects.spacecrafts->transform().children())
        if (child->gameObject().GetComponent<PartGravity>()->id == 3) three = &child->gameObject();
    ASSERT_NE(three, nullptr);
    const engine::Vector3 away = (three->transform().position() - focused->transform().position()).normalized();
    three->transform().setPosition(focused->transform().position() + away * 2900.0f);
    f.Step();
    EXPECT_TRUE(Built(3));
    const int savesBefore = f.saves;
    three->transform().setPosition(focused->transform().position() + away * 3100.0f);
    f.Step();
    EXPECT_FALSE(Built(3));
    ASSERT_GE(Index(3), 0) << "back in the list as a record";
    EXPECT_FALSE(hidden.isActive[static_cast<size_t>(Index(3))]);
    EXPECT_EQ(f.saves, savesBefore + 1) << "the world is saved first";
    EXPECT_NEAR(DoubleVector3::Distance(hidden.AllSpacecrafts[static_cast<size_t>(Index(3))].position,
                                        focused->GetComponent<PartGravity>()->position),
                3100.0, 5.0);
}

TEST_F(Background, DebrisBeyond3000MetresIsDestroyedAndLeavesNoRecord) {
    hidden.Add(Ahead(5, 2000.0, "Orbit", "Tank"), false);
    f.Start();
    f.Step();
    ASSERT_TRUE(Built(5));
    for (engine::Transform* child : f.objects.spacecrafts->transform().children())
        if (child->gameObject().GetComponent<PartGravity>()->id == 5)
            child->setPosition(focused->transform().position() + engine::Vector3(0.0f, 3500.0f, 0.0f));
    f.Step(3);
    EXPECT_FALSE(Built(5));
    EXPECT_EQ(Index(5), -1);
}

TEST_F(Background, AHiddenSpacecraftThatCrashesLeavesTheListAndItsTarget) {
    // Falling straight down from just above sea level: its next update finds it below.
    SpaceCrafts falling = f.Record(6, "Earth", "Suborbit", {0.0, 0.0, -(earth.OceanRadius + 50.0)}, {0.0, 0.0, 2000.0});
    hidden.Add(falling, false);
    RocketController::DockingToID = 6;
    f.Start();
    f.Step(3);
    EXPECT_EQ(Index(6), -1);
    EXPECT_EQ(f.targetsUnset, std::vector<bool>{true}) << "the target is unset with its message";
}

TEST_F(Background, ASpacecraftAroundAnotherPlanetWaitsUnchanged) {
    SpaceCrafts atMars = f.Record(7, "Mars", "Orbit", {400000.0, 0.0, 0.0}, {0.0, 0.0, 1500.0});
    hidden.Add(atMars, false);
    f.Start();
    f.Step(20);
    ASSERT_GE(Index(7), 0);
    const SpaceCrafts& now = hidden.AllSpacecrafts[static_cast<size_t>(Index(7))];
    EXPECT_EQ(now.position, atMars.position);
    EXPECT_EQ(now.velocity, atMars.velocity);
    EXPECT_NEAR(hidden.AllSpacecraftsPhysicsTimer[static_cast<size_t>(Index(7))], 21 * 0.02, 1e-4) << "its timer keeps growing";
}

}  // namespace
}  // namespace orvanta
