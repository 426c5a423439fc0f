// orvanta-tool examples: builds the example designs that ship with the game in an assembly area
// from the part catalogue, saves each with the assembly building's own save (the design file and
// its thumbnail, rendered offscreen one frame later), and puts both into the shipped data folder
// (Rockets/Saves/<name>.build, Rockets/Thumbs/<name>.png).
//
// The designs, top to bottom (W x H: half-width and half-height of a resized part, in metres):
//   Sky Hopper      parachute, capsule | separator | tank 1.0 x 0.5, medium engine, fins
//   Orbiter Two     parachute, capsule | separator | tank 0.9 x 0.4, small engine | separator |
//                   tank 1.0 x 0.6, medium engine, fins
//   Moon Lander     probe, tank 0.5 x 0.35, small engine, legs | separator | tank 0.8 x 0.4, small
//                   engine | separator | tank 1.0 x 0.7, medium engine, fins
//   Docking Target  docking port, probe, tank 0.6 x 0.3, solar panels, small engine | separator |
//                   tank 1.0 x 0.5, medium engine, fins
//   Docking Chaser  docking port, probe, monopropellant tank, tank 0.6 x 0.4, RCS blocks, small
//                   engine | separator | tank 1.0 x 0.5, medium engine, fins
//   Mars Voyager    parachute, probe, tank 0.5 x 0.35, small engine, legs | separator | tank 0.9 x
//                   0.7, small engine | separator | tank 1.6 x 1.8, large engine, fins
// tests/game/examples checks what each can fly from the saved files and the catalogue.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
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
#include "game/content/PartsCatalogue.h"
#include "game/flight/StagingParts.h"
#include "game/locale/CSVAsset.h"
#include "game/locale/TranslationManager.h"
#include "game/ui/MessageTemplates.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/pipeManager.h"
#include "game/vehicle/VehicleLinks.h"
#include "game/world/CallScene.h"
#include "game/world/RocketSave.h"
#include "game/world/ThumbTaker.h"

namespace orvanta::tool {
namespace {

namespace fs = std::filesystem;

// Paint indices of the catalogue.
enum Paint { kWhite = 0, kOrange = 1, kBlack = 2, kRed = 4, kBlue = 5, kGold = 9 };

struct Size {
    float width = 0.0f;   // 0: the template's
    float height = 0.0f;  // 0: the template's
    int paint = kWhite;
};

// Lays parts out in "Construction" as the editor would attach them: stacked on top of or below
// a part, or spread around its side; every part is linked to the one it was attached to.
class DesignBuilder {
public:
    DesignBuilder(const PartsList& catalogue, const AssemblyBuilder& builder) : catalogue_(catalogue), builder_(builder) {}

    engine::GameObject& Root(const char* name, Size size = {}) { return Add(name, size, {}, {}, nullptr); }
    engine::GameObject& Above(engine::GameObject& base, const char* name, Size size = {}) {
        return Add(name, size, base.transform().localPosition() + engine::Vector3{0.0f, HalfHeight(base), 0.0f}, {},
                   &base, +1.0f);
    }
    engine::GameObject& Below(engine::GameObject& top, const char* name, Size size = {}) {
        return Add(name, size, top.transform().localPosition() - engine::Vector3{0.0f, HalfHeight(top), 0.0f}, {}, &top,
                   -1.0f);
    }
    // `count` parts evenly around the host's side, `dy` above its centre. The turn puts the
    // part's face that faces away from the host outwards: +z for fins, +x for legs and panels.
    void Around(engine::GameObject& host, const char* name, int count, float dy, bool outwardsAlongZ) {
        const float hostWidth = host.GetComponent<Part>()->Width;
        for (int i = 0; i < count; ++i) {
            const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(count);
            const float radians = angle * 3.14159265f / 180.0f;
            const engine::Vector3 out{std::sin(radians), 0.0f, std::cos(radians)};
            const Part& part = Template(name);
            const float reach = outwardsAlongZ ? part.Depth : part.Width;
            const float yaw = outwardsAlongZ ? angle : std::fmod(angle + 270.0f, 360.0f);
            Add(name, {}, host.transform().localPosition() + out * (hostWidth + reach) + engine::Vector3{0.0f, dy, 0.0f},
                {0.0f, yaw, 0.0f}, &host);
        }
    }

