/*
 * Copies the mesh on the first call for write access, so later edits stay with this filter.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

Mesh& MeshFilter::mesh() {
    if (!own_) {
        mesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
        own_ = true;
    }
    return *mesh_;
}

}  // namespace engine
