#pragma once
// The game's folder tree under the data root (engine::Paths::DataRoot()), made at every start of
// the title scene, and the example designs copied into it from the shipped data:
//   Rockets/ Saves/ Templates/ Persistent/ Thumbs/
//   Worlds/ DefaultWorld/ (SpaceCrafts/ Thumbs/)  Quicksave/ (SpaceCrafts/ Thumbs/)
//   GameSettings/
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"

namespace engine {
class GameObject;
}

namespace orvanta {

class GameFolders : public engine::Component {
public:
    // The start-up sequence runs in Awake, when the object is created (before any Start), so a
    // scene sets the fields through this constructor, or on an inactive object before it is
    // activated. The defaults are the game's: the three top folders and every example design
    // shipped in the read-only data.
    GameFolders();
    GameFolders(std::vector<std::string> folders, std::vector<std::string> exampleRockets,
                engine::GameObject* welcome = nullptr);

    // Top-level folders to create under the data root; the game's are "Rockets", "Worlds" and
    // "GameSettings" (the settings file is written into GameSettings/ without creating it).
    std::vector<std::string> Folders;
    // The welcome pop-up shown on the very first run (none: nothing to show).
    engine::Ref<engine::GameObject> Welcome;
    // Names (without extension) of the example designs in the shipped Rockets/Saves/.
    std::vector<std::string> ExampleRockets;

    // True from the first-run test of this process on (no settings profile yet) until it ends.
    static inline bool firstTimeInGame = false;

    // Folders, first-run test, example designs.
    void Awake() override;

    // For each example: copies the shipped Rockets/Saves/<name>.build and Rockets/Thumbs/<name>.png
    // into the data root where they are missing; files already there are never rewritten, and a
    // link is left alone even when it leads nowhere (a design on a drive that is not mounted).
    void CopyExampleRockets();

    // The names of the example designs shipped in the read-only data (the .build files of its
    // Rockets/Saves/, without extension), sorted.
    static std::vector<std::string> ShippedExampleRockets();

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(firstTimeInGame);
};

}  // namespace orvanta
