// What a part asks of the layers above it: the scene-state slots (PartHooks), what a part does when
// they are empty, and the behaviours that follow its size and paint (PartEvents).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/vehicle/PartHooks.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using test::VehicleScene;

// Empties the slots for one test and puts the game's wiring back afterwards.
class UnwiredParts {
public:
    // The initializers of saved_ run before this body, so the slots are copied before they are
    // emptied.
    UnwiredParts() {
        PartHooks::inAssemblyBuilding = nullptr;
        PartHooks::collisionsOff = nullptr;
        PartHooks::placingWithBuildTool = nullptr;
    }
    // The slots are static and outlive the test. Restoring them in the destructor also covers a
    // test that returns early from a failed assertion.
    ~UnwiredParts() {
        PartHooks::inAssemblyBuilding = saved_.inAssembly;
        PartHooks::collisionsOff = saved_.collisionsOff;
        PartHooks::placingWithBuildTool = saved_.placing;
    }

private:
    struct {
        std::function<bool()> inAssembly = PartHooks::inAssemblyBuilding;
        std::function<bool(const Part&)> collisionsOff = PartHooks::collisionsOff;
        std::function<bool()> placing = PartHooks::placingWithBuildTool;
    } saved_;
};

// A behaviour that records what its part tells it.
class Listener : public engine::Component, public PartEvents {
public:
    // The answer OnResized gives: true tells the part that this behaviour has shaped the model, so
    // the part must not scale its resizable mesh as well.
    bool shapesModel = false;
    int resized = 0;
    std::vector<int32_t> paints;

    bool OnResized(Part&) override {
        ++resized;
        return shapesModel;
    }
    void OnPainted(int32_t color) override { paints.push_back(color); }
};

// The name has to be in the catalogue, because its index is used directly to pick the entry.
engine::GameObject& Make(VehicleScene& s, const char* name, engine::Transform& parent) {
    return s.catalogue->Parts[static_cast<size_t>(s.catalogue->IndexOf(name))].Instantiate(&parent);
}

// With no slots set, a part takes it that it is in flight and that collisions are on. The collider
// is switched off by hand first, so the step has to switch it back on for the last check to pass.
TEST(PartHooks, EmptySlotsAnswerAsAFlightWithoutDockingControl) {
    VehicleScene s;
    const UnwiredParts unwired;
    CallScene::VABMode = true;  // not wired: the part cannot see it
    engine::GameObject& probe = Make(s, "Probe", s.spacecrafts.transform());
    engine::GameObject& child0 = probe.transform().GetChild(0).gameObject();
    EXPECT_NE(child0.GetComponent<engine::MeshRenderer>(), nullptr) << "the collider is shown as in flight";
    child0.GetComponent<engine::MeshCollider>()->setEnabled(false);
    s.world.Step(0.02);
    EXPECT_TRUE(child0.GetComponent<engine::MeshCollider>()->enabled()) << "collisions stay on";
}

TEST(PartHooks, SlotsDecideTheSceneTheCollidersAndTheHighlight) {
    VehicleScene s;
    const UnwiredParts unwired;
    // The lambdas below capture these locals by reference, so the test changes an answer by
    // assigning a variable, without setting the slot again.
    bool assembly = false, off = false, placing = false;
    const Part* askedFor = nullptr;
    PartHooks::inAssemblyBuilding = [&] { return assembly; };
    PartHooks::collisionsOff = [&](const Part& part) {
        askedFor = &part;
        return off;
    };
    PartHooks::placingWithBuildTool = [&] { return placing; };

    engine::GameObject& probe = Make(s, "Probe", s.spacecrafts.transform());
    Part& part = *probe.GetComponent<Part>();
    auto* collider = probe.transform().GetChild(0).gameObject().GetComponent<engine::MeshCollider>();
    // Going from off to on within one scene shows that the part asks again on each step and does
    // not keep its first answer.
    for (const bool collisionsOff : {true, false}) {
        off = collisionsOff;
        s.world.Step(0.02);
        EXPECT_EQ(collider->enabled(), !collisionsOff);
        EXPECT_EQ(askedFor, &part) << "the slot is asked about the part itself";
    }

    // The highlight colour is exercised with the assembly building reported, a highlight material
    // on the part and its first child on the dragged layer. The placing slot then chooses between
    // the translucent red and plain white, and the second pass shows that the red does not stick.
    assembly = true;
    part.IndividualHighlight = engine::Material::Create("Transparent");
    probe.transform().GetChild(0).gameObject().setLayer(kDraggedPartLayer);
    for (const bool building : {true, false}) {
        placing = building;
        s.world.Step(0.02);
        EXPECT_EQ(part.IndividualHighlight->color(), building ? engine::Color(0.9098f, 0.0666f, 0.1372f, 0.7f)
                                                              : engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

// Only the second listener may claim the model; the first answers false in both passes. One claim
// is therefore enough to keep the part from scaling its mesh, and both listeners must still hear
// of the one resize and the one paint, which arrives as the index 1.
TEST(PartEvents, EveryBehaviourHearsOfResizesAndPaintsAndMayShapeTheModel) {
    for (const bool shapesModel : {false, true}) {
        VehicleScene s;
        engine::GameObject& tank = Make(s, "Tank", s.construction.transform());
        Part& part = *tank.GetComponent<Part>();
        auto& first = tank.AddComponent<Listener>();
        auto& second = tank.AddComponent<Listener>();
        second.shapesModel = shapesModel;

        part.AdaptObject(2.0f, 3.0f, 2.0f);
        part.SetColor(1, s.catalogue->PaintTypes[1]);
        for (const Listener* listener : {&first, &second}) {
            EXPECT_EQ(listener->resized, 1);
            EXPECT_EQ(listener->paints, std::vector<int32_t>{1});
        }
        // Without a claim the mesh takes the size 2 x 3 x 2. With one it stays at scale 1, while
        // the first child, the collider, is scaled in both passes.
        const engine::Vector3 model = part.AdaptMesh->transform().localScale();
        EXPECT_EQ(model, shapesModel ? engine::Vector3(1.0f, 1.0f, 1.0f) : engine::Vector3(2.0f, 3.0f, 2.0f))
            << "the resizable mesh is left alone when a behaviour shaped the model";
        EXPECT_EQ(tank.transform().GetChild(0).localScale(), engine::Vector3(2.0f, 3.0f, 2.0f))
            << "the collider follows the size either way";
    }
}

}  // namespace
}  // namespace orvanta
