/*
 * Builds the rocket assembly hall as a set of world objects: the room, the orbit camera, the part
 * editor with its drag handles, and the interface over them. BuildRocketAssemblyScene is the entry
 * point; the small builders above it each make one piece and hand back a reference, or write
 * straight into the world. The work is mostly wiring: the editor, undo history, file store,
 * launcher and panels share one parts catalogue, and the interface code stores pointers to its
 * elements in their fields. Button listeners then carry clicks back into those components. The
 * order of creation matters, because later steps use objects, names and references from earlier
 * ones, and the first-part window comes last.
 */
#include "game/scenes/RocketAssemblyScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Text.h"
#include "game/assembly/BuildCamera.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/assembly/EditorControls.h"
#include "game/assembly/PartSettings.h"
#include "game/assembly/PipeEditor.h"
#include "game/assembly/StagePanel.h"
#include "game/assembly/UndoRedoManager.h"
#include "game/content/PaintMaterials.h"
#include "game/content/PartsCatalogue.h"
#include "game/content/SolarSystem.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/SceneServices.h"
#include "game/ui/AnimatedWindow.h"
#include "game/ui/InterfaceColors.h"
#include "game/ui/MessageTemplates.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/world/CallScene.h"
#include "game/world/ListButtonTemplate.h"
#include "game/world/LoadButtonScroll.h"
#include "game/world/RocketGenerator.h"
#include "game/world/RocketSave.h"
#include "game/world/ThumbTaker.h"

namespace orvanta {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;

// The hall, the construction root with its floor collider and the camera base are placed at this
// height, so they move together when it changes. Positions inside the hall are local, with y = 0
// on the floor.
constexpr float kFloorHeight = 40.0f;  // m, world y of the hall floor
// The handles have a layer of their own, so a ray can be tested against them apart from the parts.
// The same number goes into the camera's AvoidLayer and the editor's AxisLayer as a bit, 1 << 5 =
// 32, so changing it here keeps the three in step.
constexpr int kAxisLayer = 5;          // the move arrows and rotation rings
const Color kBar(0.07f, 0.09f, 0.13f, 0.86f);
const Color kButton(0.20f, 0.24f, 0.31f, 1.0f);
const Color kInk(0.93f, 0.95f, 1.0f, 1.0f);
const Color kMuted(0.62f, 0.70f, 0.82f, 1.0f);
const Color kLaunch(0.98f, 0.55f, 0.16f, 1.0f);

// --- the hall -------------------------------------------------------------------------------

GameObject& Solid(engine::World& world, const char* name, std::shared_ptr<engine::Mesh> mesh, const Color& colour,
                  engine::Transform* parent, const Vector3& position, float gloss = 0.2f) {
    // Makes a lit mesh with its own material instance and adds no collider. The scenery built
    // through here is therefore visual only, and the hall's one collider is the floor box made in
    // BuildHall. Position is local to the parent.
    GameObject& o = world.CreateGameObject(name, parent);
    o.transform().setLocalPosition(position);
    o.AddComponent<engine::MeshFilter>(std::move(mesh));
    auto material = engine::Material::Create("Lit", colour);
    material->SetFloat("_Glossiness", gloss);
    o.AddComponent<engine::MeshRenderer>(material);
    return o;
}

// A checker of 1 m squares in two greys, 64 x 64 metres.
std::shared_ptr<engine::Material> FloorMaterial() {
    auto texture = std::make_shared<engine::Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Dividing by 4 groups the texels into 16 x 16 squares, and the parity of the sum
            // alternates the two greys. The first row and column of each square are a lighter
            // joint that wins over either grey: texel (4, 2) is joint at 0.46, while (5, 2) gives
            // 1 + 0 = 1, odd, so 0.38.
            const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
            const bool line = x % 4 == 0 || y % 4 == 0;
            const float g = line ? 0.46f : dark ? 0.33f : 0.38f;
            texture->SetPixel(x, y, Color(g, g, g * 1.05f, 1.0f));
        }
    // Point filtering keeps the one-texel joints crisp instead of blending them into the squares.
    // Apply comes after the last SetPixel, since pixel writes reach the drawn texture only through
    // it.
    texture->setFilterMode(engine::FilterMode::Point);
    texture->Apply();
    auto material = engine::Material::Create("Lit", Color::white());
    material->SetTexture("_MainTex", texture);
    material->SetFloat("_Glossiness", 0.1f);
    return material;
}

// Creates two separate roots at floor height: the construction object, which carries the part
// layer and the floor collider, and the hall, which carries the visible scenery. Keeping them
// apart means the scenery does not sit among the construction object's children.
void BuildHall(engine::World& world) {
    GameObject& construction = world.CreateGameObject(kConstructionName);
    construction.transform().setPosition({0.0f, kFloorHeight, 0.0f});
    // The floor shares the parts' layer, so the editor's AllowedLayer mask, which holds just this
    // layer, takes in the floor as well as parts.
    construction.setLayer(kPartLayer);
    auto& floor = construction.AddComponent<engine::BoxCollider>();
    floor.setSize({64.0f, 1.0f, 64.0f});
    // The box is 1 m thick and centred half a metre down, so its top face lies exactly at the
    // object's origin: world y from 39 to 40 with the floor at 40.
    floor.setCenter({0.0f, -0.5f, 0.0f});

    GameObject& hall = world.CreateGameObject("Hall");
    hall.transform().setPosition({0.0f, kFloorHeight, 0.0f});
    engine::Transform* h = &hall.transform();
    GameObject& floorTiles = world.CreateGameObject("Floor", h);
    floorTiles.AddComponent<engine::MeshFilter>(engine::MeshBuilders::Plane(64.0f, 64.0f, 1, 1));
    floorTiles.AddComponent<engine::MeshRenderer>(FloorMaterial());
    const Color wall(0.55f, 0.58f, 0.62f), steel(0.30f, 0.33f, 0.38f), stripe(0.95f, 0.68f, 0.15f);
    // The four sides reuse one layout made for the +z wall, turned by 0, 90, 180 and 270 degrees
    // about y. The offset is turned too, so for side 1 the point (0, 30, 32) becomes (32, 30, 0).
    // The walls are 60 m tall and centred at 30, which puts their foot on the floor.
    for (int side = 0; side < 4; ++side) {
        const float angle = 90.0f * static_cast<float>(side);
        GameObject& w = Solid(world, "Wall", engine::MeshBuilders::Cube({64.0f, 60.0f, 0.6f}), wall, h, {}, 0.05f);
        w.transform().setLocalRotation(engine::Quaternion::Euler(0.0f, angle, 0.0f));
        w.transform().setLocalPosition(engine::Quaternion::Euler(0.0f, angle, 0.0f) * Vector3(0.0f, 30.0f, 32.0f));
        // Steel columns and a yellow safety line along the foot of each wall.
        for (int c = -3; c <= 3; ++c) {
            // The columns get a turned position but no rotation of their own, because a square 0.9
            // x 0.9 section looks the same after a quarter turn. They stand at -27 to 27 m in
            // steps of 9. Centred at 31.3, they reach to 31.75, just past the wall's inner face at
            // 31.7, so no gap shows behind them.
            GameObject& column = Solid(world, "Column", engine::MeshBuilders::Cube({0.9f, 60.0f, 0.9f}), steel, h, {}, 0.4f);
            column.transform().setLocalPosition(engine::Quaternion::Euler(0.0f, angle, 0.0f) *
                                                Vector3(9.0f * static_cast<float>(c), 30.0f, 31.3f));
        }
        // The stripe occupies 31.55 to 31.65 m from the centre, 5 cm in front of the wall's inner
        // face at 31.7. Put flush with the wall, the two surfaces would flicker against each
        // other.
        GameObject& line = Solid(world, "SafetyLine", engine::MeshBuilders::Cube({64.0f, 0.5f, 0.1f}), stripe, h, {}, 0.1f);
        line.transform().setLocalRotation(engine::Quaternion::Euler(0.0f, angle, 0.0f));
        line.transform().setLocalPosition(engine::Quaternion::Euler(0.0f, angle, 0.0f) * Vector3(0.0f, 1.2f, 31.6f));
    }
    for (int beam = -3; beam <= 3; ++beam)
        Solid(world, "RoofBeam", engine::MeshBuilders::Cube({64.0f, 1.2f, 0.8f}), steel, h,
              {0.0f, 58.0f, 9.0f * static_cast<float>(beam)}, 0.4f);
    // The work platform ring round the build spot and a service tower beside it.
    Solid(world, "Platform", engine::MeshBuilders::Cylinder(4.5f, 0.3f, 48), Color(0.42f, 0.45f, 0.5f), h, {0.0f, 0.15f, 0.0f}, 0.3f);
    // Decks sit at 3, 8, 13, 18, 23 and 28 m. The legs below are 30 m tall and centred at 15, so
    // they run from the floor to 2 m above the top deck's centre, and they stand 1.3 m either side
    // of the deck centre, inside its 3 m square.
    for (int level = 0; level < 6; ++level)
        Solid(world, "TowerDeck", engine::MeshBuilders::Cube({3.0f, 0.25f, 3.0f}), Color(0.72f, 0.24f, 0.16f), h,
              {-11.0f, 3.0f + 5.0f * static_cast<float>(level), 6.0f}, 0.3f);
    for (float x : {-12.3f, -9.7f})
        for (float z : {4.7f, 7.3f})
            Solid(world, "TowerLeg", engine::MeshBuilders::Cube({0.3f, 30.0f, 0.3f}), Color(0.72f, 0.24f, 0.16f), h,
                  {x, 15.0f, z}, 0.3f);

    GameObject& sun = world.CreateGameObject("Sun");
    sun.transform().setEulerAngles({45.0f, 35.0f, 0.0f});
    auto& light = sun.AddComponent<engine::Light>(engine::LightType::Directional);
    light.intensity = 1.0f;
    light.color = Color(1.0f, 0.97f, 0.92f);
    for (int i = 0; i < 4; ++i) {
        GameObject& lamp = world.CreateGameObject("HallLamp", h);
        // The lamps hang 30 m up on a circle of radius 18 m, turned 45 degrees so that they face
        // the corners: the first is at about (12.7, 30, 12.7). The distance from a lamp to the
        // build spot is about 35 m, well within the 60 m range, so the four overlap there.
        lamp.transform().setLocalPosition(engine::Quaternion::Euler(0.0f, 45.0f + 90.0f * i, 0.0f) * Vector3(0.0f, 30.0f, 18.0f));
        auto& point = lamp.AddComponent<engine::Light>(engine::LightType::Point);
        point.range = 60.0f;
        point.intensity = 0.5f;
    }
}

