#pragma once
// The fuel-flow node of a part (tanks, solid-fuel tanks, engines and pipe-carrying parts), and
// the tube a pipe is drawn with. A pipe runs from a pipe origin of one part to a pipe end point of
// another; both lists are fixed points in the part's own frame, given by its catalogue entry. The
// links are kept on both sides, as in the design record (see Piping in DesignRecord.h).
//
// Only nodes that are neither tanks, engines nor solid-fuel tanks carry pipe origins: their
// start-up makes one pipe renderer per origin, under the part's third child, and pipe i of such a
// node is its i-th renderer.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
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

// The links of one kind of pipe point of a part: one entry per point, 0 for "no link". The count
// is fixed when the node is made, from the part's points, so no index can reach past them: an
// index the part does not have reads as 0 and is refused on writing.
class PipeLinks {
public:
    explicit PipeLinks(size_t count = 0) : links_(count, 0) {}
    PipeLinks(const PipeLinks&) = default;
    PipeLinks& operator=(const PipeLinks&) = delete;  // a part's count of points never changes

    size_t size() const { return links_.size(); }
    bool contains(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < links_.size(); }
    // The link at the index; 0 for an index the part does not have.
    int32_t Get(int32_t index) const { return contains(index) ? links_[static_cast<size_t>(index)] : 0; }
    // Writes the link at the index; false, and nothing written, for an index the part does not have.
    bool Set(int32_t index, int32_t value);
    // Every link becomes 0.
    void Clear();
    // Takes a list of a design record: entries past the count are dropped, missing ones are 0.
    // Whether the list had exactly one entry per point.
    bool Assign(const std::vector<int32_t>& list);
    // The links as a plain list, as design records keep them.
    std::vector<int32_t> ToList() const { return links_; }

    std::vector<int32_t>::const_iterator begin() const { return links_.begin(); }
    std::vector<int32_t>::const_iterator end() const { return links_.end(); }

private:
    std::vector<int32_t> links_;
};

class pipeManager : public engine::Component {
public:
    // A node without pipe points (engines, tanks fed only by what they are attached to).
    pipeManager() = default;
    // A node with its pipe points, in the part's frame: pipes start at the origins and arrive at
    // the end points. The points, and so the number of links, are fixed from here on.
    pipeManager(std::vector<engine::Vector3> origins, std::vector<engine::Vector3> ends)
        : originPipe(std::move(origins)), endPipe(std::move(ends)) {}

    bool typeOfTank = false;       // a liquid tank
    bool typeOfSolidTank = false;  // a solid-fuel tank
    bool typeOfEngine = false;
    bool attachedToTank = false;   // read by the pipe-linking rules
    bool connectTankAbove = false;
    std::shared_ptr<engine::Material> pipeMaterial;
    std::shared_ptr<engine::Material> pivotMaterial;
    const std::vector<engine::Vector3> originPipe;  // m, pipe origins, in the part's frame
    const std::vector<engine::Vector3> endPipe;     // m, pipe end points, in the part's frame
    std::vector<engine::Ref<Pipe>> pipeConstructor;  // one per pipe origin
    // The links, as in the design record (Piping): for each origin i the id of the part its pipe
    // ends at and the index of the end point there; for each end point j the id of the part whose
    // pipe arrives and the index of that pipe's origin there.
    PipeLinks originPipeEnd_id{originPipe.size()};
    PipeLinks endPipeOrigin_id{endPipe.size()};
    PipeLinks originPipeEnd_pipemanager_id{originPipe.size()};
    PipeLinks endPipeOrigin_pipemanager_id{endPipe.size()};
    FluidContent fluidContent;  // the node's own content
    // The nodes this node shares its content with (their contents are reached through them), and
    // their parts' capacities when the lists were built.
    std::vector<engine::Ref<pipeManager>> connectedPipeManagers;
    std::vector<float> connectedTankVolume;  // m^3
    engine::Ref<Part> partComponent;

    // Whether start-up gives this node pipe renderers.
    bool carriesPipes() const { return !typeOfTank && !typeOfEngine && !typeOfSolidTank; }

    void Awake() override;
    // For a node that carries pipes: every link becomes 0 and every origin gets its pipe renderer
    // "pipeRenderer" (made once; a second start-up of the same node reuses them).
    void StartPipe();
    // Rebuilds the list of nodes this one shares with: the parts its pipes lead to, then the
    // parts it is attached to, within the same vehicle, that have a node of the same fluid and are
    // not engines. Engine nodes keep empty lists.
    void UpdateConnectedPipeManagers();
    // The nodes that rule picks, in list order (a node both piped and attached comes twice).
    std::vector<pipeManager*> SharingNodes() const;
    // The same, with the vehicle's part of an id found by partWithId (a caller that already holds
    // the vehicle's parts by id; null: no such part).
    std::vector<pipeManager*> SharingNodes(const std::function<engine::GameObject*(int32_t id)>& partWithId) const;
    // The part's mass: its dry mass at its current size plus the content's mass.
    void updateMass();
    // Sharing: brings this node and each node it shares with to one fill ratio, pair by pair in
    // list order (the pair's contents split in proportion to their capacities), then updates the
    // masses. Run every frame; allocates nothing.
    void Share();
    void Update() override { Share(); }
    // Draws propellant of formula cm at FlowRate kg/s for this frame: delivers at most the mass
    // left (a tank holding less than one second of demand delivers a falling share), removes the
    // delivered mass times the frame time and returns the fraction of the demand met, 0 to 1.
    // Another formula or a zero demand gives 0 and changes nothing. The part's mass follows at the
    // next sharing pass.
    float Use(std::string_view cm, float FlowRate);
};

// The tube of one pipe, from PointA (the origin) to PointB, both in the owning part's frame.
class Pipe : public engine::Component {
public:
    engine::Ref<engine::MeshFilter> pipeMeshFilter;
    engine::Vector3 PointA;  // m
    engine::Vector3 PointB;  // m
    int32_t pipeFaceVertices = 6;  // vertices per ring
    float pipeWidth = 0.15f;       // m, tube radius

    void Awake() override;
    // Rebuilds the tube mesh; the owning part's mass and capacity follow the pipe's length.
    void ConnectPoints();
    // Removes the tube mesh.
    void DeletePipe();
};

}  // namespace orvanta
