/*
 * Provides what part templates are made of: the shared set of materials, the meshes, and
 * PartMaker, which assembles one part object. PartMaker's constructor creates the inactive root
 * with its Part component and the collider and model children. The other methods then add shapes,
 * nodes and settings in between, and Finish activates the result. Node must run before anything
 * else is added directly under the root, because child positions carry meaning. The part_meshes
 * functions hand out cached meshes, while ShroudBaseMesh and FairingHalfMesh build a new one on
 * each call.
 */
#include "game/content/PartTemplates.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Assert.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta {
namespace {

std::shared_ptr<engine::Material> Lit(const char* name, engine::Color color) {
    auto material = engine::Material::Create("Lit", color);
    material->name = name;
    return material;
}

std::shared_ptr<engine::Material> Glow(const char* name, const char* shader, engine::Color color) {
    auto material = engine::Material::Create(shader, color);
    material->name = name;
    return material;
}

}  // namespace

// Each call creates a fresh set of materials, so parts share them only when they are built from
// the same PartMaterials.
PartMaterials PartMaterials::Make() {
    PartMaterials m;
    m.hull = Lit("Hull", {0.88f, 0.88f, 0.86f, 1.0f});
    m.metal = Lit("Metal", {0.62f, 0.64f, 0.67f, 1.0f});
    m.darkMetal = Lit("Dark metal", {0.22f, 0.23f, 0.25f, 1.0f});
    m.nozzle = Lit("Nozzle", {0.30f, 0.27f, 0.25f, 1.0f});
    m.glass = Lit("Window", {0.16f, 0.28f, 0.42f, 1.0f});
    m.foil = Lit("Foil", {0.83f, 0.66f, 0.26f, 1.0f});
    m.rubber = Lit("Rubber", {0.08f, 0.08f, 0.09f, 1.0f});
    m.canopy = Lit("Canopy", {0.93f, 0.36f, 0.12f, 1.0f});
    m.plume = Glow("RCS plume", "Additive", {0.75f, 0.85f, 1.0f, 0.6f});
    m.flame = Glow("Flame", "Flame", {1.0f, 0.62f, 0.25f, 1.0f});
    m.pipe = Lit("Pipe", {0.55f, 0.57f, 0.6f, 1.0f});
    m.lampGlass = Glow("Lamp glass", "Unlit", {1.0f, 0.95f, 0.78f, 1.0f});
    m.solarCell = Lit("Solar cell", {0.08f, 0.12f, 0.32f, 1.0f});
    return m;
}

// The lambda uses root_, so root_ has to be initialised before part_. Deactivating the root comes
// before AddComponent, or Part would wake with none of the sheet's values.
PartMaker::PartMaker(engine::World& world, engine::Transform* parent, const PartSheet& sheet)
    : sheet_(sheet), root_(world.CreateGameObject(sheet.name, parent)), part_([this]() -> Part& {
          root_.SetActive(false);  // components wake up at Finish, with their values set
          return root_.AddComponent<Part>();
      }()) {
    root_.setTag(kPartTag);
    root_.setLayer(kPartLayer);
    part_.displayName = sheet.displayName;
    part_.Width = sheet.width;
    part_.Height = sheet.height;
    part_.Depth = sheet.depth;
    part_.Mass = sheet.mass;
    part_.maximumTemperature = sheet.maxTemperature;
    part_.collisionResistance = sheet.collisionResistance;
    // The order of creation fixes the child indices: collider 0, model 1, and then the pipes at 2
    // if Node is called. IconShapesOf skips child 0 as the collider.
    collider_ = &world.CreateGameObject("Collider", &root_.transform());
    collider_->setLayer(kPartLayer);
    model_ = &world.CreateGameObject("Model", &root_.transform());
    model_->setLayer(kPartLayer);
}

void PartMaker::Collider(const std::shared_ptr<engine::Mesh>& unitMesh) {
    auto& collider = collider_->AddComponent<engine::MeshCollider>();
    collider.SetMesh(unitMesh->vertices(), unitMesh->triangles());
    // A depth of zero or less means as deep as wide. Width 2, height 3 and depth 0 give the scale
    // (2, 3, 2); on the prism of UnitPrismCollider, with radius 1 and height 2, that makes a
    // radius of 2 and a height of 6.
    const float depth = sheet_.depth > 0.0f ? sheet_.depth : sheet_.width;
    collider_->transform().setLocalScale({sheet_.width, sheet_.height, depth});
}

