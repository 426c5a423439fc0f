// The assembly building's camera rig: the camera stops short of scenery behind it, Shift turns
// the wheel from zooming into raising the view, and two spreading fingers zoom geometrically.
#include <gtest/gtest.h>

#include <cmath>

#include "game/assembly/BuildCamera.h"
#include "tests/game/assembly/AssemblyScene.h"

namespace orvanta::test {
namespace {

class BuildCameraRig : public AssemblyScene {
protected:
    BuildCameraRig() {
        rig.Camera = &cameraObject;
        rig.cameraDistance = 15.0f;
        rig.rotInput = {0.0f, 0.0f};
    }
    BuildCamera& rig = pivot.AddComponent<BuildCamera>();
};

TEST_F(BuildCameraRig, AWallBehindAtTenMetresHoldsTheCameraAtNine) {
    engine::GameObject& wall = world.CreateGameObject("Wall");
    wall.transform().setPosition({0.0f, 2.0f, -10.5f});
    wall.AddComponent<engine::BoxCollider>().setSize({20.0f, 20.0f, 1.0f});
    Step(2);
    EXPECT_NEAR(rig.CameraMaxDistance(), 9.0f, 1e-3f);
    EXPECT_NEAR(cameraObject.transform().localPosition().z, -9.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rig.cameraDistance, 15.0f) << "the wanted distance is kept for when the wall is gone";
}

TEST_F(BuildCameraRig, ShiftAndTheWheelRaiseTheViewInsteadOfZooming) {
    const float height = pivot.transform().localPosition().y;
    Play({"key down left shift", "scroll 1", "wait 5", "key up left shift"});
    EXPECT_GT(pivot.transform().localPosition().y, height + 1.0f);
    EXPECT_FLOAT_EQ(rig.cameraDistance, 15.0f) << "with Shift the wheel does not zoom";
}

TEST_F(BuildCameraRig, TheWheelAloneZoomsAndKeepsTheHeight) {
    const float height = pivot.transform().localPosition().y;
    Play({"scroll 1"}, 5);
    EXPECT_LT(rig.cameraDistance, 14.0f);
    EXPECT_FLOAT_EQ(pivot.transform().localPosition().y, height);
}

// Fingers 100 pixels farther apart than when the pinch began, on a screen 720 pixels high: the
// distance becomes 2.718 to the power (ln d0 - 100 / 720), d0 the distance at the start.
TEST_F(BuildCameraRig, SpreadingTwoFingersZoomsInGeometrically) {
    Step(2);
    const float d0 = -cameraObject.transform().localPosition().z;
    Play({"touch down 0 540 360\ntouch down 1 740 360", "touch move 1 840 360"});
    EXPECT_NEAR(rig.cameraDistance, std::pow(2.718f, std::log(d0) - 100.0f / 720.0f), 1e-3f);
}

}  // namespace
}  // namespace orvanta::test
