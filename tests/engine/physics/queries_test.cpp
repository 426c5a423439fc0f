// Ray casts, sphere casts and overlaps: layer masks, inactive objects, disabled colliders, the
// part of a compound that was hit, triangle meshes, and moves made earlier in the same frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::test {
namespace {

// A vehicle of three parts in a row over static ground, and a pad on layer 12.
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        Physics::setGravity(Vector3::zero());
        ground = &Ground();
        craft = &Body("Craft", {0.0f, 5.0f, 0.0f});
        for (int i = 0; i < 3; ++i)
            parts.push_back(&Part(*craft, "Part" + std::to_string(i), {2.0f * static_cast<float>(i), 0.0f, 0.0f}));
        pad = &world.CreateGameObject("Pad");
        pad->transform().setPosition({10.0f, 1.0f, 0.0f});
        pad->setLayer(12);
        pad->AddComponent<BoxCollider>().setSize({2.0f, 2.0f, 2.0f});
    }

public:  // the cases below change the scene through these
    GameObject* ground = nullptr;
    GameObject* craft = nullptr;
    std::vector<BoxCollider*> parts;
    GameObject* pad = nullptr;
};

TEST_F(QueryTest, RaycastNamesThePartHitWithItsBodyPointNormalAndDistance) {
    for (int i = 0; i < 3; ++i) {
        RaycastHit hit;
        const float x = 2.0f * static_cast<float>(i) + 0.25f;
        ASSERT_TRUE(Physics::Raycast({x, 20.0f, 0.1f}, Vector3::down(), hit)) << i;
        EXPECT_EQ(hit.collider.get(), parts[i]);
        EXPECT_EQ(hit.gameObject(), &parts[i]->gameObject());
        EXPECT_EQ(hit.rigidbody.get(), craft->GetComponent<Rigidbody>());
        EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
        EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
        EXPECT_NEAR(hit.point.x, x, 1e-4f);
        EXPECT_GT(hit.normal.y, 0.999f);
        EXPECT_EQ(hit.triangleIndex, -1);
    }
    RaycastHit hit;
    // The length of the direction does not matter.
    ASSERT_TRUE(Physics::Raycast({-3.0f, 20.0f, 0.0f}, Vector3::down() * 7.0f, hit));
    EXPECT_EQ(hit.gameObject(), ground);
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_NEAR(hit.distance, 20.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({-3.0f, 20.0f, 0.0f}, Vector3::down(), 19.9f));
}

struct MaskCase {
    const char* name;
    std::function<void(QueryTest&)> change;  // done to part 1 before the ray down through it
    uint32_t mask;
    const char* expected;  // object hit, or "" for nothing
};

class RaycastMaskTest : public QueryTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMaskTest, FindsOnlyWhatTheMaskAndTheSceneAllow) {
    GetParam().change(*this);
    RaycastHit hit;
    const bool found = Physics::Raycast({2.0f, 20.0f, 0.0f}, Vector3::down(), hit, 100.0f, GetParam().mask);
    EXPECT_EQ(found ? hit.gameObject()->name() : std::string(), GetParam().expected);
}

void Nothing(QueryTest&) {}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastMaskTest,
    ::testing::Values(
        MaskCase{"DefaultFindsThePart", Nothing, Physics::kDefaultRaycastLayers, "Part1"},
        MaskCase{"IgnoreRaycastLayerLeftOutByDefault",
                 [](QueryTest& scene) { scene.parts[1]->gameObject().setLayer(Physics::kIgnoreRaycastLayer); },
                 Physics::kDefaultRaycastLayers, "Ground"},
        MaskCase{"IgnoreRaycastLayerFoundWithAllLayers",
                 [](QueryTest& scene) { scene.parts[1]->gameObject().setLayer(Physics::kIgnoreRaycastLayer); },
                 Physics::kAllLayers, "Part1"},
        MaskCase{"PartOnLayer13OnlyWithItsBit", [](QueryTest& scene) { scene.parts[1]->gameObject().setLayer(13); },
                 1u << 13, "Part1"},
        MaskCase{"OtherLayersOfTheSameBodyDoNotCount", [](QueryTest& scene) { scene.parts[0]->gameObject().setLayer(13); },
                 1u << 13, ""},
        MaskCase{"InactivePartIsNotHit", [](QueryTest& scene) { scene.parts[1]->gameObject().SetActive(false); },
                 Physics::kDefaultRaycastLayers, "Ground"},
        MaskCase{"InactiveBodyTakesItsPartsAlong", [](QueryTest& scene) { scene.craft->SetActive(false); },
                 Physics::kDefaultRaycastLayers, "Ground"},
        MaskCase{"DisabledColliderIsNotHit", [](QueryTest& scene) { scene.parts[1]->setEnabled(false); },
                 Physics::kDefaultRaycastLayers, "Ground"},
        MaskCase{"GroundProbeMaskSeesOnlyLayer12", Nothing, 4096u, ""},
        MaskCase{"PartMovedThisFrameIsHitWhereItIsNow",
                 [](QueryTest& scene) { scene.parts[1]->transform().setLocalPosition({0.0f, 0.0f, 3.0f}); },
                 Physics::kDefaultRaycastLayers, "Ground"},
        MaskCase{"BodyMovedThisFrameIsHitWhereItIsNow",
                 [](QueryTest& scene) { scene.craft->transform().setPosition({8.0f, 5.0f, 0.0f}); },
                 Physics::kDefaultRaycastLayers, "Ground"},
        MaskCase{"StaticMovedThisFrameIsHitWhereItIsNow",
                 [](QueryTest& scene) { scene.pad->transform().setPosition({2.0f, 10.0f, 0.0f}); }, 4096u, "Pad"}),
    [](const ::testing::TestParamInfo<MaskCase>& tested) { return std::string(tested.param.name); });