engine::MeshRenderer& PartMaker::Shape(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                       std::shared_ptr<engine::Material> material, const engine::Vector3& position,
                                       const engine::Quaternion& rotation, const engine::Vector3& scale,
                                       engine::Transform* parent) {
    // Without a parent the shape goes under the model object, whereas Empty falls back to the root
    // and so takes up a child index there.
    engine::GameObject& object = root_.world().CreateGameObject(name, parent ? parent : &model());
    object.setLayer(kPartLayer);
    object.transform().SetLocalPositionAndRotation(position, rotation);
    object.transform().setLocalScale(scale);
    object.AddComponent<engine::MeshFilter>(std::move(mesh));
    return object.AddComponent<engine::MeshRenderer>(std::move(material));
}

engine::GameObject& PartMaker::Empty(const std::string& name, const engine::Vector3& position,
                                     engine::Transform* parent) {
    engine::GameObject& object = root_.world().CreateGameObject(name, parent ? parent : &root_.transform());
    object.setLayer(kPartLayer);
    object.transform().setLocalPosition(position);
    return object;
}

pipeManager& PartMaker::Node(std::vector<engine::Vector3> origins, std::vector<engine::Vector3> ends) {
    ENGINE_ASSERT(root_.transform().childCount() == 2,
                  "a part's node comes before any other child of its root, so its pipes are child 2");
    // The new object becomes child 2. An earlier call of Empty without a parent would already have
    // taken that place, which the assertion above catches.
    Empty("Pipes");
    return root_.AddComponent<pipeManager>(std::move(origins), std::move(ends));
}

// Part keeps a plain pointer to the renderer for resizing and, if paintable, for painting, so the
// shape must stay alive as long as the part uses it. With paintable false the colour settings are
// left as they were.
void PartMaker::Resizable(engine::MeshRenderer& shape, bool paintable, bool adjustUVs) {
    part_.adaptModel = true;
    part_.AdaptMesh = &shape;
    part_.adjustUVs = adjustUVs;
    if (paintable) {
        part_.colorable = true;
        part_.TankColor = &shape;
    }
}

void PartMaker::States(int32_t count, bool stageable, bool allowReturn, bool chooseInitial) {
    part_.numberOfStates = count;
    part_.stageable = stageable;
    part_.allowReturnStates = allowReturn;
    part_.changeInateState = chooseInitial;
}

// Call this last: the components wake here and see only the values set up to now.
engine::GameObject& PartMaker::Finish() {
    root_.SetActive(true);
    return root_;
}

// An open tube of radius 1 from y = 0 to y = 2, without caps. segments must be at least 1, as the
// angle is divided by it.
std::shared_ptr<engine::Mesh> ShroudBaseMesh(int segments) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Interstage base";
    std::vector<engine::Vector3> vertices, normals;
    std::vector<engine::Vector2> uv;
    std::vector<int> triangles;
    // Runs one column past the last segment: the first and last columns share a position but need
    // u = 0 and u = 1 for the texture to close. With 8 segments that makes 18 vertices.
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        const float a = 2.0f * engine::Mathf::PI * u;
        const engine::Vector3 n{std::cos(a), 0.0f, std::sin(a)};
        vertices.push_back({n.x, 0.0f, n.z});
        vertices.push_back({n.x, 2.0f, n.z});
        normals.push_back(n);
        normals.push_back(n);
        uv.push_back({u, 0.0f});
        uv.push_back({u, 1.0f});
    }
    for (int i = 0; i < segments; ++i) {
        // Each column holds a bottom and a top vertex, so segment 1 uses 2, 3, 4 and 5. In this
        // order the cross product of a triangle's edges points outwards.
        const int bl = 2 * i, tl = bl + 1, br = bl + 2, tr = bl + 3;
        triangles.insert(triangles.end(), {bl, tl, tr, bl, tr, br});
    }
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setUv(std::move(uv));
    mesh->setTriangles(std::move(triangles));
    return mesh;
}

