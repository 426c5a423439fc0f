#pragma once
// The flight interface of the controls, laid out on the canvas "UI" and wired to a flight
// controller added to "Spacecrafts": the stage button and the throttle (bottom left), the joystick
// with the yaw, roll and docking translation buttons (bottom right), the pointing buttons with
// the planar heading and the target panel (top centre), and the control-mode, camera, view and
// back-to-normal buttons (top right, under the corner buttons), and under those the time-warp
// selector when the flight driver is on "Spacecrafts" too; in the scene, the pointing arrow and
// the rotation guides round the vehicle, and the docking pointer at the screen's middle.
// AddPartTapping adds the tapping of parts with its highlight and activation sound.
#include <memory>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace orvanta {

class ActivatePart;
class PartsList;
class RocketController;

RocketController& AddFlightControls(engine::World& world, engine::GameObject& canvas, engine::GameObject& spacecrafts,
                                    std::shared_ptr<const PartsList> partsList);
ActivatePart& AddPartTapping(engine::World& world, RocketController& controller);

}  // namespace orvanta
