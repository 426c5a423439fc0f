/*
 * Turns presses on the assembly building's controls into settings and calls for
 * ConstructionHandler. A catalogue button leaves its entry in NextInstantiate and its place in the
 * static ItemSelectedID, which the panel's Update follows with a marker. The two mode switches
 * write their counts into the handler's static fields, while the tool bar and the trash can call
 * the handler directly. The handler is looked up anew at each use, and its part of the work is
 * skipped when none is found. The first-part window goes another way: it builds its part through
 * AssemblyBuilder and then has the handler refresh its list of parts.
 */
#include "game/assembly/EditorControls.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/ui/UITouched.h"
#include "engine/render/Material.h"
#include "engine/ui/LayoutGroup.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/vehicle/Utility.h"

namespace orvanta {
namespace {

void PlaySound(const engine::Ref<engine::AudioSource>& sound) {
    if (sound) sound->Play();
}

// Gives null both for an empty reference and for an object without an Image, so callers need a
// single check.
engine::ui::Image* ImageOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::ui::Image>() : nullptr;
}

}  // namespace

// --- catalogue buttons and panel --------------------------------------------------------------

void PInstantiate::OnPointerDown(const engine::ui::PointerEventData&) {
    if (Part < 0) return;
    // Stored one higher than the catalogue index: entry 0 waits as 1 and entry 4 as 5. OnPointerUp
    // compares against the same shifted value.
    if (ConstructionHandler* editor = ConstructionHandler::Find()) editor->NextInstantiate = Part + 1;
    // This is the button's place in its grid, not its catalogue index, because
    // ChangePartSelection::Update looks the button up with GetChild.
    ChangePartSelection::ItemSelectedID = transform().GetSiblingIndex();
}

void PInstantiate::OnPointerUp(const engine::ui::PointerEventData&) {
    if (Part < 0) return;
    ConstructionHandler* editor = ConstructionHandler::Find();
    // Withdraws only this button's own request. If NextInstantiate has changed since the press, it
    // is left as it is.
    if (editor && editor->NextInstantiate == Part + 1) {
        editor->NextInstantiate = -2;
        ChangePartSelection::ItemSelectedID = -2;
    }
}

void ChangePartSelection::Start() {
    ItemSelectedID = -2;
    // Must run before LayOut, which sizes the panel by the number of buttons in the grid.
    BuildButtons();
    if (!ChangePartsGrid.empty()) TargetPart = ChangePartsGrid.front();
    for (size_t k = 0; k < ItemsGrid.size(); ++k)
        if (ItemsGrid[k]) ItemsGrid[k]->SetActive(static_cast<int32_t>(k) == SGP);
    LayOut();
}

// Fills the grids from the catalogue's parallel lists, which share one index. Nothing is removed
// first, so it is meant to run once; a second call would add every button again.
void ChangePartSelection::BuildButtons() {
    if (!PL) return;
    for (size_t k = 0; k < ItemsGrid.size(); ++k) {
        engine::GameObject* grid = ItemsGrid[k].get();
        if (!grid) continue;
        for (int32_t i = 0; i < PL->count(); ++i) {
            // A basic part of category 2 is listed twice, in grid 0 and in grid 3.
            const bool listed = k == 0 ? PL->IsBasicPart[static_cast<size_t>(i)]
                                       : PL->PartsType[static_cast<size_t>(i)] == static_cast<int32_t>(k) - 1;
            if (!listed) continue;
            engine::GameObject& button = world().CreateGameObject(PL->Parts[static_cast<size_t>(i)].name(), &grid->transform());
            engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(button);
            rect.setSizeDelta({80.0f, 80.0f});
            auto& image = button.AddComponent<engine::ui::Image>();
            image.setSprite(PL->PartsSprites[static_cast<size_t>(i)]);
            image.setPreserveAspect(true);
            button.AddComponent<PInstantiate>().Part = i;
        }
    }
}