    // Stands the vehicle on the floor: its lowest part's bottom at height 0.
    void StandOnFloor(engine::GameObject& construction) const {
        float bottom = 1e9f;
        for (const engine::Transform* child : construction.transform().children())
            bottom = std::min(bottom, child->localPosition().y - HalfHeight(child->gameObject()));
        for (engine::Transform* child : construction.transform().children())
            child->setLocalPosition(child->localPosition() - engine::Vector3{0.0f, bottom, 0.0f});
    }

private:
    const Part& Template(const char* name) const {
        return *catalogue_.Parts[static_cast<size_t>(catalogue_.IndexOf(name))].instance().GetComponent<Part>();
    }
    static float HalfHeight(const engine::GameObject& part) { return part.GetComponent<Part>()->Height; }

    // The part, `side` half-heights of its own beyond `at` (0: centred on `at`).
    engine::GameObject& Add(const char* name, Size size, engine::Vector3 at, engine::Vector3 rot,
                            engine::GameObject* attachedTo, float side = 0.0f) {
        const Part& part = Template(name);
        Parts record;
        record.name = name;
        record.id = ++lastId_;
        record.id_father = -1;
        record.rot = rot;
        const float width = size.width > 0.0f ? size.width : part.Width;
        const float height = part.adaptModel && part.HScale && size.height > 0.0f ? size.height : part.Height;
        if (part.adaptModel || part.colorable) record.pctm.push_back({width, height, 0.0f, size.paint});
        // As every record of a part with a fuel-flow node: no pipes yet, and tanks come out full.
        if (part.GetComponent<pipeManager>()) record.piping.emplace_back();
        record.pos = at + engine::Vector3{0.0f, side * height, 0.0f};
        engine::GameObject& object = *builder_.UpdateOrCreatePart(record);
        if (attachedTo) Utility::idConnect(object, *attachedTo);
        return object;
    }

