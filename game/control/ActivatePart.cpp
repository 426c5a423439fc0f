#include "game/control/ActivatePart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/control/RocketController.h"
#include "game/flight/PartBehaviours.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/ui/UITouched.h"
#include "game/world/CallScene.h"

namespace orvanta {

engine::GameObject* ActivatePart::PartUnder(const engine::Vector2& screen) const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screen), hit, kReach, AllowedLayer)) return nullptr;
    // The collider sits on the part or on an object of its model, up to four levels below it.
    engine::Transform* t = hit.transform();
    for (int level = 0; t && level <= 4; ++level, t = t->parent())
        if (t->gameObject().GetComponent<Part>()) return &t->gameObject();
    return nullptr;
}

void ActivatePart::LateUpdate() {
    using Modes = RocketControllerState::ControlModes;
    if (RocketManagement::SimulationTime != 1.0f || RocketController::ControlMode != Modes::Normal ||
        RocketController::ViewMode != RocketControllerState::ViewModes::Rocket)
        return;
    const bool touching = engine::Input::touchCount() > 0;
    const engine::Vector2 pointer = touching ? engine::Input::GetTouch(0).position : engine::Input::mousePosition();
    const bool pressed = touching ? engine::Input::GetTouch(0).phase == engine::TouchPhase::Began
                                  : engine::Input::GetMouseButtonDown(0);
    const bool released = touching ? engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended
                                   : engine::Input::GetMouseButtonUp(0);
    if (!pressed && !released) return;
    engine::GameObject* touched = PartUnder(pointer);
    if (pressed) {
        SelectedPart = touched;
        initialTouchPos = pointer;
        isClickValid = !UITouched::IsPointerOverUIObject();
    }
    if (released && isClickValid && !CallScene::GamePaused && engine::Input::touchCount() <= 1 && touched &&
        touched == SelectedPart.get())
        ActivateSelectedPart(*touched);
}

void ActivatePart::ActivateSelectedPart(engine::GameObject& part) {
    engine::GameObject* focused = RocketManagement::RocketFocused.get();
    engine::Transform* vehicle = part.transform().parent();
    PartGravity* body = RocketManagement::FocusedBody();
    Part* p = part.GetComponent<Part>();
    if (vehicle && (!focused || vehicle != &focused->transform())) {
        if (const PartGravity* other = vehicle->gameObject().GetComponent<PartGravity>())
            RocketController::SetDockingTarget(other->id == RocketController::DockingToID ? RocketController::kNoTarget : other->id,
                                               vehicle->gameObject().name());
        engine::Input::HapticPulse();
    } else if (part.GetComponent<DockingPort>() && p && p->currentState != 1) {
        if (body) body->mainDockingPort = &part.transform();
        if (RocketController* c = rc.get()) c->ChangeToControlMode(RocketController::ControlModes::RCS);
    } else if (part.name() == "Cockpit" || part.name() == "Camera") {
        if (body) body->mainDrivingPart = &part.transform();
        if (RocketController* c = rc.get()) c->ChangeToControlMode(RocketController::ControlModes::Driving);
    } else if (p && p->numberOfStates >= 2) {
        p->AdvanceState();
        engine::Input::HapticPulse();
    }
    if (RocketController* c = rc.get()) c->FindNextStage();
}

}  // namespace orvanta
