/*
 * Runs the vehicle editor frame by frame: Update reads the pointer, refreshes the mass readouts,
 * then hands control to the move, rotate or pipe tool, or to BuildTool. BuildTool turns press,
 * hold and release into one of three states: nothing selected, a fixed selection whose settings
 * can be edited, or a dragged part. A drag starts in SelectPart or CreatePartFromCatalogue and
 * ends in Deselect, which links the part, or in DeleteOnDrop, which destroys it. Along the way
 * currentAction gathers part records from before and after the edit, and FinishEdit passes them to
 * the undo history. The selection itself is static, so it is shared across the process and has to
 * be cleared when an editor starts or goes away.
 */
#include "game/assembly/ConstructionHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/assembly/PartSettings.h"
#include "game/assembly/PipeEditor.h"
#include "game/flight/EngineParts.h"
#include "game/flight/StagingParts.h"
#include "game/locale/TranslationManager.h"
#include "game/ui/UITouched.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/BuildData.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/VehicleLinks.h"
#include "game/vehicle/pipeManager.h"
#include "game/world/CallScene.h"
#include "game/world/RocketSave.h"

namespace orvanta {
namespace {

constexpr float kLongPress = 0.7f;     // s
constexpr float kTapDistance = 12.0f;  // pixels
constexpr float kInfoDelay = 0.5f;     // s
constexpr float kCreateDelay = 0.1f;   // s
constexpr float kPickDistance = 25.0f; // m

// Only the first child changes layer; the part's root object keeps its own, and a part without
// children is left as it is.
void SetLayerOfChild0(engine::GameObject& part, int layer) {
    if (part.transform().childCount() > 0) part.transform().GetChild(0).gameObject().setLayer(layer);
}

void Play(const engine::Ref<engine::AudioSource>& sound) {
    if (sound) sound->Play();
}

// Tolerates a missing object and skips SetActive when the state already matches, so callers can
// run it every frame.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Reads the flag as it stood after CheckUITouched, which Update calls first, so the answer is the
// same for the whole frame unless something else writes it.
bool PointerOverInterface() { return UITouched::UIT; }

engine::GameObject* Construction() { return engine::World::current().Find(kConstructionName); }

}  // namespace

// The links are cut while the part still carries its own id. Afterwards the id is -1, so code that
// needs the id, such as a search for the part's descendants, has to run before this call.
void DestroyPart(engine::GameObject& part) {
    Utility::idDisconnectAll(part);
    if (Part* p = part.GetComponent<Part>()) p->id = -1;
    part.SetActive(false);
    part.transform().SetParent(nullptr, true);
    engine::World::current().Destroy(part);
}

// Tests for non-zero rather than for 1, so both directions of an axis share an angle. The x axis
// wins over y if both are set, and a zero vector falls through to 120.
float OrientationIconAngle(const engine::Vector3& axis) {
    if (axis.x != 0.0f) return 0.0f;
    if (axis.y != 0.0f) return 240.0f;
    return 120.0f;
}

engine::Camera* ConstructionHandler::EditorCamera() { return engine::Camera::main(); }

// Without a main camera the result is the world origin, not an error.
engine::Vector3 ConstructionHandler::PointerWorld(float depth) const {
    const engine::Camera* camera = EditorCamera();
    if (!camera) return {};
    return camera->ScreenToWorldPoint({pointerPos.x, pointerPos.y, depth});
}

UndoRedoManager* ConstructionHandler::undo() const { return gameObject().GetComponent<UndoRedoManager>(); }

// --- lifecycle -------------------------------------------------------------------------------

void ConstructionHandler::Awake() {
    // These fields are static and outlive the editor object, so a selection left from an earlier
    // scene would otherwise still be seen here.
    SelectedObject = {};
    objectSelected = false;
    oSInitPos = 0.0f;
    SelectedObjectConnection = SelectedObjectConnectionTypes::NoConnection;
    subdivisionQuantity = 1;
    FairingVisible = false;
}

void ConstructionHandler::Start() {
    Tool = ToolTypes::Build;
    SelectType = SelectTypes::Group;
    NextInstantiate = -1;
    currentAction = {};
    RefreshFairingVisibility();
    UpdateMainRocketParts();
    startTime_ = 0.0f;
}

void ConstructionHandler::OnDestroy() {
    SelectedObject = {};
    objectSelected = false;
}

// Ends the current selection before Tool changes, because the old tool decides how: Deselect links
// and records a build edit, SimpleDeselect serves the other tools. An index outside 0 to 3 keeps
// the tool but still drops the selection and hides the arrows.
void ConstructionHandler::UseTool(int index) {
    if (SelectedObject) {
        if (Tool == ToolTypes::Build) Deselect();
        else SimpleDeselect();
    }
    if (index >= 0 && index <= 3) Tool = static_cast<ToolTypes>(index);
    if (PipeSystem* pipes = Pipes.get()) {
        pipes->gameObject().SetActive(Tool == ToolTypes::Piping);
        // The pipe object is switched on before its pipes are looked up.
        if (Tool == ToolTypes::Piping) pipes->FindPipes();
    }
    Show(XYZMoveArrows, false);
    Show(XYZRotateArrows, false);
    SelectedDirection = {};
}

void ConstructionHandler::SetSelectType(int i) {
    if (i == 0 || i == 1) SelectType = static_cast<SelectTypes>(i);
}

// The argument is inverted: true makes the parts see-through, false gives them their paint back.
void ConstructionHandler::FairingVisibility(bool set) {
    FairingVisible = !set;
    RefreshFairingVisibility();
}

// Affects only parts that have both BecomeInvisible and a TankColor renderer. It has to run again
// after a part is created, since a new part arrives with its ordinary material.
void ConstructionHandler::RefreshFairingVisibility() {
    for (engine::GameObject* object : world().FindGameObjectsWithTag(kPartTag)) {
        Part* part = object->GetComponent<Part>();
        if (!part || !part->BecomeInvisible || !part->TankColor) continue;
        if (FairingVisible) {
            // The paint is looked up again from the part's TankPaint index, so nothing has to be
            // remembered while the part is see-through. Without a parts list the material stays as
            // it is.
            if (partsList) part->TankColor->setSharedMaterial(partsList->Paint(part->TankPaint));
        } else {
            // Hidden parts stay faintly visible at 12 % opacity instead of being switched off, so
            // their objects remain active.
            part->TankColor->setSharedMaterial(engine::Material::Create("Transparent", engine::Color(1, 1, 1, 0.12f)));
        }
    }
}

void ConstructionHandler::UpdateMainRocketParts() {
    if (const engine::GameObject* construction = Construction()) RocketSave::MarkMainVehicle(*construction);
}

// Steps y to z to x and back to y. The sign is dropped on each step: from (0, -1, 0) the next axis
// is (0, 0, 1), not its negative.
void ConstructionHandler::SetPartAxis() {
    const engine::Vector3 u = targetPartRotation;
    if (u.z != 0.0f) targetPartRotation = {1.0f, 0.0f, 0.0f};
    else if (u.x != 0.0f) targetPartRotation = {0.0f, 1.0f, 0.0f};
    else targetPartRotation = {0.0f, 0.0f, 1.0f};
    if (OrientationIcon) OrientationIcon->transform().setLocalEulerAngles({0, 0, OrientationIconAngle(targetPartRotation)});
}

// Reverses the axis in place and mirrors the icon by negating its x scale, so a second call
// restores both.
void ConstructionHandler::SetPartDirection() {
    targetPartRotation = -targetPartRotation;
    if (FlipIcon) {
        engine::Vector3 s = FlipIcon->transform().localScale();
        FlipIcon->transform().setLocalScale({-s.x, s.y, s.z});
    }
}

// --- every frame ------------------------------------------------------------------------------

void ConstructionHandler::Update() {
    UITouched::CheckUITouched();
    // While a scene is loading nothing below runs, so no input reaches the tools and the start
    // timer stands still.
    if (CallScene::loadScene) return;
    startTime_ += engine::Time::unscaledDeltaTime();
    // Runs once. The key list has six entries in the order of readyTexts, and ShowPartInfo picks
    // texts by these positions, so the two must change together.
    if (!textsFetched_ && startTime_ > 0.2f) {
        textsFetched_ = true;
        const char* keys[] = {"vab.volume", "vab.mass", "item.drymass", "item.thrust", "item.gimbal", "item.efficiency"};
        for (size_t i = 0; i < readyTexts.size(); ++i) readyTexts[i] = TranslationManager::Text(keys[i]);
    }
    RefreshIndicators();
    objectSelected = static_cast<bool>(SelectedObject);

    const bool held = engine::Input::GetMouseButton(0);
    // Touch takes priority over the mouse. The mouse position is also read on the release frame,
    // because BuildTool compares it with the press position to recognise a tap; with neither held
    // nor released the position falls back to zero.
    if (engine::Input::touchCount() > 0) pointerPos = engine::Input::GetTouch(0).position;
    else if (held || engine::Input::GetMouseButtonUp(0)) pointerPos = engine::Input::mousePosition();
    else pointerPos = {};
    if (!held && engine::Input::touchCount() == 0 && transform().childCount() > 0)
        transform().GetChild(0).gameObject().SetActive(false);
    if (!PointerOverInterface()) Show(PartInfoPanel, false);

    Show(SelectTypeSwitch, Tool != ToolTypes::Piping && !SelectedObject);
    Show(SettingsBar, Tool == ToolTypes::Build && (!Settings || Settings->AnyShown()));
    // The other tools return early, so BuildTool's press state and timers stand still while one of
    // them is active.
    if (Tool != ToolTypes::Build) {
        Show(OrientationSwitch, false);
        Show(CataloguePanel, false);
        Show(TrashCan, false);
        for (const auto& element : HideableInterface) Show(element, true);
        if (Tool == ToolTypes::Move) MoveTool();
        else if (Tool == ToolTypes::Rotate) RotateTool();
        else if (PipeSystem* pipes = Pipes.get()) pipes->PipeTool(*this);
        return;
    }
    BuildTool();
}

// Sums over the parts marked isPartOfMainRocket, so loose parts lying in the hall do not count.
// The centre of mass is the mass-weighted mean position: 100 kg at height 1 and 300 kg at height 5
// give 1600 / 400 = 4.
void ConstructionHandler::RefreshIndicators() {
    float mass = 0.0f, volume = 0.0f;
    engine::Vector3 weighted;
    for (engine::GameObject* object : world().FindGameObjectsWithTag(kPartTag)) {
        const Part* part = object->GetComponent<Part>();
        if (!part || !part->isPartOfMainRocket) continue;
        mass += part->actualMass;
        volume += part->actualVolume;
        weighted += object->transform().position() * part->actualMass;
    }
    auto tenths = [](float value) {
        const int scaled = engine::Mathf::RoundToInt(value * 10.0f);
        return std::to_string(scaled / 10);
    };
    if (MassText) MassText->setText(tenths(mass) + " kg");
    if (VolumeText) VolumeText->setText(tenths(volume) + " m\u00b3");
    if (!CentreOfMassMarker) return;
    const engine::Camera* camera = EditorCamera();
    // Requiring a positive mass also guards the division below.
    const bool shown = mass > 0.0f && camera;
    Show(CentreOfMassMarker, shown);
    if (!shown) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(weighted / mass);
    // The marker hangs from the canvas's lower-left corner; its position is in interface units.
    if (auto* rect = CentreOfMassMarker->GetComponent<engine::ui::RectTransform>()) {
        const engine::ui::Canvas* canvas = world().FindObjectOfType<engine::ui::Canvas>();
        // Screen pixels are divided by the canvas scale: at scale 2 the pixel (800, 600) becomes
        // (400, 300). A missing canvas or a scale of zero counts as 1.
        const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
        rect->setAnchoredPosition({screen.x / scale, screen.y / scale});
    }
}

void ConstructionHandler::BuildTool() {
    // A selected part is either fixed, chosen by a tap so that its settings can be edited, or
    // dragged, after a long press or from the catalogue. Only a dragged part can be attached or
    // dropped on the interface here.
    const bool dragging = SelectedObject && !selectedFixed;
    Show(TrashCan, dragging);
    Show(CataloguePanel, !SelectedObject);
    for (const auto& element : HideableInterface) Show(element, !SelectedObject);
    // Any selection cancels the waiting catalogue entry; otherwise the entry would be placed as
    // soon as the selection ended with the pointer still held.
    if (SelectedObject) NextInstantiate = -1;

    if (engine::Input::GetKeyDown(engine::KeyCode::R)) SetPartAxis();
    if (engine::Input::GetKeyDown(engine::KeyCode::I)) SetPartDirection();
    if (PartSettingsBar* bar = Settings.get(); bar && bar->SizePanel && bar->SizePanel->activeInHierarchy()) {
        const engine::KeyCode keys[4] = {engine::KeyCode::Q, engine::KeyCode::W, engine::KeyCode::E, engine::KeyCode::A};
        for (int i = 0; i < 4; ++i)
            if (engine::Input::GetKeyDown(keys[i])) bar->RaiseSlider(i);
    }

    const bool pressed = engine::Input::GetMouseButtonDown(0) ||
                         (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began);
    const bool held = engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0;
    const bool released = engine::Input::GetMouseButtonUp(0) ||
                          (engine::Input::touchCount() > 0 && (engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended ||
                                                                engine::Input::GetTouch(0).phase == engine::TouchPhase::Canceled));
    if (pressed) {
        pressedOnInterface_ = PointerOverInterface();
        // A press that begins on the interface never counts as a tap or long press, even if the
        // pointer then slides onto the scene.
        pressActive_ = !pressedOnInterface_;
        if (!pressedOnInterface_) {
            touchTime = 0.0f;
            initialPointerPos = pointerPos;
        }
    }
    // The press frame itself adds no time, so the count starts from the reset above.
    if (held && !pressed) touchTime += engine::Time::deltaTime();

    if (NextInstantiate > 0 && PointerOverInterface() && held && touchTime > kInfoDelay) ShowPartInfo(NextInstantiate - 1);

    // Sliding 12 pixels or more rules out both tap and long press. A move of (8, 6) is 10 pixels
    // and still counts; (10, 10) is about 14 and does not.
    const bool nearStart = (pointerPos - initialPointerPos).magnitude() < kTapDistance;
    const bool longHold = held && pressActive_ && touchTime > kLongPress && !PointerOverInterface() && nearStart;
    if (SelectedObject) {
        UpdateSelectedPartMagnets();
    } else if (longHold) {
        // Cleared before the call because SelectPart reads it to decide between dragging and a
        // fixed selection. A part picked up here goes straight into the drag branch below in the
        // same frame.
        selectedFixed = false;
        TryToSelect();
    }

    if (!SelectedObject || selectedFixed) {
        // With a part already selected, TryToSelect can only let go of it. If it does and the
        // pointer stays held in place, the next frame takes the long-press path above and picks up
        // the part under the pointer as a drag.
        if (SelectedObject && longHold) {
            selectedFixed = false;
            TryToSelect();
        } else if (released && pressActive_ && touchTime <= kLongPress && !PointerOverInterface() && nearStart) {
            selectedFixed = true;
            TryToSelect();
            // The flag was set in advance, so it is taken back if the tap hit no part or ended the
            // old selection.
            if (!SelectedObject) selectedFixed = false;
        }
    } else {
        Show(OrientationSwitch, true);
        if (held) {
            if (!(PointerOverInterface() && UITouched::UITD)) FindConnection();
            TransformSelectedObject();
        }
        if (released) {
            // The previous frame's flag is checked as well as the current one, so either is enough
            // to count as a drop on the interface, which deletes the part.
            if (UITouched::UIT || UITouched::LastUIT) {
                DeleteOnDrop();
            } else {
                // AttachReleased must come first, as it needs the selected part and sOConnectedTo,
                // and Deselect clears both.
                if (SelectedObjectConnection != SelectedObjectConnectionTypes::NoConnection) AttachReleased();
                Deselect();
            }
        }
    }
    if (!SelectedObject || selectedFixed) Show(OrientationSwitch, false);
    Show(AttachmentIcon, SelectedObject && SelectedObjectConnection != SelectedObjectConnectionTypes::NoConnection);

    // Waits until the pointer has left the interface, so an entry becomes a real part only once it
    // is dragged into the scene and touchTime has passed 0.1 s.
    if (held && !PointerOverInterface() && !SelectedObject && touchTime > kCreateDelay) CreatePartFromCatalogue();
    if (released) pressActive_ = false;

    // The settings bar refers to the selected part, or else to the waiting catalogue entry's
    // template; the selected part follows it while the selection is fixed or has no group.
    if (PartSettingsBar* bar = Settings.get()) {
        const Part* shown = soPart.get();
        if (!SelectedObject) {
            shown = nullptr;
            if (partsList && NextInstantiate > 0 && NextInstantiate <= partsList->count())
                shown = partsList->Parts[static_cast<size_t>(NextInstantiate - 1)].instance().GetComponent<Part>();
        }
        bar->ShowFor(shown, !SelectedObject || selectedFixed || SelectedGroupObjects.empty());
        bar->ApplyToSelection();
    }
}

// Takes a zero-based index, whereas NextInstantiate is one higher. The panel is filled by child
// name, and a child that is missing or lacks the expected component is skipped.
void ConstructionHandler::ShowPartInfo(int32_t index) {
    if (!PartInfoPanel || !partsList || index < 0 || index >= partsList->count()) return;
    Show(PartInfoPanel, true);
    const engine::GameObject& templ = partsList->Parts[static_cast<size_t>(index)].instance();
    const Part* part = templ.GetComponent<Part>();
    auto text = [&](const char* name, const std::string& value) {
        if (engine::Transform* t = PartInfoPanel->transform().Find(name))
            if (auto* label = t->gameObject().GetComponent<engine::ui::Text>()) label->setText(value);
    };
    auto number = [](float value) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", value);
        return std::string(buffer);
    };
    text("Name", partsList->PartsDisplayName[static_cast<size_t>(index)]);
    text("Description", partsList->PartsDescription[static_cast<size_t>(index)]);
    if (part) {
        text("Mass", readyTexts[2] + " " + number(part->Mass) + "kg");
        text("Temperature", number(part->maximumTemperature) + "K");
    }
    if (engine::Transform* icon = PartInfoPanel->transform().Find("Icon"))
        if (auto* image = icon->gameObject().GetComponent<engine::ui::Image>())
            image->setSprite(partsList->PartsSprites[static_cast<size_t>(index)]);
    engine::Transform* engineSection = PartInfoPanel->transform().Find("Engine");
    const RocketEngine* rocket = templ.GetComponent<RocketEngine>();
    const PropellerEngine* propeller = templ.GetComponent<PropellerEngine>();
    if (engineSection) engineSection->gameObject().SetActive(rocket || propeller);
    auto fill = [&](const char* name, float amount) {
        if (engine::Transform* t = PartInfoPanel->transform().Find(name))
            if (auto* image = t->gameObject().GetComponent<engine::ui::Image>()) image->setFillAmount(amount);
    };
    if (rocket) {
        text("Engine/Thrust", readyTexts[3] + " " + number(rocket->Thrust / 1000.0f) + "kN");
        text("Engine/Efficiency", readyTexts[5] + " " + number(rocket->Efficiency) + "s");
        // The full swing is twice the arcsine of 1 / gimbalFactor, rounded to whole degrees: a
        // factor of 10 gives 2 x 5.74, shown as 11. Zero means no gimbal and is handled apart to
        // avoid dividing by it.
        const float gimbal = rocket->gimbalFactor == 0.0f
                                 ? 0.0f
                                 : engine::Mathf::Round(2.0f * std::asin(1.0f / rocket->gimbalFactor) * engine::Mathf::Rad2Deg);
        text("Engine/Gimbal", readyTexts[4] + " " + number(gimbal) + "\u00b0");
        fill("Engine/Bar1", rocket->Efficiency / 350.0f);
        // Scales the efficiency by the share of thrust left after taking off 100000 times the
        // nozzle area. With thrust 200000, area 0.5 and efficiency 350, that share is 0.75, so the
        // bar fills to 0.75. The test for positive thrust prevents a division by zero.
        fill("Engine/Bar2", rocket->Thrust > 0.0f
                                ? rocket->Efficiency * (rocket->Thrust - 100000.0f * rocket->NozzleArea) / (rocket->Thrust * 350.0f)
                                : 0.0f);
    } else if (propeller) {
        text("Engine/Thrust", readyTexts[3] + " " + number(propeller->Thrust / 1000.0f) + "kN");
        text("Engine/Efficiency", readyTexts[5] + " " + number(propeller->Efficiency) + "s");
        text("Engine/Gimbal", readyTexts[4] + " 0\u00b0");
        // Propellers are measured against 2500 instead of 350, and both bars show the same value.
        fill("Engine/Bar1", propeller->Efficiency / 2500.0f);
        fill("Engine/Bar2", propeller->Efficiency / 2500.0f);
    }
}

