// One frame of the assembly editor while the player drags a fin over a vehicle of 200 parts (50
// tanks stacked on the axis, three fins round each), with the game's own catalogue:
//   BM_DragSearchAndPlace/0: the pointer over a tank's front face: the ray cast, the face's
//     vertices matched to the hit normal, the preview mesh, the centre, the placement.
//   BM_DragSearchAndPlace/1: the pointer beside a tank: no face, the top and bottom points and
//     the tank sides searched (every tank offers one), the placement on the side.
//   BM_DragSearchAndPlace/2: the same beside the tank with symmetry 4: three copies follow.
//   BM_EditorFrame: a whole frame of the running scene with the button held (the editor, the
//     pointer test, the mass read-out over 200 parts, every part's own update), for scale.
// The goal is at most 2 ms for the editor's own work in a frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/content/PartsCatalogue.h"
#include "game/scenes/GameWiring.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/vehicle/Utility.h"
#include "game/world/CallScene.h"

namespace {

using namespace orvanta;
using engine::Vector3;

constexpr int kTanks = 50;  // and three fins each: 200 parts

struct Hall {
    Hall() {
        WireGameLayers();
        CallScene::VABMode = true;
        construction.setLayer(kPartLayer);
        auto& floor = construction.AddComponent<engine::BoxCollider>();
        floor.setSize({64.0f, 1.0f, 64.0f});
        floor.setCenter({0.0f, -0.5f, 0.0f});
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setLocalPosition({0.0f, 0.0f, -15.0f});
        camera = &cameraObject.AddComponent<engine::Camera>();
        world.CreateGameObject("FacePreview", &editorObject.transform()).AddComponent<engine::MeshFilter>();
        world.CreateGameObject("Magnets", &editorObject.transform());
        editor.partsList = catalogue;
        editor.highlightMaterial = highlight;
        const AssemblyBuilder builder(*catalogue, highlight);
        int32_t id = 0;
        engine::GameObject* below = nullptr;
        for (int t = 0; t < kTanks; ++t) {
            Parts tank;
            tank.name = "Fuel Tank";
            tank.id = ++id;
            tank.id_father = -1;
            tank.pos = {0.0f, 1.0f + 2.0f * static_cast<float>(t), 0.0f};
            tank.pctm.push_back({1.0f, 1.0f, 0.0f, 0});
            engine::GameObject& placed = *builder.UpdateOrCreatePart(tank);
            if (below) Utility::idConnect(placed, *below);
            for (int f = 0; f < 3; ++f) {
                Parts fin;
                fin.name = "Fin";
                fin.id = ++id;
                fin.id_father = -1;
                const float a = 2.0943951f * static_cast<float>(f) + 0.5f;
                fin.pos = tank.pos + Vector3(1.05f * std::sin(a), 0.0f, 1.05f * std::cos(a));
                fin.rot = {0.0f, a * 57.29578f, 0.0f};
                Utility::idConnect(*builder.UpdateOrCreatePart(fin), placed);
            }
            below = &placed;
        }
        ConstructionHandler::UpdateMainRocketParts();
        // The dragged fin, fresh from the catalogue; the camera faces the 25th tank.
        pivot.transform().setPosition({0.0f, 49.0f, 0.0f});
        editor.NextInstantiate = catalogue->IndexOf("Fin") + 1;
        editor.CreatePartFromCatalogue();
    }
    ~Hall() {
        CallScene::VABMode = false;
        ConstructionHandler::simmetryQuantity = 1;
    }
    void PointAt(const Vector3& p) {
        const Vector3 s = camera->WorldToScreenPoint(p);
        editor.pointerPos = {s.x, s.y};
    }

    engine::World world;
    engine::PhysicsWorld physics{world};
    const std::shared_ptr<PartsList> catalogue = MakePartsCatalogue(false);
    const std::shared_ptr<engine::Material> highlight = engine::Material::Create("Transparent", engine::Color::clear());
    engine::GameObject& construction = world.CreateGameObject(kConstructionName);
    engine::GameObject& pivot = world.CreateGameObject("Pivot");
    engine::GameObject& cameraObject = world.CreateGameObject("Main Camera", &pivot.transform());
    engine::Camera* camera = nullptr;
    engine::GameObject& editorObject = world.CreateGameObject("ConstructionHandler");
    ConstructionHandler& editor = editorObject.AddComponent<ConstructionHandler>();
};

void BM_DragSearchAndPlace(benchmark::State& state) {
    Hall hall;
    const int mode = static_cast<int>(state.range(0));
    ConstructionHandler::simmetryQuantity = mode == 2 ? 4 : 1;
    hall.PointAt(mode == 0 ? Vector3(0.3f, 49.0f, 0.0f) : Vector3(1.6f, 49.0f, 0.0f));
    for (auto _ : state) {
        hall.editor.UpdateSelectedPartMagnets();
        hall.editor.FindConnection();
        hall.editor.TransformSelectedObject();
    }
    if (ConstructionHandler::SelectedObjectConnection == ConstructionHandler::SelectedObjectConnectionTypes::NoConnection)
        state.SkipWithError("the dragged fin found nothing to attach to");
}
BENCHMARK(BM_DragSearchAndPlace)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_EditorFrame(benchmark::State& state) {
    Hall hall;
    const Vector3 s = hall.camera->WorldToScreenPoint({1.6f, 49.0f, 0.0f});
    // The button is held over the tank's side for the whole run.
    engine::ScriptedInput input("press " + std::to_string(s.x) + " " + std::to_string(s.y) + "\nwait 100000000\n", "bench");
    for (auto _ : state) hall.world.Step(0.02);
    engine::Input::ResetState();
}
BENCHMARK(BM_EditorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
