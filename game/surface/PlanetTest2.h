#pragma once
// A planet's terrain driver, on the terrain object (its parent's parent is the planet object). It
// builds the six faces of the cube-sphere and rebuilds them around the focused vehicle whenever the
// vehicle has moved 10 m, while the vehicle is closer than UpdateDistance. Another body's terrain
// nearby stays at its first level. While the terrain is shown it stands in for the planet's plain
// sphere model.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "game/surface/HeightMap.h"
#include "game/surface/TerrainFF.h"

namespace orvanta {

class PlanetTest2 : public engine::Component {
public:
    int Resolution = 32;     // vertices per side of the single square of the first level
    int LODResolution = 8;   // vertices per side of a square of every deeper level
    double UpdateDistance = 1000000.0;  // m
    bool Collider = true;
    bool CalculateNormals = false;
    std::shared_ptr<const HeightMap> hMap2;
    double nScale = 0.0;
    double hScale = 0.0;
    float frequency = 1.0f;
    double planetSize = 0.0;             // m, the radius of height 0
    std::vector<double> lodDistance;     // m, one per level
    std::shared_ptr<engine::Material> surfaceMat;
    std::shared_ptr<const HeightMap> DetailMap;  // passed to the faces, not read
    double dScale = 0.0;
    float TilingFrequency = 1.0f;
    std::vector<FlatSpot> flatSpots;     // level ground around the launch sites

    std::vector<engine::Ref<TerrainFF>> terrainFaces;
    engine::Vector3 lastUpdatePos;       // the vehicle relative to the terrain object at the last rebuild

    static constexpr double kRebuildDistance = 10.0;  // m the vehicle moves before a rebuild
    // The faces' outward axes, in the order they are made.
    static const std::array<engine::DoubleVector3, 6>& FaceAxes();

    void Awake() override { Initializer(); }
    void Start() override;
    void Update() override;

    // Builds the six faces "mesh0".."mesh5" under this object.
    void Initializer();
    // Starts a rebuild of every ready face when the focused vehicle has moved far enough.
    // Vehicle positions or velocities that are not finite start none.
    void GenerateMesh();
    // The planet object this terrain belongs to (its parent's parent), or null.
    engine::GameObject* planet() const;
    // Whether any face has been built.
    bool built() const;

private:
    bool VehicleNear() const;
    // The plain sphere under the terrain is hidden while the terrain is shown.
    void ShowTerrain(bool show);
    int shown_ = -1;  // unknown until the first call
};

}  // namespace orvanta
