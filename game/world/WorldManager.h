#pragma once
// The world manager on the flight scene's "WorldManager": loads the persistent world when the
// scene opens (the planets' phases, every spacecraft record into the background list, the focused
// spacecraft built in full), saves it when the game pauses or quits, keeps the quicksave, and
// removes lost spacecraft. Also the counter that numbers the spacecraft built during a flight and
// what every spacecraft built here is made with (the part catalogue, the re-entry material each
// vehicle gets a copy of).
//
// The world is "Worlds/<worldName>/World.info" with one design copy per spacecraft in
// "SpaceCrafts/<id>.build" and thumbnails in "Thumbs/<id>.png"; every file is replaced atomically.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/platform/Result.h"
#include "engine/render/Material.h"
#include "game/vehicle/PartsList.h"

namespace orvanta {

class WorldManager : public engine::Component {
public:
    // The world being loaded or saved.
    static inline std::string worldName = "DefaultWorld";

    // After a load: the highest spacecraft id of the world plus 1; every spacecraft built during
    // the flight takes the next value.
    int32_t idCounter = 0;
    engine::Ref<engine::GameObject> SpacecraftManager;   // holds the background-spacecraft list
    engine::Ref<engine::GameObject> ThumbCamera;         // the spacecraft thumbnail camera
    engine::Ref<engine::GameObject> launchAgainButton1;
    engine::Ref<engine::GameObject> LoadQuickSaveButton;
    std::shared_ptr<const PartsList> partsList;          // the catalogue spacecraft are built from
    std::shared_ptr<engine::Material> reentryMaterial;   // copied for every vehicle's heating glow

    // The world manager of the running scene (on the object "WorldManager"), or null.
    static WorldManager* Find() {
        engine::GameObject* object = engine::World::current().Find("WorldManager");
        return object ? object->GetComponent<WorldManager>() : nullptr;
    }

    // When the flight scene opens: the load-quicksave button shows exactly when Worlds/Quicksave
    // exists; the default world is loaded when its World.info exists; the planets are laid out.
    void Start() override;
    // The world is saved when the game goes to the background, comes back, or quits.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Reads Worlds/<name>/World.info into the scene: the launch choice and mission it names, the
    // planets' anomalies, every record with finite numbers into the background list (the others
    // are left out, logged), the focused one built in full and made RocketFocused. Opens the
    // planner when the world has no focus (-1) or nothing could be built. A file that cannot be
    // read is renamed aside (WorldFile::KeepAside), reported to the player, and the planner opens;
    // nothing is ever written over it.
    void LoadWorld(const std::string& name);

    // Writes the world from the scene: nothing without a focused vehicle (false). Otherwise every
    // planet's anomaly, every spacecraft with a command part (with its design copy, and the
    // focused one's thumbnail), then the hidden records of the background list as they are, into
    // Worlds/<worldName>/World.info. When a design copy or the world cannot be written the error
    // is logged with the file and World.info keeps its old content (false).
    bool SaveWorld(int32_t rocketfocusedid);
    // SaveWorld with the focused vehicle's id (0 when there is none).
    bool DefaultSaveWorld();

    // Saves, then copies Worlds/DefaultWorld onto Worlds/Quicksave (merging, each file atomically,
    // World.info last), shows the load-quicksave button and "fadetext.quicksavemade".
    void MakeQuicksave();
    // Copies Worlds/Quicksave onto Worlds/DefaultWorld (merging, World.info last) and shows
    // "fadetext.quicksaveloaded". The world in memory is not saved first. The caller reopens the
    // flight scene.
    void LoadQuicksave();

    // Takes the record with that id out of Worlds/<worldName>/World.info on disk (a missing file
    // is an empty world; an unreadable one is left alone). Its design copy and thumbnail stay.
    static engine::Result<void> RemoveIDFromWorld(int32_t id);

    // Writes the design copy of a spacecraft root to Worlds/<inWorld>/SpaceCrafts/<id>.build,
    // with the game's version; asks for the focused vehicle's thumbnail first.
    engine::Result<void> SaveSpaceCraftBuildData(engine::GameObject& root, const std::string& inWorld);

private:
    void ReportUnreadableWorld(const std::string& path, const std::string& reason);

    static inline const bool processStateTracked_ = engine::ProcessState::Track(worldName);
};

}  // namespace orvanta
