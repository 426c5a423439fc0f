/*
 * Turns the selected list button into a design name or spacecraft id and hands it to the component
 * that does the work: RocketSave on the scene's "FileSystem" object, ListRockets or
 * ListSpacecrafts on this same object, the launch step, or DesignFiles. The commands share one
 * reference, SelectedCraft, and read it when they run; Update moves the marker and the options
 * panel to match it. The marker can sit inside the selected button, so LoadCraft and DeleteCraft
 * call Unselect before they destroy anything.
 */
#include "game/world/LoadButtonScroll.h"

#include <charconv>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/vehicle/Part.h"
#include "game/world/ButtonLoadSystem.h"
#include "game/world/CallLaunch.h"
#include "game/world/ListButtonTemplate.h"
#include "game/world/ListRockets.h"
#include "game/world/ListSpacecrafts.h"
#include "game/world/RocketSave.h"

namespace orvanta {
namespace {

constexpr std::string_view kDesignExtension = ".build";

// Looked up afresh on each call. The result is null both when the object is missing and when it
// lacks the component, so callers need only one test.
RocketSave* SceneRocketSave(engine::World& world) {
    engine::GameObject* fileSystem = world.Find("FileSystem");
    return fileSystem ? fileSystem->GetComponent<RocketSave>() : nullptr;
}

}  // namespace

std::string LoadButtonScroll::SelectedName() const {
    const engine::GameObject* button = SelectedCraft.get();
    const engine::ui::Text* label = button ? FindListButtonParts(*button).nameLabel : nullptr;
    return label ? label->text() : std::string();
}

std::string LoadButtonScroll::SelectedDesign() const {
    const engine::GameObject* button = SelectedCraft.get();
    if (!button) return {};
    const std::string& name = button->name();
    // The strict comparison keeps a button named just ".build" from giving an empty design; it
    // falls through to the label instead. "Probe.build" has 11 characters, less 6 for the
    // extension, which leaves "Probe".
    if (name.size() > kDesignExtension.size() && name.ends_with(kDesignExtension))
        return name.substr(0, name.size() - kDesignExtension.size());
    return SelectedName();
}

bool LoadButtonScroll::PersistentSelected() const {
    const engine::GameObject* button = SelectedCraft.get();
    // Compares the whole object name with no extension removed; the label text plays no part.
    return button && button->name() == DesignFiles::kPersistentName;
}

void LoadButtonScroll::SearchCrafts() {
    const std::string needle = Search ? Search->text() : std::string();
    for (engine::Transform* child : transform().children()) {
        engine::GameObject& button = child->gameObject();
        // Children that are not list buttons, and buttons already on their way out, keep the
        // visibility they have.
        if (!button.GetComponent<ButtonLoadSystem>() || button.isBeingDestroyed()) continue;
        const engine::ui::Text* label = FindListButtonParts(button).nameLabel;
        // With an empty search even a button without a label is shown; with any other text such a
        // button is hidden. Searching "ab" keeps "Cable" and hides "ABLE".
        button.SetActive(needle.empty() || (label && label->text().find(needle) != std::string::npos));
    }
    if (ListDragScroll* scroll = gameObject().GetComponentInParent<ListDragScroll>()) scroll->RecomputeScrollLimit();
}

void LoadButtonScroll::LoadCraft() {
    Unselect();
    RocketSave* rocketSave = SceneRocketSave(world());
    engine::GameObject* construction = world().Find(kConstructionName);
    if (!rocketSave || !construction) {
        engine::Log::Warning("Design not loaded: the scene has no \"FileSystem\" with RocketSave or no \"Construction\"");
        return;
    }
    // The old parts leave at once, so the design is built into an empty area this frame.
    const std::vector<engine::Transform*> parts = construction->transform().children();
    // The loop walks a copy of the child list, because detaching a part changes the list it came
    // from.
    for (engine::Transform* part : parts) {
        part->gameObject().SetActive(false);
        part->SetParent(nullptr, true);
        world().Destroy(part->gameObject());
    }
    rocketSave->LoadFile(SelectedDesign(), false);
}

void LoadButtonScroll::LoadCraft2() {
    if (!SelectedCraft) return;
    const bool persistent = PersistentSelected();
    // The launch step's functions are slots that may be unset, so this one is tested before it is
    // called.
    if (!CallLaunch::launchStep.chooseDesign) {
        engine::Log::Error("Design list: no launch step to take the chosen design");
        return;
    }
    // The working copy is passed under its fixed name together with the flag, so the receiver need
    // not recognise it by name.
    CallLaunch::launchStep.chooseDesign(persistent ? std::string(DesignFiles::kPersistentName) : SelectedDesign(), persistent);
}

void LoadButtonScroll::ControlCraft() {
    const engine::GameObject* button = SelectedCraft.get();
    ListSpacecrafts* list = GetComponent<ListSpacecrafts>();
    if (!button || !list) return;
    int32_t id = 0;
    const std::string& name = button->name();
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The whole name must be a number that fits 32 bits. "12" focuses spacecraft 12, while
    // "12.build" stops at the dot and is refused, as is an empty name.
    if (error != std::errc() || end != name.data() + name.size()) {
        engine::Log::Warning("Spacecraft list: the button \"" + name + "\" is not named by a spacecraft id");
        return;
    }
    list->SetFocusedSpacecraft(id);
}

void LoadButtonScroll::PersistBuildFile() {
    if (!SelectedCraft || PersistentSelected()) return;
    DesignFiles::PersistBuildFile(SelectedDesign());
}

void LoadButtonScroll::DeleteCraft() {
    Unselect();
    engine::GameObject* button = SelectedCraft.get();
    if (!button || PersistentSelected()) return;
    const std::string design = SelectedDesign();
    // The order of the tests decides what is deleted: a spacecraft list wins, then the scene's
    // RocketSave, and ListRockets is used only when neither is there.
    if (ListSpacecrafts* spacecrafts = GetComponent<ListSpacecrafts>()) {
        // A spacecraft button is named by its id; its label is a design name that must not be
        // taken for a design of the library.
        spacecrafts->DeleteCraftFile(button->name());
    } else if (RocketSave* rocketSave = SceneRocketSave(world())) {
        rocketSave->DeleteCraftFile(design);
    } else if (ListRockets* list = GetComponent<ListRockets>()) {
        list->DeleteCraftFile(design);
    }
    // Hidden and detached first, so the button is out of the container at once, whenever the
    // destruction itself takes place.
    button->SetActive(false);
    button->transform().SetParent(nullptr, true);
    world().Destroy(*button);
    SelectedCraft = nullptr;
}

void LoadButtonScroll::Rename(bool planner) {
    engine::GameObject* button = SelectedCraft.get();
    if (!button || !InputName) return;
    const std::string newname = InputName->text();
    bool renamed = false;
    // The two modes differ only in who renames the file: the ListRockets on this object, or the
    // RocketSave found in the scene.
    if (planner) {
        ListRockets* list = GetComponent<ListRockets>();
        renamed = list && list->RenameCraftFile(SelectedDesign(), newname);
    } else {
        RocketSave* rocketSave = SceneRocketSave(world());
        renamed = rocketSave && rocketSave->RenameCraftFile(SelectedDesign(), newname);
    }
    // After a failed rename the button keeps its old object name and label, so it goes on standing
    // for the file it stood for before.
    if (!renamed) return;
    // The extension goes back on because SelectedDesign strips it again: renaming to "Probe" names
    // the button "Probe.build". Later commands find the file through this name, not through the
    // label.
    button->setName(newname + std::string(kDesignExtension));
    if (engine::ui::Text* label = FindListButtonParts(*button).nameLabel) label->setText(newname);
}

void LoadButtonScroll::RenameCraft() { Rename(false); }

void LoadButtonScroll::RenameCraft2() {
    if (PersistentSelected()) return;
    Rename(true);
}

// SelectedCraft is left set, so a later Update puts the marker back on the button if it is still
// alive.
void LoadButtonScroll::Unselect() {
    if (engine::GameObject* marker = Select.get()) {
        marker->transform().SetParent(transform().parent(), false);
        marker->SetActive(false);
    }
    if (const engine::GameObject* button = SelectedCraft.get())
        if (engine::GameObject* panel = FindListButtonParts(*button).labelPanel) panel->SetActive(true);
}

void LoadButtonScroll::Update() {
    engine::GameObject* button = SelectedCraft.alive() ? SelectedCraft.get() : nullptr;
    if (engine::GameObject* marker = Select.get()) {
        // The marker needs a child to sit in; a button without children leaves it hidden, just as
        // having no selection does.
        engine::Transform* first = button && button->transform().childCount() > 0 ? &button->transform().GetChild(0) : nullptr;
        if (first) {
            // Reparented only when the selection has changed, not on each call.
            if (marker->transform().parent() != first) marker->transform().SetParent(first, false);
            if (engine::ui::RectTransform* rect = marker->GetComponent<engine::ui::RectTransform>()) {
                // Both anchors at the middle of the parent and a zero offset centre the marker on
                // the button's first child.
                rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                rect->setAnchoredPosition({0.0f, 0.0f});
            } else {
                marker->transform().setLocalPosition(engine::Vector3::zero());
            }
        }
        marker->SetActive(first != nullptr);
    }
    if (engine::GameObject* options = SelectedCraftOptions.get())
        options->SetActive(button != nullptr && button->name() != DesignFiles::kPersistentName);
}

}  // namespace orvanta
