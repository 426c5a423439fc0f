#pragma once
// Draws the mesh of the MeshFilter on the same object, one material per submesh.
#include "engine/core/Object.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> material) { setSharedMaterial(std::move(material)); }

    Bounds bounds() const override;
    bool PrepareDraw(const Camera& camera, DrawItem& item) override;

private:
    const Mesh* FindMesh() const;
    mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