    const PartsList& catalogue_;
    const AssemblyBuilder& builder_;
    int32_t lastId_ = 0;
};

// A first stage under `top`: separator, tank, engine and four fins along the tank's lower end.
void FirstStage(DesignBuilder& b, engine::GameObject& top, float tankWidth, float tankHeight, int paint,
                const char* engine) {
    engine::GameObject& separator = b.Below(top, "Separator", {tankWidth, 0.0f, kBlack});
    engine::GameObject& tank = b.Below(separator, "Fuel Tank", {tankWidth, tankHeight, paint});
    b.Below(tank, engine);
    b.Around(tank, "Fin", 4, 0.6f - tankHeight, true);
}

// A lander: probe, gold tank, small engine and four legs; returns the engine.
engine::GameObject& Lander(DesignBuilder& b, engine::GameObject& probe) {
    engine::GameObject& tank = b.Below(probe, "Fuel Tank", {0.5f, 0.35f, kGold});
    engine::GameObject& engine = b.Below(tank, "Engine Small");
    // The legs hang from the tank's lower edge, their folded feet level with the engine's bell.
    b.Around(tank, "Landing Leg", 4, -0.82f, false);
    return engine;
}

struct Example {
    const char* name;
    std::function<void(DesignBuilder&)> build;
};

const std::vector<Example>& Examples() {
    static const std::vector<Example> examples = {
        {"Sky Hopper",
         [](DesignBuilder& b) {
             engine::GameObject& capsule = b.Root("Capsule");
             b.Above(capsule, "Parachute");
             FirstStage(b, capsule, 1.0f, 0.5f, kRed, "Engine Medium");
         }},
        {"Orbiter Two",
         [](DesignBuilder& b) {
             engine::GameObject& capsule = b.Root("Capsule");
             b.Above(capsule, "Parachute");
             engine::GameObject& separator = b.Below(capsule, "Separator", {0.9f, 0.0f, kBlack});
             engine::GameObject& tank = b.Below(separator, "Fuel Tank", {0.9f, 0.4f, kWhite});
             FirstStage(b, b.Below(tank, "Engine Small"), 1.0f, 0.6f, kOrange, "Engine Medium");
         }},
        {"Moon Lander",
         [](DesignBuilder& b) {
             engine::GameObject& probe = b.Root("Probe");
             engine::GameObject& separator = b.Below(Lander(b, probe), "Separator", {0.6f, 0.0f, kBlack});
             engine::GameObject& tank = b.Below(separator, "Fuel Tank", {0.8f, 0.4f, kWhite});
             FirstStage(b, b.Below(tank, "Engine Small"), 1.0f, 0.7f, kWhite, "Engine Medium");
         }},
        {"Docking Target",
         [](DesignBuilder& b) {
             engine::GameObject& probe = b.Root("Probe");
             b.Above(probe, "Docking Port");
             engine::GameObject& tank = b.Below(probe, "Fuel Tank", {0.6f, 0.3f, kBlue});
             b.Around(tank, "Solar Panel", 2, 0.0f, false);
             FirstStage(b, b.Below(tank, "Engine Small"), 1.0f, 0.5f, kWhite, "Engine Medium");
         }},
        {"Docking Chaser",
         [](DesignBuilder& b) {
             engine::GameObject& probe = b.Root("Probe");
             b.Above(probe, "Docking Port");
             engine::GameObject& monopropellant = b.Below(probe, "N2H4 Tank");
             engine::GameObject& tank = b.Below(monopropellant, "Fuel Tank", {0.6f, 0.4f, kRed});
             b.Around(tank, "RCS", 4, 0.2f, true);
             FirstStage(b, b.Below(tank, "Engine Small"), 1.0f, 0.5f, kWhite, "Engine Medium");
         }},
        {"Mars Voyager",
         [](DesignBuilder& b) {
             engine::GameObject& probe = b.Root("Probe");
             b.Above(probe, "Parachute");
             engine::GameObject& separator = b.Below(Lander(b, probe), "Separator", {0.6f, 0.0f, kBlack});
             engine::GameObject& tank = b.Below(separator, "Fuel Tank", {0.9f, 0.7f, kWhite});
             FirstStage(b, b.Below(tank, "Engine Small"), 1.6f, 1.8f, kOrange, "Engine Large");
         }},
    };
    return examples;
}

bool CopyInto(const fs::path& from, const fs::path& folder) {
    const engine::Result<std::vector<uint8_t>> bytes = engine::ReadBinaryFile(from);
    engine::Result<void> ok = engine::EnsureDirectory(folder);
    if (bytes && ok) ok = engine::WriteFileAtomic(folder / from.filename(), std::span<const uint8_t>(bytes.value()));
    if (!bytes || !ok) {
        std::fprintf(stderr, "orvanta-tool examples: %s\n", (!bytes ? bytes.error() : ok.error()).c_str());
        return false;
    }
    return true;
}

// Deletes the working folder when the command ends, whatever the outcome.
struct ScratchFolder {
    fs::path path = fs::temp_directory_path() / ("orvanta-examples-" + std::to_string(::getpid()));
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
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
    struct Detach {
        engine::World& world;
        engine::Graphics& graphics;
        ~Detach() { world.RemoveSubsystem(graphics); }
    } detach{world, graphics};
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
    save.highlightMaterial = engine::Material::Create("Transparent", engine::Color::clear());
    save.ThumbCamera = &MakeDesignThumbCamera(world).gameObject();
    const AssemblyBuilder builder(*catalogue, save.highlightMaterial);

    int failures = 0;
    std::printf("[\n");
    for (size_t i = 0; i < Examples().size(); ++i) {
        const Example& example = Examples()[i];
        for (engine::Transform* part : std::vector<engine::Transform*>(construction.transform().children())) {
            part->gameObject().SetActive(false);
            part->SetParent(nullptr, true);
            world.Destroy(part->gameObject());
        }
        world.Step(0.02);
        DesignBuilder designer(*catalogue, builder);
        example.build(designer);
        designer.StandOnFloor(construction);
        RocketSave::MarkMainVehicle(construction);
        UpdateFairings(construction);
        CallScene::CurrentRocket = example.name;
        const bool saved = save.SaveFile(false);
        world.Step(0.02);  // the thumbnail camera draws its picture
        const fs::path design = *DesignFiles::DesignPath(example.name), thumb = *DesignFiles::ThumbPath(example.name);
        const bool copied = saved && CopyInto(design, into / "Rockets" / "Saves") && CopyInto(thumb, into / "Rockets" / "Thumbs");
        if (!copied) ++failures;
        std::printf("  {\"name\": \"%s\", \"parts\": %d, \"written\": %s}%s\n", example.name,
                    construction.transform().childCount(), copied ? "true" : "false",
                    i + 1 < Examples().size() ? "," : "");
    }
    std::printf("]\n");
    CallScene::VABMode = false;
    return failures == 0 ? 0 : 1;
}

}  // namespace orvanta::tool
