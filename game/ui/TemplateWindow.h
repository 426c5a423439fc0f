#pragma once
// The component on every window the game opens (CallScene::GenerateWindow and the flight
// reports): which job its buttons do, and the pieces of the window they fill in.
//
// windowFunction, and what the buttons do:
//   0 information            main: closes the window
//   1 (not opened by the game) main: opens the assembly building
//   2 delete the construction  main: deletes every part, clears undo and redo, closes
//   3 delete the selection     main: deletes the selected design or spacecraft, closes
//   4 report after a loss      main: the assembly building ("Return to build");
//                              launch again; load quicksave (asks first, with function 5)
//   5 confirm the quicksave    main: copies the quicksave over the world and opens the flight
//   6 report after a flight    main: the planner ("Ground control"), closes; launch again and
//                              load quicksave as for 4
// The jobs belong to higher layers (scene flow, design lists, the editor, the launch step): they
// are slots here, filled once at start by WireGameLayers (game/scenes/GameWiring.h).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace orvanta {

class TemplateWindow : public engine::Component {
public:
    int windowFunction = 0;

    // The window's texts, set by its template.
    engine::Ref<engine::ui::Text> TitleText;
    engine::Ref<engine::ui::Text> HeadingText;
    engine::Ref<engine::ui::Text> DescriptionText;
    engine::Ref<engine::ui::Text> ButtonText;  // the main button's label

    // The pieces only the flight reports have (empty on other windows).
    engine::Ref<engine::ui::Image> Picture;              // how the vehicle was lost
    engine::Ref<engine::GameObject> LaunchAgainButton;
    engine::Ref<engine::ui::Text> LaunchAgainText;
    engine::Ref<engine::GameObject> LoadQuicksaveButton;
    engine::Ref<engine::ui::Text> LoadQuicksaveText;
    engine::Ref<engine::GameObject> MissionPanel;
    engine::Ref<engine::ui::Text> MissionNameText;
    engine::Ref<engine::ui::Text> MissionNumberText;
    engine::Ref<engine::GameObject> SuccessMark;
    engine::Ref<engine::GameObject> FailureMark;

    // What the buttons call. A job left empty is reported in the log and the window stays open.
    struct Jobs {
        std::function<void()> openAssembly;         // 1, 4
        std::function<void()> deleteConstruction;   // 2: the parts, then the undo and redo history
        std::function<void()> deleteSelected;       // 3
        std::function<void()> groundControl;        // 6
        std::function<void()> loadQuicksave;        // 5: copy it over the world, open the flight
        std::function<void()> askLoadQuicksave;     // 4, 6: the confirmation window (function 5)
        std::function<void()> launchAgain;          // 4, 6: the last design again, then the flight
    };
    static inline Jobs jobs;

    // The main button: the click sound, then the window's job.
    void ButtonClick();
    // Launch again (only for functions 4 and 6).
    void ButtonClick2();
    // Load quicksave (only for functions 4 and 6).
    void ButtonClick3();
    // The close button: plays the click sound and removes the window.
    void Deactivate();

    // The interface click: the audio source on the object "UI", when the scene has one.
    static void PlayClickSound();

private:
    // Runs the job; false (logged) when the slot is empty.
    bool Run(const std::function<void()>& job, const char* what);
    void Close();
};

}  // namespace orvanta
