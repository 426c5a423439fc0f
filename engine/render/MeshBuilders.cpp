#include "engine/render/MeshBuilders.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"

namespace engine::MeshBuilders {
namespace {

// Accumulates vertices and triangles, then hands over a finished mesh.
struct Builder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    int Add(const Vector3& p, const Vector3& n, const Vector2& t) {
        positions.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<int>(positions.size()) - 1;
    }
    // A quad from its corners as the viewer outside sees them: bottom-left, top-left, top-right,
    // bottom-right (clockwise, so it faces the viewer).
    void Quad(int bl, int tl, int tr, int br) { triangles.insert(triangles.end(), {bl, tl, tr, bl, tr, br}); }
    void Triangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }

    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        mesh->setVertices(std::move(positions));
        mesh->setNormals(std::move(normals));
        mesh->setUv(std::move(uv));
        mesh->setTriangles(std::move(triangles));
        mesh->RecalculateTangents();
        return mesh;
    }
};

// A point on the circle of radius r around y at angle a (radians), and its outward direction.
Vector3 Around(float a, float r, float y) { return {std::cos(a) * r, y, std::sin(a) * r}; }

// A disc cap at height y facing up (up = true) or down, mapped into the unit square.
void Cap(Builder& b, float radius, float y, int segments, bool up) {
    const Vector3 n = up ? Vector3::up() : Vector3::down();
    const int centre = b.Add({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    const int first = static_cast<int>(b.positions.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * Mathf::PI * i / segments;
        // Seen from below, the texture is mirrored so it still reads the right way round.
        const float cx = std::cos(a), cz = std::sin(a);
        b.Add(Around(a, radius, y), n, {0.5f + 0.5f * cx, 0.5f + 0.5f * (up ? cz : -cz)});
    }
    for (int i = 0; i < segments; ++i) {
        // Angle grows from +x towards +z: seen from above (looking down -y) that runs counter-clockwise.
        if (up)
            b.Triangle(centre, first + i + 1, first + i);
        else
            b.Triangle(centre, first + i, first + i + 1);
    }
}

// The side of a surface of revolution from (bottomRadius, -h/2) to (topRadius, h/2).
void LatheSide(Builder& b, float bottomRadius, float topRadius, float height, int segments) {
    const float half = height * 0.5f;
    // The side slopes inwards by (bottom - top) over the height: the normal leans up by that much.
    const float slope = (bottomRadius - topRadius) / std::max(height, 1e-6f);
    const int first = static_cast<int>(b.positions.size());
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / segments;
        const float a = 2.0f * Mathf::PI * u;  // u grows to the right as seen from outside
        const Vector3 n = (Around(a, 1.0f, 0.0f) + Vector3(0.0f, slope, 0.0f)).normalized();
        b.Add(Around(a, bottomRadius, -half), n, {u, 0.0f});
        b.Add(Around(a, topRadius, half), n, {u, 1.0f});
    }
    for (int i = 0; i < segments; ++i) {
        const int bl = first + 2 * i, tl = bl + 1, br = bl + 2, tr = bl + 3;
        b.Quad(bl, tl, tr, br);
    }
}

}  // namespace

std::shared_ptr<Mesh> Cube(const Vector3& size) {
    Builder b;
    const Vector3 h = size * 0.5f;
    const Vector3 faces[6] = {Vector3::right(), Vector3::left(), Vector3::up(),
                              Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3& n : faces) {
        // v: up on the side faces, forward on the top, back on the bottom; u = cross(n, v) then
        // points right as seen from outside.
        const Vector3 v = n.y > 0.5f ? Vector3::forward() : n.y < -0.5f ? Vector3::back() : Vector3::up();
        const Vector3 u = Vector3::Cross(n, v);
        const Vector3 c = Vector3::Scale(n, h);
        const Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
        const int bl = b.Add(c - du - dv, n, {0.0f, 0.0f});
        const int tl = b.Add(c - du + dv, n, {0.0f, 1.0f});
        const int tr = b.Add(c + du + dv, n, {1.0f, 1.0f});
        const int br = b.Add(c + du - dv, n, {1.0f, 0.0f});
        b.Quad(bl, tl, tr, br);
    }
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        const float polar = Mathf::PI * (1.0f - v);  // from the south pole (v = 0) up
        const float y = std::cos(polar), ring = std::sin(polar);
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const Vector3 n = Around(2.0f * Mathf::PI * u, ring, y);
            b.Add(n * radius, n, {u, v});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const int bl = r * row + s, br = bl + 1, tl = bl + row, tr = tl + 1;
            if (r == 0)
                b.Triangle(bl, tl, tr);  // the band at the south pole: bl and br meet there
            else if (r == rings - 1)
                b.Triangle(bl, tl, br);  // the band at the north pole: tl and tr meet there
            else
                b.Quad(bl, tl, tr, br);
        }
    }
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    auto mesh = Cone(radius, radius, height, segments);
    mesh->name = "Cylinder";
    return mesh;
}

