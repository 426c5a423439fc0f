// The free rotation handle: a press on its own collider picks the local axis nearest to the
// grabbed point (ties to x, then y) and horizontal mouse movement turns the handle about it.
#include <gtest/gtest.h>

#include "game/assembly/EditorGizmos.h"
#include "tests/game/assembly/AssemblyScene.h"

namespace orvanta::test {
namespace {

using engine::Vector3;

TEST_F(AssemblyScene, TheRotationHandleTurnsAboutTheAxisNearestTheGrab) {
    struct Case {
        const char* what;
        Vector3 grab;      // world point on the handle's surface facing the camera
        Vector3 expected;  // the world axis it turns about
    };
    const Case cases[] = {
        {"the front face's centre: x and y tie, x wins", {0.0f, 2.0f, -0.5f}, {1.0f, 0.0f, 0.0f}},
        {"near the top edge: y", {0.0f, 2.45f, -0.5f}, {0.0f, 1.0f, 0.0f}},
        {"near the right edge: x", {0.45f, 2.0f, -0.5f}, {1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        engine::GameObject& handle = world.CreateGameObject("Handle");
        handle.transform().setPosition({0.0f, 2.0f, 0.0f});
        handle.AddComponent<engine::BoxCollider>();
        auto& gizmo = handle.AddComponent<RuntimeTransformGizmo>();
        const engine::Vector2 at = Screen(c.grab);
        Script({"press " + std::to_string(at.x) + " " + std::to_string(at.y), "move " + std::to_string(at.x + 10.0f) + " " +
                std::to_string(at.y), "release"});
        Step(2);
        EXPECT_TRUE(gizmo.turning) << c.what;
        EXPECT_TRUE(gizmo.axis == c.expected) << c.what;
        Step(3);
        EXPECT_FALSE(gizmo.turning) << c.what;
        // Ten pixels across are one unit of "Mouse X": five degrees about the axis.
        const engine::Quaternion expected = engine::Quaternion::AngleAxis(5.0f, c.expected);
        EXPECT_NEAR(engine::Quaternion::Angle(handle.transform().rotation(), expected), 0.0f, 0.05f) << c.what;
        handle.SetActive(false);
        world.Destroy(handle);
        Step();
    }
}

}  // namespace
}  // namespace orvanta::test
