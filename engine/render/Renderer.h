#pragma once
// Base of everything a camera draws: materials (shared, or the renderer's own copy), world
// bounds for culling, and the geometry to draw for one camera. A renderer is drawn while it is
// enabled and its object is active, by the cameras whose culling mask holds the object's layer.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"

namespace engine {

class Camera;
class Mesh;

class Renderer : public Component {
public:
    ~Renderer() override;

    // The first material; setting it replaces the first entry (and drops an own copy there).
    const std::shared_ptr<Material>& sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    // One material per submesh; a submesh without one is not drawn. With no material at all
    // the renderer draws with a plain white "Lit" material.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of its first material, made on the first call; later changes to
    // the shared material no longer reach it, and its changes reach no other renderer.
    Material& material();
    // Own copies of every material, made as material() makes the first.
    std::vector<Material*> materials();
    // The material that draws a submesh, or null when it has none.
    const Material* MaterialFor(int submesh) const;

    // World-space box around what the renderer draws.
    virtual Bounds bounds() const = 0;

    // What to draw for one camera: a mesh and its local-to-world matrix. False draws nothing.
    struct DrawItem {
        const Mesh* mesh = nullptr;
        Matrix4x4 localToWorld = Matrix4x4::identity();
    };
    virtual bool PrepareDraw(const Camera& camera, DrawItem& item) = 0;

protected:
    Renderer();

private:
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> own_;  // materials_[i] is this renderer's own copy
};

}  // namespace engine