// Shows the current grid and fits the background to its buttons at 90 units each. Four buttons
// give one line of 90 by 360; from seven on there are two lines and a fixed 180 by 540, which has
// room for twelve.
void ChangePartSelection::LayOut() {
    if (SGP < 0 || static_cast<size_t>(SGP) >= ItemsGrid.size() || !ItemsGrid[static_cast<size_t>(SGP)]) return;
    engine::GameObject& grid = *ItemsGrid[static_cast<size_t>(SGP)];
    grid.SetActive(true);
    const int count = grid.transform().childCount();
    if (auto* layout = grid.GetComponent<engine::ui::GridLayoutGroup>()) layout->constraintCount = count < 7 ? 1 : 2;
    if (!Background) return;
    if (auto* rect = Background->GetComponent<engine::ui::RectTransform>()) {
        if (count < 7) {
            rect->setSizeDelta({90.0f, 90.0f * static_cast<float>(count)});
            rect->setAnchoredPosition({-90.0f, -40.0f});
        } else {
            rect->setSizeDelta({180.0f, 540.0f});
            // Moving 45 further left offsets half of the added width, so with a centred pivot the
            // right edge stays where it was.
            rect->setAnchoredPosition({-135.0f, -40.0f});
        }
    }
}

// Switches tabs and drops any entry still waiting to be placed, since its button is about to be
// hidden. Choosing the current tab or an index without a grid changes nothing.
void ChangePartSelection::SelectGridPart(int32_t index) {
    if (index == SGP || index < 0 || static_cast<size_t>(index) >= ItemsGrid.size()) return;
    if (SGP <= 6 && SGP >= 0 && static_cast<size_t>(SGP) < ItemsGrid.size() && ItemsGrid[static_cast<size_t>(SGP)])
        ItemsGrid[static_cast<size_t>(SGP)]->SetActive(false);
    ItemSelectedID = -2;
    if (ConstructionHandler* editor = ConstructionHandler::Find()) editor->NextInstantiate = -1;
    // The old tab has to be recoloured before TargetPart is replaced, or the reference to it is
    // gone.
    if (engine::ui::Image* old = ImageOf(TargetPart)) old->setColor(kTabColour);
    SGP = index;
    if (static_cast<size_t>(index) < ChangePartsGrid.size()) TargetPart = ChangePartsGrid[static_cast<size_t>(index)];
    if (engine::ui::Image* now = ImageOf(TargetPart)) now->setColor(kCurrentTabColour);
    PlaySound(sound);
    // Comes last because LayOut works on the grid that SGP now names, and it is also what makes
    // that grid visible.
    LayOut();
}

void ChangePartSelection::Update() {
    const bool held = engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0;
    // Clears the mark on a release anywhere, including one that never reaches the pressed button's
    // OnPointerUp.
    if (!held) ItemSelectedID = -2;
    if (!ItemSelected) return;
    const bool shown = ItemSelectedID >= -1;
    ItemSelected->SetActive(shown);
    if (!shown || SGP < 0 || static_cast<size_t>(SGP) >= ItemsGrid.size() || !ItemsGrid[static_cast<size_t>(SGP)]) return;
    engine::Transform& grid = ItemsGrid[static_cast<size_t>(SGP)]->transform();
    if (ItemSelectedID >= 0 && ItemSelectedID < grid.childCount()) {
        auto* marker = ItemSelected->GetComponent<engine::ui::RectTransform>();
        auto* button = grid.GetChild(ItemSelectedID).gameObject().GetComponent<engine::ui::RectTransform>();
        if (marker && button) {
            // The marker becomes a child of the pressed button and is stretched over it. Since it
            // hangs below a button and not below the grid, it does not count in LayOut's
            // childCount.
            ItemSelected->transform().SetParent(&grid.GetChild(ItemSelectedID), false);
            marker->Stretch();
        }
    }
}

// --- mode switches ----------------------------------------------------------------------------

void SimmetryMode::Start() {
    // Derives the icon from the static count, so a choice made earlier survives when the component
    // starts again. SubdivisionMode::Start resets its count instead.
    SImagesInt = std::clamp(SimmetryQuantity - 1, 0, 5);
    if (icon && static_cast<size_t>(SImagesInt) < simmetryIcons.size()) icon->setSprite(simmetryIcons[static_cast<size_t>(SImagesInt)]);
}