// --- the camera rig and the editor's 3D helpers ------------------------------------------------

void BuildCameraRig(engine::World& world) {
    // The rig is a chain of three objects: the base stands on the floor, the pivot 4.5 m above it
    // carries the pitch and yaw, and the camera hangs 14 m behind the pivot on its local z axis.
    // Turning the pivot therefore orbits the camera round the build spot. The 15 degree pitch
    // starts the camera about 3.6 m above the pivot, near world y 48.1.
    GameObject& base = world.CreateGameObject("BuildCameraBase");
    base.transform().setPosition({0.0f, kFloorHeight, 0.0f});
    GameObject& pivot = world.CreateGameObject("BuildCameraPivot", &base.transform());
    pivot.transform().setLocalPosition({0.0f, 4.5f, 0.0f});
    pivot.transform().setLocalEulerAngles({15.0f, 20.0f, 0.0f});
    GameObject& cameraObject = world.CreateGameObject("Main Camera", &pivot.transform());
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setLocalPosition({0.0f, 0.0f, -14.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 50.0f;
    camera.backgroundColor = Color(0.16f, 0.18f, 0.22f, 1.0f);
    camera.farClipPlane = 500.0f;
    auto& rig = pivot.AddComponent<BuildCamera>();
    rig.Camera = &cameraObject;
    // Distance and angles repeat the values given to the transforms above. They have to agree, so
    // that the component's own state starts from the pose the rig already has; change both
    // together.
    rig.cameraDistance = 14.0f;
    rig.rotInput = {15.0f, 20.0f};
    // A bit mask of three layers: placed parts, the part being dragged, and the move and rotate
    // handles. The floor carries the part layer too, so it is included.
    rig.AvoidLayer = (1u << kPartLayer) | (1u << kDraggedPartLayer) | (1u << kAxisLayer);
    pivot.AddComponent<VABCameraFunctions>();
}

// An arrow along +y of its object: a shaft and a head, with a box collider to grab.
GameObject& Arrow(engine::World& world, const char* name, engine::Transform& parent, const Color& colour,
                  const engine::Quaternion& turn) {
    // The shaft covers 0 to 2 along local y, the head 2 to 2.4, and the collider the full 0 to
    // 2.4. The collider is 0.4 wide against a shaft of 0.1, so the thin arrow is easy to grab. It
    // sits on the arrow object itself, which is why the handle layer is set there rather than on
    // the shaft or head.
    GameObject& arrow = world.CreateGameObject(name, &parent);
    arrow.transform().setLocalRotation(turn);
    arrow.setLayer(kAxisLayer);
    auto material = engine::Material::Create("Unlit", colour);
    GameObject& shaft = world.CreateGameObject("Shaft", &arrow.transform());
    shaft.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    shaft.AddComponent<engine::MeshFilter>(engine::MeshBuilders::Cylinder(0.05f, 2.0f, 12));
    shaft.AddComponent<engine::MeshRenderer>(material);
    GameObject& head = world.CreateGameObject("Head", &arrow.transform());
    head.transform().setLocalPosition({0.0f, 2.2f, 0.0f});
    head.AddComponent<engine::MeshFilter>(engine::MeshBuilders::Cone(0.16f, 0.0f, 0.4f, 16));
    head.AddComponent<engine::MeshRenderer>(material);
    auto& grab = arrow.AddComponent<engine::BoxCollider>();
    grab.setSize({0.4f, 2.4f, 0.4f});
    grab.setCenter({0.0f, 1.2f, 0.0f});
    return arrow;
}

// A flat ring in the plane across +y of its object, radius 0.6, with a mesh collider.
GameObject& Ring(engine::World& world, const char* name, engine::Transform& parent, const Color& colour,
                 const engine::Quaternion& turn) {
    // Builds the ring by hand as a strip of quads between radius 0.52 and 0.6. The same vertex and
    // index lists feed both the drawn mesh and the collider, so what can be grabbed is exactly
    // what is seen.
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    constexpr int kSegments = 48;
    // The loop runs to 48 inclusive, giving 49 inner and outer pairs. The last pair lies on the
    // first, so the strip closes without wrapping indices, and segment 47 can refer to pair 48
    // like any other.
    for (int i = 0; i <= kSegments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kSegments;
        vertices.push_back({0.52f * std::sin(a), 0.0f, 0.52f * std::cos(a)});
        vertices.push_back({0.6f * std::sin(a), 0.0f, 0.6f * std::cos(a)});
    }
    for (int i = 0; i < kSegments; ++i) {
        const int k = 2 * i;
        // Each segment gets its two triangles in both windings, because a flat ring seen or hit
        // from behind would otherwise be missed. For segment 0 these are (0, 1, 3) and (0, 3, 2)
        // for one face, then (0, 3, 1) and (0, 2, 3) for the other. Even numbers are inner
        // vertices and odd ones outer.
        triangles.insert(triangles.end(), {k, k + 1, k + 3, k, k + 3, k + 2, k, k + 3, k + 1, k, k + 2, k + 3});
    }
    mesh->setVertices(vertices);
    mesh->setTriangles(triangles);
    mesh->RecalculateNormals();
    GameObject& ring = world.CreateGameObject(name, &parent);
    ring.transform().setLocalRotation(turn);
    ring.setLayer(kAxisLayer);
    ring.AddComponent<engine::MeshFilter>(mesh);
    ring.AddComponent<engine::MeshRenderer>(engine::Material::Create("Unlit", colour));
    ring.AddComponent<engine::MeshCollider>().SetMesh(vertices, triangles);
    return ring;
}

// Carries the two handle sets from BuildEditorHelpers to the scene builder, which stores them in
// the editor. The pointers do not own anything; the objects belong to the world.
struct EditorHelpers {
    GameObject* moveArrows = nullptr;
    GameObject* rotateRings = nullptr;
};

// Makes the 3D helpers before the ConstructionHandler component is added, so they exist when it
// appears on the same object. The preview and the magnet holder become children of the editor and
// are not returned, so other code reaches them through the hierarchy or by name; the names matter.
// The arrows and rings are roots and go back through the struct.
EditorHelpers BuildEditorHelpers(engine::World& world, GameObject& editor) {
    GameObject& preview = world.CreateGameObject("FacePreview", &editor.transform());
    // The mesh filter is left empty and the object inactive: there is no face to show until
    // something gives it a mesh and switches it on.
    preview.AddComponent<engine::MeshFilter>();
    preview.AddComponent<engine::MeshRenderer>(engine::Material::Create("Transparent", Color(0.45f, 0.8f, 1.0f, 0.55f)));
    preview.SetActive(false);
    world.CreateGameObject("Magnets", &editor.transform());

    EditorHelpers helpers;
    GameObject& arrows = world.CreateGameObject("XYZMoveArrows");
    // Arrow builds along +y, so each axis needs the turn that carries +y onto it: -90 degrees
    // about z for X, none for Y, and 90 degrees about x for Z.
    Arrow(world, "X", arrows.transform(), Color(0.95f, 0.25f, 0.2f), engine::Quaternion::Euler(0.0f, 0.0f, -90.0f));
    Arrow(world, "Y", arrows.transform(), Color(0.3f, 0.9f, 0.3f), engine::Quaternion::identity());
    Arrow(world, "Z", arrows.transform(), Color(0.25f, 0.5f, 1.0f), engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    arrows.SetActive(false);
    helpers.moveArrows = &arrows;

    GameObject& rings = world.CreateGameObject("XYZRotateArrows");
    // A ring is built lying across +y, so the turn puts its normal along the named axis. X uses
    // +90 degrees about z, which carries +y to -x; a flat ring looks the same either way, so the
    // sign does not matter here as it does for the arrows.
    Ring(world, "Y", rings.transform(), Color(0.3f, 0.9f, 0.3f), engine::Quaternion::identity());
    Ring(world, "Z", rings.transform(), Color(0.25f, 0.5f, 1.0f), engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    Ring(world, "X", rings.transform(), Color(0.95f, 0.25f, 0.2f), engine::Quaternion::Euler(0.0f, 0.0f, 90.0f));
    GameObject& indicator = world.CreateGameObject("AngleIndicator", &rings.transform());
    GameObject& needle = world.CreateGameObject("Needle", &indicator.transform());
    // The needle is 1.5 long and centred at 0.75, so one end sits at the indicator's origin.
    // Turning the indicator swings the needle about the centre of the rings, and it reaches well
    // past their 0.6 radius.
    needle.transform().setLocalPosition({0.0f, 0.75f, 0.0f});
    needle.AddComponent<engine::MeshFilter>(engine::MeshBuilders::Cube({0.05f, 1.5f, 0.05f}));
    needle.AddComponent<engine::MeshRenderer>(engine::Material::Create("Unlit", Color(1.0f, 0.85f, 0.2f)));
    rings.SetActive(false);
    helpers.rotateRings = &rings;
    return helpers;
}

// Returns a recipe rather than an object: the function builds a new marker each time the template
// is used. It captures nothing, so the template can outlive this call.
engine::Template MagnetTemplate() {
    return engine::Template("Magnet", [](engine::World& w, engine::Transform* parent) -> GameObject& {
        GameObject& marker = w.CreateGameObject("Magnet", parent);
        GameObject& disc = w.CreateGameObject("Disc", &marker.transform());
        // The disc has radius 1 and height 1 and is raised by half, so its base is at the marker's
        // origin. Scaling the marker therefore sets radius and height directly, and the disc grows
        // away from the origin instead of in both directions.
        disc.transform().setLocalPosition({0.0f, 0.5f, 0.0f});
        disc.AddComponent<engine::MeshFilter>(engine::MeshBuilders::Cylinder(1.0f, 1.0f, 32));
        disc.AddComponent<engine::MeshRenderer>(engine::Material::Create("Transparent", Color(0.3f, 1.0f, 0.45f, 0.45f)));
        return marker;
    });
}

// --- the interface --------------------------------------------------------------------------

ui::RectTransform& Element(engine::World& world, const std::string& name, GameObject& parent, Vector2 anchor,
                           Vector2 pivot, Vector2 position, Vector2 size) {
    // Both anchors are the same point, so the element keeps its given size and does not stretch
    // with its parent. The position runs from the anchor to the pivot with y upwards: with a
    // top-left anchor and pivot, (16, -16) means 16 in from the left and 16 down.
    GameObject& o = world.CreateGameObject(name, &parent.transform());
    ui::RectTransform& r = ui::EnsureRectTransform(o);
    r.SetAnchors(anchor, anchor);
    r.setPivot(pivot);
    r.setAnchoredPosition(position);
    r.setSizeDelta(size);
    return r;
}

ui::Image& Panel(GameObject& object, const Color& colour, int corner = 10) {
    auto& image = object.AddComponent<ui::Image>();
    // The rounded sprite is drawn sliced, so the corners keep their radius whatever the size of
    // the panel; a plain stretch would distort them on wide bars.
    image.setSprite(RoundedPanelSprite(corner));
    image.setType(ui::Image::Type::Sliced);
    image.setColor(colour);
    return image;
}

// A text named by its translation key (translated at start).
ui::Text& Label(engine::World& world, const std::string& key, GameObject& parent, const std::string& english, int size,
                const Color& colour, ui::TextAnchor anchor = ui::TextAnchor::MiddleCenter) {
    // The text goes on a child that fills its parent, and the key doubles as the child's name.
    // Raycasts are switched off so that a press on the words reaches the button or field behind
    // them.
    GameObject& o = world.CreateGameObject(key, &parent.transform());
    ui::EnsureRectTransform(o).Stretch();
    auto& text = o.AddComponent<ui::Text>();
    text.setText(english);
    text.setFontSize(size);
    text.setColor(colour);
    text.setAlignment(anchor);
    text.setRaycastTarget(false);
    // The dot tells translation keys from plain names: "vab.save" is tagged, "MassValue" is not. A
    // text that code fills at run time, such as a read-out or the typed design name, needs a name
    // without a dot, or it would be picked up for translation.
    if (key.find('.') != std::string::npos) o.setTag("TranslatableText");
    return text;
}

ui::Button& Button(engine::World& world, const std::string& name, GameObject& parent, Vector2 anchor, Vector2 pivot,
                   Vector2 position, Vector2 size, const std::string& key, const std::string& english,
                   const Color& colour = kButton, const Color& ink = kInk) {
    // The rounded panel is both the look and the target graphic of the button. With an empty key
    // no label is made, and the caller adds its own content, as the symmetry, body and orientation
    // buttons do.
    GameObject& o = Element(world, name, parent, anchor, pivot, position, size).gameObject();
    ui::Image& image = Panel(o, colour, 8);
    auto& button = o.AddComponent<ui::Button>();
    button.setTargetGraphic(&image);
    if (!key.empty()) Label(world, key, o, english, 17, ink);
    return button;
}

// n dots evenly round a ring, the symmetry count's icon.
engine::Sprite SymmetryIcon(int n) {
    constexpr int kSize = 48;
    auto texture = std::make_shared<engine::Texture2D>(kSize, kSize);
    const float c = (kSize - 1) * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = x - c, dy = y - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The faint ring lies within 1.2 pixels of radius 15 round the centre at 23.5. A pixel
            // inside a dot is then raised to full alpha, so dots win where the two overlap.
            float alpha = std::fabs(r - 15.0f) < 1.2f ? 0.55f : 0.0f;
            for (int k = 0; k < n; ++k) {
                const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
                const float px = c + 15.0f * std::sin(a), py = c + 15.0f * std::cos(a);
                // Dots have a radius of about 4.5 pixels, as 20 is the squared limit. Dot 0 is on
                // the +y side, and for n = 4 they fall at 0, 90, 180 and 270 degrees. With n = 6
                // neighbouring centres are 15 pixels apart, so the dots stay separate.
                if ((x - px) * (x - px) + (y - py) * (y - py) < 20.0f) alpha = 1.0f;
            }
            texture->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, alpha));
        }
    texture->Apply();
    return engine::Sprite::FromTexture(texture, 100.0f);
}

// A pipe circle: a ring with a dot in its middle, soft at the edges.
engine::Sprite PipeCircleSprite() {
    constexpr int kSize = 64;
    auto texture = std::make_shared<engine::Texture2D>(kSize, kSize);
    const float c = (kSize - 1) * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float r = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
            // The ring is opaque at radius 26 and fades to nothing 4 pixels to either side, so
            // radius 24 gives 0.5. The dot below is solid up to 8 and gone at 10. The two ranges
            // do not meet, and the ring ends at 30, inside the 64 pixel texture's half-width.
            const float ring = std::clamp(1.0f - std::fabs(r - 26.0f) / 4.0f, 0.0f, 1.0f);
            const float dot = std::clamp((10.0f - r) / 2.0f, 0.0f, 1.0f);
            texture->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, std::max(ring, dot)));
        }
    texture->Apply();
    return engine::Sprite::FromTexture(texture, 100.0f);
}

}  // namespace

