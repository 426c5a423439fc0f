#pragma once
// The design library on disk, and the saving and loading of the assembly building.
//
// A design is known by its name: its file is "<data root>/Rockets/Saves/<name>.build" and its
// thumbnail "<data root>/Rockets/Thumbs/<name>.png" (512 x 512). The working copy
// "Rockets/Persistent/Persistent.build" always holds what is being built in the assembly building;
// lists and the launch choice show it as "Persistent". Names are used as typed, but a name with a
// slash or a backslash, or the name "..", names no design: every operation that would form a path
// from it refuses it, so nothing is ever read or written outside Rockets/.
//
// RocketSave sits on the assembly building's object "FileSystem".
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "game/vehicle/DesignRecord.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine
namespace engine::ui {
class InputField;
}

namespace orvanta {

class PartsList;

// Where designs live, and the file operations the design lists share. Errors are logged with the
// file and the reason and otherwise swallowed (they are never shown to the player).
class DesignFiles {
public:
    static inline constexpr const char* kPersistentName = "Persistent";

    static std::filesystem::path SavesFolder();
    static std::filesystem::path ThumbsFolder();
    static std::filesystem::path PersistentPath();
    // Whether the name can name a design: no "/" or "\", and not "..".
    static bool IsPlainName(std::string_view name);
    // The design's file and thumbnail; nothing for a name that is not plain (logged).
    static std::optional<std::filesystem::path> DesignPath(std::string_view name);
    static std::optional<std::filesystem::path> ThumbPath(std::string_view name);

    // Deletes the design, then its thumbnail if there is one. When the design cannot be deleted
    // (missing, or the name is refused) the thumbnail is left alone. True when the design is gone.
    static bool DeleteCraftFile(std::string_view name);
    // Moves the design to the new name, writes the new name into it and moves its thumbnail. A
    // move onto an existing design (or onto itself) fails, so no design is ever overwritten. Stops
    // at the first error. True when the design now lives under the new name.
    static bool RenameCraftFile(std::string_view oldname, std::string_view newname);
    // Copies the text of the named design over the working copy. True on success.
    static bool PersistBuildFile(std::string_view name);

    // One design file of Rockets/Saves/ that could be read.
    struct Entry {
        std::string fileName;  // "<name>.build"
        SavedRocket design;
    };
    enum class Order { NewestWrittenFirst, NewestCreatedFirst };
    // Every ".build" file of Rockets/Saves/ that reads as a design, in the given order (ties by
    // file name). A file that cannot be read or parsed is left out and reported in the log.
    static std::vector<Entry> ListDesigns(Order order);
};

class RocketSave : public engine::Component {
public:
    // --- scene data -------------------------------------------------------------------------
    engine::Ref<engine::ui::InputField> RocketName;  // the design-name field
    engine::Template ButtonTemplate;                 // the list button of the load panel
    engine::Ref<engine::GameObject> ThumbCamera;     // the object carrying the ThumbTaker
    // What loaded designs are built with: the editor's catalogue and highlight material.
    std::shared_ptr<const PartsList> partsList;
    std::shared_ptr<const engine::Material> highlightMaterial;

    // Saves the main vehicle of "Construction": to the working copy when `persistent`, else to
    // the design named CallScene::CurrentRocket, with a thumbnail taken at the next rendered
    // frame. An empty construction saves nothing and says "fadetext.buildsomething"; a failed
    // write (a refused name included) opens the red "window.error" window. True when written.
    bool SaveFile(bool persistent);
    void SaveFileButton() { SaveFile(false); }
    void SavePersistentFileButton() { SaveFile(true); }

    // Builds the named design (the working copy when `persistent`) in "Construction": its name
    // goes into the design-name field, its parts are built and linked, the build camera faces
    // them, the side separators of designs older than 0.8.7 are turned. A file that cannot be read
    // ends the load with an error in the log; parts built up to then stay.
    void LoadFile(const std::string& name, bool persistent);

    void DeleteCraftFile(std::string_view name) { DesignFiles::DeleteCraftFile(name); }
    bool RenameCraftFile(std::string_view oldname, std::string_view newname) {
        return DesignFiles::RenameCraftFile(oldname, newname);
    }
    // Fills the load panel ("LoadCraftsButtons"): every readable design, newest created first,
    // designs without parts included, each labelled with its name and showing its thumbnail.
    void SearchFiles();

    // The main vehicle of the assembly area: the first child of "Construction" and every part
    // reachable from it through the attachment lists are marked isPartOfMainRocket; every other
    // child is unmarked. Only marked parts are saved.
    static void MarkMainVehicle(const engine::GameObject& construction);

    // Loads the working copy when there is one.
    void Start() override;
    // CallScene::CurrentRocket follows the design-name field.
    void Update() override;
    // The working copy is saved when the game goes to the background, comes back, or quits.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    bool ReportSaveError(const std::string& reason) const;
};

}  // namespace orvanta
