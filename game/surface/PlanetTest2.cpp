/*
 * Keeps a body's ground meshed around the focused vehicle and decides which is drawn, the terrain
 * or the body's plain sphere. Initializer makes the six face builders. Update then tests the
 * distance, lets GenerateMesh start a rebuild on the ready faces, and passes the outcome to
 * ShowTerrain. Two pieces of state hold back repeated work: lastUpdatePos limits how often
 * rebuilds start, and shown_ limits the switching of renderers to real changes.
 */
#include "game/surface/PlanetTest2.h"

#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"

namespace orvanta {

using engine::DoubleVector3;

const std::array<DoubleVector3, 6>& PlanetTest2::FaceAxes() {
    static const std::array<DoubleVector3, 6> axes = {DoubleVector3(0, 1, 0),  DoubleVector3(0, -1, 0),
                                                      DoubleVector3(-1, 0, 0), DoubleVector3(1, 0, 0),
                                                      DoubleVector3(0, 0, 1),  DoubleVector3(0, 0, -1)};
    return axes;
}

void PlanetTest2::Initializer() {
    terrainFaces.clear();
    engine::World& w = world();
    // Name and axis come from the same index, so mesh0 faces +y and mesh5 faces -z.
    for (int i = 0; i < 6; ++i) {
        engine::GameObject& face = w.CreateGameObject("mesh" + std::to_string(i), &transform());
        face.transform().setLocalPosition(engine::Vector3::zero());
        face.transform().setLocalScale(engine::Vector3::one());
        face.setLayer(12);
        auto& builder = face.AddComponent<TerrainFF>();
        builder.flatSpots = flatSpots;
        builder.Parameters(Resolution, FaceAxes()[i], hMap2, DetailMap, TilingFrequency, nScale, frequency, hScale,
                           dScale, face.name(), face, CalculateNormals, Collider, static_cast<int>(lodDistance.size()),
                           nScale, surfaceMat);
        terrainFaces.emplace_back(&builder);
    }
    // Needs its own loop, because the list is complete only after the sixth face. Each face
    // receives all six, itself included.
    for (const engine::Ref<TerrainFF>& face : terrainFaces) face->planetFaces = terrainFaces;
    ShowTerrain(false);
}

engine::GameObject* PlanetTest2::planet() const {
    const engine::Transform* parent = transform().parent();
    const engine::Transform* grandParent = parent ? parent->parent() : nullptr;
    return grandParent ? &grandParent->gameObject() : nullptr;
}

// One face with a positive lastLODDepth is enough.
bool PlanetTest2::built() const {
    for (const engine::Ref<TerrainFF>& face : terrainFaces)
        if (const TerrainFF* f = face.get(); f && f->lastLODDepth > 0) return true;
    return false;
}

// Having no focused vehicle counts as far away.
bool PlanetTest2::VehicleNear() const {
    const engine::GameObject* vehicle = RocketManagement::RocketFocused.get();
    if (!vehicle) return false;
    const engine::Vector3 offset = vehicle->transform().position() - transform().position();
    return static_cast<double>(offset.magnitude()) < UpdateDistance;
}

// Far bodies keep their spheres: their terrain is not built at all.
void PlanetTest2::Start() {
    if (VehicleNear()) GenerateMesh();
}

void PlanetTest2::Update() {
    const bool near = VehicleNear();
    if (near) GenerateMesh();
    // Being near is not enough: until a face is built the plain sphere stays, so the body keeps a
    // visible surface meanwhile.
    ShowTerrain(near && built());
}

void PlanetTest2::GenerateMesh() {
    const engine::GameObject* vehicle = RocketManagement::RocketFocused.get();
    if (!vehicle) return;
    const PartGravity* body = vehicle->GetComponent<PartGravity>();
    if (!body || !body->position.isFinite() || !body->totalVelocity.isFinite()) return;
    const engine::Vector3 worldPosition = vehicle->transform().position();
    // Taken relative to the terrain object, so a shift that moves body and vehicle together does
    // not count as travel.
    const engine::Vector3 relative = worldPosition - transform().position();
    // Comparisons with NaN are false, so a NaN would pass the distance test below and, once stored
    // in lastUpdatePos, let every later call through too.
    if (!std::isfinite(relative.x) || !std::isfinite(relative.y) || !std::isfinite(relative.z)) return;
    // Measured from the last rebuild, not the last frame: two moves of 6 m in the same direction
    // make 12 m and start one.
    if (static_cast<double>((relative - lastUpdatePos).magnitude()) < kRebuildDistance) return;
    lastUpdatePos = relative;
    const bool forceLOD0 = RocketManagement::NearestPlanet.get() != planet();
    for (const engine::Ref<TerrainFF>& face : terrainFaces) {
        TerrainFF* f = face.get();
        if (!f || !f->ready) continue;
        f->StartRoutine(f->ConstructMesh(Resolution, LODResolution, lodDistance, planetSize, worldPosition,
                                         body->position, forceLOD0, body->totalVelocity));
    }
}

void PlanetTest2::ShowTerrain(bool show) {
    // shown_ begins at -1, which equals neither 0 nor 1, so the first call takes effect whichever
    // state it asks for.
    if (shown_ == static_cast<int>(show)) return;
    shown_ = show;
    for (const engine::Ref<TerrainFF>& face : terrainFaces)
        if (TerrainFF* f = face.get())
            for (const engine::Ref<engine::GameObject>& level : f->levelObjects())
                if (engine::GameObject* object = level.get())
                    if (auto* renderer = object->GetComponent<engine::Renderer>()) renderer->setEnabled(show);
    // The sphere gets the opposite state; if a link on the way to its renderer is missing, it is
    // left as it is.
    if (engine::GameObject* body = planet())
        if (const CelestialBody* celestial = body->GetComponent<CelestialBody>())
            if (engine::GameObject* model = celestial->Model.get())
                if (auto* renderer = model->GetComponent<engine::Renderer>()) renderer->setEnabled(!show);
}

}  // namespace orvanta
