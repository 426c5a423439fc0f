// The flight controller: part states, staging, pointing modes, the planar heading, camera parts,
// docking control, targets, the throttle and the keyboard, on the game's flight scene with the
// flight interface of the Launch scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/control/ActivatePart.h"
#include "game/control/FlightCamera.h"
#include "game/control/RocketController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "game/locale/CSVAsset.h"
#include "game/locale/GameAudio.h"
#include "game/locale/TranslationManager.h"
#include "game/scenes/FlightControls.h"
#include "game/vehicle/Part.h"
#include "tests/game/flight/FlightFixture.h"
#include "tests/game/vehicle/VehicleFixture.h"
#include "tests/support/FedInput.h"
#include "tests/support/LogCapture.h"

namespace orvanta {
namespace {

using engine::GameObject;
using engine::KeyCode;
using Modes = RocketController::ControlModes;
using Pointing = RocketController::PointingModes;
constexpr float kPi = std::numbers::pi_v<float>;

// Adds a part as a child of the vehicle, y metres along the vehicle's own up axis, which is the
// height that staging compares. The count of states includes the initial state 0, so 2 means one
// activation and 1 means a part with nothing to activate.
Part& AddPart(GameObject& root, const std::string& name, float y, int32_t states, bool stageable = true,
              bool allowReturn = false) {
    GameObject& o = root.world().CreateGameObject(name, &root.transform());
    o.transform().setLocalPosition({0.0f, y, 0.0f});
    Part& p = o.AddComponent<Part>();
    p.numberOfStates = states;
    p.stageable = stageable;
    p.allowReturnStates = allowReturn;
    return p;
}

// The flight scene with the Launch scene's controls, and a messages log: the fade texts are
// looked up in the game's table, so each key shows as its English text in the log of the
// missing "FadeTexts" layer.
class ControllerTest : public ::testing::Test {
protected:
    // The pointing mode, throttle, heading and planar preference are static and outlive a test, so
    // they are put back here. Without this a test would start with whatever the previous one left.
    // The translations are loaded for Said, which compares English texts.
    ControllerTest() {
        RocketController::PreferPlanarPointing = true;
        RocketController::PointingMode = Pointing::Off;
        RocketController::SetThrottle(0.0f, true);
        RocketController::angle = 0.0f;
        EXPECT_TRUE(TranslationManager::LoadTranslations(&AllLanguagesAsset(), "english"));
    }
    // Runs before the members are destroyed, so the scene and the log still exist. The target is
    // static too and would otherwise carry over into the next test.
    ~ControllerTest() override { RocketController::SilentUnsetDockingTarget(); }

    // The controller, started on what is focused now.
    RocketController& Controls() {
        // Set RocketFocused, and any statics the controller should start from, before calling
        // this: the step at the end runs the controller's first frame on them.
        rc = &AddFlightControls(f.world, f.canvas, *f.objects.spacecrafts, f.manager.partsList);
        f.Step();
        return *rc;
    }
    // A vehicle of one part (the flight driver removes vehicles without parts).
    GameObject& Root(const std::string& name = "Craft") {
        GameObject& root = f.world.CreateGameObject(name, &f.objects.spacecrafts->transform());
        AddPart(root, "Probe", 0.0f, 1);
        return root;
    }
    // Only queues the press; it reaches the controller with the next f.Step(). The key then stays
    // down over further steps until a Release has been queued and stepped. A second Hold or
    // Release before a step replaces the first.
    void Hold(KeyCode key) {
        input.next = [key](engine::InputState& s) { s.PressKey(key); };
    }
    void Release(KeyCode key) {
        input.next = [key](engine::InputState& s) { s.ReleaseKey(key); };
    }
    // Searches everything logged since the last log.clear(). A test that expects the same text
    // twice has to clear the log in between, or the earlier message satisfies the later check.
    bool Said(const std::string& key) const { return log.contains(TranslationManager::Text(key)); }

