#pragma once
// Procedural meshes with clean texture coordinates, centred on the origin, y up.
// Every builder gives normals, texture coordinates and tangents; FlatShaded turns any mesh into
// the low-poly form colliders use, where each face has its own vertices carrying the face normal.
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine::MeshBuilders {

// A box; each face maps the whole texture.
std::shared_ptr<Mesh> Cube(const Vector3& size = Vector3::one());
// A sphere of `segments` slices around y and `rings` bands from pole to pole (u around, v up).
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A closed cylinder around y; the side maps u around and v up, each cap maps a disc.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
// A cone or, with topRadius above 0, a truncated cone (bottom at -height/2).
std::shared_ptr<Mesh> Cone(float bottomRadius = 0.5f, float topRadius = 0.0f, float height = 1.0f, int segments = 24);
// A flat grid on the x-z plane facing up, u along x and v along z.
std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int xSegments = 10, int zSegments = 10);
// A prism with `sides` flat sides (hard edges) around y, corners on the circle of `radius`.
std::shared_ptr<Mesh> Prism(int sides = 6, float radius = 0.5f, float height = 1.0f);
// The same surface with one set of vertices per triangle and the face normal on each.
std::shared_ptr<Mesh> FlatShaded(const Mesh& mesh);

}  // namespace engine::MeshBuilders
