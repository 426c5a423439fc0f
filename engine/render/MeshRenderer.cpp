/*
 * Draws the mesh of a sibling filter, found on demand and kept, under the object's current matrix.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/BoundsMath.h"

namespace engine {

const Mesh* MeshRenderer::FindMesh() const {
    // Searched again on each call until one is found, so a filter added later is still picked up.
    if (!filter_) filter_ = gameObject().GetComponent<MeshFilter>();
    return filter_ ? filter_->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* mesh = FindMesh();
    if (!mesh) return Bounds(transform().position(), Vector3::zero());
    return TransformBounds(mesh->bounds(), transform().localToWorldMatrix());
}

bool MeshRenderer::PrepareDraw(const Camera&, DrawItem& item) {
    item.mesh = FindMesh();
    if (!item.mesh || item.mesh->vertexCount() == 0) return false;
    item.localToWorld = transform().localToWorldMatrix();
    return true;
}

}  // namespace engine
