/*
 * Builds a flat disc as one centre vertex, then rings of equal vertex count, joined by a fan in
 * the middle and by quads of two triangles further out. The vertex order set by the first loop is
 * what the index formula relies on.
 */
#include "game/surface/SeaPatchMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

namespace orvanta {

std::shared_ptr<engine::Mesh> SeaPatchMesh(float radius, int rings, int segments) {
    // Zero would divide by zero below, and three segments are the fewest that enclose an area.
    rings = std::max(rings, 1);
    segments = std::max(segments, 3);
    std::vector<engine::Vector3> vertices{engine::Vector3::zero()};
    std::vector<engine::Vector3> normals{engine::Vector3::up()};
    std::vector<engine::Vector2> uv{{0.5f, 0.5f}};
    for (int ring = 1; ring <= rings; ++ring) {
        // Spacing grows linearly: ring i at radius (i / rings)^2.
        const float t = static_cast<float>(ring) / static_cast<float>(rings);
        // With the default arguments the first ring lies at 3.75 m, and the last gap is about 1496
        // m wide.
        const float r = radius * t * t;
        for (int s = 0; s < segments; ++s) {
            const float a = 2.0f * engine::Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            vertices.push_back({std::sin(a) * r, 0.0f, std::cos(a) * r});
            normals.push_back(engine::Vector3::up());
            uv.push_back({0.5f + 0.5f * std::sin(a) * t * t, 0.5f + 0.5f * std::cos(a) * t * t});
        }
    }
    std::vector<int> triangles;
    // Vertex 0 is the centre, hence the 1. The remainder closes the ring: with 256 segments, at(1,
    // 256) is at(1, 0), vertex 1.
    auto at = [segments](int ring, int s) { return 1 + (ring - 1) * segments + (s % segments); };
    for (int s = 0; s < segments; ++s) triangles.insert(triangles.end(), {0, at(1, s), at(1, s + 1)});
    for (int ring = 1; ring < rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            // Inner a and d, outer b and c; both triangles turn the same way as the fan.
            const int a = at(ring, s), b = at(ring + 1, s), c = at(ring + 1, s + 1), d = at(ring, s + 1);
            triangles.insert(triangles.end(), {a, b, c, a, c, d});
        }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "SeaPatch";
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setUv(std::move(uv));
    mesh->setTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace orvanta
