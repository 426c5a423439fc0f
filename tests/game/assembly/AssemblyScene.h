#pragma once
// An assembly building as far as the editor needs it, with the game's own catalogue: the canvas
// "UI" with its event system and the pointer test, the floor "Construction" at height 0, a build
// camera looking along +z at the origin from 15 m, and "ConstructionHandler" with its face
// preview, markers and undo history. Parts are placed with AddPart; the player's hands are a
// scripted input (Play).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/assembly/UndoRedoManager.h"
#include "game/content/PartsCatalogue.h"
#include "game/ui/UITouched.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/BuildData.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/pipeManager.h"
#include "game/world/CallScene.h"

namespace orvanta::test {

class AssemblyScene : public ::testing::Test {
protected:
    AssemblyScene() {
        engine::Input::ResetState();
        CallScene::VABMode = true;
        ConstructionHandler::simmetryQuantity = 1;
        world.CreateGameObject("EventSystem").AddComponent<engine::ui::EventSystem>();
        canvas.AddComponent<engine::ui::Canvas>();
        world.CreateGameObject("SceneController").AddComponent<UITouched>();
        construction.setLayer(kPartLayer);
        auto& floor = construction.AddComponent<engine::BoxCollider>();
        floor.setSize({64.0f, 1.0f, 64.0f});
        floor.setCenter({0.0f, -0.5f, 0.0f});
        pivot.transform().setPosition({0.0f, 2.0f, 0.0f});
        cameraObject.transform().setLocalPosition({0.0f, 0.0f, -15.0f});
        cameraObject.setTag("MainCamera");
        cameraObject.AddComponent<engine::Camera>();
        world.CreateGameObject("FacePreview", &editorObject.transform()).AddComponent<engine::MeshFilter>();
        world.CreateGameObject("Magnets", &editorObject.transform());
        editor.partsList = catalogue;
        editor.highlightMaterial = highlight;
        editor.AllowedLayer = 1u << kPartLayer;
        history.partsList = catalogue;
        history.highlightMaterial = highlight;
    }
    ~AssemblyScene() override {
        input.reset();
        engine::Input::ResetState();
        CallScene::VABMode = false;
        ConstructionHandler::simmetryQuantity = 1;
        ConstructionHandler::subdivisionQuantity = 1;
    }

    // A catalogue part at `pos` (m, in "Construction"), turned by `rot` (Euler degrees), attached
    // to `to`; tanks full, resizable parts at the catalogue's size unless `width` is given.
    engine::GameObject& AddPart(const std::string& name, engine::Vector3 pos, engine::GameObject* to = nullptr,
                                engine::Vector3 rot = {}, float width = 0.0f) {
        Parts record;
        record.name = name;
        record.id = nextId++;
        record.id_father = -1;
        record.pos = pos;
        record.rot = rot;
        const engine::Template& entry = catalogue->Parts[static_cast<size_t>(catalogue->IndexOf(name))];
        if (const pipeManager* node = entry.instance().GetComponent<pipeManager>()) record.piping.push_back(PipingOf(*node));
        if (const Part* kind = entry.instance().GetComponent<Part>(); kind->adaptModel || kind->colorable)
            record.pctm.push_back({width > 0.0f ? width : kind->Width, kind->Height, 0.0f, 0});
        engine::GameObject& part = *builder.UpdateOrCreatePart(record);
        if (to) Utility::idConnect(part, *to);
        ConstructionHandler::UpdateMainRocketParts();
        return part;
    }

    // Makes the part the one being dragged, as a drag from the catalogue would: held `depth` m
    // along the camera ray, grabbed at its origin, its markers built.
    void Drag(engine::GameObject& part, float depth = 15.0f) {
        ConstructionHandler::SelectedObject = &part;
        editor.soPart = part.GetComponent<Part>();
        editor.selectedFixed = false;
        ConstructionHandler::oSInitPos = depth;
        editor.basePosition = {};
        if (part.transform().childCount() > 0) part.transform().GetChild(0).gameObject().setLayer(kDraggedPartLayer);
        editor.GenerateMagnets();
    }
    // Where a world point is on the screen, and the pointer put there.
    engine::Vector2 Screen(engine::Vector3 point) const {
        const engine::Vector3 s = cameraObject.GetComponent<engine::Camera>()->WorldToScreenPoint(point);
        return {s.x, s.y};
    }
    void PointAt(engine::Vector3 worldPoint) { editor.pointerPos = Screen(worldPoint); }
    // One frame of the search and placement at the pointer.
    void SearchAndPlace() {
        editor.FindConnection();
        editor.TransformSelectedObject();
    }

    // Plays the script (one command per element, each followed by a frame; "wait N" lasts N
    // frames more) and runs `extra` frames more.
    void Play(const std::vector<std::string>& frames, int extra = 1) { Step(Script(frames) + extra); }
    // Starts the script without running it; returns how many frames it lasts.
    int Script(const std::vector<std::string>& frames) {
        std::string script;
        int count = 0;
        for (const std::string& f : frames) {
            script += f + "\nwait 1\n";
            count += 1 + (f.rfind("wait ", 0) == 0 ? std::stoi(f.substr(5)) : 0);
        }
        input = std::make_unique<engine::ScriptedInput>(script, "assembly test");
        return count;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(0.02);
    }

    // A screen-covering interface element from x0 to x1 pixels across the full height.
    engine::GameObject& InterfaceStrip(const std::string& name, float x0, float x1) {
        engine::GameObject& o = world.CreateGameObject(name, &canvas.transform());
        engine::ui::RectTransform& r = engine::ui::EnsureRectTransform(o);
        r.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        r.setPivot({0.0f, 0.0f});
        r.setAnchoredPosition({x0, 0.0f});
        r.setSizeDelta({x1 - x0, 720.0f});
        o.AddComponent<engine::ui::Image>();
        return o;
    }

    std::vector<engine::GameObject*> PartsInHall() const {
        std::vector<engine::GameObject*> parts;
        for (engine::Transform* child : construction.transform().children())
            if (!child->gameObject().isBeingDestroyed()) parts.push_back(&child->gameObject());
        return parts;
    }
    static Part& P(engine::GameObject& object) { return *object.GetComponent<Part>(); }

    int32_t nextId = 1;
    engine::World world;
    engine::PhysicsWorld physics{world};
    std::unique_ptr<engine::ScriptedInput> input;
    const std::shared_ptr<PartsList> catalogue = MakePartsCatalogue(false);
    const std::shared_ptr<engine::Material> highlight = engine::Material::Create("Transparent", engine::Color::clear());
    const AssemblyBuilder builder{*catalogue, highlight};
    engine::GameObject& canvas = world.CreateGameObject("UI");
    engine::GameObject& construction = world.CreateGameObject(kConstructionName);
    engine::GameObject& pivot = world.CreateGameObject("Pivot");
    engine::GameObject& cameraObject = world.CreateGameObject("Main Camera", &pivot.transform());
    engine::GameObject& editorObject = world.CreateGameObject("ConstructionHandler");
    ConstructionHandler& editor = editorObject.AddComponent<ConstructionHandler>();
    UndoRedoManager& history = editorObject.AddComponent<UndoRedoManager>();
};

}  // namespace orvanta::test