// --- creating, selecting, releasing -----------------------------------------------------------

void ConstructionHandler::CreatePartFromCatalogue() {
    // NextInstantiate is the index plus one, so zero and negative values mean nothing is waiting,
    // and count() itself is still valid.
    if (NextInstantiate <= 0 || !partsList || NextInstantiate > partsList->count()) return;
    const int32_t index = NextInstantiate - 1;
    const engine::Template& entry = partsList->Parts[static_cast<size_t>(index)];
    const Part* kind = entry.instance().GetComponent<Part>();
    if (!kind) {
        engine::Log::Error("Catalogue entry " + entry.name() + " has no part component; nothing placed");
        return;
    }
    // Built as the design loader builds parts (highlight, collider mesh, fuel-flow node, tanks
    // full), at the catalogue's size until the settings bar sets one, under id 0, which no part
    // in the hall has; then it takes the game's next id (which counts the part being made).
    Parts record;
    record.name = entry.name();
    record.id = 0;
    record.id_father = -1;
    if (kind->adaptModel || kind->colorable) record.pctm.push_back({kind->Width, kind->Height, 0.0f, kind->TankPaint});
    // No pipes yet: one free link per pipe point of the catalogue entry.
    if (const pipeManager* node = entry.instance().GetComponent<pipeManager>()) record.piping.push_back(PipingOf(*node));
    engine::GameObject* object = AssemblyBuilder(*partsList, highlightMaterial).UpdateOrCreatePart(record);
    if (!object) return;
    Part* part = object->GetComponent<Part>();
    part->id = Utility::generateID();
    // A different kind of part starts with the upright axis again, while placing the same kind
    // repeatedly keeps the orientation last chosen.
    if (entry.name() != lastObjectType) {
        lastObjectType = entry.name();
        targetPartRotation = {0.0f, 1.0f, 0.0f};
        if (OrientationIcon) OrientationIcon->transform().setLocalEulerAngles({0, 0, OrientationIconAngle(targetPartRotation)});
    }
    SelectedObject = object;
    soPart = part;
    selectedFixed = false;
    SetLayerOfChild0(*object, kDraggedPartLayer);
    // A new resizable part takes the width and depth last shown in the settings bar, with its
    // catalogue height.
    if (PartSettingsBar* bar = Settings.get()) {
        if (part->adaptModel) {
            const float width = bar->Field(0) > 0.0f ? bar->Field(0) : part->Width;
            const float depth = bar->Field(3) > 0.0f ? bar->Field(3) : part->Depth;
            bar->SetAdaptableSettings(width, kind->Height, depth);
        }
        bar->UpdateAdaptablePart(*part);
    }
    currentAction = {};
    currentAction.initialRoot = UndoRedoManager::RootId();
    // Both lists are created empty: the part has no state from before this edit, and Deselect adds
    // its final record on release.
    currentAction.initialParts.emplace();
    currentAction.finalParts.emplace();
    const engine::Camera* camera = EditorCamera();
    // Nothing was hit by a ray, so the drag depth comes from the camera: under a parent, a local z
    // of -12 gives 12 m. A camera without a parent, or no camera, gives 10 m.
    oSInitPos = camera && camera->transform().parent() ? -camera->transform().localPosition().z : 10.0f;
    // There is no grab point on a new part, so it is held by its origin.
    basePosition = {};
    SelectedObjectConnection = SelectedObjectConnectionTypes::NoConnection;
    TransformSelectedObject();
    RefreshFairingVisibility();
    GenerateMagnets();
}

