/*
 * Supplies the shared fixture for physics tests: a test places objects through the builders, keeps
 * the returned references to adjust them, then advances the simulation and checks the result. Body
 * gives an object mass but no shape, so colliders come from the caller or from Part. A ContactLog
 * added to an object gathers its callbacks during those steps for later queries.
 */
#pragma once
// A world with a physics world and one-line builders for the small scenes the physics tests use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::test {

class PhysicsTest : public ::testing::Test {
protected:
    void Step(int frames = 1) {
        // The step is fixed at 0.02 s, so 50 frames make one second; expected values in the tests
        // rest on this.
        for (int i = 0; i < frames; ++i) world.Step(0.02);
    }

    // A static box whose top face is at height `top`.
    GameObject& Ground(const std::string& name = "Ground", float top = 0.0f, Vector3 size = {40.0f, 1.0f, 40.0f}) {
        GameObject& object = world.CreateGameObject(name);
        // The position is the box's centre: top 0 with height 1 gives y = -0.5.
        object.transform().setPosition({0.0f, top - size.y * 0.5f, 0.0f});
        object.AddComponent<BoxCollider>().setSize(size);
        return object;
    }

    GameObject& Body(const std::string& name, const Vector3& position, float mass = 1.0f) {
        GameObject& object = world.CreateGameObject(name);
        object.transform().setPosition(position);
        object.AddComponent<Rigidbody>().setMass(mass);
        return object;
    }

    // A child object at localPosition carrying a box collider.
    BoxCollider& Part(GameObject& parent, const std::string& name, const Vector3& localPosition,
                      const Vector3& size = Vector3::one()) {
        GameObject& object = world.CreateGameObject(name, &parent.transform());
        // Relative to the parent: a leg at y -0.75 under a table at 1.25 sits at 0.5.
        object.transform().setLocalPosition(localPosition);
        auto& box = object.AddComponent<BoxCollider>();
        box.setSize(size);
        return box;
    }

    World world;
    // Must stay declared after world, which it is built from and must be destroyed before.
    PhysicsWorld physics{world};
};

// Records the contact callbacks its object receives.
class ContactLog : public Component {
public:
    struct Event {
        std::string kind;
        Collision collision;
    };
    void OnCollisionEnter(const Collision& c) override { events.push_back({"Enter", c}); }
    void OnCollisionStay(const Collision& c) override { events.push_back({"Stay", c}); }
    void OnCollisionExit(const Collision& c) override { events.push_back({"Exit", c}); }

    int Count(const std::string& kind) const {
        int n = 0;
        for (const Event& e : events) n += e.kind == kind;
        return n;
    }
    // Returns null if no event matches; the pointer goes stale once a later callback makes the
    // vector reallocate.
    const Event* First(const std::string& kind) const {
        for (const Event& e : events)
            if (e.kind == kind) return &e;
        return nullptr;
    }

    std::vector<Event> events;
};

}  // namespace engine::test