// Fills the given world, which owns the objects made here. Many listeners below capture component
// references; those refer to the components themselves, not to this function's locals, so they
// stay valid for as long as the objects live. Loop indices are captured by value, since the loop
// variable is gone by the time a button is pressed.
void BuildRocketAssemblyScene(engine::World& world) {
    // Set before the first object of the scene is made, so code that reads this shared flag during
    // set-up already finds it on.
    CallScene::VABMode = true;
    GameObject& canvas = world.CreateGameObject("UI");
    canvas.AddComponent<ui::Canvas>();
    auto& scaler = canvas.AddComponent<ui::CanvasScaler>();
    scaler.setUiScaleMode(ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // Positions and sizes below are in units of a 1280 x 720 screen, and the scaler fits them to
    // the real one. Check new panels against those numbers when looking for overlaps.
    scaler.setReferenceResolution({1280.0f, 720.0f});
    scaler.setMatchWidthOrHeight(0.5f);
    world.CreateGameObject("EventSystem").AddComponent<ui::EventSystem>();
    BuildSceneServices(world, canvas);

    // One catalogue instance is handed to the editor, the undo history, the file store, the
    // launcher, the settings bar, the part selection and the first-part window, so they agree on
    // the same parts. The highlight material is shared in the same way, and starts with alpha 0,
    // so it is invisible until its colour changes.
    const std::shared_ptr<PartsList> catalogue = MakePartsCatalogue(true);
    const auto highlight = engine::Material::Create("Transparent", Color(0.3f, 0.75f, 1.0f, 0.0f));
    BuildHall(world);
    BuildCameraRig(world);

    // The editor, its undo history and its helpers.
    GameObject& editorObject = world.CreateGameObject("ConstructionHandler");
    const EditorHelpers helpers = BuildEditorHelpers(world, editorObject);
    // The fields of the editor are filled step by step from here almost to the end of the
    // function, as the interface elements come into being. While the component is being added they
    // are still unset.
    auto& editor = editorObject.AddComponent<ConstructionHandler>();
    editor.partsList = catalogue;
    editor.highlightMaterial = highlight;
    editor.MagnetTemplate = MagnetTemplate();
    // Layer fields are bit masks, not layer numbers, hence the shifts. Parts and handles get
    // separate masks so a query for one does not return the other.
    editor.AllowedLayer = 1u << kPartLayer;
    editor.AxisLayer = 1u << kAxisLayer;
    editor.XYZMoveArrows = helpers.moveArrows;
    editor.XYZRotateArrows = helpers.rotateRings;
    // The editor's sounds: a soft pick-up, a firm clunk of an attachment, a low thud of a delete.
    auto sound = [&](const char* name, std::shared_ptr<engine::AudioClip> clip) {
        GameObject& player = world.CreateGameObject(name, &editorObject.transform());
        // The object is inactive while its source is set up, so the clip and playOnAwake = false
        // are in place before it is switched on. Adding the source to an active object could start
        // it before the flag is cleared.
        player.SetActive(false);
        auto& source = player.AddComponent<engine::AudioSource>();
        source.setClip(std::move(clip));
        source.playOnAwake = false;
        player.SetActive(true);
        return &source;
    };
    editor.PickUpSound = sound("PickUpSound", engine::Synth::Beep("Part picked up", 660.0f, 0.06f, 0.3f));
    editor.ConnectSound = sound("ConnectSound", engine::Synth::Click("Part attached", 420.0f, 0.05f));
    editor.DeleteSound = sound("DeleteSound", engine::Synth::Beep("Part deleted", 180.0f, 0.12f, 0.4f));
    auto& history = editorObject.AddComponent<UndoRedoManager>();
    history.partsList = catalogue;
    history.highlightMaterial = highlight;

    // Saving and loading.
    GameObject* fileSystem = world.Find("FileSystem");
    auto& save = fileSystem->AddComponent<RocketSave>();
    save.partsList = catalogue;
    save.highlightMaterial = highlight;
    save.ButtonTemplate = MakeListButtonTemplate();
    save.ThumbCamera = &MakeDesignThumbCamera(world).gameObject();

    const Vector2 topLeft{0.0f, 1.0f}, topRight{1.0f, 1.0f}, bottomLeft{0.0f, 0.0f}, bottomRight{1.0f, 0.0f},
        top{0.5f, 1.0f}, bottom{0.5f, 0.0f}, centre{0.5f, 0.5f};

    // The tool bar, upper left: build, move, rotate and the pipe tool (in tool order).
    GameObject& toolBar = Element(world, "ToolBar", canvas, topLeft, topLeft, {16, -16}, {4 * 104 + 8, 56}).gameObject();
    Panel(toolBar, kBar, 12);
    // The selector is created before the buttons and sits behind them. The buttons' own panels
    // have alpha 0, so the blue plate shows through under the chosen tool.
    GameObject& selector = Element(world, "ToolSelector", toolBar, topLeft, topLeft, {}, {100, 44}).gameObject();
    Panel(selector, colors::kAccentBlue, 8);
    GameObject& tools = Element(world, "Tools", toolBar, topLeft, topLeft, {0, 0}, {4 * 104 + 8, 56}).gameObject();
    auto& selectTool = toolBar.AddComponent<SelectTool>();
    selectTool.ToolsTransform = &tools;
    selectTool.Selector = &selector;
    const char* toolKeys[4][3] = {{"ToolPiping", "vab.tool.pipes", "Fuel pipes"},
                                  {"ToolBuild", "vab.tool.build", "Build"},
                                  {"ToolMove", "vab.tool.move", "Move"},
                                  {"ToolRotate", "vab.tool.rotate", "Rotate"}};
    const int toolOrder[4] = {1, 2, 3, 0};  // shown left to right
    for (int i = 0; i < 4; ++i) {
        // The tool number i and the place on the bar differ, so the x comes from where i stands in
        // toolOrder. Tool 0, the pipes, is found at place 3 and gets 6 + 312 = 318; tool 1, build,
        // is at place 0 and gets 6.
        const float x = 6.0f + 104.0f * static_cast<float>(std::find(toolOrder, toolOrder + 4, i) - toolOrder);
        ui::Button& b = Button(world, toolKeys[i][0], tools, topLeft, topLeft, {x, -6}, {100, 44}, toolKeys[i][1],
                               toolKeys[i][2], Color(1, 1, 1, 0.0f));
        b.onClick.AddListener([&selectTool, i] { selectTool.SetTarget(i); });
    }
    // Tool i is child i of "Tools": the highlight follows SelectTool's index.
    for (int i = 0; i < 4; ++i) {
        engine::Transform* t = tools.transform().Find(toolKeys[i][0]);
        if (t) t->SetSiblingIndex(i);
    }
    // Starts on tool 1, build, which is the leftmost button.
    selectTool.TargetInt = 1;

    // Selection type, under the tool bar.
    GameObject& selectType = Element(world, "SelectTypeSwitch", canvas, topLeft, topLeft, {16, -80}, {216, 44}).gameObject();
    Panel(selectType, kBar, 10);
    Button(world, "SingleSelect", selectType, topLeft, topLeft, {4, -4}, {102, 36}, "vab.select.single", "Single")
        .onClick.AddListener([&editor] { editor.SetSelectType(0); });
    Button(world, "GroupSelect", selectType, topLeft, topLeft, {110, -4}, {102, 36}, "vab.select.group", "Group")
        .onClick.AddListener([&editor] { editor.SetSelectType(1); });
    editor.SelectTypeSwitch = &selectType;

    // Undo and redo, top centre.
    ui::Button& undoButton = Button(world, "UndoButton", canvas, topLeft, topLeft, {240, -80}, {110, 44}, "vab.undo", "Undo");
    undoButton.onClick.AddListener([&history] { history.Undo(); });
    ui::Button& redoButton = Button(world, "RedoButton", canvas, topLeft, topLeft, {356, -80}, {110, 44}, "vab.redo", "Redo");
    redoButton.onClick.AddListener([&history] { history.Redo(); });
    history.UndoButton = &undoButton.gameObject();
    history.RedoButton = &redoButton.gameObject();

    // The design: name, save, load and launch, upper right (left of the catalogue).
    GameObject& designBar = Element(world, "DesignBar", canvas, topRight, topRight, {-250, -16}, {520, 56}).gameObject();
    Panel(designBar, kBar, 12);
    GameObject& nameField = Element(world, "RocketName", designBar, topLeft, topLeft, {8, -8}, {180, 40}).gameObject();
    Panel(nameField, Color(0.14f, 0.17f, 0.23f, 1.0f), 8);
    // The typed text and the placeholder are two labels in the same field. This one has no dot in
    // its name, so translation leaves the typed name alone, while the hint below is a real key and
    // does get translated.
    ui::Text& nameText = Label(world, "NameText", nameField, "", 17, kInk, ui::TextAnchor::MiddleLeft);
    nameText.setRaycastTarget(false);
    auto& field = nameField.AddComponent<ui::InputField>();
    field.setTextComponent(&nameText);
    ui::Text& hint = Label(world, "vab.designname", nameField, "Design name", 16, kMuted, ui::TextAnchor::MiddleLeft);
    field.setPlaceholder(&hint);
    field.setCharacterLimit(40);
    save.RocketName = &field;
    Button(world, "SaveButton", designBar, topLeft, topLeft, {194, -8}, {96, 40}, "vab.save", "Save")
        .onClick.AddListener([&save] { save.SaveFile(false); });
    // Has no listener yet, because the panel it opens is made further down. The wiring near the
    // end finds this button by the name "LoadButton" under the design bar, so a rename has to be
    // made in both places.
    Button(world, "LoadButton", designBar, topLeft, topLeft, {294, -8}, {96, 40}, "vab.load", "Load");
    // Launching keeps the design as the working copy and launches that from the chosen site (the
    // planner's site list chooses it; the default site until then), then opens the flight scene.
    auto& launcher = fileSystem->AddComponent<RocketGenerator>();
    launcher.partsList = catalogue;
    launcher.pl = &SolarSystemCatalogue();
    Button(world, "LaunchButton", designBar, topLeft, topLeft, {394, -8}, {118, 40}, "vab.launch", "Launch", kLaunch,
           Color(0.1f, 0.06f, 0.03f))
        .onClick.AddListener([&save, &launcher] {
            // Each step depends on the one before. If the working copy cannot be saved, nothing is
            // launched; the name and the persistent flag are statics that must be set before
            // Generate runs; and the flight scene opens only if Generate reports success. On
            // failure the player stays in the hall.
            if (!save.SaveFile(true)) return;
            RocketGenerator::rocketName = "Persistent";
            RocketGenerator::rocketIsPersistent = true;
            if (launcher.Generate()) CallScene::SimpleLoad("Launch");
        });

    // Read-outs: mass and volume of the main vehicle, lower left.
    GameObject& readouts = Element(world, "Readouts", canvas, bottomLeft, bottomLeft, {16, 16}, {250, 70}).gameObject();
    Panel(readouts, kBar, 12);
    GameObject& massRow = Element(world, "MassRow", readouts, topLeft, topLeft, {12, -4}, {226, 30}).gameObject();
    Label(world, "vab.mass", massRow, "Mass", 17, kMuted, ui::TextAnchor::MiddleLeft);
    GameObject& massValue = Element(world, "MassText", massRow, topRight, topRight, {}, {140, 30}).gameObject();
    editor.MassText = &Label(world, "MassValue", massValue, "0 kg", 18, kInk, ui::TextAnchor::MiddleRight);
    GameObject& volumeRow = Element(world, "VolumeRow", readouts, topLeft, topLeft, {12, -36}, {226, 30}).gameObject();
    Label(world, "vab.volume", volumeRow, "Volume", 17, kMuted, ui::TextAnchor::MiddleLeft);
    GameObject& volumeValue = Element(world, "VolumeText", volumeRow, topRight, topRight, {}, {140, 30}).gameObject();
    editor.VolumeText = &Label(world, "VolumeValue", volumeValue, "0 m\u00b3", 18, kInk, ui::TextAnchor::MiddleRight);

    // The stage panel, upper left under the tool switches: the main vehicle's stages as the stage
    // button will fire them, and the body the weights are taken at.
    {
        // The panel runs from 136 to 436 below the top. On the 720 high reference screen its lower
        // edge is 284 above the bottom, clear of the mode switches, which end at 96 + 150 = 246. A
        // taller panel has 38 units to grow before they touch.
        GameObject& stages = Element(world, "StagePanel", canvas, topLeft, topLeft, {16, -136}, {572, 300}).gameObject();
        Panel(stages, kBar, 12);
        auto& panel = stages.AddComponent<StagePanel>();
        GameObject& title = Element(world, "Title", stages, topLeft, topLeft, {12, -6}, {200, 28}).gameObject();
        Label(world, "stagepanel.title", title, "Stages", 18, kInk, ui::TextAnchor::MiddleLeft);
        GameObject& weighed = Element(world, "WeighedAt", stages, topRight, topRight, {-152, -6}, {200, 28}).gameObject();
        Label(world, "stagepanel.body", weighed, "Weight on", 14, kMuted, ui::TextAnchor::MiddleRight);
        // Made without a key, because its text is the name of a body that changes with each press;
        // the label added next is the one the panel writes to.
        ui::Button& bodyButton = Button(world, "StageBodyButton", stages, topRight, topRight, {-8, -5}, {136, 30}, "", "");
        panel.BodyText = &Label(world, "BodyName", bodyButton.gameObject(), "", 15, kInk);
        bodyButton.onClick.AddListener([&panel] { panel.NextBody(); });
        // One entry per column, used for both the header and the row cells so that they line up.
        // An empty key marks the column whose heading the panel sets itself, because it depends on
        // the chosen body.
        struct Column {
            const char* key;
            const char* english;
            float x, width;
        };
        const Column columns[] = {{"stagepanel.stage", "Stage", 12, 190},      {"stagepanel.mass", "Mass", 202, 108},
                                  {"stagepanel.deltav", "\u0394v", 318, 80},     {"", "", 398, 60},
                                  {"stagepanel.twrvacuum", "TWR g\u2080", 458, 56}, {"stagepanel.burn", "Burn", 514, 50}};
        GameObject& header = Element(world, "Header", stages, topLeft, topLeft, {0, -38}, {572, 22}).gameObject();
        for (const Column& c : columns) {
            GameObject& cell = Element(world, std::string("Column") + std::to_string(static_cast<int>(c.x)), header, topLeft,
                                       topLeft, {c.x, 0}, {c.width, 22}).gameObject();
            // Only the first column, at x = 12, is below 20 and so left-aligned; the number
            // columns are right-aligned to keep their digits in line. The empty-key heading gets a
            // name without a dot, so it is not tagged for translation.
            ui::Text& text = Label(world, c.key[0] ? c.key : "SurfaceHeader", cell, c.english, 13, kMuted,
                                   c.x < 20 ? ui::TextAnchor::MiddleLeft : ui::TextAnchor::MiddleRight);
            if (!c.key[0]) panel.SurfaceHeader = &text;
        }
        // The panel works with a fixed set of kRows rows, made once and hidden here, so showing
        // stages needs no new objects. Row i hangs kRowHeight * i below kRowsTop.
        for (int i = 0; i < StagePanel::kRows; ++i) {
            GameObject& rowObject =
                Element(world, "StageRow" + std::to_string(i), stages, topLeft, topLeft,
                        {0, -StagePanel::kRowsTop - StagePanel::kRowHeight * static_cast<float>(i)}, {572, StagePanel::kRowHeight})
                    .gameObject();
            StagePanel::Row row;
            row.object = &rowObject;
            // The pointers follow the order of the columns table, because the loop below uses one
            // index for both. Index 3, the empty-key column, goes with twrSurface. A column added
            // or moved in one list has to be changed in the other as well.
            engine::Ref<ui::Text>* cells[] = {&row.stage, &row.mass, &row.deltaV, &row.twrSurface, &row.twrVacuum, &row.burn};
            for (size_t k = 0; k < std::size(columns); ++k) {
                GameObject& cell = Element(world, "Cell" + std::to_string(k), rowObject, topLeft, topLeft, {columns[k].x, 0},
                                           {columns[k].width, 24}).gameObject();
                *cells[k] = &Label(world, "Value", cell, "", 15, kInk, k == 0 ? ui::TextAnchor::MiddleLeft : ui::TextAnchor::MiddleRight);
            }
            rowObject.SetActive(false);
            panel.Rows.push_back(std::move(row));
        }
        GameObject& empty = Element(world, "NoStages", stages, topLeft, topLeft, {12, -62}, {548, 24}).gameObject();
        panel.EmptyText = &Label(world, "stagepanel.empty", empty, "Nothing to stage: add an engine or a separator", 15,
                                 kMuted, ui::TextAnchor::MiddleLeft);
        GameObject& total = Element(world, "StageTotal", stages, bottomLeft, bottomLeft, {12, 6}, {548, 26}).gameObject();
        panel.TotalText = &Label(world, "TotalValue", total, "", 16, kInk, ui::TextAnchor::MiddleLeft);
    }

    // Mode switches above the read-outs: symmetry, face split, snapping, fairings, orientation.
    GameObject& modes = Element(world, "ModeSwitches", canvas, bottomLeft, bottomLeft, {16, 96}, {250, 150}).gameObject();
    Panel(modes, kBar, 12);
    ui::Button& symmetry = Button(world, "SimmetryButton", modes, topLeft, topLeft, {8, -8}, {114, 64}, "", "");
    auto& symmetryMode = symmetry.gameObject().AddComponent<SimmetryMode>();
    GameObject& symmetryIcon = Element(world, "Icon", symmetry.gameObject(), {0.0f, 0.5f}, {0.0f, 0.5f}, {6, 0}, {44, 44}).gameObject();
    symmetryMode.icon = &symmetryIcon.AddComponent<ui::Image>();
    symmetryMode.icon->setRaycastTarget(false);
    // The icon for a count of n is stored at index n - 1: index 0 shows one dot and index 5 shows
    // six.
    for (int n = 1; n <= 6; ++n) symmetryMode.simmetryIcons.push_back(SymmetryIcon(n));
    GameObject& symmetryLabel = Element(world, "Label", symmetry.gameObject(), {1.0f, 0.5f}, {1.0f, 0.5f}, {-4, 0}, {62, 60}).gameObject();
    Label(world, "vab.symmetry", symmetryLabel, "Symmetry", 12, kInk);
    symmetry.onClick.AddListener([&symmetryMode] { symmetryMode.ChangeSimmetry(); });

    ui::Button& split = Button(world, "SubdivisionButton", modes, topLeft, topLeft, {128, -8}, {114, 64}, "", "");
    auto& subdivision = split.gameObject().AddComponent<SubdivisionMode>();
    GameObject& splitIcon = Element(world, "Icon", split.gameObject(), {0.0f, 0.5f}, {0.0f, 0.5f}, {13, 0}, {30, 30}).gameObject();
    subdivision.icon = &splitIcon.AddComponent<ui::Image>();
    subdivision.icon->setRaycastTarget(false);
    GameObject& splitLabel = Element(world, "Label", split.gameObject(), {1.0f, 0.5f}, {1.0f, 0.5f}, {-4, 0}, {62, 60}).gameObject();
    Label(world, "vab.subdivision", splitLabel, "Face split", 13, kInk);
    split.onClick.AddListener([&subdivision] { subdivision.ChangeSimmetry(); });

    // Snapping: on while its button is not interactable.
    GameObject& snap = Element(world, "RotationSnap", modes, topLeft, topLeft, {8, -78}, {114, 30}).gameObject();
    ui::Button& snapButton = Button(world, "SnapButton", snap, topLeft, topLeft, {}, {114, 30}, "vab.snap", "Snap 30\u00b0");
    // No separate flag is kept here: the button's interactable state is the setting itself.
    // Pressing it turns snapping on and greys it out, and "Free turn" makes it pressable again.
    // Disabling this button for some other reason would therefore switch snapping on.
    snapButton.onClick.AddListener([&snapButton] { snapButton.setInteractable(false); });
    Button(world, "FreeButton", snap, topLeft, topLeft, {0, -34}, {114, 30}, "vab.free", "Free turn")
        .onClick.AddListener([&snapButton] { snapButton.setInteractable(true); });
    Button(world, "FairingsButton", modes, topLeft, topLeft, {128, -78}, {114, 30}, "vab.fairings", "Show fairings")
        .onClick.AddListener([&editor] { editor.FairingVisibility(ConstructionHandler::FairingVisible); });

    GameObject& orientation = Element(world, "OrientationSwitch", canvas, bottom, bottom, {0, 100}, {236, 48}).gameObject();
    Panel(orientation, kBar, 10);
    ui::Button& axis = Button(world, "AxisButton", orientation, topLeft, topLeft, {4, -4}, {112, 40}, "", "");
    axis.onClick.AddListener([&editor] { editor.SetPartAxis(); });
    ui::Button& flip = Button(world, "FlipButton", orientation, topLeft, topLeft, {120, -4}, {112, 40}, "", "");
    flip.onClick.AddListener([&editor] { editor.SetPartDirection(); });
    // The icons turn and mirror with the axis; the labels beside them stay put.
    for (ui::Button* b : {&axis, &flip}) {
        // The pivot is the icon's centre, so turning or mirroring it happens in place. Centred 22
        // from the left and 30 wide, it covers 7 to 37 of the 112 wide button; the label is a
        // separate element on the right.
        GameObject& iconObject = Element(world, "Icon", b->gameObject(), {0.0f, 0.5f}, centre, {22, 0}, {30, 30}).gameObject();
        Label(world, "Glyph", iconObject, b == &axis ? "\u27a4" : "\u21c5", 20, kLaunch);
        GameObject& text = Element(world, "Label", b->gameObject(), {1.0f, 0.5f}, {1.0f, 0.5f}, {-4, 0}, {72, 40}).gameObject();
        Label(world, b == &axis ? "vab.axis" : "vab.flip", text, b == &axis ? "Axis (R)" : "Flip (I)", 15, kInk);
        (b == &axis ? editor.OrientationIcon : editor.FlipIcon) = &iconObject;
    }
    editor.OrientationSwitch = &orientation;

    // The part settings bar, lower centre: the size panel (a field and a slider per size), the
    // paint panel with the paint wheel, and the initial-state switch; the bar lays out the shown ones.
    GameObject& settings = Element(world, "SettingsBar", canvas, bottom, bottom, {0, 16}, {560, 96}).gameObject();
    Panel(settings, kBar, 12);
    auto& settingsBar = settings.AddComponent<PartSettingsBar>();
    settingsBar.partsList = catalogue;
    GameObject& sizePanel = Element(world, "SizePanel", settings, topLeft, topLeft, {0, 0}, {330, 96}).gameObject();
    settingsBar.SizePanel = &sizePanel;
    const char* rowKeys[4][2] = {{"vab.size.diameter", "Diameter"},
                                 {"vab.size.width", "Width"},
                                 {"vab.size.height", "Height"},
                                 {"vab.size.depth", "Depth"}};
    for (int i = 0; i < 4; ++i) {
        // Row, field and slider i belong to the same size, and the two listeners pass that i on,
        // so the three arrays must be filled in the same order as rowKeys.
        GameObject& row = Element(world, "SizeRow" + std::to_string(i), sizePanel, topLeft, topLeft,
                                  {PartSettingsBar::kRowWidth * static_cast<float>(i), 0}, {PartSettingsBar::kRowWidth, 96})
                              .gameObject();
        GameObject& fieldObject = Element(world, "Field", row, topLeft, topLeft, {8, -24}, {94, 30}).gameObject();
        Panel(fieldObject, Color(0.14f, 0.17f, 0.23f, 1.0f), 8);
        ui::Text& value = Label(world, "Value", fieldObject, "", 16, kInk);
        auto& input = fieldObject.AddComponent<ui::InputField>();
        input.setTextComponent(&value);
        input.setContentType(ui::InputField::ContentType::DecimalNumber);
        input.setCharacterLimit(6);
        // Field and slider mirror each other: finishing an edit moves the slider, and moving the
        // slider rewrites the field. The field reacts on the end of the edit rather than on each
        // key, so half-typed numbers do not move the slider.
        input.onEndEdit.AddListener([&settingsBar, i](const std::string&) { settingsBar.SetSliderAdaptable(i); });
        ui::Slider& slider = menu::MakeSlider(world, "Slider", row.transform(), {0.0f, 1.0f}, {8, -60}, 94, 1, 20);
        slider.setWholeNumbers(true);
        slider.onValueChanged.AddListener([&settingsBar, i](float) { settingsBar.SetTextAdaptable(i); });
        GameObject& caption = Element(world, "Caption", row, topLeft, topLeft, {8, -2}, {94, 22}).gameObject();
        Label(world, rowKeys[i][0], caption, rowKeys[i][1], 13, kMuted);
        settingsBar.rows[static_cast<size_t>(i)] = &row;
        settingsBar.fields[static_cast<size_t>(i)] = &input;
        settingsBar.sliders[static_cast<size_t>(i)] = &slider;
    }
    // Called after the loop, when the rows, fields and sliders it can work on are in place.
    settingsBar.SetAdaptableSettings(1.0f, 1.0f, 1.0f);

    // The number of paints comes from the catalogue, while the colours are read from PaintTable by
    // the same index, so the table needs at least as many entries, in the same order.
    const int paints = static_cast<int>(catalogue->PaintTypes.size());
    // The panel's width grows by 34 for each column of two paints, rounded up: 7 paints need (7 +
    // 1) / 2 = 4 columns, so 96 + 136 = 232. The first 96 are for the wheel.
    GameObject& paintPanel = Element(world, "PaintPanel", settings, topLeft, topLeft, {330, 0}, {96.0f + 34.0f * ((paints + 1) / 2), 96})
                                 .gameObject();
    settingsBar.PaintPanel = &paintPanel;
    auto& colors = paintPanel.AddComponent<ColorSelect>();
    settingsBar.colors = &colors;
    // The paint wheel, on the left: it turns the chosen paint to its top; pressing it chooses the next.
    GameObject& wheelButton = Element(world, "PaintWheel", paintPanel, topLeft, topLeft, {8, -8}, {80, 80}).gameObject();
    auto& wheelClick = wheelButton.AddComponent<ui::Button>();
    wheelClick.setTargetGraphic(&wheelButton.AddComponent<ui::Image>());
    wheelButton.GetComponent<ui::Image>()->setColor(Color(1, 1, 1, 0.0f));
    GameObject& wheel = Element(world, "Wheel", wheelButton, centre, centre, {}, {80, 80}).gameObject();
    auto& circle = wheel.AddComponent<ColorCircle>();
    circle.colorQuantity = paints;
    for (int k = 0; k < paints; ++k) {
        // Segments are spread evenly from the top, on a circle of radius 24. With 8 paints, for
        // example, segment 2 is at a quarter turn, (24, 0). The list keeps paint order, so segment
        // k shows paint k.
        const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(std::max(paints, 1));
        GameObject& dot = Element(world, "Segment" + std::to_string(k), wheel, centre, centre,
                                  {24.0f * std::sin(a), 24.0f * std::cos(a)}, {8, 8}).gameObject();
        ui::Image& image = Panel(dot, PaintTable()[static_cast<size_t>(k)].color, 4);
        image.setRaycastTarget(false);
        circle.segments.push_back(&dot.transform());
    }
    // One button per paint, two rows, then the marker (the panel's last child).
    for (int k = 0; k < paints; ++k) {
        // Paints fill the two rows column by column: even numbers go on top, odd ones below. Paint
        // 5 has column 5 / 2 = 2 and row 1, so it lands at (164, -48).
        const Vector2 at{96.0f + 34.0f * static_cast<float>(k / 2), -10.0f - 38.0f * static_cast<float>(k % 2)};
        GameObject& swatch = Element(world, "Paint" + std::to_string(k), paintPanel, topLeft, topLeft, at, {30, 30}).gameObject();
        ui::Image& image = Panel(swatch, PaintTable()[static_cast<size_t>(k)].color, 8);
        auto& button = swatch.AddComponent<ui::Button>();
        button.setTargetGraphic(&image);
        button.onClick.AddListener([&colors, k] { colors.SelectColor(k); });
        colors.buttons.emplace_back(&button);
    }
    GameObject& paintMarker = Element(world, "Marker", paintPanel, topLeft, topLeft, {96, -10}, {30, 30}).gameObject();
    ui::Image& paintMarkerImage = Panel(paintMarker, Color(1, 1, 1, 0.0f), 8);
    paintMarkerImage.setRaycastTarget(false);
    // The visible part of the marker is this bar, not the transparent square round it. Its centre
    // is 19 below the swatch's centre, so it spans 2 to 6 units under the swatch and fits the 8
    // unit gap between the two rows.
    GameObject& ring = Element(world, "Ring", paintMarker, centre, centre, {0, -19}, {20, 4}).gameObject();
    Panel(ring, kInk, 2).setRaycastTarget(false);
    colors.Select = &paintMarker;
    colors.wheel = &circle;
    wheelClick.onClick.AddListener([&circle, &colors] {
        // Advance has to come first: it moves the wheel to the next paint, and the line after it
        // applies the paint the wheel then holds. In the other order the press would apply the old
        // paint again.
        circle.Advance();
        colors.SelectColor(circle.selectedColor);
    });

    GameObject& statePanel = Element(world, "StatePanel", settings, topLeft, topLeft, {560, 0}, {130, 96}).gameObject();
    settingsBar.StatePanel = &statePanel;
    GameObject& stateCaption = Element(world, "Caption", statePanel, topLeft, topLeft, {8, -6}, {114, 40}).gameObject();
    Label(world, "vab.initialstate", stateCaption, "On at launch", 13, kMuted);
    Element(world, "Spacer", statePanel, topLeft, topLeft, {}, {0, 0});
    ui::Toggle& stateToggle = menu::MakeToggle(world, "StateToggle", statePanel.transform(), {0.5f, 0.0f}, {0, 10});
    // Sets the starting state without raising the change event, so building the panel does not
    // count as the player switching something.
    stateToggle.SetIsOnWithoutNotify(false);
    settingsBar.stateToggle = &stateToggle;
    editor.SettingsBar = &settings;
    editor.Settings = &settingsBar;

    // The pipe system: the circles over the pipe points, shown with the pipe tool, and a hint.
    GameObject& pipeSystem = Element(world, "PipeSystem", canvas, bottomLeft, bottomLeft, {}, {0, 0}).gameObject();
    // The root is stretched over the whole canvas, and the two holders are zero-sized points at
    // its lower left corner. Circle positions under them are thus measured from the corner of the
    // screen area.
    ui::EnsureRectTransform(pipeSystem).Stretch();
    Element(world, "OriginCircles", pipeSystem, bottomLeft, bottomLeft, {}, {0, 0});
    Element(world, "EndCircles", pipeSystem, bottomLeft, bottomLeft, {}, {0, 0});
    GameObject& pipeHint = Element(world, "PipeHint", pipeSystem, bottom, bottom, {0, 24}, {640, 40}).gameObject();
    // The hint lies over the working area, so it ignores the pointer; otherwise a pipe dragged
    // across it would be caught by the panel.
    Panel(pipeHint, kBar, 10).setRaycastTarget(false);
    Label(world, "vab.pipes.hint", pipeHint, "Drag a pipe from a green circle to a tank's circle", 16, kInk);
    auto& pipes = pipeSystem.AddComponent<PipeSystem>();
    pipes.circleSprite = PipeCircleSprite();
    editor.Pipes = &pipes;

    // The catalogue, along the right edge: tab buttons and the grid of the shown tab.
    GameObject& cataloguePanel = Element(world, "CataloguePanel", canvas, topRight, topRight, {-8, -8}, {240, 704}).gameObject();
    auto& parts = cataloguePanel.AddComponent<ChangePartSelection>();
    parts.PL = catalogue;
    GameObject& frame = Element(world, "Background", cataloguePanel, topRight, {0.5f, 1.0f}, {-90, -40}, {180, 540}).gameObject();
    Panel(frame, kBar, 12);
    parts.Background = &frame;
    GameObject& tabs = Element(world, "Tabs", cataloguePanel, topRight, topRight, {0, -40}, {42, 7 * 46}).gameObject();
    const char* tabKeys[7][2] = {{"vab.category.basic", "Basic"},       {"vab.category.control", "Control"},
                                 {"vab.category.propellant", "Fuel"},   {"vab.category.engines", "Engines"},
                                 {"vab.category.structure", "Structure"}, {"vab.category.aerodynamics", "Aerodynamics"},
                                 {"vab.category.utility", "Utility"}};
    for (int k = 0; k < 7; ++k) {
        // Grid k belongs to tab k: both lists are filled in this loop, and the tab's listener
        // passes the same number. The grids start hidden, so one has to be selected before its
        // parts are seen.
        GameObject& grid = Element(world, "ItemsGrid" + std::to_string(k), frame, topLeft, topLeft, {}, {180, 540}).gameObject();
        ui::EnsureRectTransform(grid).Stretch({5, 5}, {-5, -5});
        auto& layout = grid.AddComponent<ui::GridLayoutGroup>();
        // Two columns of 80 with a gap of 5 take 165 units, which fits the 170 left of the 180
        // wide frame after the 5 unit inset on each side.
        layout.cellSize = {80.0f, 80.0f};
        layout.spacing = {5.0f, 5.0f};
        layout.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
        layout.constraintCount = 2;
        grid.SetActive(false);
        parts.ItemsGrid.push_back(&grid);
        ui::Button& tab = Button(world, "Tab" + std::to_string(k), tabs, topRight, topRight, {0, -46.0f * k}, {42, 42}, "",
                                 "", k == 0 ? ChangePartSelection::kCurrentTabColour : ChangePartSelection::kTabColour);
        GameObject& letter = Element(world, "Letter", tab.gameObject(), centre, centre, {}, {42, 42}).gameObject();
        Label(world, "Initial", letter, std::string(1, tabKeys[k][1][0]), 18, kInk);
        tab.onClick.AddListener([&parts, k] { parts.SelectGridPart(k); });
        parts.ChangePartsGrid.push_back(&tab.gameObject());
    }
    // The marker has the size of one grid cell, so it covers the chosen item exactly. It ignores
    // raycasts, or it would take the presses meant for the item beneath it.
    GameObject& marker = Element(world, "ItemSelected", frame, topLeft, topLeft, {}, {80, 80}).gameObject();
    ui::Image& markerImage = Panel(marker, Color(0.0f, 0.47f, 0.82f, 0.45f), 8);
    markerImage.setRaycastTarget(false);
    marker.SetActive(false);
    parts.ItemSelected = &marker;
    editor.CataloguePanel = &cataloguePanel;

    // The information panel of a held catalogue button, left of the catalogue.
    GameObject& info = Element(world, "PartInfo", canvas, topRight, topRight, {-250, -84}, {300, 260}).gameObject();
    Panel(info, Color(0.09f, 0.11f, 0.16f, 0.95f), 12);
    // Unlike Label, this puts the text on the named element itself instead of on a child, so the
    // component is found directly on "Name", "Mass" and the others. The texts start empty and have
    // no translation tag.
    auto infoText = [&](const char* name, GameObject& parent, Vector2 at, Vector2 size, int fontSize, const Color& colour) {
        GameObject& o = Element(world, name, parent, topLeft, topLeft, at, size).gameObject();
        auto& text = o.AddComponent<ui::Text>();
        text.setFontSize(fontSize);
        text.setColor(colour);
        text.setAlignment(ui::TextAnchor::UpperLeft);
        text.setRaycastTarget(false);
    };
    GameObject& icon = Element(world, "Icon", info, topLeft, topLeft, {10, -10}, {64, 64}).gameObject();
    icon.AddComponent<ui::Image>().setPreserveAspect(true);
    infoText("Name", info, {84, -10}, {206, 26}, 19, kInk);
    infoText("Mass", info, {84, -40}, {206, 22}, 15, kMuted);
    infoText("Temperature", info, {84, -62}, {206, 22}, 15, kMuted);
    infoText("Description", info, {10, -84}, {280, 70}, 14, kInk);
    // The engine lines and bars share one parent, so they can be shown or hidden in a single step
    // for parts that have no engine.
    GameObject& engineInfo = Element(world, "Engine", info, topLeft, topLeft, {10, -156}, {280, 96}).gameObject();
    infoText("Thrust", engineInfo, {0, 0}, {280, 20}, 14, kInk);
    infoText("Efficiency", engineInfo, {0, -20}, {280, 20}, 14, kInk);
    infoText("Gimbal", engineInfo, {0, -40}, {280, 20}, 14, kInk);
    for (int bar = 1; bar <= 2; ++bar) {
        GameObject& b = Element(world, "Bar" + std::to_string(bar), engineInfo, topLeft, topLeft, {0, -62.0f - 14.0f * (bar - 1)},
                                {280, 10}).gameObject();
        ui::Image& fill = b.AddComponent<ui::Image>();
        fill.setColor(colors::kAccentBlue);
        // A filled image shows a share of its width, so a bar's level is set through its fill
        // amount, without resizing the element.
        fill.setType(ui::Image::Type::Filled);
        fill.setFillMethod(ui::Image::FillMethod::Horizontal);
    }
    info.SetActive(false);
    editor.PartInfoPanel = &info;

    // The trash can, lower right; its lid opens when a dragged part comes over it.
    GameObject& trash = Element(world, "TrashCan", canvas, bottomRight, bottomRight, {-270, 16}, {84, 96}).gameObject();
    Panel(trash, Color(0.75f, 0.2f, 0.18f, 0.92f), 10);
    GameObject& lid = Element(world, "TrashTamp", trash, top, {0.1f, 0.0f}, {0, -2}, {92, 14}).gameObject();
    Panel(lid, Color(0.9f, 0.3f, 0.25f, 1.0f), 5).setRaycastTarget(false);
    Label(world, "vab.trash", trash, "Drop here", 13, kInk);
    auto& can = trash.AddComponent<TrashCanRAU>();
    can.ScaleTransform = &trash;
    can.TrashTamp = &lid;
    trash.SetActive(false);
    editor.TrashCan = &trash;

    // Camera height, right edge above the trash can.
    for (int i = 0; i < 2; ++i) {
        ui::Button& b = Button(world, i == 0 ? "CameraUp" : "CameraDown", canvas, bottomRight, bottomRight,
                               {-190, 70.0f - 52.0f * i}, {48, 46}, "", "");
        Label(world, "Arrow", b.gameObject(), i == 0 ? "\u25b2" : "\u25bc", 20, kInk);
        // The sign gives the direction: the upper button, at y = 70, moves by 0.5, and the lower
        // one, at y = 18, by -0.5. With a height of 46 the pair leaves a gap of 6.
        b.gameObject().AddComponent<MoveYButtonHandler>().moveY = i == 0 ? 0.5f : -0.5f;
    }

    // The attachment icon and the centre-of-mass marker.
    GameObject& attach = Element(world, "AttachmentIcon", canvas, top, top, {0, -70}, {160, 30}).gameObject();
    Panel(attach, Color(0.25f, 0.8f, 0.4f, 0.9f), 8).setRaycastTarget(false);
    Label(world, "vab.attach", attach, "Attaches here", 15, Color(0.05f, 0.1f, 0.05f));
    attach.SetActive(false);
    editor.AttachmentIcon = &attach;
    // Anchored to the canvas's lower left corner with a centred pivot, so a position measured from
    // that corner puts the middle of the marker, not its edge, on the point.
    GameObject& com = Element(world, "CentreOfMass", canvas, bottomLeft, centre, {}, {26, 26}).gameObject();
    auto& comImage = com.AddComponent<ui::Image>();
    comImage.setSprite(SymmetryIcon(4));
    comImage.setColor(Color(1.0f, 0.85f, 0.2f, 1.0f));
    comImage.setRaycastTarget(false);
    com.SetActive(false);
    editor.CentreOfMassMarker = &com;
    // These two bars are the elements handed to the editor as hideable; a new panel that should
    // vanish with them has to be added to this list.
    editor.HideableInterface = {&readouts, &designBar};

    // The load panel: the designs in a row, and buttons to build the chosen one or close.
    GameObject& loadPanel = Element(world, "LoadPanel", canvas, centre, centre, {}, {1100, 420}).gameObject();
    Panel(loadPanel, Color(0.08f, 0.1f, 0.14f, 0.97f), 18);
    Label(world, "vab.load", Element(world, "Title", loadPanel, top, top, {0, -10}, {400, 40}).gameObject(), "Load", 24, kInk);
    const CraftList list = MakeCraftList(world, loadPanel.transform());
    Button(world, "LoadSelected", loadPanel, topRight, topRight, {-130, -10}, {110, 40}, "vab.load", "Load")
        .onClick.AddListener([scroll = engine::Ref<LoadButtonScroll>(list.scroll), &history, &loadPanel] {
            if (scroll) scroll->LoadCraft();
            history.CleanAllStacks();
            loadPanel.SetActive(false);
        });
    Button(world, "CloseLoad", loadPanel, topRight, topRight, {-10, -10}, {110, 40}, "window.close", "Close")
        .onClick.AddListener([&loadPanel] { loadPanel.SetActive(false); });
    loadPanel.SetActive(false);
    // Completes the button made with the design bar, now that the panel exists to be captured. The
    // panel is shown first and the search for designs follows, so the list is read afresh on each
    // opening.
    designBar.transform().Find("LoadButton")->gameObject().GetComponent<ui::Button>()->onClick.AddListener([&loadPanel, &save] {
        loadPanel.SetActive(true);
        save.SearchFiles();
    });

    // The first-part window, last so it sees whether the working copy brought parts.
    GameObject& first = Element(world, "FirstPartWindow", canvas, centre, centre, {}, {640, 260}).gameObject();
    Panel(first, Color(0.09f, 0.11f, 0.16f, 0.97f), 18);
    Label(world, "vab.firstpart", Element(world, "Title", first, top, top, {0, -12}, {600, 40}).gameObject(),
          "Choose your first part", 24, kInk);
    GameObject& firstButtons = Element(world, "FirstPartButtons", first, centre, centre, {0, -20}, {600, 110}).gameObject();
    auto& row = firstButtons.AddComponent<ui::HorizontalLayoutGroup>();
    row.spacing = 14.0f;
    row.childAlignment = ui::TextAnchor::MiddleCenter;
    // The layout group only places the buttons: with size control and forced expansion off in both
    // directions, they keep their own size and stay gathered in the middle, 14 units apart.
    row.childControlWidth = row.childControlHeight = false;
    row.childForceExpandWidth = row.childForceExpandHeight = false;
    first.AddComponent<AnimatedWindow>();
    auto& firstPart = first.AddComponent<FirstPartWindow>();
    firstPart.partsList = catalogue;
    firstPart.highlightMaterial = highlight;
    firstPart.Buttons = &firstButtons;
}

}  // namespace orvanta
