// Bullet shapes made from the colliders, and the mass properties of a body made of them.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsState.h"
#include "engine/platform/Log.h"

namespace engine {

using physics::BodyRecord;
using physics::ColliderRecord;
using physics::FromBt;
using physics::ToBt;

namespace {

constexpr float kBoxMargin = 0.01f;   // inside the box (sizes stay exact); rounds its edges this much
constexpr float kHullMargin = 0.01f;  // added around a hull: kept small

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Volume and centroid of a closed triangle mesh (sum of signed tetrahedra from the origin); for an
// open or flat mesh, those of its bounding box.
void MeshVolume(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, float& volume,
                Vector3& centroid) {
    // Sum of six times the signed tetrahedron volumes. A tetrahedron's centroid is (a + b + c) /
    // 4, hence the 4 in the division below. For the corner tetrahedron on the unit axes, the
    // slanted face gives d = 1 and the others 0, so the volume is 1/6 and the centroid (0.25,
    // 0.25, 0.25).
    double v6 = 0.0;
    double cx = 0.0, cy = 0.0, cz = 0.0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector3& a = vertices[static_cast<size_t>(triangles[i])];
        const Vector3& b = vertices[static_cast<size_t>(triangles[i + 1])];
        const Vector3& c = vertices[static_cast<size_t>(triangles[i + 2])];
        const double d = static_cast<double>(Vector3::Dot(a, Vector3::Cross(b, c)));
        v6 += d;
        cx += d * (static_cast<double>(a.x) + b.x + c.x);
        cy += d * (static_cast<double>(a.y) + b.y + c.y);
        cz += d * (static_cast<double>(a.z) + b.z + c.z);
    }
    // vertices must not be empty here; BuildShape leaves before the call when it is.
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    const Vector3 extent = hi - lo;
    const double boxVolume = static_cast<double>(extent.x) * extent.y * extent.z;
    // A sum below a millionth of the bounding box counts as no volume, which also avoids dividing
    // by a v6 near zero. Reversed winding flips the sign of both cx and v6, so the centroid is
    // unaffected.
    if (std::fabs(v6) / 6.0 > 1e-6 * std::max(boxVolume, 1e-12)) {
        volume = static_cast<float>(std::fabs(v6) / 6.0);
        centroid = {static_cast<float>(cx / (4.0 * v6)), static_cast<float>(cy / (4.0 * v6)),
                    static_cast<float>(cz / (4.0 * v6))};
    } else {
        volume = static_cast<float>(boxVolume);
        centroid = (lo + hi) * 0.5f;
    }
}

}  // namespace

// Rebuilds the record's shape from its collider and returns whether there is one. The old shape
// points to the mesh array, and that points into the two vectors, so they are dropped in that
// order. Volume and offset are zeroed first, so a build without a shape leaves no stale values.
bool PhysicsWorld::Impl::BuildShape(ColliderRecord& record, const Vector3& scale, bool forBody) {
    const Collider& c = *record.collider;
    record.shape.reset();
    record.mesh.reset();
    record.meshVertices.clear();
    record.meshIndices.clear();
    record.shapeScale = scale;
    record.geometryVersion = c.geometryVersion();
    record.builtAsHull = false;
    record.volume = 0.0f;
    record.shapeOffset = Vector3::zero();
    // Sizes use the absolute scale, offsets the signed one: a scale of -2 doubles a box and moves
    // a centre at 1 to -2.
    const Vector3 s = Abs(scale);

    switch (c.shape()) {
        case ColliderShape::Box: {
            const auto& box = static_cast<const BoxCollider&>(c);
            const Vector3 half = Vector3::Scale(s, box.size()) * 0.5f;
            auto shape = std::make_unique<btBoxShape>(ToBt(half));
            // The margin is taken out of the half extents, so it may not exceed the smallest: a
            // half extent of 0.004 gives a margin of 0.004.
            shape->setMargin(std::min({kBoxMargin, half.x, half.y, half.z}));
            record.shape = std::move(shape);
            record.volume = 8.0f * half.x * half.y * half.z;
            record.shapeOffset = Vector3::Scale(scale, box.center());
            break;
        }
        case ColliderShape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale
            // (1, 2, 3) becomes 1.5.
            const float r = sphere.radius() * std::max({s.x, s.y, s.z});
            record.shape = std::make_unique<btSphereShape>(r);
            record.volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
            record.shapeOffset = Vector3::Scale(scale, sphere.center());
            break;
        }
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            const int axis = capsule.direction();
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = capsule.radius() * across;
            // The collider's height includes the round ends, Bullet's does not: height 2 with
            // radius 0.5 at scale 1 leaves a cylinder of 1. A height below the diameter leaves 0,
            // which is a sphere.
            const float cylinder = std::max(0.0f, capsule.height() * s[axis] - 2.0f * r);
            if (axis == 0)
                record.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                record.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                record.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            record.volume = Mathf::PI * r * r * cylinder + 4.0f / 3.0f * Mathf::PI * r * r * r;
            record.shapeOffset = Vector3::Scale(scale, capsule.center());
            break;
        }
        case ColliderShape::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(c);
            if (mesh.vertices().empty()) break;
            std::vector<Vector3> points;
            points.reserve(mesh.vertices().size());
            for (const Vector3& v : mesh.vertices()) points.push_back(Vector3::Scale(scale, v));
            if (mesh.convex() || forBody) {
                if (!mesh.convex())
                    Log::Warning("MeshCollider on '" + c.gameObject().name() +
                                 "': a body's mesh collider must be convex; its hull is used");
                Vector3 centroid;
                // The volume is that of the mesh's own triangles, not of the hull. Without
                // triangles the sum is zero and the bounding box is used, so a hull can be built
                // from vertices alone.
                MeshVolume(points, mesh.triangles(), record.volume, centroid);
                auto hull = std::make_unique<btConvexHullShape>();
                // The points are stored relative to the centroid, and shapeOffset carries it, so
                // the hull's origin is its centre of mass in ComputeMassProperties. The false puts
                // off the bounds update until recalcLocalAabb.
                for (const Vector3& p : points) hull->addPoint(ToBt(p - centroid), false);
                hull->recalcLocalAabb();
                hull->setMargin(kHullMargin);
                // Face planes, for exact ray hits and face normals.
                hull->initializePolyhedralFeatures();
                record.shape = std::move(hull);
                record.shapeOffset = centroid;
                record.builtAsHull = true;
                break;
            }
            if (mesh.triangles().empty()) break;
            record.meshVertices.reserve(points.size() * 3);
            for (const Vector3& p : points) {
                record.meshVertices.push_back(p.x);
                record.meshVertices.push_back(p.y);
                record.meshVertices.push_back(p.z);
            }
            record.meshIndices = mesh.triangles();
            // The array keeps raw pointers into meshVertices and meshIndices, so neither may be
            // resized while the shape lives.
            auto array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(record.meshIndices.size() / 3), record.meshIndices.data(),
                3 * static_cast<int>(sizeof(int)), static_cast<int>(points.size()), record.meshVertices.data(),
                3 * static_cast<int>(sizeof(float)));
            record.shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
            record.mesh = std::move(array);
            break;
        }
        case ColliderShape::Wheel:
            break;
    }
    // The shape keeps the record's address, so the record must not move while the shape exists.
    if (record.shape) record.shape->setUserPointer(&record);
    return record.shape != nullptr;
}