    test::FlightScene f;
    engine::test::FedInput input;
    engine::test::LogCapture log;
    RocketController* rc = nullptr;
};

TEST_F(ControllerTest, BoostersOfOneKindCloserThanThreeTenthsOfAMetreFireTogether) {
    struct Case {
        float gap;  // m between the two boosters' heights
        std::vector<size_t> stages;
    };
    // A gap of 0.2 m is below the limit and gives one stage of two boosters; 0.4 m is above it and
    // gives two stages of one. Equal heights are the plainest case of a shared stage.
    for (const Case& c : {Case{0.2f, {2}}, Case{0.4f, {1, 1}}, Case{0.0f, {2}}}) {
        GameObject& root = Root();
        RocketManagement::RocketFocused = &root;
        Part& low = AddPart(root, "Booster", 1.0f, 2);
        Part& high = AddPart(root, "Booster", 1.0f + c.gap, 2);
        AddPart(root, "Strut", 0.5f, 2, false);  // lower, but never staged
        // The first case creates the controls and later ones reuse them. The controller has then
        // already looked at an earlier vehicle, so the stage has to be searched again by hand for
        // the new one.
        RocketController& controller = rc ? *rc : Controls();
        controller.FindNextStage();
        GameObject& stageButton = *controller.StageUI;
        for (size_t stage = 0; stage < c.stages.size(); ++stage) {
            ASSERT_EQ(controller.stageParts.size(), c.stages[stage]) << "gap " << c.gap << ", stage " << stage;
            EXPECT_TRUE(stageButton.activeSelf());
            EXPECT_EQ(stageButton.transform().GetChild(1).gameObject().GetComponent<engine::ui::Text>()->text(),
                      std::to_string(c.stages[stage]) + "x");
            // Firing a stage also finds the next one: the following pass checks stageParts without
            // another call to FindNextStage, and after the last stage the list is empty and the
            // button hidden.
            controller.StageRocket();
        }
        EXPECT_EQ(low.currentState, 1) << "gap " << c.gap;
        EXPECT_EQ(high.currentState, 1) << "gap " << c.gap;
        EXPECT_TRUE(controller.stageParts.empty());
        EXPECT_FALSE(stageButton.activeSelf()) << "after the last stage";
        f.world.Destroy(root);
        f.Step();
    }
}

TEST_F(ControllerTest, SwitchingAnAutomaticModeOffLeavesPlanarPointingWhenItIsPreferred) {
    GameObject& root = Root();
    RocketManagement::RocketFocused = &root;
    RocketController& c = Controls();
    // The fixture set the mode to Off and the planar preference to true, so it is the controller's
    // start that turned the preference into a mode.
    EXPECT_EQ(RocketController::PointingMode, Pointing::Planar) << "a flight starts level";
    struct Case {
        bool preferPlanar;
        Pointing afterOff;
    };
    for (const Case& k : {Case{true, Pointing::Planar}, Case{false, Pointing::Off}}) {
        RocketController::PreferPlanarPointing = k.preferPlanar;
        // PointRocket(1) selects prograde and PointRocket(0) retrograde. Choosing the other
        // direction swaps them directly, while repeating the current one switches it off.
        // Switching off leads to the preferred resting mode, Planar or Off, and SwitchAutopilot
        // toggles in the same way.
        c.PointRocket(1);
        EXPECT_EQ(RocketController::PointingMode, Pointing::Prograde);
        EXPECT_TRUE(c.ProgradeButton->transform().GetChild(0).gameObject().activeSelf()) << "lit";
        c.PointRocket(0);
        EXPECT_EQ(RocketController::PointingMode, Pointing::Retrograde);
        EXPECT_FALSE(c.ProgradeButton->transform().GetChild(0).gameObject().activeSelf());
        EXPECT_TRUE(c.RetrogradeButton->transform().GetChild(0).gameObject().activeSelf());
        c.PointRocket(0);
        EXPECT_EQ(RocketController::PointingMode, k.afterOff);
        c.SwitchAutopilot();
        EXPECT_EQ(RocketController::PointingMode, Pointing::Autopilot);
        c.SwitchAutopilot();
        EXPECT_EQ(RocketController::PointingMode, k.afterOff);
        // The planar button has one child for each resting state, and exactly one of them shows:
        // child 1 when level flight is preferred, child 0 when it is not.
        EXPECT_EQ(c.PlanarButton->transform().GetChild(1).gameObject().activeSelf(), k.preferPlanar);
        EXPECT_EQ(c.PlanarButton->transform().GetChild(0).gameObject().activeSelf(), !k.preferPlanar);
    }
}

TEST_F(ControllerTest, TheJoystickOrAYawKeyReturnsControlToThePlayerAtOnce) {
    GameObject& root = Root();
    RocketManagement::RocketFocused = &root;
    root.AddComponent<PartGravity>();
    RocketController& c = Controls();
    RocketManagement::SimulationTime = 1.0f;  // the joystick shows at the normal rate of time
    // With planar pointing preferred, the yaw keys would turn the heading and leaving an automatic
    // mode would end in Planar. Turning the preference off lets the test see Off and a direct yaw
    // command.
    RocketController::PreferPlanarPointing = false;
    c.PointRocket(1);
    Hold(KeyCode::Q);
    f.Step();
    EXPECT_EQ(RocketController::YawGyro, 1.0f);
    EXPECT_EQ(RocketController::PointingMode, Pointing::Off);
    f.Step();  // the gimbals' reference follows the frame's input a frame later
    EXPECT_EQ(RocketController::TorqueReferenceVector, engine::Vector3(0.0f, 1.0f, 0.0f));
    Release(KeyCode::Q);
    f.Step();
    Hold(KeyCode::E);
    f.Step();
    EXPECT_EQ(RocketController::YawGyro, -1.0f);
    Release(KeyCode::E);
    f.Step();
    EXPECT_EQ(RocketController::YawGyro, 0.0f);
    // Gives the stick an automatic mode to cancel; the yaw key has already ended the earlier one.
    c.SwitchAutopilot();
    c.RocketJoystick->HandleTransform->setLocalPosition({64.0f, 0.0f, 0.0f});
    f.Step(2);  // the stick reads the handle after the controller's frame
    EXPECT_EQ(RocketController::JoystickGyro, engine::Vector2(0.5f, 0.0f));
    EXPECT_EQ(RocketController::PointingMode, Pointing::Off);
    f.Step();
    // The stick reads 0.5 but the reference has length 1, so it carries the direction of the
    // command and not its strength. Like the yaw reference, it is checked one frame after the
    // input.
    EXPECT_EQ(RocketController::TorqueReferenceVector, engine::Vector3(0.0f, 0.0f, -1.0f));
    // Level flight hides the stick, and a stick left deflected steers no more.
    c.SwitchPlanar();
    f.Step(2);
    EXPECT_FALSE(c.RocketJoystick->gameObject().activeSelf());
    EXPECT_EQ(RocketController::JoystickGyro, engine::Vector2());
    EXPECT_EQ(RocketController::PointingMode, Pointing::Planar);
}

TEST(PlanarHeadingTest, TheHeadingWrapsIntoTheHalfOpenCircleAndReadsInWholeDegrees) {
    struct Case {
        float radians, wrapped;
    };
    // The range is open at -pi and closed at pi, so -pi itself becomes pi. For pi + 0.1, about
    // 3.2416, a full turn of 6.2832 is taken off, leaving -3.0416, which is -pi + 0.1.
    for (const Case& c : {Case{kPi + 0.1f, -kPi + 0.1f}, Case{kPi, kPi}, Case{-kPi, kPi}, Case{-kPi - 0.1f, kPi - 0.1f},
                          Case{1.0f, 1.0f}})
        EXPECT_NEAR(RocketController::WrapAngle(c.radians), c.wrapped, 1e-5f) << c.radians;
    // Halves round to even: 2.5 degrees reads 2, 3.5 reads 4.
    EXPECT_EQ(RocketController::HeadingText(2.5f / 57.29578f), "2\u00B0");
    EXPECT_EQ(RocketController::HeadingText(3.5f / 57.29578f), "4\u00B0");
    EXPECT_EQ(RocketController::HeadingText(-kPi / 2.0f), "-90\u00B0");
}

TEST_F(ControllerTest, HoldingEInPlanarFlightTurnsTheHeadingPastHalfATurnToMinusHalf) {
    GameObject& root = Root();
    RocketManagement::RocketFocused = &root;
    root.AddComponent<PartGravity>();
    RocketController& c = Controls();
    ASSERT_EQ(RocketController::PointingMode, Pointing::Planar);
    // Starting 0.05 rad short of half a turn, the 0.1 rad turned below crosses the limit: pi +
    // 0.05 wraps to -pi + 0.05. A start further back would never reach the wrap.
    RocketController::angle = kPi - 0.05f;
    Hold(KeyCode::E);
    f.Step(10);  // 0.5 rad/s for 0.2 s: 0.1 rad
    EXPECT_NEAR(RocketController::angle, -kPi + 0.05f, 1e-3f);
    EXPECT_EQ(RocketController::YawGyro, 0.0f) << "the keys turn the heading, not the vehicle";
    EXPECT_EQ(RocketController::PointingMode, Pointing::Planar);
    EXPECT_EQ(c.PlanarReadoutText->text(), RocketController::HeadingText(RocketController::angle));
    Release(KeyCode::E);
    f.Step();
}

TEST_F(ControllerTest, PlanarPointingAimsTheBottomDownAtZeroAndTiltsAsTheHeadingGrows) {
    GameObject& root = Root();
    RocketManagement::RocketFocused = &root;
    PartGravity& body = root.AddComponent<PartGravity>();
    // The vector from the planet to the vehicle is the local up, here +z. The bottom should point
    // along -z at heading 0 and along e at a quarter turn, which fits e * sin(angle) - r *
    // cos(angle).
    body.position = {0.0, 0.0, 7000000.0};  // r along +z: e = (1, 0, 0)
    Controls();
    RocketController::angle = 0.0f;
    f.Step();
    EXPECT_NEAR((RocketController::PointingRocketDirection - engine::Vector3(0.0f, 0.0f, -1.0f)).magnitude(), 0.0f, 1e-5f);
    RocketController::angle = kPi / 2.0f;
    f.Step();
    EXPECT_NEAR((RocketController::PointingRocketDirection - engine::Vector3(1.0f, 0.0f, 0.0f)).magnitude(), 0.0f, 1e-5f);
    // The velocity is at right angles to both directions checked before, so an aim left over from
    // planar pointing cannot pass as prograde.
    body.totalVelocity = {0.0, 300.0, 0.0};
    RocketController::PreferPlanarPointing = false;
    rc->PointRocket(1);
    f.Step();
    EXPECT_NEAR((RocketController::PointingRocketDirection - engine::Vector3(0.0f, -1.0f, 0.0f)).magnitude(), 0.0f, 1e-5f)
        << "prograde aims the bottom against the velocity";
}

// The arrow at the vehicle: hidden without a pointing mode, else in the mode's colour, looking
// along the direction the bottom is steered to, with the level-flight ring in planar pointing.
TEST_F(ControllerTest, ThePointingArrowShowsTheModeInItsColourAlongThePointingDirection) {
    GameObject& root = Root();
    RocketManagement::RocketFocused = &root;
    PartGravity& body = root.AddComponent<PartGravity>();
    body.position = {0.0, 0.0, 7000000.0};
    body.totalVelocity = {0.0, 300.0, 0.0};
    root.transform().GetChild(0).gameObject().GetComponent<Part>()->Height = 150.0f;  // 300 m from end to end
    root.transform().setPosition({3.0f, 4.0f, 5.0f});
    // The part's height is set before these two calls so that the vehicle's height is worked out
    // from it. The arrow's scale of 300 checked below depends on that order.
    body.CacheParts();
    body.SetSpacecraftHeight();
    RocketController& c = Controls();
    struct Case {
        bool preferPlanar;
        Pointing mode;
        // Points at the controller's own material pointer, so the test compares identity with the
        // material in use and not a colour value.
        const std::shared_ptr<engine::Material>* colour;  // none: the arrow is hidden
    };
    for (const Case& k : {Case{false, Pointing::Off, nullptr}, Case{false, Pointing::Prograde, &c.totalBlue},
                          Case{false, Pointing::Retrograde, &c.totalRed}, Case{false, Pointing::Autopilot, &c.totalGreen},
                          Case{true, Pointing::Off, &c.totalOrange}}) {
        RocketController::PreferPlanarPointing = k.preferPlanar;
        // Asking for Off while planar pointing is preferred ends in Planar, which is why the last
        // case expects the orange arrow. The checks below therefore read the resulting mode from
        // the controller and not from the case.
        c.UpdatePointingMode(k.mode);
        f.Step();
        const std::string what = "mode " + std::to_string(static_cast<int>(RocketController::PointingMode));
        GameObject& pointing = *c.PointingArrow;
        // The parent object stays active in each of these cases, even with pointing off. The
        // arrow, child 0, and the ring, child 1, are shown and hidden separately beneath it; the
        // whole object goes when no vehicle is focused.
        ASSERT_TRUE(pointing.activeSelf()) << what;
        GameObject& arrow = pointing.transform().GetChild(0).gameObject();
        EXPECT_EQ(arrow.activeSelf(), k.colour != nullptr) << what;
        EXPECT_EQ(pointing.transform().GetChild(1).gameObject().activeSelf(), k.preferPlanar) << what;
        if (k.colour) {
            for (const engine::MeshRenderer* r : arrow.GetComponentsInChildren<engine::MeshRenderer>(true))
                EXPECT_EQ(r->sharedMaterial(), *k.colour) << what;
        }
        if (RocketController::PointingMode != Pointing::Off) {
            EXPECT_NEAR((pointing.transform().forward() - RocketController::PointingRocketDirection.normalized()).magnitude(),
                        0.0f, 1e-4f)
                << what;
        }
        EXPECT_EQ(pointing.transform().position(), root.transform().position()) << what;
        EXPECT_FLOAT_EQ(pointing.transform().localScale().x, 300.0f) << what;
    }
    // Relies on the state the last case left behind: planar pointing at the heading of 0 set by
    // the fixture, with the planet in the -z direction from the vehicle.
    EXPECT_NEAR((c.PointingArrow->transform().forward() - engine::Vector3(0.0f, 0.0f, -1.0f)).magnitude(), 0.0f, 1e-4f)
        << "level flight at heading 0 steers the bottom down towards the planet";
    RocketManagement::RocketFocused = {};
    f.Step();
    EXPECT_FALSE(c.PointingArrow->activeSelf()) << "no vehicle, no arrow";
}

// The guides show the player's turn commands round the vehicle, mirrored by the sign of each,
// only in normal control at the normal rate of time.
TEST_F(ControllerTest, TheRotationGuidesShowTheJoystickAndYawMirroredByTheirSigns) {
    GameObject& root = Root();
    RocketManagement::RocketFocused = &root;
    PartGravity& body = root.AddComponent<PartGravity>();
    root.transform().GetChild(0).gameObject().GetComponent<Part>()->Height = 120.0f;  // 240 m from end to end
    body.CacheParts();
    body.SetSpacecraftHeight();
    // A position and rotation away from the defaults, so guides that failed to follow the vehicle
    // could not pass the comparison after the loop by sitting at the origin unrotated.
    root.transform().SetPositionAndRotation({1.0f, 2.0f, 3.0f}, engine::Quaternion::Euler(10.0f, 20.0f, 30.0f));
    RocketController& c = Controls();
    RocketManagement::SimulationTime = 1.0f;
    RocketController::PreferPlanarPointing = false;
    struct Case {
        engine::Vector2 handle;  // px from the stick's centre
        int yaw;
        float roll, pitch, yawMirror;  // 0: hidden, else the guide's x scale
    };
    // The signs differ by axis: a handle to the right gives roll +1, a handle pushed up gives
    // pitch -1, and yaw 1 gives -1. At 20 px on both axes no guide shows, while 64 px on one does,
    // so small deflections are left out. The last case checks that all three commands show
    // together.
    for (const Case& k : {Case{{64.0f, 0.0f}, 0, 1.0f, 0.0f, 0.0f}, Case{{-64.0f, 0.0f}, 0, -1.0f, 0.0f, 0.0f},
                          Case{{20.0f, 20.0f}, 0, 0.0f, 0.0f, 0.0f}, Case{{0.0f, 64.0f}, 0, 0.0f, -1.0f, 0.0f},
                          Case{{0.0f, -64.0f}, 0, 0.0f, 1.0f, 0.0f}, Case{{}, 1, 0.0f, 0.0f, -1.0f},
                          Case{{}, -1, 0.0f, 0.0f, 1.0f}, Case{{-64.0f, 64.0f}, 1, -1.0f, -1.0f, -1.0f}}) {
        c.RocketJoystick->HandleTransform->setLocalPosition({k.handle.x, k.handle.y, 0.0f});
        // The yaw set here is static and persists between passes, so each case sets it, including
        // to 0, and the end of the test clears it.
        RocketGiro::SetYaw(k.yaw);
        f.Step(2);  // the stick reads the handle after the controller's frame
        const std::string what = "handle " + std::to_string(k.handle.x) + ", " + std::to_string(k.handle.y) + ", yaw " +
                                 std::to_string(k.yaw);
        ASSERT_TRUE(c.RotationGuides->activeSelf()) << what;
        for (const auto& [guide, mirror] : {std::pair{c.RollGuide.get(), k.roll}, std::pair{c.PitchGuide.get(), k.pitch},
                                             std::pair{c.YawGuideLeft.get(), k.yawMirror},
                                             std::pair{c.YawGuideRight.get(), k.yawMirror}}) {
            EXPECT_EQ(guide->activeSelf(), mirror != 0.0f) << guide->name() << ", " << what;
            // A mirror of 0 stands for a hidden guide, whose scale does not matter and is not
            // compared.
            if (mirror != 0.0f) {
                EXPECT_EQ(guide->transform().localScale().x, mirror) << guide->name() << ", " << what;
            }
        }
    }
    const engine::Transform& guides = c.RotationGuides->transform();
    EXPECT_EQ(guides.position(), root.transform().position());
    EXPECT_LT(engine::Quaternion::Angle(guides.rotation(), root.transform().rotation()), 0.01f);
    // The set grows with the vehicle: 240 m over 20 gives a scale of 12.
    EXPECT_FLOAT_EQ(guides.localScale().y, 240.0f / 20.0f);
    // Docking control shows none; time warp hides the set.
    c.ChangeToControlMode(Modes::RCS);
    f.Step();
    EXPECT_FALSE(c.RollGuide->activeSelf());
    EXPECT_FALSE(c.YawGuideLeft->activeSelf());
    // Two different ways of hiding: docking control has switched off the single guides, while a
    // rate of time other than 1 switches off their common parent.
    RocketManagement::SimulationTime = 10.0f;
    f.Step();
    EXPECT_FALSE(c.RotationGuides->activeSelf());
    RocketManagement::SimulationTime = 1.0f;
    RocketGiro::SetYaw(0);
}

TEST_F(ControllerTest, TwoCameraPartsAreVisitedInTurnAndThenNormalFlight) {
    SavedRocket design = test::Design({test::Record("Probe", 1, {2, 3}), test::Record("Camera", 2, {1}, {0.5f, 0.0f, 0.0f}),
                                       test::Record("Camera", 3, {1}, {-0.5f, 0.0f, 0.0f})});
    GameObject& v = f.Vehicle(design, f.Record(1, "Earth", "Orbit", {7000000.0, 0.0, 0.0}, {0.0, 0.0, 7500.0}), true);
    RocketController& c = Controls();
    PartGravity& body = *v.GetComponent<PartGravity>();
    ASSERT_EQ(c.availableCameras.size(), 2u);
    EXPECT_TRUE(c.CameraButton->activeSelf());
    // The button runs through the cameras and then normal flight, so two cameras make a cycle of
    // three presses, and the fourth is back at the first camera. In the list below, -1 marks the
    // press that selects no camera part.
    const std::vector<Modes> modes{Modes::Driving, Modes::Driving, Modes::Normal, Modes::Driving};
    const std::vector<int> parts{0, 1, -1, 0};
    for (size_t press = 0; press < modes.size(); ++press) {
        c.SwitchCameras();
        EXPECT_EQ(RocketController::ControlMode, modes[press]) << "press " << press + 1;
        if (parts[press] >= 0) {
            EXPECT_EQ(body.mainDrivingPart.get(), &c.availableCameras[static_cast<size_t>(parts[press])]->transform())
                << "press " << press + 1;
        }
        // The controller leaves driving control on a frame without a driving part, as a later test
        // shows. The extra frame proves that this fallback leaves the mode alone when the part
        // exists.
        f.Step();
        EXPECT_EQ(RocketController::ControlMode, modes[press]) << "the part is there: the mode stays";
    }
    EXPECT_TRUE(Said("fadetext.changedtodrivingmode"));
    EXPECT_TRUE(Said("fadetext.changedtonormalmode"));
}

TEST_F(ControllerTest, DockingControlStopsTheEnginesHidesTheStageAndLeavesOnTheMainPart) {
    GameObject& v = f.Launch("Docking Chaser", kDefaultLaunchSite);
    RocketController& c = Controls();
    f.Start();  // the controls show once time runs
    PartGravity& body = *v.GetComponent<PartGravity>();
    // Both transforms are dereferenced further down, so the test stops here if the design did not
    // provide them.
    ASSERT_TRUE(body.mainDockingPort.get());
    ASSERT_TRUE(body.mainPart.get());
    RocketController::SetThrottle(80.0f, true);
    f.Step();
    ASSERT_TRUE(c.StageUI->activeSelf());
    c.ChangeToControlMode(Modes::RCS);
    // These checks come before any step, because the change of mode has to act at once. They are
    // followed by a frame and a second look at the stage button, so that the controller's regular
    // update does not bring it back.
    EXPECT_EQ(RocketController::ThrottlePower, 0.0f);
    EXPECT_EQ(c.Throttle->value(), 0.0f);
    EXPECT_FALSE(c.StageUI->activeSelf());
    EXPECT_TRUE(c.DockingPointer->activeSelf());
    EXPECT_TRUE(Said("fadetext.changedtodockingmode"));
    EXPECT_NEAR((v.transform().position() - body.mainDockingPort->position()).magnitude(), 0.0f, 1e-3f)
        << "centred on the docking port";
    f.Step();
    EXPECT_FALSE(c.StageUI->activeSelf());
    EXPECT_TRUE(c.MoveUpButton->activeSelf());
    EXPECT_FALSE(c.ThrottleUI->activeSelf());
    EXPECT_EQ(RocketController::ControlMode, Modes::RCS);
    // Taken while the vehicle is still centred on the docking port. Leaving docking control moves
    // and turns the root onto the main part, and the comparison below shows that the root moved
    // under the parts without carrying them along.
    const engine::Vector3 mainPartAt = body.mainPart->position();
    c.SwitchToNormalControlMode();
    EXPECT_LT(engine::Quaternion::Angle(v.transform().rotation(), body.mainPart->rotation()), 0.01f)
        << "turned onto the main part again";
    EXPECT_NEAR((body.mainPart->position() - mainPartAt).magnitude(), 0.0f, 1e-3f) << "the parts stay where they are";
    f.Step();
    EXPECT_TRUE(c.StageUI->activeSelf());
    EXPECT_FALSE(c.MoveUpButton->activeSelf());
    EXPECT_FALSE(c.DockingPointer->activeSelf());
}

// The roll buttons turn the docking camera round its axis, and the vehicle, which follows the
// camera in docking control, rolls with it; normal flight gives the orbit camera back.
TEST_F(ControllerTest, TheRollButtonsRollTheVehicleInDockingControlThroughItsCamera) {
    GameObject& v = f.Launch("Docking Chaser", kDefaultLaunchSite);
    RocketController& c = Controls();
    f.Start();
    engine::GameObject& pivot = f.objects.target->transform().GetChild(0).gameObject();
    // Both camera components sit on the same pivot and would both move it, so exactly one of them
    // is enabled in each mode. Normal flight uses the orbit camera and docking control the
    // rotating one.
    TouchCamera& orbit = *pivot.GetComponent<TouchCamera>();
    RotateCamera& rotate = *pivot.GetComponent<RotateCamera>();
    EXPECT_TRUE(orbit.enabled());
    EXPECT_FALSE(rotate.enabled());
    c.ChangeToControlMode(Modes::RCS);
    EXPECT_FALSE(orbit.enabled()) << "switched at once, before the orbit camera moves the camera back";
    EXPECT_TRUE(rotate.enabled());
    f.Step();
    struct Case {
        engine::GameObject* button;
        float sign;  // of the roll about the camera's forward axis
    };
    for (const Case& k : {Case{c.RotateRight.get(), -1.0f}, Case{c.RotateLeft.get(), 1.0f}}) {
        // Rotation, forward direction and axis are all read before the button goes down, and
        // afresh for the second button, so each turn is measured from where the last one ended.
        const engine::Quaternion before = v.transform().rotation();
        const engine::Vector3 forward = v.transform().forward();
        const engine::Vector3 axis = pivot.transform().forward();
        auto* button = k.button->GetComponent<RotateButton>();
        button->OnPointerDown({});
        f.Step(10);
        button->OnPointerUp({});
        // The vehicle is steered after the camera, so a few frames without input let it catch up
        // before the angle is measured.
        f.Step(3);
        // Ten frames of 100 degrees a second about the camera's axis, which is the vehicle's up.
        EXPECT_NEAR(engine::Quaternion::Angle(before, v.transform().rotation()), 20.0f, 0.5f) << k.button->name();
        EXPECT_NEAR(engine::Vector3::Angle(v.transform().up(), axis), 0.0f, 0.1f) << k.button->name();
        // Quaternion::Angle has no sign, so the direction is read from the cross product of the
        // old and new forward vectors. Forward is at right angles to the axis here, so a turn of
        // 20 degrees gives about +0.34 or -0.34, and multiplying by the expected sign makes both
        // cases positive.
        EXPECT_GT(engine::Vector3::Dot(engine::Vector3::Cross(forward, v.transform().forward()), axis) * k.sign, 0.0f)
            << k.button->name();
    }
    c.SwitchToNormalControlMode();
    EXPECT_TRUE(orbit.enabled());
    EXPECT_FALSE(rotate.enabled());
}

TEST_F(ControllerTest, DockingControlWithoutADockingPortFallsBackToNormalAtTheNextFrame) {
    GameObject& root = Root();
    RocketManagement::RocketFocused = &root;
    root.AddComponent<PartGravity>();
    RocketController& c = Controls();
    // The change of mode itself does not look for a port; it is the controller's next frame that
    // finds none and goes back. The driving case below works the same way, with the mode visible
    // as Driving until the step.
    c.ChangeToControlMode(Modes::RCS);
    f.Step();
    EXPECT_EQ(RocketController::ControlMode, Modes::Normal);
    c.SwitchControlMode();
    EXPECT_EQ(RocketController::ControlMode, Modes::Driving);
    f.Step();
    EXPECT_EQ(RocketController::ControlMode, Modes::Normal) << "no driving part either";
}

TEST_F(ControllerTest, TargetsAreSetAndClearedWithTheirMessagesAndLabel) {
    GameObject& root = Root();
    RocketManagement::RocketFocused = &root;
    RocketController& c = Controls();
    GameObject& panel = *c.DockingUI;
    // Reads the text anew on each call, because the label is refreshed by the controller's frame.
    // The checks on it therefore come after an f.Step().
    auto label = [&] { return panel.transform().GetChild(0).gameObject().GetComponent<engine::ui::Text>()->text(); };
    EXPECT_FALSE(panel.activeSelf());

    RocketController::SetDockingTarget(0, "Station");
    EXPECT_TRUE(Said("fadetext.dockingset"));
    f.Step();
    // An ID of 0 is valid, so having no target needs its own value, kNoTarget. Testing the ID for
    // zero or for truth would lose this spacecraft.
    EXPECT_EQ(RocketController::DockingToID, 0) << "spacecraft 0 is a target like any other";
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(label(), "Station");
    EXPECT_TRUE(c.SpacecraftTargetControl->activeSelf());

    // Cleared before each change of target, so that Said can only find the message of the change
    // under test.
    log.clear();
    RocketController::SetDockingTarget(RocketController::kPlanetTarget, "Moon");
    EXPECT_TRUE(Said("fadetext.planettargetset"));
    f.Step();
    // Planets show their translated display name, looked up by key, while a spacecraft's name is
    // shown as it was given. Planets share the one ID kPlanetTarget and are told apart by name.
    EXPECT_EQ(label(), TranslationManager::Text("planets.Moon.displayname"));
    EXPECT_FALSE(c.SpacecraftTargetControl->activeSelf());

    log.clear();
    RocketController::SetDockingTarget(RocketController::kPlanetTarget, "Moon");
    EXPECT_TRUE(Said("fadetext.planettargetunset")) << "the same planet again clears it";
    EXPECT_EQ(RocketController::DockingToID, RocketController::kNoTarget);
    EXPECT_EQ(RocketController::DockingToName, "");
    f.Step();
    EXPECT_FALSE(panel.activeSelf());

    RocketController::SetDockingTarget(RocketController::kPlanetTarget, "Mars");
    log.clear();
    // The caller does not say what kind of target is being cleared; the message follows from the
    // stored ID, with one text for planets and another for spacecraft.
    RocketController::UnsetDockingTarget();
    EXPECT_TRUE(Said("fadetext.planettargetunset"));
    RocketController::SetDockingTarget(3, "Lander");
    log.clear();
    RocketController::UnsetDockingTarget();
    EXPECT_TRUE(Said("fadetext.dockingunset"));
    RocketController::SetDockingTarget(3, "Lander");
    log.clear();
    RocketController::SilentUnsetDockingTarget();
    EXPECT_EQ(RocketController::DockingToID, RocketController::kNoTarget);
    // The silent variant logs nothing at all, which the fixture's destructor also relies on to
    // clear up without a message.
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST_F(ControllerTest, TappingAnotherVehiclesPartTargetsItAndTappingAgainClearsIt) {
    GameObject& own = Root("Own");
    RocketManagement::RocketFocused = &own;
    Part& engine = AddPart(own, "Engine", 0.0f, 2);
    GameObject& other = Root("Station");
    // The target is recorded by this ID, so the value differs from 0 to tell it from a default.
    other.AddComponent<PartGravity>().id = 7;
    Part& port = AddPart(other, "Tank", 0.0f, 2);
    RocketController& c = Controls();
    ActivatePart& tap = f.world.CreateGameObject("ActivatePart").AddComponent<ActivatePart>();
    tap.rc = &c;
    tap.ActivateSelectedPart(port.gameObject());
    EXPECT_EQ(RocketController::DockingToID, 7);
    EXPECT_EQ(RocketController::DockingToName, "Station");
    EXPECT_EQ(port.currentState, 0) << "another vehicle's part is not activated";
    tap.ActivateSelectedPart(port.gameObject());
    EXPECT_EQ(RocketController::DockingToID, RocketController::kNoTarget);
    // Tapping the other vehicle must not disturb the own vehicle's staging. The one entry is the
    // engine: the probe has a single state and so is never part of a stage.
    ASSERT_EQ(c.stageParts.size(), 1u);
    tap.ActivateSelectedPart(engine.gameObject());
    EXPECT_EQ(engine.currentState, 1);
    // The tapped engine was the whole pending stage. If the stage were not searched again, the
    // button would still offer a part that has already fired.
    EXPECT_TRUE(c.stageParts.empty()) << "the next stage follows the tap";
}

// A press held on a part highlights it with its collider's mesh and place; releasing on it
// advances its state with the activation sound; a press that leaves the part for the sky lights
// nothing and activates nothing.
TEST_F(ControllerTest, APressOnAPartHighlightsItAndTheReleaseActivatesItWithItsSound) {
    GameObject& root = Root();
    RocketManagement::RocketFocused = &root;
    root.AddComponent<PartGravity>();
    Part& engine = AddPart(root, "Engine", 0.0f, 2);
    // The collider is a child of the part, so the press has to find its way from the object that
    // was hit up to the part that owns it.
    GameObject& collider = f.world.CreateGameObject("Collider", &engine.transform());
    collider.setLayer(kPartLayer);
    // An uneven scale, so a highlight that kept its own default scale would fail the comparison
    // below.
    collider.transform().setLocalScale({2.0f, 3.0f, 2.0f});
    const std::shared_ptr<engine::Mesh> cube = engine::MeshBuilders::Cube();
    collider.AddComponent<engine::MeshCollider>().SetMesh(cube->vertices(), cube->triangles());
    f.objects.camera->gameObject().setTag("MainCamera");
    RocketController& c = Controls();
    ActivatePart& tap = AddPartTapping(f.world, c);
    RocketManagement::SimulationTime = 1.0f;
    f.Step(3);
    GameObject& highlight = tap.transform().GetChild(0).gameObject();
    ASSERT_FALSE(highlight.activeSelf());
    const engine::Vector3 at = f.objects.camera->WorldToScreenPoint(collider.transform().position());
    const engine::Vector2 onPart(at.x, at.y);
    // Moves the mouse and runs one frame. For the button, 1 presses, -1 releases and 0 leaves it
    // as it is, so a call with 0 after a press means held or dragged.
    const auto mouse = [this](engine::Vector2 where, int button) {
        input.next = [where, button](engine::InputState& s) {
            s.MoveMouse(where);
            if (button > 0) s.PressMouseButton(0);
            if (button < 0) s.ReleaseMouseButton(0);
        };
        f.Step();
    };
    mouse(onPart, 1);
    mouse(onPart, 0);
    ASSERT_TRUE(highlight.activeSelf()) << "held on the part";
    EXPECT_EQ(highlight.name(), "Engine");
    const auto& mesh = highlight.GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertices(), cube->vertices());
    EXPECT_EQ(mesh->triangles(), cube->triangles());
    EXPECT_EQ(highlight.transform().position(), collider.transform().position());
    EXPECT_EQ(highlight.transform().localScale(), (engine::Vector3{2.0f, 3.0f, 2.0f}));
    EXPECT_EQ(engine.currentState, 0) << "not before the release";
    mouse(onPart, -1);
    EXPECT_EQ(engine.currentState, 1);
    EXPECT_TRUE(tap.ActivationSound->isPlaying());
    EXPECT_EQ(tap.ActivationSound->clip(), TheGameSounds().activation);
    EXPECT_EQ(tap.ActivationSound->outputAudioMixerGroup, TheGameSounds().effects->master());
    f.Step();
    EXPECT_FALSE(highlight.activeSelf()) << "let go";
    // Pressed on the part, dragged off it into the sky and let go there: nothing.
    engine.currentState = 0;
    // The engine has two states and does not return, so once in state 1 it could not advance
    // again. It is put back to unused so that a wrongly accepted release would show as state 1.
    engine.neverActivated = true;
    mouse(onPart, 1);
    // Close to the corner of the screen, away from the part, with the button still held from the
    // call before.
    mouse({2.0f, 2.0f}, 0);
    EXPECT_FALSE(highlight.activeSelf()) << "off the part";
    mouse({2.0f, 2.0f}, -1);
    EXPECT_EQ(engine.currentState, 0);
}

TEST_F(ControllerTest, TheThrottleSliderAndItsSwitchGiveThePower) {
    GameObject& root = Root();
    RocketManagement::RocketFocused = &root;
    root.AddComponent<PartGravity>();
    RocketController& c = Controls();
    struct Case {
        float slider;
        bool on;
        float power;
    };
    // The power is a tenth of the slider while the switch is on, so 35 gives 3.5, and 0 while it
    // is off. The setting keeps the slider's value in both cases, so switching off does not forget
    // it.
    for (const Case& k : {Case{100.0f, true, 10.0f}, Case{100.0f, false, 0.0f}, Case{35.0f, true, 3.5f}}) {
        c.Throttle->setValue(k.slider);
        c.ThrottleOnOff->setIsOn(k.on);
        f.Step();
        EXPECT_FLOAT_EQ(RocketController::ThrottlePower, k.power) << k.slider << (k.on ? " on" : " off");
        EXPECT_EQ(RocketController::ThrottleSetting, k.slider);
    }
}

TEST_F(ControllerTest, TheThrottleKeysRaiseLowerFillAndEmptyTheSlider) {
    GameObject& root = Root();
    RocketManagement::RocketFocused = &root;
    root.AddComponent<PartGravity>();
    RocketController::SetThrottle(8.0f, true);  // as a world loaded after the controller started
    RocketController& c = Controls();
    EXPECT_EQ(c.Throttle->value(), 8.0f) << "the slider shows the spacecraft's setting";
    Hold(KeyCode::LeftShift);
    // The key adds 1 on each frame it is held: 8 plus 5 frames is 13. The frame that releases it
    // adds nothing.
    f.Step(5);
    Release(KeyCode::LeftShift);
    f.Step();
    EXPECT_EQ(c.Throttle->value(), 13.0f);
    Hold(KeyCode::LeftControl);
    // Twenty frames from 13 would end at -7, so this runs into the lower limit on purpose.
    f.Step(20);
    Release(KeyCode::LeftControl);
    f.Step();
    EXPECT_EQ(c.Throttle->value(), 0.0f) << "not below 0";
    // One frame is enough for Z to fill the slider and for X to empty it, unlike the step by step
    // change of the two keys before.
    Hold(KeyCode::Z);
    f.Step();
    Release(KeyCode::Z);
    f.Step();
    EXPECT_EQ(c.Throttle->value(), 100.0f);
    EXPECT_FLOAT_EQ(RocketController::ThrottlePower, 10.0f);
    Hold(KeyCode::X);
    f.Step();
    Release(KeyCode::X);
    f.Step();
    EXPECT_EQ(RocketController::ThrottlePower, 0.0f);
}

TEST_F(ControllerTest, TheMapViewShowsTheMapObjectsAndTheRocketViewTheCamera) {
    GameObject& root = Root();
    RocketManagement::RocketFocused = &root;
    RocketController& c = Controls();
    // The flight scene's map starts hidden, so it is looked up among all objects.
    GameObject* map = nullptr;
    for (const auto& object : f.world.objects())
        if (object->name() == "MapPlanets") map = object.get();
    ASSERT_NE(map, nullptr);
    map->SetActive(false);
    GameObject& camera = f.objects.camera->gameObject();
    // The view changes within the call, so no frame is stepped before the checks. Calling it twice
    // also leaves the static view mode at Rocket for the tests that follow.
    c.ChangeViewMode();
    EXPECT_EQ(RocketController::ViewMode, RocketController::ViewModes::Map);
    EXPECT_TRUE(map->activeSelf());
    EXPECT_FALSE(camera.activeSelf());
    c.ChangeViewMode();
    EXPECT_EQ(RocketController::ViewMode, RocketController::ViewModes::Rocket);
    EXPECT_FALSE(map->activeSelf());
    EXPECT_TRUE(camera.activeSelf());
}

}  // namespace
}  // namespace orvanta
