#pragma once
// Triangle geometry: positions with optional normals, texture coordinates, colours and tangents,
// and one or more lists of triangles (submeshes, each drawn with its own material).
// Front faces wind clockwise as seen by the viewer, and RecalculateNormals points normals at it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class Mesh {
public:
    Mesh() = default;
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Setting the positions also refreshes the bounds.
    void setVertices(std::vector<Vector3> vertices);
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    // The optional attributes hold one entry per vertex, or none. A list of another length is
    // not drawn (the renderer logs it once) until it matches again.
    const std::vector<Vector3>& normals() const { return normals_; }
    void setNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& uv() const { return uv_; }
    void setUv(std::vector<Vector2> uv);
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> colors);
    // xyz along increasing u, w = +1 or -1: the bitangent is cross(normal, tangent) * w.
    const std::vector<Vector4>& tangents() const { return tangents_; }
    void setTangents(std::vector<Vector4> tangents);

    // All triangles of every submesh, in submesh order.
    std::vector<int> triangles() const;
    // Makes the mesh one submesh with these triangles. Index lists whose length is not a multiple
    // of three, or with an index outside the vertices, are refused (logged).
    void setTriangles(std::vector<int> triangles) { SetTriangles(std::move(triangles), 0, true); }
    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void setSubMeshCount(int count);
    const std::vector<int>& GetTriangles(int submesh) const;
    // Returns false (logged) when refused; a submesh past the count grows the count.
    bool SetTriangles(std::vector<int> triangles, int submesh, bool onlySubmesh = false);

    // Smooth normals: the area-weighted face normals around each vertex (vertices at the same
    // place but with their own entries, as at a seam or a hard edge, stay separate).
    void RecalculateNormals();
    void RecalculateBounds();
    // Tangents from the normals and the texture coordinates (needs both).
    void RecalculateTangents();
    const Bounds& bounds() const { return bounds_; }

    // A mesh changed every frame: its graphics card copy is refreshed in place.
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    // Removes all geometry (vertices, attributes, triangles).
    void Clear();
    // Grows with every change; the renderer compares it with what it copied.
    uint64_t revision() const { return revision_; }

private:
    void Changed() { ++revision_; }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<Vector4> tangents_;
    std::vector<std::vector<int>> submeshes_{1};
    Bounds bounds_;
    bool dynamic_ = false;
    uint64_t revision_ = 1;
};

}  // namespace engine