// Accepts a hit on the part's own object or on a direct child of it; deeper colliders are not
// resolved to a part. On success it also stores the distance from the camera and the offset from
// the part's origin to the hit point, so calling it is more than a query. On failure both keep
// their old values.
engine::GameObject* ConstructionHandler::PartUnderPointer() {
    const engine::Camera* camera = EditorCamera();
    if (!camera) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(pointerPos), hit, kPickDistance, AllowedLayer)) return nullptr;
    engine::GameObject* hitObject = hit.gameObject();
    if (!hitObject || hitObject->name() == kConstructionName) return nullptr;
    engine::Transform* parent = hitObject->transform().parent();
    engine::GameObject* part = hitObject->GetComponent<Part>() ? hitObject : parent ? &parent->gameObject() : nullptr;
    if (!part || !part->GetComponent<Part>()) return nullptr;
    oSInitPos = (hit.point - camera->transform().position()).magnitude();
    basePosition = hit.point - part->transform().position();
    return part;
}

// Also serves as the way to let go: if something is selected, or the game is paused, it selects
// nothing and calls Deselect, provided AxisToMove gives zero and the pointer is off the interface.
void ConstructionHandler::TryToSelect() {
    if (SelectedObject || PointerOverInterface() || CallScene::GamePaused) {
        if (AxisToMove() == engine::Vector3::zero() && !PointerOverInterface()) Deselect();
        return;
    }
    if (engine::GameObject* part = PartUnderPointer()) {
        SelectPart(*part);
        Play(PickUpSound);
    }
}

