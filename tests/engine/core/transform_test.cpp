// Transforms: world and local values through parent chains, re-parenting, sibling order.
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace engine {
namespace {

// Checks transforms against poses worked out by hand, in small hierarchies that the fixture builds
// in a fresh world for each test. Values are set on one level and read on another, so a test
// covers the whole path through the parents and, with the inverse calls, the way back. The axes
// are those of a left-handed system with y up: a yaw of 90 degrees takes +z to +x and +x to -z,
// and a roll of 90 degrees takes +x to +y. Positions are compared with a tolerance, since
// rotations leave small rounding errors.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares the angle between the rotations and not their components, because q and -q stand for
// the same rotation.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
    EXPECT_LT(Quaternion::Angle(a, b), 0.01f) << "angles " << a.eulerAngles().x << "," << a.eulerAngles().y << ","
                                              << a.eulerAngles().z;
}

class TransformTest : public ::testing::Test {
protected:
    // The reference refers to an object the world holds, so it may be used while that object
    // exists.
    Transform& Make(const char* name, Transform* parent = nullptr) { return world.CreateGameObject(name, parent).transform(); }
    World world;
};

TEST_F(TransformTest, TransformPointThroughAScaledAndRotatedChain) {
    Transform& a = Make("a");
    a.setLocalPosition({10, 0, 0});
    a.setLocalRotation(Quaternion::Euler(0, 90, 0));  // its forward is world +x
    a.setLocalScale({2, 2, 2});
    Transform& b = Make("b", &a);
    b.setLocalPosition({0, 0, 1});  // one unit along a's forward, scaled by 2
    b.setLocalRotation(Quaternion::Euler(0, 0, 90));
    b.setLocalScale({1, 3, 1});
    Transform& c = Make("c", &b);

    // a stands at x = 10 and its forward is +x; one unit along it, doubled by a's scale, gives 12.
    ExpectNear(b.position(), {12, 0, 0});
    // (1, 0, 0) in b: b's z-roll turns right into up, scale 3 on y does not apply to x; a scales by 2.
    ExpectNear(b.TransformPoint({1, 0, 0}), {12, 2, 0});
    // Scale applies before rotation at each level: 1 x 3 x 2 = 6 along y, which b's roll turns to
    // -x and a's yaw then turns to +z, so the point is (12, 0, 6).
    ExpectNear(b.TransformPoint({0, 1, 0}), b.position() + a.rotation() * (b.localRotation() * Vector3(0, 6, 0)));
    // Setting a world position has to be converted back through the rotation and uneven scale of
    // both parents before it is stored locally.
    c.setPosition({5, 6, 7});
    ExpectNear(c.position(), {5, 6, 7});
    ExpectNear(b.InverseTransformPoint(b.TransformPoint({0.3f, -2, 4})), {0.3f, -2, 4});
    // Directions ignore scale: the result has length 1, where the same offset as a point covered 2
    // units.
    ExpectNear(b.TransformDirection(Vector3::right()), {0, 1, 0});
    ExpectNear(b.InverseTransformDirection(b.TransformDirection({0.2f, 0.5f, -1})), {0.2f, 0.5f, -1});
    // The scales multiply along the chain: 2 x 1, 2 x 3 and 2 x 1.
    ExpectNear(b.lossyScale(), {2, 6, 2});
}

TEST_F(TransformTest, MovingAParentMovesItsChildren) {
    Transform& parent = Make("parent");
    Transform& child = Make("child", &parent);
    child.setLocalPosition({0, 1, 0});
    ExpectNear(child.position(), {0, 1, 0});
    parent.setPosition({5, 0, 0});
    parent.setRotation(Quaternion::Euler(0, 0, 90));
    // The child's offset (0, 1, 0) becomes (-1, 0, 0) under the roll, and 5 - 1 = 4.
    ExpectNear(child.position(), {4, 0, 0});  // up turned into -x
    ExpectNear(child.up(), {-1, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseWhenAskedOtherwiseTheLocalValues) {
    Transform& oldParent = Make("old");
    oldParent.SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(10, 20, 30));
    Transform& newParent = Make("new");
    newParent.SetPositionAndRotation({-4, 0, 9}, Quaternion::Euler(0, 200, 45));
    // The scale of 2 makes the two kinds of re-parenting differ in size as well as in position.
    newParent.setLocalScale({2, 2, 2});

    Transform& keep = Make("keep", &oldParent);
    keep.setLocalPosition({0, 1, 0});
    const Vector3 worldPos = keep.position();
    const Quaternion worldRot = keep.rotation();
    keep.SetParent(&newParent, true);
    ExpectNear(keep.position(), worldPos);
    ExpectSameRotation(keep.rotation(), worldRot);
    // To stay at 1 in the world, the local scale has to drop to one half under the new parent.
    ExpectNear(keep.lossyScale(), {1, 1, 1});

    Transform& local = Make("local", &oldParent);
    local.setLocalPosition({0, 1, 0});
    local.SetParent(&newParent, false);
    ExpectNear(local.localPosition(), {0, 1, 0});
    // The untouched local offset is now read through the new parent, its scale of 2 included, so
    // the object jumps in the world.
    ExpectNear(local.position(), newParent.TransformPoint({0, 1, 0}));

    keep.SetParent(nullptr);
    // Without the second argument the world pose is kept.
    ExpectNear(keep.position(), worldPos);
    EXPECT_EQ(keep.parent(), nullptr);
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndCanBeFoundByNameOrPath) {
    Transform& root = Make("root");
    Transform& a = Make("a", &root);
    Transform& b = Make("b", &root);
    Transform& c = Make("c", &root);
    Make("deep", &b);
    EXPECT_EQ(&root.GetChild(1), &b);
    // Moving a child to the front shifts the others back by one, which is why a is at index 1
    // afterwards.
    c.SetSiblingIndex(0);
    EXPECT_EQ(root.children(), (std::vector<Transform*>{&c, &a, &b}));
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    c.SetAsLastSibling();
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    EXPECT_EQ(root.Find("b"), &b);
    EXPECT_EQ(root.Find("b/deep")->gameObject().name(), "deep");
    EXPECT_EQ(root.Find("deep"), nullptr);  // only direct children by plain name
    EXPECT_TRUE(root.Find("b/deep")->IsChildOf(root));
    a.SetParent(&c);
    // b and c remain; a is now a grandchild, yet its root is still the same object.
    EXPECT_EQ(root.childCount(), 2);
    EXPECT_EQ(&a.root(), &root);
}

TEST_F(TransformTest, RotateLookAtAndRotateAroundUseOurAxes) {
    Transform& t = Make("t");
    t.Rotate({0, 90, 0});
    ExpectNear(t.forward(), {1, 0, 0});
    t.Rotate(Vector3::right(), 90, Space::Self);  // pitch down about its own right (world -z)
    ExpectNear(t.forward(), {0, -1, 0});
    // Start again from no rotation, so that the yaw about the world axis is not added to the turns
    // above.
    t.setRotation(Quaternion::identity());
    t.Rotate(Vector3::up(), 90, Space::World);
    ExpectNear(t.forward(), {1, 0, 0});

    t.setPosition({0, 0, 0});
    // The argument is a point to look at, not a direction; the two agree here only because t
    // stands at the origin.
    t.LookAt({0, 0, -5});
    ExpectNear(t.forward(), {0, 0, -1});
    ExpectNear(t.up(), {0, 1, 0});

    t.setPosition({1, 0, 0});
    t.RotateAround(Vector3::zero(), Vector3::up(), 90);
    // The point circles the origin at radius 1 the way a yaw turns +x, ending on -z.
    ExpectNear(t.position(), {0, 0, -1});
}

TEST_F(TransformTest, DeactivatingAParentDeactivatesTheSubtreeAndReparentingFollowsTheNewParent) {
    Transform& off = Make("off");
    off.gameObject().SetActive(false);
    Transform& on = Make("on");
    Transform& child = Make("child", &on);
    EXPECT_TRUE(child.gameObject().activeInHierarchy());
    child.SetParent(&off);
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    child.SetParent(&on);
    // The child's own active flag was never touched; what it reports follows from its ancestors,
    // so leaving the inactive parent is enough to bring it back.
    EXPECT_TRUE(child.gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace engine