void SimmetryMode::ChangeSimmetry() {
    // Steps through the six counts and wraps: index 5, six copies, goes back to index 0, one copy.
    SImagesInt = (SImagesInt + 1) % 6;
    SimmetryQuantity = SImagesInt + 1;
    ConstructionHandler::simmetryQuantity = SimmetryQuantity;
    if (icon && static_cast<size_t>(SImagesInt) < simmetryIcons.size()) icon->setSprite(simmetryIcons[static_cast<size_t>(SImagesInt)]);
}

engine::Sprite SubdivisionMode::Icon(int32_t n) {
    n = std::max(n, 1);
    auto texture = std::make_shared<engine::Texture2D>(n, n);
    // Point filtering keeps the few pixels as sharp squares when the icon is drawn larger.
    texture->setFilterMode(engine::FilterMode::Point);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // For n = 3 the first corner is 0, the centre 2 / 4 = 0.5 and the last corner 4 / 4 =
            // 1. The value is also the alpha, so dark cells fade out. n = 1 is handled apart
            // because its divisor would be 0.
            const float grey = n == 1 ? 1.0f : static_cast<float>(i + j) / static_cast<float>(2 * n - 2);
            texture->SetPixel(j, i, engine::Color(grey, grey, grey, grey));
        }
    if (n == 1) texture->SetPixel(0, 0, engine::Color::white());
    texture->Apply();
    return engine::Sprite::FromTexture(texture, 100.0f);
}

void SubdivisionMode::Start() {
    // The editor starts with whole faces every time the building opens.
    SwitchSimmetry(0);
}

// An index outside 0 to 4 is clamped: 7 becomes 4, which means five cells per side.
void SubdivisionMode::SwitchSimmetry(int32_t index) {
    SImagesInt = std::clamp(index, 0, 4);
    SimmetryQuantity = SImagesInt + 1;
    ConstructionHandler::subdivisionQuantity = SimmetryQuantity;
    if (icon) icon->setSprite(Icon(SimmetryQuantity));
}

void SubdivisionMode::ChangeSimmetry() { SwitchSimmetry((SImagesInt + 1) % 5); }

// --- tool bar ---------------------------------------------------------------------------------

void SelectTool::Start() { SetTarget(TargetInt); }

// Disables the button of the current tool and enables the rest. An index without a button leaves
// them all enabled and the highlight in place, yet is still passed to UseTool.
void SelectTool::SetTarget(int32_t index) {
    TargetInt = index;
    if (ToolsTransform) {
        engine::Transform& tools = ToolsTransform->transform();
        for (int i = 0; i < tools.childCount(); ++i)
            if (auto* button = tools.GetChild(i).gameObject().GetComponent<engine::ui::Button>()) button->setInteractable(i != index);
        if (Selector && index >= 0 && index < tools.childCount()) {
            auto* highlight = Selector->GetComponent<engine::ui::RectTransform>();
            auto* target = tools.GetChild(index).gameObject().GetComponent<engine::ui::RectTransform>();
            // Copying the anchored position lines the two up only if they share the same anchors
            // and parent frame.
            if (highlight && target) highlight->setAnchoredPosition(target->anchoredPosition());
        }
    }
    if (ConstructionHandler* editor = ConstructionHandler::Find()) editor->UseTool(index);
}

// --- trash can --------------------------------------------------------------------------------

void TrashCanRAU::SetTargets(bool pressed) {
    targetSize_ = pressed ? pressedSize : defaultSize;
    targetAngle_ = pressed ? pressedZAngle : defaultZAngle;
}

void TrashCanRAU::OnPointerEnter(const engine::ui::PointerEventData&) { SetTargets(true); }

void TrashCanRAU::OnPointerExit(const engine::ui::PointerEventData&) {
    SetTargets(false);
    Check();
}

void TrashCanRAU::OnPointerUp(const engine::ui::PointerEventData&) { Check(); }

void TrashCanRAU::Swipe(int32_t index) { SetTargets(index % 2 != 0); }