// Sweeps a profile through half a turn, giving (rings + 2) * (segments + 1) vertices. The sides at
// z = 0 stay open, and both counts must be at least 1.
std::shared_ptr<engine::Mesh> FairingHalfMesh(int segments, int rings) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Fairing half";
    // The profile: radius at each height, a cylinder up to y = 0.2, then an ogive closing at y = 1.
    std::vector<std::pair<float, float>> profile = {{-1.0f, 1.0f}, {0.2f, 1.0f}};
    // Starts at 1 because t = 0 would repeat the cylinder's upper edge, height 0.2 and radius 1.
    for (int r = 1; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        // At t = 0.6 the height is 0.68 and the radius 0.8 * 0.98 + 0.02 * 0.4 = 0.792; at t = 1
        // the radius is 0 and the nose closes. The max keeps rounding from putting a negative
        // number under the root.
        profile.push_back({0.2f + 0.8f * t, std::sqrt(std::max(0.0f, 1.0f - t * t)) * 0.98f + 0.02f * (1.0f - t)});
    }
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    for (size_t p = 0; p < profile.size(); ++p)
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float a = engine::Mathf::PI * u;  // 0..pi: the half with z >= 0
            vertices.push_back({std::cos(a) * profile[p].second, profile[p].first, std::sin(a) * profile[p].second});
            uv.push_back({u, (profile[p].first + 1.0f) * 0.5f});
        }
    std::vector<int> triangles;
    const int row = segments + 1;
    for (int p = 0; p + 1 < static_cast<int>(profile.size()); ++p)
        for (int i = 0; i < segments; ++i) {
            // Rows lie one after another, row vertices each. With 8 segments, p = 1 and i = 2 give
            // bl 11, br 12, tl 20 and tr 21. In the last row tl and tr coincide, so one triangle
            // of each pair there has no area.
            const int bl = p * row + i, br = bl + 1, tl = bl + row, tr = tl + 1;
            triangles.insert(triangles.end(), {bl, tl, tr, bl, tr, br});
        }
    mesh->setVertices(std::move(vertices));
    mesh->setUv(std::move(uv));
    mesh->setTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<engine::Mesh> UnitPrismCollider(int sides) { return part_meshes::Prism(sides, 1.0f, 2.0f); }

namespace part_meshes {
namespace {

// One cache per kind of mesh, keyed by the arguments.
template <class... Args>
std::shared_ptr<engine::Mesh> Cached(std::shared_ptr<engine::Mesh> (*make)(Args...), Args... args) {
    // The static map belongs to the argument types, not to the function passed in. The wrappers
    // below all differ in their type lists; a new builder with the same list as another would
    // share its map and could get the other's mesh for equal arguments.
    static std::map<std::tuple<Args...>, std::shared_ptr<engine::Mesh>> cache;
    auto& mesh = cache[std::make_tuple(args...)];
    if (!mesh) mesh = make(args...);
    // Every caller with equal arguments gets the same object, so changing a returned mesh changes
    // it for all parts that use it.
    return mesh;
}

// Takes the size as three floats because the arguments become the key of an ordered map, and
// floats in a tuple can be compared as they are.
std::shared_ptr<engine::Mesh> MakeCube(float x, float y, float z) { return engine::MeshBuilders::Cube({x, y, z}); }

}  // namespace

std::shared_ptr<engine::Mesh> Cube(const engine::Vector3& size) { return Cached(&MakeCube, size.x, size.y, size.z); }
std::shared_ptr<engine::Mesh> Sphere(float radius, int segments, int rings) {
    return Cached(&engine::MeshBuilders::Sphere, radius, segments, rings);
}
std::shared_ptr<engine::Mesh> Cylinder(float radius, float height, int segments) {
    return Cached(&engine::MeshBuilders::Cylinder, radius, height, segments);
}
std::shared_ptr<engine::Mesh> Cone(float bottomRadius, float topRadius, float height, int segments) {
    return Cached(&engine::MeshBuilders::Cone, bottomRadius, topRadius, height, segments);
}
std::shared_ptr<engine::Mesh> Prism(int sides, float radius, float height) {
    return Cached(&engine::MeshBuilders::Prism, sides, radius, height);
}
std::shared_ptr<engine::Mesh> FlatShaded(const std::shared_ptr<engine::Mesh>& mesh) {
    static std::map<const engine::Mesh*, std::shared_ptr<engine::Mesh>> cache;  // sources live in the caches above
    // The key is the source's address, so the source has to outlive this cache: if it were freed,
    // a new mesh at the same address would get the old result.
    auto& flat = cache[mesh.get()];
    if (!flat) flat = engine::MeshBuilders::FlatShaded(*mesh);
    return flat;
}

}  // namespace part_meshes

}  // namespace orvanta