// Works from the shapes, volumes and offsets that BuildShape left in the records, so it must run
// after them. Values not set explicitly are derived and written back to the Rigidbody.
void PhysicsWorld::Impl::ComputeMassProperties(BodyRecord& body) {
    Rigidbody& rb = *body.rigidbody;
    body.mass = rb.mass();

    // Each collider's share of the mass goes with its volume (uniform density).
    float totalVolume = 0.0f;
    for (const ColliderRecord* record : body.colliders)
        if (record->shape) totalVolume += record->volume;
    // Centre of a collider in the body's frame, with the body's scale applied to its position;
    // shapeOffset is already scaled.
    const auto centreOf = [&body](const ColliderRecord& record) {
        return Vector3::Scale(body.scale, record.position) + record.rotation * record.shapeOffset;
    };

    Vector3 com;
    if (rb.explicitCenterOfMass_) {
        com = Vector3::Scale(body.scale, rb.centerOfMass_);
    } else {
        // Average of the centres weighted by volume: volumes 1 and 3 at x = 0 and x = 4 give x =
        // 3.
        if (totalVolume > 0.0f)
            for (const ColliderRecord* record : body.colliders)
                if (record->shape) com += centreOf(*record) * (record->volume / totalVolume);
        // centerOfMass_ is kept without the body's scale, so it is divided out again; an axis
        // scaled to zero gives 0.
        const auto unscale = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : 0.0f; };
        rb.centerOfMass_ = {unscale(com.x, body.scale.x), unscale(com.y, body.scale.y), unscale(com.z, body.scale.z)};
    }

    Vector3 moments;
    Quaternion principal;
    if (rb.explicitInertia_) {
        moments = rb.inertiaTensor_;
        principal = rb.inertiaTensorRotation_;
    } else if (totalVolume > 0.0f) {
        btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (const ColliderRecord* record : body.colliders) {
            if (!record->shape) continue;
            const float m = body.mass * record->volume / totalVolume;
            btVector3 local;
            // Gives the moments about the shape's own axes; R diag(local) R^T then turns them into
            // the body's frame so that they can be summed.
            record->shape->calculateLocalInertia(m, local);
            const btMatrix3x3 r(ToBt(record->rotation));
            tensor += r.scaled(local) * r.transpose();
            // Parallel axes: m (|d|^2 E - d d^T).
            const btVector3 d = ToBt(centreOf(*record) - com);
            // With m = 2 and d = (3, 0, 0) this adds nothing about x and 18 about y and z.
            const btScalar d2 = d.length2();
            tensor += btMatrix3x3(m * (d2 - d.x() * d.x()), -m * d.x() * d.y(), -m * d.x() * d.z(),
                                  -m * d.y() * d.x(), m * (d2 - d.y() * d.y()), -m * d.y() * d.z(),
                                  -m * d.z() * d.x(), -m * d.z() * d.y(), m * (d2 - d.z() * d.z()));
        }
        btMatrix3x3 axes;
        // Leaves the principal moments on the tensor's diagonal and their axes in the rotation, so
        // the moments must be read after this call.
        tensor.diagonalize(axes, btScalar(0.00001), 20);
        btQuaternion q;
        axes.getRotation(q);
        moments = {tensor[0][0], tensor[1][1], tensor[2][2]};
        principal = FromBt(q).normalized();
        rb.inertiaTensor_ = moments;
        rb.inertiaTensorRotation_ = principal;
    } else {
        // No shape to go by: a solid ball half a metre across.
        moments = Vector3::one() * (0.1f * body.mass);
        rb.inertiaTensor_ = moments;
        rb.inertiaTensorRotation_ = principal;
    }
    body.comOffset = com;
    body.principal = principal;
    // A zero moment gives a zero inverse, which to Bullet means that torque does not turn the body
    // about that axis.
    body.inverseInertia = {moments.x > 0.0f ? 1.0f / moments.x : 0.0f, moments.y > 0.0f ? 1.0f / moments.y : 0.0f,
                           moments.z > 0.0f ? 1.0f / moments.z : 0.0f};
}

}  // namespace engine
