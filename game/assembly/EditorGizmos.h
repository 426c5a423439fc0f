#pragma once
// Two helpers a part model or the editor may carry: a free rotation handle turned with the mouse
// (RuntimeTransformGizmo), and the touch highlight that lights the face of a part under the
// pointer (RayDraw).
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace orvanta {

class RuntimeTransformGizmo : public engine::Component {
public:
    static constexpr float kDegreesPerUnit = 5.0f;  // per unit of horizontal mouse movement
    bool turning = false;
    engine::Vector3 axis;  // world axis being turned about

    void Update() override;
};

class RayDraw : public engine::Component {
public:
    static constexpr engine::Color kLit{0.0f, 0.47f, 0.82f, 1.0f};

    void Awake() override;
    void Update() override;

    const std::shared_ptr<engine::Material>& material() const { return material_; }
    const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

private:
    void Clear();
    std::shared_ptr<engine::Material> material_;
    std::shared_ptr<engine::Mesh> mesh_;
    bool lit_ = false;
};

}  // namespace orvanta