void ConstructionHandler::BeginSelection(engine::GameObject& object) {
    currentAction = {};
    currentAction.initialRoot = UndoRedoManager::RootId();
    // The record is taken before SelectPart cuts any link, so the undo history sees the part as it
    // was attached.
    currentAction.AddToInitialParts(serializeDataFromPart(object));
    engine::Input::HapticPulse();
    SelectedObject = &object;
    soPart = object.GetComponent<Part>();
    SetLayerOfChild0(object, kDraggedPartLayer);
    SelectedGroupObjects.clear();
}

// Only a drag changes the part graph. A fixed selection records the part and loads its settings
// but leaves links, partners and descendants alone.
void ConstructionHandler::SelectPart(engine::GameObject& object) {
    BeginSelection(object);
    const bool dragging = !selectedFixed;
    if (dragging && soPart) {
        // The rest of a symmetric group leaves with it: the drag places copies again.
        if (simmetryQuantity > 1)
            for (engine::GameObject* partner : SymmetryPartners(object)) {
                // Each partner's descendants, its neighbours and the partner itself are recorded
                // before anything is destroyed, as destruction cuts the links the records must
                // hold.
                for (engine::Transform* member : Utility::FindConnectedTransformsWithinHeritage(partner->GetComponent<Part>()->id))
                    currentAction.AddToInitialParts(serializeDataFromPart(member->gameObject()));
                for (int32_t id : partner->GetComponent<Part>()->id_connected)
                    if (engine::GameObject* n = Utility::idFind(id)) currentAction.AddToInitialParts(serializeDataFromPart(*n));
                currentAction.AddToInitialParts(serializeDataFromPart(*partner));
                // Descendants are found through the partner's id, so they go first; destroying the
                // partner sets that id to -1.
                for (engine::Transform* member : Utility::FindConnectedTransformsWithinHeritage(partner->GetComponent<Part>()->id))
                    DestroyPart(member->gameObject());
                DestroyPart(*partner);
            }
        // Neighbours are recorded too, because cutting the links below changes their link lists as
        // well.
        for (int32_t id : soPart->id_connected)
            if (engine::GameObject* neighbour = Utility::idFind(id))
                currentAction.AddToInitialParts(serializeDataFromPart(*neighbour));
        // Single mode pulls out this part alone and cuts every link. Group mode cuts only the
        // links to non-children, so the descendants stay attached and are dragged along as
        // SelectedGroupObjects.
        if (SelectType == SelectTypes::Single) {
            Utility::idDisconnectAll(object);
        } else if (!soPart->id_connected.empty()) {
            Utility::idDisconnectNonChildren(object);
            for (engine::Transform* member : Utility::FindConnectedTransformsWithinHeritage(soPart->id)) {
                SelectedGroupObjects.push_back(&member->gameObject());
                SetLayerOfChild0(member->gameObject(), kDraggedPartLayer);
                currentAction.AddToInitialParts(serializeDataFromPart(member->gameObject()));
            }
        }
    }
    // The settings bar shows the part's own size, paint and initial state, so that selecting it
    // changes nothing by itself.
    if (PartSettingsBar* bar = Settings.get(); bar && soPart) bar->Load(*soPart);
    if (engine::GameObject* construction = Construction()) UpdateFairings(*construction);
    if (dragging) GenerateMagnets();
}