TEST_F(QueryTest, RaycastAllListsEveryColliderOnceNearestFirst) {
    GameObject& roof = world.CreateGameObject("Roof");
    roof.transform().setPosition({2.0f, 9.0f, 0.0f});
    roof.AddComponent<BoxCollider>();
    const std::vector<RaycastHit> hits = Physics::RaycastAll({2.0f, 20.0f, 0.0f}, Vector3::down(), 50.0f);
    std::vector<std::string> names;
    std::vector<float> distances;
    for (const RaycastHit& h : hits) {
        names.push_back(h.gameObject()->name());
        distances.push_back(h.distance);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Roof", "Part1", "Ground"}));
    ASSERT_EQ(distances.size(), 3u);
    EXPECT_NEAR(distances[0], 10.5f, 1e-3f);
    EXPECT_NEAR(distances[1], 14.5f, 1e-3f);
    EXPECT_NEAR(distances[2], 20.0f, 1e-3f);
    EXPECT_TRUE(Physics::RaycastAll({2.0f, 20.0f, 0.0f}, Vector3::up(), 50.0f).empty());
}

TEST_F(QueryTest, SphereCastFindsWhatARayWouldMiss) {
    // Part 2 spans x 3.5 .. 4.5: a ray at x = 4.8 misses it, a sphere of radius 0.5 does not.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({4.8f, 20.0f, 0.0f}, Vector3::down(), hit));
    EXPECT_EQ(hit.gameObject(), ground);
    ASSERT_TRUE(Physics::SphereCast({4.8f, 20.0f, 0.0f}, 0.5f, Vector3::down(), hit));
    EXPECT_EQ(hit.collider.get(), parts[2]);
    EXPECT_EQ(hit.rigidbody.get(), craft->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.x, 4.5f, 0.02f);
    EXPECT_NEAR(hit.point.y, 5.5f, 0.02f);
    // The sphere's centre stops where it touches the corner edge: 0.5 from (4.5, 5.5).
    EXPECT_NEAR(hit.distance, 20.0f - (5.5f + 0.4f), 0.02f);
    EXPECT_FALSE(Physics::SphereCast({4.8f, 20.0f, 0.0f}, 0.5f, Vector3::down(), hit, 50.0f, 4096u));
}

TEST_F(QueryTest, OverlapSphereFindsEachTouchingColliderOnce) {
    const auto names = [](const std::vector<Ref<Collider>>& found) {
        std::vector<std::string> out;
        for (const Ref<Collider>& c : found) out.push_back(c->gameObject().name());
        return out;
    };
    // Reaches parts 0 and 1 (the gap between them is 1 m) but not part 2 or the ground.
    EXPECT_EQ(names(Physics::OverlapSphere({1.0f, 5.0f, 0.0f}, 0.6f)), (std::vector<std::string>{"Part0", "Part1"}));
    EXPECT_EQ(names(Physics::OverlapSphere({1.0f, 1.0f, 0.0f}, 1.5f)), (std::vector<std::string>{"Ground"}));
    EXPECT_TRUE(Physics::OverlapSphere({1.0f, 5.0f, 0.0f}, 0.6f, 4096u).empty());
    EXPECT_EQ(names(Physics::OverlapSphere({10.0f, 2.5f, 0.0f}, 1.0f, 4096u)), (std::vector<std::string>{"Pad"}));
    parts[0]->gameObject().SetActive(false);
    EXPECT_EQ(names(Physics::OverlapSphere({1.0f, 5.0f, 0.0f}, 0.6f)), (std::vector<std::string>{"Part1"}));
}

TEST_F(PhysicsTest, MeshCollidersAreTrianglesWhenStaticAndHullsOnBodies) {
    // A square of two triangles, 10 m across, facing up; the first covers x + z < 0.
    GameObject& terrain = world.CreateGameObject("Terrain");
    terrain.setLayer(12);
    auto& mesh = terrain.AddComponent<MeshCollider>();
    ASSERT_TRUE(mesh.SetMesh({{-5.0f, 0.0f, -5.0f}, {-5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, -5.0f}},
                             {0, 1, 3, 1, 2, 3}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-2.0f, 3.0f, -2.0f}, Vector3::down(), hit, 10.0f, 4096u));
    EXPECT_EQ(hit.triangleIndex, 0);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    EXPECT_GT(hit.normal.y, 0.999f);
    ASSERT_TRUE(Physics::Raycast({2.0f, 3.0f, 2.0f}, Vector3::down(), hit, 10.0f, 4096u));
    EXPECT_EQ(hit.triangleIndex, 1);
    // The terrain scaled and moved with the scene: the same triangle, somewhere else.
    terrain.transform().setLocalScale({2.0f, 1.0f, 2.0f});
    terrain.transform().setPosition({0.0f, -1.0f, 0.0f});
    Step();
    ASSERT_TRUE(Physics::Raycast({-8.0f, 3.0f, -8.0f}, Vector3::down(), hit, 10.0f, 4096u));
    EXPECT_EQ(hit.triangleIndex, 0);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);

    // A convex mesh is hit exactly on its faces (the face normals are what the editor matches
    // vertex normals against).
    GameObject& wedge = world.CreateGameObject("Wedge");
    wedge.transform().setPosition({20.0f, 0.0f, 0.0f});
    auto& convex = wedge.AddComponent<MeshCollider>();
    convex.setConvex(true);
    ASSERT_TRUE(convex.SetMesh({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
                               {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2}));
    ASSERT_TRUE(Physics::Raycast({22.0f, 2.0f, 2.0f}, {-1.0f, -1.0f, -1.0f}, hit));
    EXPECT_EQ(hit.gameObject(), &wedge);
    EXPECT_NEAR(hit.distance, 5.0f / std::sqrt(3.0f), 1e-5f);
    const Vector3 slanted = Vector3(1.0f, 1.0f, 1.0f).normalized();
    EXPECT_LT((hit.normal - slanted).sqrMagnitude(), 1e-12f);
    EXPECT_FALSE(Physics::Raycast({20.1f, 0.1f, 0.1f}, Vector3::up(), hit, 5.0f)) << "not from inside";

    // A tetrahedron on a falling body is a hull that lands on the terrain.
    GameObject& rock = Body("Rock", {0.0f, 2.0f, 0.0f});
    auto& hull = rock.AddComponent<MeshCollider>();
    hull.setConvex(true);
    ASSERT_TRUE(hull.SetMesh({{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}},
                             {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2}));
    // Uniform density: the centroid of a tetrahedron is the mean of its corners.
    EXPECT_NEAR(rock.GetComponent<Rigidbody>()->centerOfMass().x, 0.25f, 1e-4f);
    Step(100);
    EXPECT_NEAR(rock.transform().position().y, -1.0f, 0.03f);
}

TEST_F(PhysicsTest, QueriesRefuseWhatAsksForNothing) {
    Ground();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0.0f, 5.0f, 0.0f}, Vector3::zero(), hit));
    EXPECT_FALSE(Physics::Raycast({0.0f, 5.0f, 0.0f}, Vector3::down(), hit, 0.0f));
    EXPECT_FALSE(Physics::Raycast({NAN, 5.0f, 0.0f}, Vector3::down(), hit));
    EXPECT_FALSE(Physics::SphereCast({0.0f, 5.0f, 0.0f}, -1.0f, Vector3::down(), hit));
    EXPECT_TRUE(Physics::OverlapSphere({0.0f, 0.0f, 0.0f}, NAN).empty());
    // An unlimited ray stops at the longest query distance.
    EXPECT_TRUE(Physics::Raycast({0.0f, 5.0f, 0.0f}, Vector3::down(), hit));
    EXPECT_FALSE(Physics::Raycast({0.0f, Physics::kMaxQueryDistance + 10.0f, 0.0f}, Vector3::down(), hit));
}

}  // namespace
}  // namespace engine::test
