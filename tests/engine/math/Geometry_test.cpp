/*
 * Checks rays, planes and axis-aligned boxes against distances worked out by hand. The two ray
 * tests share a pattern: a table of rays, an output preset to a value no row expects, and a
 * comparison on hits and misses alike, so what is written on a miss is part of the contract. The
 * remaining tests cover sides, closest points, growth and overlap, with points on a surface or
 * edge tested on purpose.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

// The direction is given with length 5 but stored with length 1, so GetPoint(2.5) goes 2.5 units,
// not 12.5.
TEST(RayTest, DirectionIsNormalised) {
    const Ray ray({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f});
    EXPECT_VEC3_NEAR(ray.direction, Vector3::forward(), 0.0f);
    EXPECT_VEC3_NEAR(ray.GetPoint(2.5f), Vector3(1.0f, 0.0f, 2.5f), 1e-6f);
}

// The distance is checked on a miss too: negative when the plane lies behind the ray, 0 when the
// two are parallel.
struct PlaneRayCase {
    Ray ray;
    bool hit;
    float enter;
};

TEST(PlaneRaycast, DistanceAlongTheRay) {
    // The floor at height 2, facing up.
    const Plane floor(Vector3::up() * 3.0f, Vector3(7.0f, 2.0f, -1.0f));
    // The normal was passed with length 3 and has to be normalised for these distances to hold.
    // The diagonal ray climbs 1 unit for every sqrt(2) travelled, so it reaches height 2 after 2 *
    // sqrt(2).
    const PlaneRayCase cases[] = {
        {Ray(Vector3::zero(), Vector3::up()), true, 2.0f},
        {Ray({0.0f, 5.0f, 0.0f}, Vector3::down()), true, 3.0f},
        {Ray(Vector3::zero(), {1.0f, 1.0f, 0.0f}), true, 2.0f * std::sqrt(2.0f)},
        {Ray(Vector3::zero(), Vector3::down()), false, -2.0f},  // the plane is behind
        {Ray(Vector3::zero(), Vector3::forward()), false, 0.0f},  // parallel
        {Ray({0.0f, 2.0f, 0.0f}, Vector3::forward()), false, 0.0f},  // parallel, in the plane
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << test::Str(c.ray.origin) << " along " << test::Str(c.ray.direction));
        float enter = 123.0f;
        EXPECT_EQ(floor.Raycast(c.ray, enter), c.hit);
        EXPECT_NEAR(enter, c.enter, 1e-5f);
        if (c.hit) {
            // Ties the result to GetPoint: the point at the returned distance must lie on the
            // plane.
            EXPECT_NEAR(floor.GetDistanceToPoint(c.ray.GetPoint(enter)), 0.0f, 1e-5f);
        }
    }
}

TEST(PlaneTest, SidesDistancesAndClosestPoints) {
    // Three points on the floor at height 3 that run clockwise seen from above: the normal is up.
    const Plane plane({0.0f, 3.0f, 0.0f}, {0.0f, 3.0f, 1.0f}, {1.0f, 3.0f, 0.0f});
    EXPECT_VEC3_NEAR(plane.normal, Vector3::up(), 1e-6f);
    // The stored distance is the signed distance from the plane to the origin, so a point's
    // distance is its dot product with the normal plus this value: 10 - 3 = 7.
    EXPECT_NEAR(plane.distance, -3.0f, 1e-6f);
    EXPECT_NEAR(plane.GetDistanceToPoint({5.0f, 10.0f, 5.0f}), 7.0f, 1e-5f);
    EXPECT_TRUE(plane.GetSide({0.0f, 4.0f, 0.0f}));
    EXPECT_FALSE(plane.GetSide({0.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(plane.SameSide({0.0f, 4.0f, 0.0f}, {9.0f, 100.0f, -9.0f}));
    EXPECT_FALSE(plane.SameSide({0.0f, 4.0f, 0.0f}, {0.0f, 2.0f, 0.0f}));
    EXPECT_VEC3_NEAR(plane.ClosestPointOnPlane({5.0f, 10.0f, 5.0f}), Vector3(5.0f, 3.0f, 5.0f), 1e-5f);
    EXPECT_NEAR(plane.flipped().GetDistanceToPoint({5.0f, 10.0f, 5.0f}), -7.0f, 1e-5f);
    // The normal is normalised but the distance is taken as given, so the origin is at -4 and not
    // at -2.
    const Plane byDistance(Vector3::forward() * 2.0f, -4.0f);
    EXPECT_NEAR(byDistance.GetDistanceToPoint(Vector3::zero()), -4.0f, 1e-6f);
    EXPECT_VEC3_NEAR(byDistance.normal, Vector3::forward(), 0.0f);
}

// A ray, whether it meets the box, and the distance to the entry point, which is 0 on a miss and
// also when the ray starts inside.
struct BoxRayCase {
    Ray ray;
    bool hit;
    float distance;
};

TEST(BoundsIntersectRay, EntryDistanceOrMiss) {
    // A 2 m cube 5 m ahead.
    const Bounds box({0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 2.0f});
    // The box spans -1 to 1 in x and y and 4 to 6 in z. The slanted ray enters at (0.4, 0.4, 4),
    // hence the square root. The last ray meets the box just at its edge x = 1, z = 6, after going
    // 2 units in x and 2 in z.
    const BoxRayCase cases[] = {
        {Ray(Vector3::zero(), Vector3::forward()), true, 4.0f},
        {Ray(Vector3::zero(), Vector3::back()), false, 0.0f},
        {Ray({0.0f, 0.0f, 5.0f}, Vector3::up()), true, 0.0f},                 // from inside
        {Ray({0.0f, 3.0f, 0.0f}, Vector3::forward()), false, 0.0f},           // passes above
        {Ray({0.0f, 0.9f, 0.0f}, Vector3::forward()), true, 4.0f},
        {Ray({0.0f, 1.0f, 0.0f}, Vector3::forward()), true, 4.0f},            // grazes the top face
        {Ray({-5.0f, 0.5f, 5.5f}, Vector3::right()), true, 4.0f},
        {Ray(Vector3::zero(), {0.1f, 0.1f, 1.0f}), true, std::sqrt(0.16f + 0.16f + 16.0f)},
        {Ray(Vector3::zero(), {1.0f, 0.0f, 1.0f}), false, 0.0f},              // misses past the side
        {Ray({0.0f, 0.0f, 10.0f}, Vector3::forward()), false, 0.0f},          // box behind
        {Ray({3.0f, 0.0f, 8.0f}, {-1.0f, 0.0f, -1.0f}), true, 2.0f * std::sqrt(2.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << test::Str(c.ray.origin) << " along " << test::Str(c.ray.direction));
        float distance = 123.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit);
        EXPECT_NEAR(distance, c.distance, 1e-5f);
        // The overload without a distance must give the same answer.
        EXPECT_EQ(box.IntersectRay(c.ray), c.hit);
    }
}

TEST(BoundsTest, GrowContainAndMeasure) {
    // A box of size zero still counts as the point at its centre and is not treated as empty, so
    // (1, 1, 1) stays inside after growing.
    Bounds b({1.0f, 1.0f, 1.0f}, Vector3::zero());
    b.Encapsulate(Vector3(3.0f, -1.0f, 1.0f));
    EXPECT_VEC3_NEAR(b.min(), Vector3(1.0f, -1.0f, 1.0f), 0.0f);
    EXPECT_VEC3_NEAR(b.max(), Vector3(3.0f, 1.0f, 1.0f), 0.0f);
    // The added box spans -1 to 1 in x and y and 3 to 5 in z, so it pushes out min x and max z and
    // leaves the other sides alone.
    b.Encapsulate(Bounds({0.0f, 0.0f, 4.0f}, {2.0f, 2.0f, 2.0f}));
    EXPECT_VEC3_NEAR(b.min(), Vector3(-1.0f, -1.0f, 1.0f), 0.0f);
    EXPECT_VEC3_NEAR(b.max(), Vector3(3.0f, 1.0f, 5.0f), 0.0f);
    EXPECT_VEC3_NEAR(b.size(), Vector3(4.0f, 2.0f, 4.0f), 0.0f);
    // The amount is added to the full size, so each face moves out by half of it, 1 unit, and the
    // centre stays.
    b.Expand(2.0f);
    EXPECT_VEC3_NEAR(b.size(), Vector3(6.0f, 4.0f, 6.0f), 0.0f);
    EXPECT_VEC3_NEAR(b.center, Vector3(1.0f, 0.0f, 3.0f), 0.0f);

    Bounds box;
    box.SetMinMax({0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 6.0f});
    EXPECT_VEC3_NEAR(box.center, Vector3(1.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_TRUE(box.Contains({2.0f, 4.0f, 6.0f}));  // the surface counts
    EXPECT_FALSE(box.Contains({2.001f, 1.0f, 1.0f}));
    EXPECT_VEC3_NEAR(box.ClosestPoint({5.0f, 1.0f, -3.0f}), Vector3(2.0f, 1.0f, 0.0f), 0.0f);
    EXPECT_VEC3_NEAR(box.ClosestPoint({1.0f, 1.0f, 1.0f}), Vector3(1.0f, 1.0f, 1.0f), 0.0f);
    // The point is 3 beyond the box in x, 4 in z and within it in y.
    EXPECT_NEAR(box.SqrDistance({5.0f, 1.0f, -4.0f}), 9.0f + 16.0f, 1e-5f);
    EXPECT_EQ(box.SqrDistance({1.0f, 1.0f, 1.0f}), 0.0f);

    // This box starts at x = 2, exactly where the other ends; the next one starts at 2.5 and
    // leaves a gap.
    EXPECT_TRUE(box.Intersects(Bounds({3.0f, 2.0f, 3.0f}, {2.0f, 2.0f, 2.0f})));   // touching faces
    EXPECT_FALSE(box.Intersects(Bounds({3.5f, 2.0f, 3.0f}, {2.0f, 2.0f, 2.0f})));
    EXPECT_TRUE(box.Intersects(Bounds({1.0f, 2.0f, 3.0f}, {0.1f, 0.1f, 0.1f})));  // inside
}

}  // namespace
}  // namespace engine
