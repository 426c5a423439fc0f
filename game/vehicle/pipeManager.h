#pragma once
// The fuel-flow node of a part (tanks, solid-fuel tanks, engines and pipe-carrying parts), and
// the tube a pipe is drawn with. A pipe runs from a pipe origin of one part to a pipe end point of
// another; both lists are fixed points in the part's own frame, given by its catalogue entry. The
// links are kept on both sides, as in the design record (see Piping in DesignRecord.h).
//
// Only nodes that are neither tanks, engines nor solid-fuel tanks carry pipe origins: their
// start-up makes one pipe renderer per origin, under the part's third child, and pipe i of such a
// node is its i-th renderer.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/vehicle/DesignRecord.h"

namespace engine {
class Material;
class MeshFilter;
}  // namespace engine

namespace orvanta {

class Part;
class Pipe;

class pipeManager : public engine::Component {
public:
    bool typeOfTank = false;       // a liquid tank
    bool typeOfSolidTank = false;  // a solid-fuel tank
    bool typeOfEngine = false;
    bool attachedToTank = false;   // read by the pipe-linking rules
    bool connectTankAbove = false;
    std::shared_ptr<engine::Material> pipeMaterial;
    std::shared_ptr<engine::Material> pivotMaterial;
    std::vector<engine::Vector3> originPipe;  // pipe origins, in the part's frame
    std::vector<engine::Vector3> endPipe;     // pipe end points, in the part's frame
    std::vector<engine::Ref<Pipe>> pipeConstructor;  // one per pipe origin
    std::vector<int32_t> originPipeEnd_id;
    std::vector<int32_t> endPipeOrigin_id;
    std::vector<int32_t> originPipeEnd_pipemanager_id;
    std::vector<int32_t> endPipeOrigin_pipemanager_id;
    FluidContent fluidContent;  // the node's own content
    // The nodes this node shares its content with (their contents are reached through them), and
    // their parts' capacities when the lists were built.
    std::vector<engine::Ref<pipeManager>> connectedPipeManagers;
    std::vector<float> connectedTankVolume;
    engine::Ref<Part> partComponent;

    // Whether start-up gives this node pipe renderers.
    bool carriesPipes() const { return !typeOfTank && !typeOfEngine && !typeOfSolidTank; }

    void Awake() override;
    // For a node that carries pipes: the four link arrays become zeros, one per origin and one
    // per end point, and every origin gets its pipe renderer "pipeRenderer" (made once; a second
    // start-up of the same node reuses them).
    void StartPipe();
    // Rebuilds the list of nodes this one shares with: the parts its pipes lead to, then the
    // parts it is attached to, within the same vehicle, that have a node of the same fluid and are
    // not engines. Engine nodes keep empty lists.
    void UpdateConnectedPipeManagers();
    // The part's mass: its dry mass at its current size plus the content's mass.
    void updateMass();
};

// The tube of one pipe, from PointA (the origin) to PointB, both in the owning part's frame.
class Pipe : public engine::Component {
public:
    engine::Ref<engine::MeshFilter> pipeMeshFilter;
    engine::Vector3 PointA;
    engine::Vector3 PointB;
    int32_t pipeFaceVertices = 6;  // vertices per ring
    float pipeWidth = 0.15f;       // m, tube radius

    void Awake() override;
    // Rebuilds the tube mesh; the owning part's mass and capacity follow the pipe's length.
    void ConnectPoints();
    // Removes the tube mesh.
    void DeletePipe();
};

}  // namespace orvanta
