/*
 * Turns a tap or click on a vehicle part into an action. LateUpdate hides the highlight, reads the
 * pointer and asks PartUnder what lies beneath it. A press records that part in SelectedPart and
 * its validity in isClickValid, and the following frames are checked against both. While the same
 * part stays under the pointer, Highlight covers it, and on release ActivateSelectedPart picks one
 * action from the part's vehicle and kind.
 */
#include "game/control/ActivatePart.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/control/RocketController.h"
#include "game/flight/PartBehaviours.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/ui/UITouched.h"
#include "game/world/CallScene.h"

namespace orvanta {

ActivatePart::Touched ActivatePart::PartUnder(const engine::Vector2& screen) const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screen), hit, kReach, AllowedLayer)) return {};
    // The collider sits on the part or on an object of its model, up to four levels below it.
    engine::Transform* t = hit.transform();
    // Level 0 is the collider's own object and level 4 its fourth ancestor, so the nearest of five
    // objects with a Part wins. The collider is returned as well because Highlight needs its mesh
    // and place.
    for (int level = 0; t && level <= 4; ++level, t = t->parent())
        if (t->gameObject().GetComponent<Part>()) return {&t->gameObject(), hit.transform()};
    return {};
}

void ActivatePart::Highlight(const engine::Transform& collider, const engine::GameObject& part) {
    if (transform().childCount() == 0) return;
    engine::GameObject& highlight = transform().GetChild(0).gameObject();
    auto* filter = highlight.GetComponent<engine::MeshFilter>();
    if (!filter) return;
    // Parts of one kind share their collider's unit mesh: the copy is made once per kind.
    if (highlight.name() != part.name()) {
        // If the collider has neither a shared mesh nor a MeshCollider, this mesh stays empty and
        // the highlight draws nothing.
        auto mesh = std::make_shared<engine::Mesh>();
        if (const auto* shown = collider.gameObject().GetComponent<engine::MeshFilter>(); shown && shown->sharedMesh()) {
            const engine::Mesh& from = *shown->sharedMesh();
            mesh->setVertices(from.vertices());
            mesh->setNormals(from.normals());
            mesh->setUv(from.uv());
            mesh->setTriangles(from.triangles());
            mesh->setColors(from.colors());
            mesh->setTangents(from.tangents());
        } else if (const auto* hull = collider.gameObject().GetComponent<engine::MeshCollider>()) {
            // Only vertices and triangles are taken from the collider, so the normals are
            // computed.
            mesh->setVertices(hull->vertices());
            mesh->setTriangles(hull->triangles());
            mesh->RecalculateNormals();
        }
        filter->setSharedMesh(mesh);
        // The name records whose mesh is held. Without it the copy would be rebuilt on each frame
        // of a press.
        highlight.setName(part.name());
    }
    highlight.transform().SetPositionAndRotation(collider.position(), collider.rotation());
    // The world scale is written as a local one, so the sizes agree as long as the highlight's
    // parents are unscaled.
    highlight.transform().setLocalScale(collider.lossyScale());
    highlight.SetActive(true);
}

void ActivatePart::LateUpdate() {
    using Modes = RocketControllerState::ControlModes;
    // Hidden first, so that each early return below leaves no highlight behind; Highlight shows it
    // again within the same frame.
    if (transform().childCount() > 0) transform().GetChild(0).gameObject().SetActive(false);
    if (RocketManagement::SimulationTime != 1.0f || RocketController::ControlMode != Modes::Normal ||
        RocketController::ViewMode != RocketControllerState::ViewModes::Rocket)
        return;
    const bool touching = engine::Input::touchCount() > 0;
    // While a finger is down, touch 0 alone gives position and phase; the mouse counts only
    // without touches.
    const engine::Vector2 pointer = touching ? engine::Input::GetTouch(0).position : engine::Input::mousePosition();
    const bool pressed = touching ? engine::Input::GetTouch(0).phase == engine::TouchPhase::Began
                                  : engine::Input::GetMouseButtonDown(0);
    const bool released = touching ? engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended
                                   : engine::Input::GetMouseButtonUp(0);
    const bool held = touching || engine::Input::GetMouseButton(0);
    if (!pressed && !released && !held) return;
    const Touched touched = PartUnder(pointer);
    if (pressed) {
        // A press on empty space stores null, so sliding onto a part afterwards does not match.
        // Sliding off a part and back before release does, as nothing clears the selection in
        // between.
        SelectedPart = touched.part;
        initialTouchPos = pointer;
        isClickValid = !UITouched::IsPointerOverUIObject();
    }
    if (!isClickValid || CallScene::GamePaused || engine::Input::touchCount() > 1 || !touched.part ||
        touched.part != SelectedPart.get())
        return;
    Highlight(*touched.collider, *touched.part);
    if (released) ActivateSelectedPart(*touched.part);
}

// The vehicle test comes first, so a docking port or cockpit of another vehicle becomes a target
// and does not change the control mode. A part without a parent skips that test and is handled
// like an own part.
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
        // The docking focus reads mainDockingPort, so it is stored before the mode changes. A port
        // in state 1 does not get here and can still advance its state below.
        if (body) body->mainDockingPort = &part.transform();
        if (RocketController* c = rc.get()) c->ChangeToControlMode(RocketController::ControlModes::RCS);
    } else if (part.name() == "Cockpit" || part.name() == "Camera") {
        if (body) body->mainDrivingPart = &part.transform();
        if (RocketController* c = rc.get()) c->ChangeToControlMode(RocketController::ControlModes::Driving);
    } else if (p && p->numberOfStates >= 2) {
        p->AdvanceState();
        if (engine::AudioSource* sound = ActivationSound.get()) sound->Play();
        engine::Input::HapticPulse();
    }
    // Runs whichever branch was taken, and also when none applied.
    if (RocketController* c = rc.get()) c->FindNextStage();
}

}  // namespace orvanta
