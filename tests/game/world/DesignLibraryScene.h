#pragma once
// An assembly building as far as the design library needs it, over a fresh data root: the canvas
// "UI" with the message layers, "SceneController", "Construction", "FileSystem" with RocketSave
// (the vehicle tests' small catalogue) and the design thumbnail camera; the renderer in null mode,
// so thumbnails are taken (as the transparent clear colour) without a display.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/locale/TranslationManager.h"
#include "game/ui/MessageTemplates.h"
#include "game/ui/TemplateWindow.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/BuildData.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"
#include "game/world/CallScene.h"
#include "game/world/RocketSave.h"
#include "game/world/ThumbTaker.h"
#include "tests/game/vehicle/VehicleFixture.h"
#include "tests/support/GraphicsScene.h"
#include "tests/support/TempDir.h"

namespace orvanta::test {

namespace fs = std::filesystem;

inline void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const fs::path& path) {
    auto text = engine::ReadTextFile(path);
    return text ? text.value() : "<unreadable>";
}

// Every file under the folder, as paths relative to it.
inline std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), folder).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// A design of `parts` probes (command parts) one above the other, the first the root.
inline SavedRocket ProbeDesign(const std::string& name, int parts = 1) {
    SavedRocket design;
    design.name = name;
    design.version_number = "1.0.0";
    for (int i = 1; i <= parts; ++i) {
        Parts probe;
        probe.name = "Probe";
        probe.id = i;
        probe.id_father = i == 1 ? -1 : 1;
        probe.pos = {0.0f, static_cast<float>(i), 0.0f};
        design.Parts.push_back(probe);
    }
    return design;
}

class DesignLibraryScene : public ::testing::Test {
protected:
    DesignLibraryScene() {
        CallScene::VABMode = true;
        engine::Paths::SetDataRoot(root.path() / "Orvanta");
        for (const char* folder : {"Rockets/Saves", "Rockets/Thumbs", "Rockets/Persistent", "Worlds/DefaultWorld/Thumbs"})
            fs::create_directories(data(folder));
        ui.AddComponent<engine::ui::Canvas>();
        CreateMessageLayers(ui);
        UseMessageTemplates(world.CreateGameObject("SceneController").AddComponent<CallScene>());
        save.partsList = catalogue;
        save.highlightMaterial = highlight;
        save.ThumbCamera = &thumbs.gameObject();
    }

    fs::path data(const fs::path& relative) const { return root.path() / "Orvanta" / relative; }
    fs::path design(const std::string& name) const { return data("Rockets/Saves") / (name + ".build"); }
    fs::path thumb(const std::string& name) const { return data("Rockets/Thumbs") / (name + ".png"); }

    // A part of the catalogue in "Construction" at pos, attached to `to` (none: loose, or the root
    // when it is the first part).
    engine::GameObject& AddPart(const std::string& name, engine::Vector3 pos, engine::GameObject* to = nullptr) {
        Parts record;
        record.name = name;
        record.id = ++lastId;
        record.id_father = -1;
        record.pos = pos;
        // As the editor's records of parts with a fuel-flow node: tanks come out full.
        const engine::Template& entry = catalogue->Parts[static_cast<size_t>(catalogue->IndexOf(name))];
        if (const pipeManager* node = entry.instance().GetComponent<pipeManager>()) record.piping.push_back(PipingOf(*node));
        // Resizable parts at the catalogue's size, as the editor makes them.
        if (const Part* kind = entry.instance().GetComponent<Part>(); kind->adaptModel || kind->colorable)
            record.pctm.push_back({kind->Width, kind->Height, 0.0f, 0});
        engine::GameObject& part = *builder.UpdateOrCreatePart(record);
        if (to) Utility::idConnect(part, *to);
        RocketSave::MarkMainVehicle(construction);
        return part;
    }

    // Saves the construction under the name (the working copy when persistent) and runs the frame
    // in which the thumbnail is taken.
    bool Save(const std::string& name, bool persistent = false) {
        CallScene::CurrentRocket = name;
        const bool saved = save.SaveFile(persistent);
        Step();
        return saved;
    }

    // Takes every part out of the assembly area at once.
    void ClearConstruction() {
        for (engine::Transform* part : std::vector<engine::Transform*>(construction.transform().children())) {
            part->gameObject().SetActive(false);
            part->SetParent(nullptr, true);
            world.Destroy(part->gameObject());
        }
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(0.02);
    }

    // The fade text on screen now ("" when none).
    std::string FadeText() const {
        engine::GameObject* layer = world.Find("FadeTexts");
        for (engine::Transform* child : layer->transform().children())
            if (!child->gameObject().isBeingDestroyed())
                if (auto* text = child->gameObject().GetComponent<engine::ui::Text>()) return text->text();
        return "";
    }
    // The windows open now.
    std::vector<TemplateWindow*> Windows() const {
        std::vector<TemplateWindow*> windows;
        for (engine::Transform* child : world.Find("GameWindows")->transform().children())
            if (auto* window = child->gameObject().GetComponent<TemplateWindow>()) windows.push_back(window);
        return windows;
    }

    engine::test::TempDir root;
    engine::test::GraphicsScene scene{engine::GraphicsSettings{}};  // null mode at the game's screen size
    engine::World& world = scene.world;
    engine::GameObject& ui = world.CreateGameObject("UI");
    engine::GameObject& construction = world.CreateGameObject(kConstructionName);
    std::shared_ptr<PartsList> catalogue = MakeTestCatalogue();
    std::shared_ptr<engine::Material> highlight = engine::Material::Create("Transparent", engine::Color::clear());
    AssemblyBuilder builder{*catalogue, highlight};
    ThumbTaker& thumbs = MakeDesignThumbCamera(world);
    RocketSave& save = world.CreateGameObject("FileSystem").AddComponent<RocketSave>();
    int32_t lastId = 0;
};

}  // namespace orvanta::test
