#pragma once
// The selection and the commands of a list of buttons (the design lists of the planner and of
// the assembly building's load panel, the spacecraft list), on the list container
// "LoadCraftsButtons". The selected name is the text of the selected button's name label; the
// design a button stands for is its file name (the button's object name without ".build").
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class InputField;
}

namespace orvanta {

class LoadButtonScroll : public engine::Component {
public:
    engine::Ref<engine::GameObject> Select;                // the selection marker
    engine::Ref<engine::GameObject> SelectedCraftOptions;  // the options panel (may be absent)
    engine::Ref<engine::GameObject> SelectedCraft;         // the selected button, or none
    engine::Ref<engine::ui::InputField> InputName;         // the rename field
    engine::Ref<engine::ui::InputField> Search;            // the search field

    // The name label of the selected button ("" when none is selected).
    std::string SelectedName() const;
    // The design of the selected button: its object name without ".build" (the label's text for
    // a button named otherwise).
    std::string SelectedDesign() const;
    // The selected button is the working copy's.
    bool PersistentSelected() const;

    // Shows exactly the buttons whose name label contains the search text (case-sensitive; an
    // empty search shows all), then refits the scroll range.
    void SearchCrafts();
    // Assembly building: clears "Construction" and builds the selected design in it.
    void LoadCraft();
    // Planner: the selected design becomes the one to launch ("Persistent" for the working copy).
    void LoadCraft2();
    // Spacecraft list: the selected spacecraft is the one the flight scene opens on next.
    void ControlCraft();
    // Copies the selected design over the working copy (not for the working copy itself).
    void PersistBuildFile();
    // Run by the confirmation window: deletes the selected design and its button, or in the
    // spacecraft list the selected spacecraft (its record and design copy). The working copy's
    // button is never deleted.
    void DeleteCraft();
    // Assembly building: renames the selected design to the text of InputName; the button
    // follows only when the rename succeeded.
    void RenameCraft();
    // Planner: the same through the list's ListRockets, not for the working copy.
    void RenameCraft2();
    // Parks the selection marker in the container's parent and hides it, and shows the labels of
    // the selected button again; the selection itself stays.
    void Unselect();

    // The marker shows on the selected button's first child while one is selected; the options
    // panel shows while a button other than the working copy's is selected.
    void Update() override;

private:
    void Rename(bool planner);
};

}  // namespace orvanta