std::shared_ptr<Mesh> Cone(float bottomRadius, float topRadius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    LatheSide(b, bottomRadius, topRadius, height, segments);
    if (bottomRadius > 0.0f) Cap(b, bottomRadius, -height * 0.5f, segments, false);
    if (topRadius > 0.0f) Cap(b, topRadius, height * 0.5f, segments, true);
    return b.Finish(topRadius > 0.0f ? "TruncatedCone" : "Cone");
}

std::shared_ptr<Mesh> Plane(float width, float depth, int xSegments, int zSegments) {
    xSegments = std::max(xSegments, 1);
    zSegments = std::max(zSegments, 1);
    Builder b;
    for (int z = 0; z <= zSegments; ++z) {
        for (int x = 0; x <= xSegments; ++x) {
            const float u = static_cast<float>(x) / xSegments, v = static_cast<float>(z) / zSegments;
            b.Add({(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, Vector3::up(), {u, v});
        }
    }
    const int row = xSegments + 1;
    for (int z = 0; z < zSegments; ++z)
        for (int x = 0; x < xSegments; ++x) {
            const int bl = z * row + x;
            b.Quad(bl, bl + row, bl + row + 1, bl + 1);
        }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Prism(int sides, float radius, float height) {
    sides = std::max(sides, 3);
    Builder b;
    const float half = height * 0.5f;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * Mathf::PI * i / sides, a1 = 2.0f * Mathf::PI * (i + 1) / sides;
        const Vector3 n = Around((a0 + a1) * 0.5f, 1.0f, 0.0f);
        const float u0 = static_cast<float>(i) / sides, u1 = static_cast<float>(i + 1) / sides;
        const int bl = b.Add(Around(a0, radius, -half), n, {u0, 0.0f});
        const int tl = b.Add(Around(a0, radius, half), n, {u0, 1.0f});
        const int tr = b.Add(Around(a1, radius, half), n, {u1, 1.0f});
        const int br = b.Add(Around(a1, radius, -half), n, {u1, 0.0f});
        b.Quad(bl, tl, tr, br);
    }
    Cap(b, radius, -half, sides, false);
    Cap(b, radius, half, sides, true);
    return b.Finish("Prism");
}

std::shared_ptr<Mesh> FlatShaded(const Mesh& mesh) {
    Builder b;
    const auto& p = mesh.vertices();
    const auto& uv = mesh.uv();
    const bool hasUv = uv.size() == p.size();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const int i0 = tris[t], i1 = tris[t + 1], i2 = tris[t + 2];
            const Vector3 n = Vector3::Cross(p[i1] - p[i0], p[i2] - p[i0]).normalized();
            if (n == Vector3::zero()) continue;  // a degenerate sliver has no face to find
            const int a = b.Add(p[i0], n, hasUv ? uv[i0] : Vector2::zero());
            const int c = b.Add(p[i1], n, hasUv ? uv[i1] : Vector2::zero());
            const int d = b.Add(p[i2], n, hasUv ? uv[i2] : Vector2::zero());
            b.Triangle(a, c, d);
        }
    }
    auto flat = b.Finish("");
    flat->name = mesh.name + " (flat)";
    return flat;
}

}  // namespace engine::MeshBuilders
