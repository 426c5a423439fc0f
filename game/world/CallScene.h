#pragma once
// The scene-flow component on every scene's "SceneController": the process-wide flags of the
// scene flow, and the two ways the game tells the player something, callable from anywhere:
//   - a fade text: one short line over the middle of the screen, under the object "FadeTexts",
//     that fades in and out by itself; a new one replaces the old at once;
//   - a window: a titled box under the object "GameWindows" with a heading, a description and a
//     main button, closed by the player; windows stack, the newest last.
// Every text is a translation key looked up with TranslationManager::Text, so a key without a
// text (a part's name, for instance) shows as it is.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
}

namespace orvanta {

class TemplateWindow;

class CallScene : public engine::Component {
public:
    // --- process-wide; they survive scene changes -----------------------------------------
    // The pause menu is open: simulation time stands still and the camera and editor ignore input.
    static inline bool GamePaused = false;
    // The current scene is "RocketAssembly": part behaviours stay inert in the assembly building.
    static inline bool VABMode = false;
    // A scene is loading behind the loading screen: the assembly editor skips its frame work.
    static inline bool loadScene = false;
    // The name of the current design (empty until one is named).
    static inline std::string CurrentRocket;
    // Seconds since the current scene opened (the sum of the frame times).
    static inline float playTime = 0.0f;
    // How the focused vehicle was lost last: "soil", "spacecraft", "water", "overheat" or "void".
    static inline std::string FailureCause = "soil";

    // --- scene data -------------------------------------------------------------------------
    // A fade text: a text element whose first child is an image (the check mark).
    engine::Template TextTemplate;
    // The generic window: carries a TemplateWindow with its texts and buttons.
    engine::Template WindowTemplate;
    // The picture of the check mark shown by GenerateFadeTextCheckMark.
    engine::Sprite CheckmarkSprite;

    // --- scene changes ------------------------------------------------------------------------
    // Loads the named scene at the end of this frame, without the loading screen (an unknown name
    // is logged and changes nothing).
    static void SimpleLoad(const std::string& SceneName);
    // Opens the planner on its start panel.
    static void goToRocketsPlanner() { SimpleLoad("Planner"); }

    // --- messages ---------------------------------------------------------------------------
    // Each needs "SceneController" with a CallScene, the object the message goes under and the
    // template; without one of them nothing is shown, the reason is logged and null returned.

    // Shows the translation of textid as the one fade text; returns the new text object.
    static engine::GameObject* GenerateFadeText(std::string_view textid);
    // The same, with the check mark shown in green beside the text.
    static engine::GameObject* GenerateFadeTextCheckMark(std::string_view textid);
    // The translations of both keys joined by one space.
    static engine::GameObject* GenerateFadeText2(std::string_view textid1, std::string_view textid2);
    // The translations of the three keys joined by single spaces.
    static engine::GameObject* GenerateFadeText3(std::string_view textid1, std::string_view textid2,
                                                 std::string_view textid3);

    // Opens a window on top of the others: the title is the translation of windowname in the
    // colour windownamecolor names ("Red", "Blue"; anything else white), then the heading and the
    // description by key. `function` decides what the buttons do (TemplateWindow::windowFunction);
    // the main button reads "window.close" for 0 and "window.confirm" otherwise.
    static TemplateWindow* GenerateWindow(std::string_view windowname, std::string_view windownamecolor,
                                          std::string_view titleid, std::string_view descriptionid,
                                          int function);

private:
    static engine::GameObject* ShowFadeText(std::string text, bool checkMark);

    static inline const bool processStateTracked_ =
        engine::ProcessState::Track(GamePaused, VABMode, loadScene, CurrentRocket, playTime, FailureCause);
};

// Gives a scene's CallScene the game's fade-text and window templates and check mark
// (game/ui/MessageTemplates.h).
void UseMessageTemplates(CallScene& callScene);

}  // namespace orvanta