// Handles feedback only. A mismatched engine and tank bring up a message but do not prevent the
// attachment; the link itself is made by Deselect from sOConnectedTo, which is left set here.
void ConstructionHandler::AttachReleased() {
    engine::GameObject* target = sOConnectedTo.get();
    const RocketEngine* rocket = SelectedObject ? SelectedObject->GetComponent<RocketEngine>() : nullptr;
    if (rocket && target) {
        if (!rocket->SRB && target->name() == "Solid Fuel Tank") CallScene::GenerateFadeText("fadetext.liquidengineconnectedtosolid");
        if (rocket->SRB && target->name() == "Fuel Tank") CallScene::GenerateFadeText("fadetext.srbengineconnectedtoliquid");
    }
    Play(ConnectSound);
    SelectedObjectConnection = SelectedObjectConnectionTypes::NoConnection;
}

void ConstructionHandler::Deselect() {
    if (SelectedObject) {
        engine::GameObject& object = *SelectedObject;
        engine::GameObject* target = sOConnectedTo.get();
        // The target must be a part other than the dragged one. Anything else, such as no target
        // at all, leaves the part loose in the scene.
        const bool linkable = target && target->GetComponent<Part>() && target != &object;
        if (linkable) {
            // The target is recorded once before and once after linking, because its own link list
            // changes with the edit.
            currentAction.AddToInitialParts(serializeDataFromPart(*target));
            Utility::idConnect(object, *target);
            for (const auto& copy : symmetryCopies)
                if (copy) Utility::idConnect(*copy, *target);
            currentAction.AddToFinalParts(serializeDataFromPart(*target));
        } else {
            // Copies exist only in relation to the part they hang from, so without one they are
            // removed and just the dragged part remains.
            DestroySymmetryCopies();
        }
        // Taken after the linking above so that the final record contains the new links.
        currentAction.AddToFinalParts(serializeDataFromPart(object));
        SetLayerOfChild0(object, kPartLayer);
        for (const auto& copy : symmetryCopies) {
            if (!copy) continue;
            currentAction.AddToFinalParts(serializeDataFromPart(*copy));
            SetLayerOfChild0(*copy, kPartLayer);
        }
        symmetryCopies.clear();
        SelectedObject = {};
        soPart = {};
        oSInitPos = 0.0f;
        sOConnectedTo = {};
        selectedFixed = false;
        for (const auto& member : SelectedGroupObjects) {
            if (!member) continue;
            currentAction.AddToFinalParts(serializeDataFromPart(*member));
            SetLayerOfChild0(*member, kPartLayer);
        }
        SelectedGroupObjects.clear();
        FinishEdit(true);
        return;
    }
    FinishEdit(false);
}

