// orvanta-tool examples: builds the example designs that ship with the game (their tables are in
// game/assembly/ExampleDesigns) in an assembly area from the part catalogue, saves each with the
// assembly building's own save (the design file and its thumbnail, rendered offscreen one frame
// later), and puts both into the shipped data folder (Rockets/Saves/<name>.build,
// Rockets/Thumbs/<name>.png). tests/game/examples checks what each can fly from the saved files
// and the catalogue.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "app/tool/ToolCommands.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "game/assembly/ExampleDesigns.h"
#include "game/content/PartsCatalogue.h"
#include "game/flight/StagingParts.h"
#include "game/locale/CSVAsset.h"
#include "game/locale/TranslationManager.h"
#include "game/ui/MessageTemplates.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/vehicle/VehicleLinks.h"
#include "game/world/CallScene.h"
#include "game/world/RocketSave.h"
#include "game/world/ThumbTaker.h"

namespace orvanta::tool {
namespace {

namespace fs = std::filesystem;

// Attempts both the read and the folder creation before looking at either result. If both fail,
// the message gives the read error. The caller only needs the bool, since the reason has already
// gone to standard error.
bool CopyInto(const fs::path& from, const fs::path& folder) {
    const engine::Result<std::vector<uint8_t>> bytes = engine::ReadBinaryFile(from);
    engine::Result<void> ok = engine::EnsureDirectory(folder);
    // Keeps the source's file name, so X.build ends up as folder/X.build. The result goes back
    // into ok, which lets the one check below cover a failed folder and a failed write alike.
    if (bytes && ok) ok = engine::WriteFileAtomic(folder / from.filename(), std::span<const uint8_t>(bytes.value()));
    if (!bytes || !ok) {
        std::fprintf(stderr, "orvanta-tool examples: %s\n", (!bytes ? bytes.error() : ok.error()).c_str());
        return false;
    }
    return true;
}

// Deletes the working folder when the command ends, whatever the outcome.
struct ScratchFolder {
    // The process id in the name keeps two runs at the same time out of each other's folder.
    fs::path path = fs::temp_directory_path() / ("orvanta-examples-" + std::to_string(::getpid()));
    ~ScratchFolder() {
        // With an error code, remove_all reports a file system failure here instead of throwing;
        // an exception leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
        // The data root is a process-wide setting, so it must not go on pointing at the folder
        // just removed.
        engine::Paths::SetDataRoot({});
    }
};

}  // namespace

int ExampleDesigns(const std::vector<std::string>& args) {
    fs::path into = engine::Paths::ShippedDataDir();
    if (args.size() == 2 && args[0] == "--into") {
        into = args[1];
    } else if (!args.empty()) {
        std::fputs("Usage: orvanta-tool examples [--into FOLDER]\n", stderr);
        return 2;
    }
    // Declared before the world and the graphics, so it is destroyed after them: the folder is
    // still there while they shut down, and early returns clean up too.
    ScratchFolder scratch;
    engine::Paths::SetDataRoot(scratch.path);
    for (const char* folder : {"Rockets/Saves", "Rockets/Thumbs", "Rockets/Persistent"})
        if (engine::Result<void> made = engine::EnsureDirectory(scratch.path / folder); !made) {
            std::fprintf(stderr, "orvanta-tool examples: %s\n", made.error().c_str());
            return 1;
        }

    engine::World world;
    engine::GraphicsSettings settings;
    settings.mode = engine::GraphicsMode::Offscreen;
    settings.width = settings.height = ThumbTaker::kSize;
    settings.qualityLevel = 5;
    engine::Graphics graphics(settings);
    world.AddSubsystem(graphics);
    // Locals are destroyed in reverse order, so this runs before the destructors of graphics and
    // world and unhooks the one from the other while both still exist. Without it the world would
    // outlive graphics while still having it registered.
    struct Detach {
        engine::World& world;
        engine::Graphics& graphics;
        ~Detach() { world.RemoveSubsystem(graphics); }
    } detach{world, graphics};
    // Tested before the opening bracket is printed, so this failure leaves standard output empty
    // rather than with half a JSON array.
    if (!graphics.hasContext()) {
        std::fputs("orvanta-tool examples: no offscreen graphics context, so no thumbnails can be drawn\n", stderr);
        return 1;
    }

    // The assembly building as far as saving needs it: its messages (in English) and its area.
    CallScene::VABMode = true;
    TranslationManager::LoadTranslations(&AllLanguagesAsset(), "english");
    engine::GameObject& ui = world.CreateGameObject("UI");
    ui.AddComponent<engine::ui::Canvas>();
    CreateMessageLayers(ui);
    UseMessageTemplates(world.CreateGameObject("SceneController").AddComponent<CallScene>());
    const std::shared_ptr<PartsList> catalogue = MakePartsCatalogue(false);
    engine::GameObject& sun = world.CreateGameObject("Sun");
    sun.transform().setEulerAngles({35.0f, 210.0f, 0.0f});
    sun.AddComponent<engine::Light>(engine::LightType::Directional).intensity = 1.1f;
    engine::GameObject& construction = world.CreateGameObject(kConstructionName);
    RocketSave& save = world.CreateGameObject("FileSystem").AddComponent<RocketSave>();
    save.partsList = catalogue;
    // The save component and the builder below are given this same material, just as they work
    // from the same catalogue.
    save.highlightMaterial = engine::Material::Create("Transparent", engine::Color::clear());
    save.ThumbCamera = &MakeDesignThumbCamera(world).gameObject();
    const AssemblyBuilder builder(*catalogue, save.highlightMaterial);

    int failures = 0;
    std::printf("[\n");
    // The namespace has to be spelled out: inside this function the plain name finds the command
    // itself, not the table of designs.
    const std::vector<ExampleDesign>& examples = orvanta::ExampleDesigns();
    for (size_t i = 0; i < examples.size(); ++i) {
        const ExampleDesign& example = examples[i];
        // Loops over a copy of the child list, because SetParent below takes parts out of the real
        // one during the loop. In the first round there is nothing to clear.
        for (engine::Transform* part : std::vector<engine::Transform*>(construction.transform().children())) {
            part->gameObject().SetActive(false);
            // Unparenting empties the construction whatever the moment of destruction, so parts of
            // the previous design cannot be saved or counted with the next one.
            part->SetParent(nullptr, true);
            world.Destroy(part->gameObject());
        }
        world.Step(0.02);
        BuildDesign(example.rows, *catalogue, builder, construction);
        RocketSave::MarkMainVehicle(construction);
        UpdateFairings(construction);
        // SaveFile is not passed a name, so the current rocket has to be set first. The same name
        // gives the two paths read back below.
        CallScene::CurrentRocket = example.name;
        // The result is kept rather than acted on at once, so the frame below runs for a failed
        // save as well.
        const bool saved = save.SaveFile(false);
        world.Step(0.02);  // the thumbnail camera draws its picture
        const fs::path design = *DesignFiles::DesignPath(example.name), thumb = *DesignFiles::ThumbPath(example.name);
        // Stops at the first failure: a failed save copies nothing, and a failed design copy
        // leaves the thumbnail uncopied. A design already copied stays in place when its thumbnail
        // fails.
        const bool copied = saved && CopyInto(design, into / "Rockets" / "Saves") && CopyInto(thumb, into / "Rockets" / "Thumbs");
        // One failure does not end the run. The remaining designs are still built, and the exit
        // code becomes 1 at the end.
        if (!copied) ++failures;
        // The last entry gets no comma, as JSON demands: with three designs, i = 0 and 1 print one
        // and i = 2 does not.
        std::printf("  {\"name\": \"%s\", \"parts\": %d, \"written\": %s}%s\n", example.name.c_str(),
                    construction.transform().childCount(), copied ? "true" : "false",
                    i + 1 < examples.size() ? "," : "");
    }
    std::printf("]\n");
    CallScene::VABMode = false;
    return failures == 0 ? 0 : 1;
}

}  // namespace orvanta::tool
