#pragma once
// The mesh a MeshRenderer on the same object draws.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)), own_(false) {}

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        own_ = false;
    }
    // This filter's own copy of the mesh, made on the first call (an empty mesh when there is
    // none), so changing it changes no other object.
    Mesh& mesh();

private:
    std::shared_ptr<Mesh> mesh_;
    bool own_ = false;
};

}  // namespace engine
