/*
 * Builds a square grid mesh from the height map once at start and hangs it on a child object with
 * its own renderer. Fields changed afterwards do not reach the mesh already built.
 */
#include "game/surface/HeightmapTerrain.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace orvanta {

void HeightmapTerrain::Start() {
    constexpr int n = kSize;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uvs;
    vertices.reserve(n * n);
    uvs.reserve(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Without a map the ground is flat at height 0. A map smaller than the grid repeats,
            // because Brightness wraps its coordinates.
            const float height = hMap ? scale * hMap->Brightness(i, j) : 0.0f;
            vertices.emplace_back(static_cast<float>(i), height, static_cast<float>(j));
            uvs.emplace_back(static_cast<float>(i), static_cast<float>(j));
        }
    std::vector<int> triangles;
    triangles.reserve(static_cast<std::size_t>(n - 1) * (n - 1) * 6);
    for (int i = 1; i < n; ++i)
        for (int j = 1; j < n; ++j) {
            const int b = n * i + j;
            // Two triangles, wound the same way round, fill the cell whose far corner is b. For i
            // = 1 and j = 1, b is 257 and they are 257, 256, 0 and 0, 1, 257.
            triangles.insert(triangles.end(), {b, b - 1, b - n - 1, b - n - 1, b - n, b});
        }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "ProcPlane";
    mesh->setVertices(std::move(vertices));
    mesh->setUv(std::move(uvs));
    mesh->setTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    engine::GameObject& plane = world().CreateGameObject("ProcPlane", &transform());
    plane.transform().setLocalPosition(engine::Vector3::zero());
    plane.AddComponent<engine::MeshFilter>(std::move(mesh));
    plane.AddComponent<engine::MeshRenderer>(material ? material : engine::Material::Create("Lit"));
}

}  // namespace orvanta