// An unchanged edit skips the rebuilding but still reaches the history through RecordAction. The
// link changes must be complete before this call, as the main vehicle is recomputed from them.
void ConstructionHandler::FinishEdit(bool changed) {
    if (changed) {
        currentAction.UpdateFinalParts();
        UpdateMainRocketParts();
        DestroyMagnets();
        if (engine::GameObject* construction = Construction()) UpdateFairings(*construction);
    }
    if (UndoRedoManager* history = undo()) {
        // Read at the very end because the edit may have changed which part is the root;
        // initialRoot holds the value from the start.
        currentAction.finalRoot = UndoRedoManager::RootId();
        history->RecordAction(currentAction);
    }
    // Cleared so that records of this edit cannot leak into the next one.
    currentAction = {};
}

// Adds no final records for the destroyed parts, so the action keeps only their state from before
// the drag. Everything is destroyed before FinishEdit, so the main vehicle is worked out without
// them.
void ConstructionHandler::DeleteOnDrop() {
    for (const auto& member : SelectedGroupObjects)
        if (member) DestroyPart(*member);
    DestroySymmetryCopies();
    if (SelectedObject) DestroyPart(*SelectedObject);
    Play(DeleteSound);
    SelectedGroupObjects.clear();
    SelectedObject = {};
    soPart = {};
    oSInitPos = 0.0f;
    sOConnectedTo = {};
    selectedFixed = false;
    SelectedObjectConnection = SelectedObjectConnectionTypes::NoConnection;
    FinishEdit(true);
}

}  // namespace orvanta
