#pragma once
// Catalogue icons drawn by the game itself: the visible meshes of a part template, seen from a
// three-quarter view, shaded by one light and fitted into a square picture with a transparent
// background. No graphics context is needed, so icons exist in every running mode.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
class GameObject;
}

namespace orvanta {

struct IconShape {
    const engine::Mesh* mesh = nullptr;
    engine::Matrix4x4 toPart = engine::Matrix4x4::identity();  // mesh space to the part's space
    engine::Color color = engine::Color::white();
};

// A size x size picture of the shapes (size in pixels, at least 8).
std::shared_ptr<engine::Texture2D> DrawIcon(const std::vector<IconShape>& shapes, int size);

// The shapes of every mesh renderer under the template (its collider child excluded), each in its
// material's colour.
std::vector<IconShape> IconShapesOf(const engine::GameObject& part);

// The catalogue sprite of a part template, `size` pixels square.
engine::Sprite MakePartIcon(const engine::GameObject& part, int size = 64);

}  // namespace orvanta