// Deletes the selected part once the pointer is over the UI and nothing is held any more. A fixed
// selection is never deleted here. It is called on both exit and release, as either may be the
// event that ends the drag.
void TrashCanRAU::Check() {
    bool over = UITouched::IsPointerOverUIObject();
    if (engine::Input::touchCount() > 0) over = over || UITouched::UIT;
    ConstructionHandler* editor = ConstructionHandler::Find();
    if (!over || !editor || !ConstructionHandler::SelectedObject || editor->selectedFixed) return;
    if (engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0) return;  // still being dragged
    editor->DeleteOnDrop();
    PlaySound(sound);
    SetTargets(false);
    gameObject().SetActive(false);
}

// Starts each showing from rest. Velocities left over from the last one would make SmoothDamp
// swing the can before the pointer came near.
void TrashCanRAU::OnEnable() {
    SetTargets(false);
    angle_ = 0.0f;
    sizeVelocity_ = angleVelocity_ = 0.0f;
    if (ScaleTransform) ScaleTransform->transform().setLocalScale(engine::Vector3::one());
    if (TrashTamp) TrashTamp->transform().setLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void TrashCanRAU::Update() {
    // Unscaled time keeps the animation running while the game's time is slowed or stopped.
    const float dt = engine::Time::unscaledDeltaTime();
    if (ScaleTransform) {
        const float s = engine::Mathf::SmoothDamp(ScaleTransform->transform().localScale().x, targetSize_, sizeVelocity_, time, dt);
        ScaleTransform->transform().setLocalScale({s, s, 1.0f});
    }
    // The angle is kept in its own field because an Euler angle read back may come out wrapped,
    // such as 355 for -5, and the lid would then take the long way round.
    angle_ = engine::Mathf::SmoothDamp(angle_, targetAngle_, angleVelocity_, time, dt);
    if (TrashTamp) TrashTamp->transform().setLocalEulerAngles({0.0f, 0.0f, angle_});
}

}  // namespace orvanta

namespace orvanta {

void FirstPartWindow::Start() {
    engine::GameObject* construction = world().Find(kConstructionName);
    // Any child at all counts as an existing vehicle.
    if (construction && construction->transform().childCount() > 0) {
        gameObject().SetActive(false);
        return;
    }
    if (!partsList || !Buttons) return;
    for (int32_t i = 0; i < partsList->count(); ++i) {
        if (partsList->PartsType[static_cast<size_t>(i)] != 0) continue;
        engine::GameObject& button = world().CreateGameObject(partsList->Parts[static_cast<size_t>(i)].name(), &Buttons->transform());
        engine::ui::EnsureRectTransform(button).setSizeDelta({96.0f, 96.0f});
        auto& image = button.AddComponent<engine::ui::Image>();
        image.setSprite(partsList->PartsSprites[static_cast<size_t>(i)]);
        image.setPreserveAspect(true);
        // The index is captured by value, so each button keeps its own entry after the loop has
        // moved on.
        button.AddComponent<engine::ui::Button>().onClick.AddListener([this, i] { PlaceFirstPart(i); });
    }
}

void FirstPartWindow::PlaceFirstPart(int32_t index) {
    engine::GameObject* construction = world().Find(kConstructionName);
    if (!construction || !partsList || index < 0 || index >= partsList->count()) return;
    Parts record;
    record.name = partsList->Parts[static_cast<size_t>(index)].name();
    record.id = 0;  // no part in the hall has it; the part takes the next id once built
    record.id_father = -1;
    // The record holds positions in the construction's frame. With an unrotated, unscaled
    // construction at height 5, the world height 45 is stored as 40.
    record.pos = construction->transform().InverseTransformPoint(kFirstPartPosition);
    const AssemblyBuilder builder(*partsList, highlightMaterial);
    if (engine::GameObject* part = builder.UpdateOrCreatePart(record))
        if (Part* p = part->GetComponent<Part>()) p->id = Utility::generateID();
    // Runs after the part has received its final id, so the refresh does not meet the provisional
    // 0.
    ConstructionHandler::UpdateMainRocketParts();
    PlaySound(sound);
    gameObject().SetActive(false);
}

}  // namespace orvanta
