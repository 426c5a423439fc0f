/*
 * Moves the world between the flight scene and its folder on disk. Loading restores the static
 * launch and mission choices and the planets, puts the usable records into the background list and
 * builds just the focused one in full. Saving goes the other way: scene vehicles become records,
 * list records not marked active are added unchanged, and World.info is written after the design
 * copies. The list's isActive flags tie both halves together, since they decide which records the
 * scene has to supply. Quicksaves copy folders, so the scene is saved before one is made.
 */
#include "game/world/WorldManager.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "game/flight/ControlState.h"
#include "game/flight/ManeuverPlan.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/flight/StagingParts.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/PlanetManager.h"
#include "game/vehicle/BuildData.h"
#include "game/vehicle/Part.h"
#include "game/world/CallScene.h"
#include "game/world/FileUtils.h"
#include "game/world/HiddenSpacecraftsManager.h"
#include "game/world/MissionManager.h"
#include "game/world/RocketGenerator.h"
#include "game/world/SavedManeuvers.h"
#include "game/world/SpaceCraftUtility.h"
#include "game/world/SpacecraftBuilder.h"
#include "game/world/SpacecraftThumb.h"
#include "game/world/WorldFile.h"
#include "game/world/WorldRecord.h"

namespace orvanta {
namespace fs = std::filesystem;
namespace {

using engine::GameObject;
using engine::Log;

// The error_code overload does not throw: a folder that is missing or cannot be examined counts as
// absent.
bool FolderExists(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder, error);
}

void ShowExactlyWhen(const engine::Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

// Null when the holder is gone or carries no list; callers must check, and go on without the
// hidden spacecraft.
HiddenSpacecraftsManager* BackgroundList(const engine::Ref<GameObject>& holder) {
    GameObject* object = holder.get();
    return object ? object->GetComponent<HiddenSpacecraftsManager>() : nullptr;
}

// Looks at direct children only, so a command part nested deeper does not count. SaveWorld uses
// this to choose which vehicles are recorded.
bool HasCommandPart(const GameObject& root) {
    for (const engine::Transform* child : root.transform().children())
        if (child->gameObject().GetComponent<CommandPart>()) return true;
    return false;
}

// A planet of the right name but without a CelestialBody is passed over, and null means that
// nothing usable was found.
CelestialBody* PlanetNamed(const std::string& name) {
    CelestialBody* found = nullptr;
    for (GameObject* planet : engine::World::current().FindGameObjectsWithTag(kPlanetTag))
        if (planet->name() == name)
            if (auto* body = planet->GetComponent<CelestialBody>()) found = body;  // the last match
    return found;
}

// Copies one world folder onto another. Subfolders go first, so World.info, which names the
// design copies, is replaced only once they are all in place.
bool CopyWorldFolder(const std::string& from, const std::string& to) {
    try {
        FileUtils::CopyDirectory(WorldFile::Folder(from), WorldFile::Folder(to));
        return true;
    } catch (const fs::filesystem_error& error) {
        Log::Error("World " + from + " not copied onto " + to + ": " + error.what());
        return false;
    }
}

}  // namespace

void WorldManager::Start() {
    ShowExactlyWhen(LoadQuickSaveButton, FolderExists(WorldFile::Folder(WorldFile::kQuicksave)));
    std::error_code error;
    // symlink_status does not follow links, so a World.info that is a broken link still reaches
    // LoadWorld instead of passing for a world that was never made.
    if (fs::exists(fs::symlink_status(WorldFile::InfoPath(WorldFile::kDefaultWorld), error)))
        LoadWorld(WorldFile::kDefaultWorld);
    // Comes after the load, so that the planets are laid out from the restored anomalies.
    if (GameObject* universe = world().Find(PlanetManager::kUniverseName))
        if (auto* planets = universe->GetComponent<PlanetManager>()) planets->RefreshAllPositions();
}

void WorldManager::OnApplicationPause(bool) { DefaultSaveWorld(); }

void WorldManager::OnApplicationQuit() { DefaultSaveWorld(); }

// A successful rename frees the path, so the next Start does not meet the same bad file. If the
// rename fails only the log text differs: the player still gets the window and the planner.
void WorldManager::ReportUnreadableWorld(const std::string& path, const std::string& reason) {
    const std::optional<fs::path> aside = WorldFile::KeepAside(path);
    if (aside) {
        Log::Error("World " + path + " cannot be read (" + reason + "); kept as " + aside->string());
    } else {
        Log::Error("World " + path + " cannot be read (" + reason + ") and cannot be renamed aside; it stays as it is");
    }
    CallScene::GenerateWindow("window.error", "Red", "window.worldunreadable", "window.worldunreadablekept", 0);
    CallScene::goToRocketsPlanner();
}

void WorldManager::LoadWorld(const std::string& name) {
    // Set before the read, because SaveWorld and RemoveIDFromWorld take their folder from it, also
    // when the file turns out to be missing or unreadable.
    worldName = name;
    const fs::path path = WorldFile::InfoPath(name);
    WorldFile::ReadResult read = WorldFile::Read(path);
    // Both early returns come before the launch choice, mission, planets, background list and
    // idCounter are touched, so these keep their earlier values.
    if (read.status == WorldFile::Status::Unreadable) {
        ReportUnreadableWorld(path.string(), read.error);
        return;
    }
    if (read.status == WorldFile::Status::Missing) {
        Log::Info("World " + path.string() + " does not exist yet; nothing to load");
        return;
    }
    const World& w = read.world;

    if (!w.lastGeneratedRocketLaunchLocation.empty())
        RocketGenerator::launchLocationName = w.lastGeneratedRocketLaunchLocation;
    // An empty name names no design, so there is nothing to launch again.
    if (w.lastGeneratedRocketName.empty()) {
        RocketGenerator::rocketName.reset();
    } else {
        RocketGenerator::rocketName = w.lastGeneratedRocketName;
    }
    RocketGenerator::rocketIsPersistent = w.lastGeneratedRocketIsPersistent;
    MissionManager::missionInt = w.missionInt;
    // There is no return here: the planets and the background list are still filled for a world
    // without a focus.
    if (w.rocket_focused_id < 0) CallScene::goToRocketsPlanner();
    ShowExactlyWhen(launchAgainButton1, RocketGenerator::rocketName.has_value());

    for (const PlanetData& data : w.planets) {
        CelestialBody* planet = PlanetNamed(data.planet_name);
        if (!planet) {
            // One planet missing from the scene costs only its own phase.
            Log::Error("World " + path.string() + ": there is no planet \"" + data.planet_name +
                       "\" in the scene; its phase is not restored");
            continue;
        }
        planet->OE.EccentricAnomaly = data.EccentricAnomaly;
        planet->UpdateLocalState();
    }

    HiddenSpacecraftsManager* background = BackgroundList(SpacecraftManager);
    if (!background) Log::Error("WorldManager: no background-spacecraft list; the hidden spacecraft are not kept");
    // The planned burn is the focused spacecraft's, as its record keeps it.
    ManeuverPlan::Clear();
    int32_t highest = 0;
    bool focusBuilt = false;
    for (const SpaceCrafts& record : w.spacecrafts) {
        // Counted before the check below, so an id stays reserved even if its record is left out.
        // With records 3 and 7, where 7 has a NaN position, idCounter still becomes 8, and no new
        // spacecraft takes over the design copy of 7.
        if (record.id > highest) highest = record.id;
        if (!WorldFile::HasFiniteState(record)) {
            Log::Warning("World " + path.string() + ": spacecraft " + std::to_string(record.id) + " (\"" +
                         record.build_name + "\") has a position, velocity or rotation that is not a number; left out");
            continue;
        }
        // Every usable record enters as hidden, the focused one too. Its flag changes only after a
        // successful build, so a record that fails to build stays hidden and SaveWorld would write
        // it back unchanged.
        if (background) background->Add(record, false);
        // If two records share the focused id, the first one that builds wins and the other
        // remains a background entry.
        if (record.id == w.rocket_focused_id && !focusBuilt) {
            if (SpacecraftBuilder::LoadFullSpacecraft(record, true)) {
                focusBuilt = true;
                // The throttle control takes the setting the spacecraft was saved with.
                RocketControllerState::SetThrottle(record.throttle, RocketControllerState::ThrottleOn);
                PlanFromRecord(record);
                if (background) {
                    // back() relies on Add having just appended this record, so nothing may be
                    // added to the list between the two.
                    background->isActive.back() = true;
                    background->planOwner = record.id;
                }
            }
        }
    }
    // A world without spacecraft gives 1, since highest starts at 0.
    idCounter = highest + 1;

    GameObject* spacecrafts = world().Find(kSpacecraftsName);
    if (!spacecrafts || spacecrafts->transform().childCount() == 0) {
        CallScene::goToRocketsPlanner();
        return;
    }
    // The loop above builds at most one vehicle, so the first child is taken as the focused one.
    RocketManagement::RocketFocused = &spacecrafts->transform().GetChild(0).gameObject();
}

bool WorldManager::SaveWorld(int32_t rocketfocusedid) {
    // This false is no failure and shows no message. MakeQuicksave tells it from a real one by
    // testing RocketFocused itself.
    if (!RocketManagement::RocketFocused) return false;
    // The throttle control's setting goes into the focused vehicle's record, and the flight driver
    // switches to its orbital regime, which brings every vehicle's position and velocity up to date.
    if (PartGravity* focused = RocketManagement::FocusedBody())
        focused->ThrottlePower = RocketControllerState::ThrottleSetting;
    // Has to run before SpaceCraftToData reads the vehicles below, or the records would hold
    // outdated positions and velocities.
    if (GameObject* spacecrafts = world().Find(kSpacecraftsName))
        if (auto* driver = spacecrafts->GetComponent<RocketManagement>()) driver->TransitionToInternalPhysics();
    // The whole world is gathered in memory first, so a return on the way leaves World.info
    // untouched.
    World w;
    w.name = worldName;
    w.rocket_focused_id = rocketfocusedid;
    w.missionInt = MissionManager::missionInt;
    // No design is stored as an empty string, which LoadWorld turns back into no value.
    w.lastGeneratedRocketName = RocketGenerator::rocketName.value_or("");
    w.lastGeneratedRocketLaunchLocation = RocketGenerator::launchLocationName;
    w.lastGeneratedRocketIsPersistent = RocketGenerator::rocketIsPersistent;

    for (GameObject* planet : world().FindGameObjectsWithTag(kPlanetTag))
        if (const auto* body = planet->GetComponent<CelestialBody>())
            w.planets.push_back({planet->name(), body->OE.EccentricAnomaly});

    const HiddenSpacecraftsManager* background = BackgroundList(SpacecraftManager);
    for (GameObject* craft : world().FindGameObjectsWithTag(kSpaceCraftTag)) {
        // Tag searches can still return a vehicle already marked for destruction; recording it
        // would bring it back on the next load.
        if (craft->isBeingDestroyed() || !HasCommandPart(*craft)) continue;
        SpaceCrafts record = SpaceCraftToData(*craft);
        // The focused vehicle's node is the flight's plan; another one keeps the node its record has.
        if (craft == RocketManagement::RocketFocused.get()) {
            // The plan is taken only if it belongs to this vehicle, so a plan made for another one
            // is not saved under the wrong id.
            if (ManeuverPlan::vehicleId == record.id) record.maneuver = PlanToRecord();
        } else if (background) {
            for (const SpaceCrafts& kept : background->AllSpacecrafts)
                if (kept.id == record.id) record.maneuver = kept.maneuver;
        }
        w.spacecrafts.push_back(std::move(record));
        // Design copies are written before World.info, so a failed copy stops the save before the
        // new records are published. Copies already written for earlier vehicles in this loop stay
        // in place.
        if (engine::Result<void> copy = SaveSpaceCraftBuildData(*craft, worldName); !copy) {
            Log::Error("World not saved, " + WorldFile::InfoPath(worldName).string() + " keeps its old content: " +
                       copy.error());
            CallScene::GenerateFadeText("fadetext.worldnotsaved");
            return false;
        }
    }

    // Active records are left to the scene loop above, which avoids writing them twice. An index
    // without a flag counts as hidden: with three records and the flags false, true, records 0 and
    // 2 are added.
    if (background)
        for (size_t i = 0; i < background->AllSpacecrafts.size(); ++i)
            if (i >= background->isActive.size() || !background->isActive[i])
                w.spacecrafts.push_back(background->AllSpacecrafts[i]);

    const fs::path path = WorldFile::InfoPath(worldName);
    if (engine::Result<void> written = WorldFile::Write(path, w); !written) {
        Log::Error("World not saved, " + path.string() + " keeps its old content: " + written.error());
        CallScene::GenerateFadeText("fadetext.worldnotsaved");
        return false;
    }
    return true;
}

bool WorldManager::DefaultSaveWorld() {
    const GameObject* focused = RocketManagement::RocketFocused.get();
    const PartGravity* body = focused ? focused->GetComponent<PartGravity>() : nullptr;
    // The 0 for a missing focus is never stored, because SaveWorld returns before using it. It
    // does get stored for a focused object without a PartGravity.
    return SaveWorld(body ? body->id : 0);
}

// With no focused vehicle the save also returns false, but the copy goes ahead from the files
// already on disk.
void WorldManager::MakeQuicksave() {
    // A flight that cannot be saved would make a quicksave of an older world: none is made.
    if (!DefaultSaveWorld() && RocketManagement::RocketFocused) {
        Log::Error("Quicksave not made: the world could not be saved first");
        CallScene::GenerateFadeText("fadetext.quicksavefailed");
        return;
    }
    const bool copied = CopyWorldFolder(WorldFile::kDefaultWorld, WorldFile::kQuicksave);
    // Follows the folder and not the copy result, since an earlier quicksave may still be there
    // after a failed copy.
    ShowExactlyWhen(LoadQuickSaveButton, FolderExists(WorldFile::Folder(WorldFile::kQuicksave)));
    if (copied) {
        CallScene::GenerateFadeTextCheckMark("fadetext.quicksavemade");
    } else {
        CallScene::GenerateFadeText("fadetext.quicksavefailed");
    }
}

void WorldManager::LoadQuicksave() {
    if (!FolderExists(WorldFile::Folder(WorldFile::kQuicksave))) return;
    if (CopyWorldFolder(WorldFile::kQuicksave, WorldFile::kDefaultWorld)) {
        CallScene::GenerateFadeText("fadetext.quicksaveloaded");
    } else {
        CallScene::GenerateFadeText("fadetext.quicksavefailed");
    }
}

engine::Result<void> WorldManager::RemoveIDFromWorld(int32_t id) {
    const fs::path path = WorldFile::InfoPath(worldName);
    WorldFile::ReadResult read = WorldFile::Read(path);
    if (read.status == WorldFile::Status::Unreadable) {
        std::string message = "Spacecraft " + std::to_string(id) + " not removed: " + read.error;
        Log::Error(message);
        return engine::Error{std::move(message)};
    }
    std::vector<SpaceCrafts>& list = read.world.spacecrafts;
    // Removes every record with this id, duplicates included. If none matches, the file is still
    // rewritten with the same list.
    std::erase_if(list, [id](const SpaceCrafts& record) { return record.id == id; });
    engine::Result<void> written = WorldFile::Write(path, read.world);
    if (!written) Log::Error("Spacecraft " + std::to_string(id) + " not removed: " + written.error());
    return written;
}

engine::Result<void> WorldManager::SaveSpaceCraftBuildData(GameObject& root, const std::string& inWorld) {
    // Only the focused vehicle asks for a new thumbnail; saving another one leaves its picture
    // alone.
    if (&root == RocketManagement::RocketFocused.get())
        if (GameObject* camera = ThumbCamera.get())
            if (auto* thumb = camera->GetComponent<SpacecraftThumb>()) thumb->RequestThumb(root);
    const PartGravity* body = root.GetComponent<PartGravity>();
    const int32_t id = body ? body->id : 0;
    std::optional<SavedRocket> design = VehicleToBuildData(root);
    const fs::path path = WorldFile::DesignCopyPath(inWorld, id);
    // An empty design is refused before any folder or file is touched, so the previous design copy
    // survives.
    if (!design) return engine::Error{path.string() + ": spacecraft \"" + root.name() + "\" has a child that is not a part"};
    design->version_number = DesignFileVersion();
    std::error_code error;
    // A folder that already exists is not an error here, so each save can call this.
    fs::create_directories(path.parent_path(), error);
    if (error) return engine::Error{path.parent_path().string() + ": cannot create the folder: " + error.message()};
    return WriteDesign(path, *design);
}

}  // namespace orvanta
