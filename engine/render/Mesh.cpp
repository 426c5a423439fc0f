/*
 * Holds the geometry lists and derives bounds, normals and tangents from them. The setters end by
 * raising the revision number, which is how the renderer notices that its copy is out of date.
 * Triangle indices are checked against the vertices present at that moment, so vertices go in
 * first; normals and tangents are computed on request, and tangents need normals and texture
 * coordinates beforehand.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <string>

#include "engine/platform/Log.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

// The revision is left out, so a copy starts again at 1 as a new mesh.
Mesh::Mesh(const Mesh& other)
    : name(other.name), vertices_(other.vertices_), normals_(other.normals_), uv_(other.uv_), colors_(other.colors_),
      tangents_(other.tangents_), submeshes_(other.submeshes_), bounds_(other.bounds_), dynamic_(other.dynamic_) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    uv_ = other.uv_;
    colors_ = other.colors_;
    tangents_ = other.tangents_;
    submeshes_ = other.submeshes_;
    bounds_ = other.bounds_;
    dynamic_ = other.dynamic_;
    // The target raises its own revision instead of taking the other's. If both stood at 5, a
    // copied number would look like no change.
    Changed();
    return *this;
}

Mesh::~Mesh() { detail::ForgetMesh(this); }

void Mesh::setVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
    Changed();
}

void Mesh::setNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    Changed();
}

void Mesh::setUv(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Changed();
}

void Mesh::setColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    Changed();
}

void Mesh::setTangents(std::vector<Vector4> tangents) {
    tangents_ = std::move(tangents);
    Changed();
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::setSubMeshCount(int count) {
    // At least one submesh is kept, even for a count of 0 or less. Shrinking discards the
    // triangles of the submeshes cut off.
    submeshes_.resize(static_cast<size_t>(std::max(count, 1)));
    Changed();
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    // A lasting empty list, so that an index outside the range can still return a reference.
    static const std::vector<int> none;
    if (submesh < 0 || submesh >= subMeshCount()) return none;
    return submeshes_[static_cast<size_t>(submesh)];
}

// The checks run before anything is modified, so a refused list leaves the mesh as it was. An
// empty list passes and empties the submesh.
bool Mesh::SetTriangles(std::vector<int> triangles, int submesh, bool onlySubmesh) {
    const std::string what = "Mesh '" + name + "' submesh " + std::to_string(submesh);
    if (submesh < 0) {
        Log::Error(what + ": a submesh index cannot be negative; triangles not set");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error(what + ": " + std::to_string(triangles.size()) + " indices are not whole triangles; triangles not set");
        return false;
    }
    for (int i : triangles) {
        if (i < 0 || i >= vertexCount()) {
            Log::Error(what + ": index " + std::to_string(i) + " is outside the " + std::to_string(vertexCount()) +
                       " vertices; triangles not set");
            return false;
        }
    }
    if (onlySubmesh) submeshes_.assign(1, {});
    // Setting submesh 3 on a mesh with one submesh makes four, with 1 and 2 left empty.
    if (submesh >= subMeshCount()) submeshes_.resize(static_cast<size_t>(submesh) + 1);
    submeshes_[static_cast<size_t>(submesh)] = std::move(triangles);
    RecalculateBounds();
    Changed();
    return true;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(vertices_.size(), Vector3::zero());
    for (const auto& tris : submeshes_) {
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const int a = tris[t], b = tris[t + 1], c = tris[t + 2];
            // The cross product's length is twice the triangle's area: larger faces weigh more.
            const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    // Normalizing waits until the sums are complete, or the weighting by area would be lost.
    for (auto& n : normals) n = n.normalized();
    normals_ = std::move(normals);
    Changed();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        // Without vertices there is no first point to start the minimum and maximum from.
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// Solves each triangle for the directions in which u and v grow, sums them per vertex, then makes
// the tangent perpendicular to the normal.
void Mesh::RecalculateTangents() {
    const size_t n = vertices_.size();
    if (normals_.size() != n || uv_.size() != n) {
        Log::Warning("Mesh '" + name + "': tangents need one normal and one texture coordinate per vertex; not computed");
        return;
    }
    std::vector<Vector3> tan(n, Vector3::zero()), bitan(n, Vector3::zero());
    for (const auto& tris : submeshes_) {
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const int i[3] = {tris[t], tris[t + 1], tris[t + 2]};
            const Vector3 e1 = vertices_[i[1]] - vertices_[i[0]], e2 = vertices_[i[2]] - vertices_[i[0]];
            const Vector2 d1 = uv_[i[1]] - uv_[i[0]], d2 = uv_[i[2]] - uv_[i[0]];
            const float det = d1.x * d2.y - d2.x * d1.y;
            // Texture coordinates that collapse to a line or a point give no direction, and
            // dividing by det would blow up.
            if (std::fabs(det) < 1e-12f) continue;
            const float r = 1.0f / det;
            // With d1 = (1, 0) and d2 = (0, 1), det is 1 and sdir is e1, tdir e2. Mirroring u to
            // d1 = (-1, 0) turns sdir into -e1 and leaves tdir at e2.
            const Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
            const Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
            for (int k : i) {
                tan[k] += sdir;
                bitan[k] += tdir;
            }
        }
    }
    std::vector<Vector4> out(n);
    for (size_t k = 0; k < n; ++k) {
        const Vector3& nn = normals_[k];
        // Removes the part of the summed tangent that lies along the normal.
        Vector3 t = (tan[k] - nn * Vector3::Dot(nn, tan[k])).normalized();
        // Vertices with no usable triangle, or whose sums cancel, still get a tangent
        // perpendicular to the normal.
        if (t == Vector3::zero()) t = Vector3::AnyPerpendicular(nn);
        // w is -1 where the texture is mirrored, so that cross(normal, tangent) * w follows
        // growing v.
        const float w = Vector3::Dot(Vector3::Cross(nn, t), bitan[k]) < 0.0f ? -1.0f : 1.0f;
        out[k] = Vector4(t, w);
    }
    tangents_ = std::move(out);
    Changed();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    tangents_.clear();
    // One empty submesh remains, as in a new mesh. The name and the dynamic flag are kept.
    submeshes_.assign(1, {});
    bounds_ = Bounds();
    Changed();
}

}  // namespace engine
