// The flight camera rig as the player works it: the wall behind the camera, drags that begin on a
// button, the wheel with and without Shift, two fingers, docking control turning the camera in
// place, the focus on the vehicle or a part; and the planet views' mouse camera CameraCtrl.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/assembly/BuildCamera.h"
#include "game/control/FlightCamera.h"
#include "game/control/RocketController.h"
#include "game/flight/RocketManagement.h"
#include "tests/game/assembly/AssemblyScene.h"

namespace orvanta::test {
namespace {

// The assembly test scene serves: its canvas with the pointer test, its scripted hands, and its
// build camera rig (pivot, cameraObject) beside the flight rig made here.
class CameraScene : public AssemblyScene {
protected:
    CameraScene() { CallScene::VABMode = false; }
    ~CameraScene() override {
        RocketController::ControlMode = RocketController::ControlModes::Normal;
        RocketManagement::RocketFocused = {};
        CameraTarget::FollowedPart = {};
    }
};

class FlightCamera : public CameraScene {
protected:
    FlightCamera() {
        target.transform().setPosition({0.0f, 10.0f, 0.0f});
        orbitCamera.transform().setLocalPosition({0.0f, 0.0f, -20.0f});
        orbitCamera.AddComponent<engine::Camera>();
        orbit.Camera = &orbitCamera;
        orbit.rotInput = {0.0f, 0.0f};
        rotate.setEnabled(false);
    }
    engine::GameObject& target = world.CreateGameObject("Target");
    engine::GameObject& orbitPivot = world.CreateGameObject("Flight Pivot", &target.transform());
    engine::GameObject& orbitCamera = world.CreateGameObject("Flight Camera", &orbitPivot.transform());
    TouchCamera& orbit = orbitPivot.AddComponent<TouchCamera>();
    RotateCamera& rotate = orbitPivot.AddComponent<RotateCamera>();
    FlightCameraRig& rig = orbitPivot.AddComponent<FlightCameraRig>();
};

TEST_F(FlightCamera, AWallBehindAtTenMetresHoldsTheCameraAtThree) {
    engine::GameObject& wall = world.CreateGameObject("Wall");
    wall.transform().setPosition({0.0f, 10.0f, -10.5f});
    wall.AddComponent<engine::BoxCollider>().setSize({40.0f, 40.0f, 1.0f});
    Step(2);
    EXPECT_NEAR(orbit.CameraMaxDistance(), 3.0f, 1e-3f);
    EXPECT_NEAR(orbitCamera.transform().localPosition().z, -3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(orbit.cameraDistance, -20.0f) << "the wanted distance is kept for when the wall is gone";
}

// One wheel step brings the camera a tenth of its distance nearer; with left Shift the wheel
// raises the view instead and the distance stays.
TEST_F(FlightCamera, TheWheelZoomsByATenthAndWithShiftRaisesTheViewInstead) {
    Play({"scroll 1"});
    EXPECT_NEAR(orbit.cameraDistance, -18.0f, 1e-4f);
    EXPECT_FLOAT_EQ(orbitPivot.transform().localPosition().y, 0.0f);
    const float distance = orbit.cameraDistance;
    Play({"key down left shift", "scroll 1", "wait 5", "key up left shift"});
    EXPECT_GT(orbitPivot.transform().localPosition().y, 0.1f);
    EXPECT_FLOAT_EQ(orbit.cameraDistance, distance);
}

// Two fingers 200 pixels apart spread to 300 on a screen 720 high: the camera comes nearer by
// 100 / 720 of its distance; both moving up by 20 pixels lower the view.
TEST_F(FlightCamera, TwoFingersZoomByTheirSpreadAndMovingUpLowersTheView) {
    Step();
    Play({"touch down 0 540 360\ntouch down 1 740 360", "touch move 1 840 360"}, 0);
    EXPECT_NEAR(orbit.cameraDistance, -20.0f + 20.0f * 100.0f / 720.0f, 1e-3f);
    const float distance = orbit.cameraDistance;
    Play({"touch down 0 540 360\ntouch down 1 740 360", "touch move 0 540 380\ntouch move 1 740 380", "wait 3"}, 0);
    EXPECT_LT(orbitPivot.transform().localPosition().y, -0.01f);
    EXPECT_FLOAT_EQ(orbit.cameraDistance, distance) << "fingers moving together do not zoom";
}

// A press that begins on a button turns no camera, however far it then drags over the scene;
// the next press outside the interface turns them.
TEST_F(FlightCamera, ADragThatBeganOnAButtonTurnsNoCamera) {
    BuildCamera& build = pivot.AddComponent<BuildCamera>();
    build.Camera = &cameraObject;
    build.rotInput = {0.0f, 0.0f};
    InterfaceStrip("Button", 0.0f, 200.0f);
    Step();
    Play({"touch down 0 100 360", "touch move 0 300 360", "touch move 0 500 400", "touch move 0 700 420", "wait 5"});
    EXPECT_FLOAT_EQ(orbit.rotInput.y, 0.0f);
    EXPECT_FLOAT_EQ(orbit.rotInput.x, 0.0f);
    EXPECT_FLOAT_EQ(build.rotInput.y, 0.0f);
    Play({"touch up 0", "touch down 0 700 360", "touch move 0 900 360", "touch up 0"});
    EXPECT_NEAR(orbit.rotInput.y, 200.0f / 1280.0f * orbit.rotSpeed, 1e-3f);
    EXPECT_NEAR(build.rotInput.y, 200.0f / 1280.0f * build.rotSpeed, 1e-3f);
}

// Docking control: the camera stands at the orbitPivot and a mouse drag turns it in place; the roll
// buttons spin it round its forward axis; back in normal control the orbit camera returns.
TEST_F(FlightCamera, DockingControlTurnsTheCameraInPlace) {
    engine::Input::setIsDesktop(true);
    rig.FollowControlMode(static_cast<int>(RocketController::ControlModes::RCS));
    Step(2);
    EXPECT_TRUE(rotate.enabled());
    EXPECT_FALSE(orbit.enabled());
    EXPECT_FLOAT_EQ(orbitCamera.transform().localPosition().z, -0.1f);
    Play({"move 640 360", "press 640 360", "mouse 650 360 10 0", "release"});
    EXPECT_NEAR(engine::Vector3::Angle(orbitPivot.transform().forward(), {0.0f, 0.0f, 1.0f}), 10.0f * 0.1f * 0.2f * 10.0f, 1e-2f);
    orbitPivot.transform().setLocalRotation(engine::Quaternion::identity());
    rotate.StartRotatingClockwise();
    Step(10);
    rotate.StopRotating();
    Step(3);
    EXPECT_NEAR(orbitPivot.transform().localEulerAngles().z, 360.0f - 100.0f * 0.02f * 10.0f, 1e-2f);
    rig.FollowControlMode(static_cast<int>(RocketController::ControlModes::Normal));
    Step(2);
    EXPECT_TRUE(orbit.enabled());
    EXPECT_FALSE(rotate.enabled());
    EXPECT_FLOAT_EQ(orbitCamera.transform().localPosition().z, -20.0f);
    // Driving: the driving part turns the pivot and the camera stays where the controller put it.
    rig.FollowControlMode(static_cast<int>(RocketController::ControlModes::Driving));
    orbitCamera.transform().setLocalPosition(engine::Vector3::zero());
    Step(2);
    EXPECT_FALSE(orbit.enabled());
    EXPECT_FALSE(rotate.enabled());
    EXPECT_EQ(orbitCamera.transform().localPosition(), engine::Vector3::zero());
}

TEST_F(FlightCamera, TheFocusFollowsTheVehicleOrThePartItIsPointedAt) {
    target.AddComponent<CameraTarget>();
    RocketManagement::RocketFocused = {};
    Step();
    EXPECT_EQ(target.transform().position(), (engine::Vector3{0.0f, 10.0f, 0.0f})) << "nothing focused: it stays";
    engine::GameObject& vehicle = world.CreateGameObject("Vehicle");
    vehicle.transform().setPosition({5.0f, 1.0f, 2.0f});
    engine::GameObject& cockpit = world.CreateGameObject("Cockpit", &vehicle.transform());
    cockpit.transform().setLocalPosition({0.0f, 3.0f, 0.0f});
    RocketManagement::RocketFocused = &vehicle;
    Step();
    EXPECT_EQ(target.transform().position(), (engine::Vector3{5.0f, 1.0f, 2.0f}));
    CameraTarget::FollowedPart = &cockpit;
    Step();
    EXPECT_EQ(target.transform().position(), (engine::Vector3{5.0f, 4.0f, 2.0f}));
}

class MouseCamera : public CameraScene {
protected:
    MouseCamera() {
        camera.transform().setPosition({0.0f, 0.0f, -400.0f});
        camera.AddComponent<engine::Camera>();
    }
    engine::GameObject& camera = world.CreateGameObject("Main Camera");
    CameraCtrl& ctrl = camera.AddComponent<CameraCtrl>();
};

TEST_F(MouseCamera, OneWheelStepFromFourHundredGives348AndTwentyStopAt200) {
    Step();
    Play({"scroll 1"}, 0);
    EXPECT_FLOAT_EQ(ctrl.dist, 400.0f * 0.87f);
    EXPECT_NEAR(camera.transform().position().magnitude(), 348.0f, 1e-2f);
    std::vector<std::string> steps(19, "scroll 1");
    Play(steps, 0);
    EXPECT_FLOAT_EQ(ctrl.dist, 200.0f);
    Play({"scroll -1"}, 0);
    EXPECT_FLOAT_EQ(ctrl.dist, 230.0f);
}

// From 400 m the turn factor is 2: a drag of 10 pixels (one unit of "Mouse X") turns the camera
// by 8 degrees round the vertical through the origin.
TEST_F(MouseCamera, ALeftDragTurnsTheCameraRoundTheOrigin) {
    Step();
    Play({"move 640 360", "press 640 360", "mouse 650 360 10 0", "release"}, 0);
    const engine::Vector3 p = camera.transform().position();
    const float a = 8.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(p.x, -400.0f * std::sin(a), 1e-2f);
    EXPECT_NEAR(p.z, -400.0f * std::cos(a), 1e-2f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    EXPECT_NEAR(engine::Vector3::Angle(camera.transform().forward(), -p), 0.0f, 1e-2f) << "it keeps looking at the origin";
}

}  // namespace
}  // namespace orvanta::test
