#pragma once
// One face of a planet's terrain: the planet is a cube whose six faces are pushed out onto a
// sphere, and each face is refined as a quadtree around the focused vehicle, one mesh per level of
// detail. Every surface point is lifted by the height map, modulated by three octaves of simplex
// noise and flattened around the launch sites. A rebuild is a routine that does a limited amount of
// work per frame; the old meshes stay on screen until all new ones replace them together. Mesh
// vertices are stored relative to the vehicle, so single-precision positions stay exact near it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/DoubleVector.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/surface/FlatSpot.h"
#include "game/surface/HeightMap.h"

namespace engine::ui {
class Text;
}

namespace orvanta {

class TerrainFF : public engine::Component {
public:
    // Seam columns: the two sides of the line where the longitude wraps around.
    static constexpr double kSeamWest = 0.4999989867210388;
    static constexpr double kSeamEast = 0.5000010132789612;
    // The octave weights in single precision.
    static constexpr double kOctave12 = 0.4000000059604645;
    static constexpr double kOctave3 = 0.20000000298023224;

    engine::DoubleVector3 localUp;
    engine::DoubleVector3 axisA, axisB;
    std::vector<std::shared_ptr<engine::Mesh>> mesh;  // one per level, the current ones
    int resolution = 32;
    std::shared_ptr<const HeightMap> hMap;  // none: height 0 everywhere
    std::shared_ptr<const HeightMap> dMap;  // stored, not read
    float tilingFrequency = 1.0f;           // stored, not read
    double scale = 0.0;                     // stored, not read
    double dScale = 0.0;                    // stored, not read
    double hScale = 0.0;
    double nScale = 0.0;
    float frequency = 1.0f;
    bool calculateNormals = false;
    bool hascollider = true;
    std::vector<FlatSpot> flatSpots;  // level ground around the launch sites
    bool ready = true;
    int lastVertexCount = 0;
    float lastUpdateTime = 0.0f;  // s
    int lastLODDepth = 0;
    engine::Ref<engine::ui::Text> pacText;
    // The planet's six faces (this one among them): a square on a face's border asks the face
    // across it whether its neighbour there was refined.
    std::vector<engine::Ref<TerrainFF>> planetFaces;

    // Sets up the face: the values, one child object "lod<k>" per level (layer 12, a renderer with
    // its own copy of `material`; the deepest level with a static mesh collider when `hascollider`)
    // and the axes spanning the face. `tree` names the face's object (stored, not read).
    void Parameters(int res, const engine::DoubleVector3& localUpAxis, std::shared_ptr<const HeightMap> hm,
                    std::shared_ptr<const HeightMap> dm, float tf, double s, float freq, double hScaleValue,
                    double dScaleValue, const std::string& tree, engine::GameObject& tr, bool calcnormals,
                    bool collider, int lodNumber, double nScaleValue, const std::shared_ptr<engine::Material>& material);

    // The unit-sphere point of face coordinates (x, y), each in [0, 1].
    engine::DoubleVector3 PointInSphere(double x, double y) const;
    // The height offset of a unit-sphere point p: the surface point in radius units is p + PlanetTerrain(p).
    engine::DoubleVector3 PlanetTerrain(const engine::DoubleVector3& p) const;
    // The relative height of p (0 at planetSize, 1 at planetSize (1 + hScale)) before flattening.
    double MapHeight(const engine::DoubleVector3& p) const;
    // The same from its longitude and latitude (radians), already known.
    double MapHeightAt(const engine::DoubleVector3& p, double longitude, double latitude) const;
    // A relative height s at p, made level around the flat spots.
    double Flatten(const engine::DoubleVector3& p, double s) const;
    // The surface point q + PlanetTerrain(q) of a unit-sphere point, with its texture coordinates.
    engine::DoubleVector3 Lift(const engine::DoubleVector3& q, engine::Vector2* uv) const;
    // Bilinear brightness at pixel coordinates (xf, yf), wrapping around the map.
    static float newGetPixel(double xf, double yf, const HeightMap& map);
    static engine::DoubleVector3 Lerp(const engine::DoubleVector3& v1, const engine::DoubleVector3& v2, double t) {
        return v1 * (1.0 - t) + v2 * t;
    }

    // The rebuild of all levels, a routine that pauses whenever the frame's work is done.
    // Positions are planet-centred metres; pWorldPos is not read. Vehicle positions and velocities
    // that are not finite start nothing.
    engine::Routine ConstructMesh(int res, int lodres, std::vector<double> lodDistance, double radius,
                                  engine::Vector3 pWorldPos, engine::DoubleVector3 pRelativePos, bool forceLOD0,
                                  engine::DoubleVector3 playerVelocity);

    // The work allowed per frame: basePacLimit, raised for a vehicle low over the middle of this
    // face by how fast it comes down, and the full 5000 when it is below half the deepest level's
    // distance before that level exists.
    static int WorkLimit(int basePacLimit, const engine::DoubleVector3& localUpAxis,
                         const engine::DoubleVector3& startPosition, const engine::DoubleVector3& currentPosition,
                         const engine::DoubleVector3& currentVelocity, double radius, double deepestLodDistance,
                         int lastDepth, int levels);

    // The level objects, shallowest first.
    const std::vector<engine::Ref<engine::GameObject>>& levelObjects() const { return levels_; }

    // Hands the sun's direction to every level's material as "_LightDir".
    void Update() override;
    // A rebuild stops with the face's object; the face is then ready for the next one (the meshes
    // of the last finished rebuild stay).
    void OnDisable() override { ready = true; }

    // The face and the cell of a level's grid (whole-number units of 1 / ressum) that the cell
    // (x, y) of this face's grid stands for; outside this face it is the cell on the face across
    // the border. Null owner: no face there.
    struct GridCell {
        const TerrainFF* owner;
        long long x, y;
    };
    GridCell CellAt(long long x, long long y, long long ressum) const;

private:
    // The work counter of one rebuild and what its limit is worked out from.
    struct Work {
        int pac;
        int basePacLimit;
        int pacLimit;
        float updateTime;  // s the rebuild has taken so far
        engine::DoubleVector3 start;
        double radius;
        double deepestLodDistance;
        int levels;
    };
    // The limit for the vehicle as it is now.
    void ApplyLimit(Work& work);
    // Ends this frame's work: the rebuild goes on in the next frame with a fresh count and limit.
    engine::Routine Pause(Work& work);

    std::vector<engine::Ref<engine::GameObject>> levels_;
    engine::Ref<engine::GameObject> sunLight_;
};

}  // namespace orvanta
