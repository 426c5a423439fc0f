// The pipe tool: drawing a pipe from a hub's outlet to a tank by dragging its circle, cutting it
// loose again, taking over an end point that already receives a pipe, never piping a part to
// itself; and the tube's mass and capacity.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"
#include "game/assembly/PipeEditor.h"
#include "tests/game/assembly/AssemblyScene.h"

namespace orvanta::test {
namespace {

class PipeTool : public AssemblyScene {
protected:
    PipeTool() {
        engine::ui::EnsureRectTransform(pipeObject).Stretch();
        for (const char* name : {"OriginCircles", "EndCircles"})
            engine::ui::EnsureRectTransform(world.CreateGameObject(name, &pipeObject.transform()));
        editor.Pipes = &pipes;
        pipes.circleSize = 30.0f;  // the hub's two outlets, 0.2 m apart, show as two circles from 15 m
        Step();
    }
    void ChoosePipeTool() {
        editor.UseTool(0);
        Step();
    }
    engine::Vector2 Origin(engine::GameObject& part, int i) {
        return Screen(part.transform().TransformPoint(Node(part).originPipe[static_cast<size_t>(i)]));
    }
    engine::Vector2 End(engine::GameObject& part, int j) {
        return Screen(part.transform().TransformPoint(Node(part).endPipe[static_cast<size_t>(j)]));
    }
    static std::string At(const char* command, engine::Vector2 p) {
        return std::string(command) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
    }
    // Drags the end of pipe i of `from` and lets it go at `to` (screen pixels).
    void DrawPipe(engine::GameObject& from, int i, engine::Vector2 to) {
        const engine::Vector2 start = Origin(from, i);
        Play({At("press", start), At("move", (start + to) * 0.5f), At("move", to), At("release", to)});
    }
    static pipeManager& Node(engine::GameObject& part) { return *part.GetComponent<pipeManager>(); }
    // All four links of a pipe from origin i of a to end point j of b.
    void ExpectLinked(engine::GameObject& a, int i, engine::GameObject& b, int j) {
        EXPECT_EQ(Node(a).originPipeEnd_id.Get(i), P(b).id);
        EXPECT_EQ(Node(a).originPipeEnd_pipemanager_id.Get(i), j);
        EXPECT_EQ(Node(b).endPipeOrigin_id.Get(j), P(a).id);
        EXPECT_EQ(Node(b).endPipeOrigin_pipemanager_id.Get(j), i);
    }
    static bool AllZero(const PipeLinks& links) {
        for (int32_t v : links)
            if (v != 0) return false;
        return true;
    }
    static bool Unlinked(engine::GameObject& part) {
        pipeManager& n = Node(part);
        return AllZero(n.originPipeEnd_id) && AllZero(n.originPipeEnd_pipemanager_id) && AllZero(n.endPipeOrigin_id) &&
               AllZero(n.endPipeOrigin_pipemanager_id);
    }

    engine::GameObject& pipeObject = world.CreateGameObject("PipeSystem", &canvas.transform());
    PipeSystem& pipes = pipeObject.AddComponent<PipeSystem>();
    engine::GameObject& hub = AddPart("Fuel Line", {-3.0f, 2.0f, 0.0f});
    engine::GameObject& tank = AddPart("Fuel Tank", {2.0f, 2.0f, 0.0f});
    engine::GameObject& otherHub = AddPart("Fuel Line", {-3.0f, 4.0f, 0.0f});
};

TEST_F(PipeTool, APipeDrawnToATanksCircleLinksBothSidesAndItsTubeReachesTheEndPoint) {
    ChoosePipeTool();
    DrawPipe(hub, 1, End(tank, 0));
    ExpectLinked(hub, 1, tank, 0);
    EXPECT_EQ(Node(hub).originPipeEnd_id.Get(0), 0) << "the other outlet stays free";
    const Pipe& pipe = *Node(hub).pipeConstructor[1];
    const engine::Vector3 end = tank.transform().TransformPoint(Node(tank).endPipe[0]);
    const engine::Vector3 reached = hub.transform().TransformPoint(pipe.PointB);
    EXPECT_NEAR((reached - end).magnitude(), 0.0f, 1e-3f);
    ASSERT_TRUE(pipe.pipeMeshFilter->sharedMesh());
    EXPECT_EQ(pipe.pipeMeshFilter->sharedMesh()->triangles().size(), 36u);
}

TEST_F(PipeTool, ALinkedEndDraggedToEmptySpaceUnlinksBothSides) {
    ChoosePipeTool();
    DrawPipe(hub, 0, End(tank, 1));
    ExpectLinked(hub, 0, tank, 1);
    DrawPipe(hub, 0, {640.0f, 650.0f});
    EXPECT_TRUE(Unlinked(hub));
    EXPECT_TRUE(Unlinked(tank));
}

// A second pipe released on an end point that already receives one takes it over: the first pipe
// is cut loose on both sides and its tube removed.
TEST_F(PipeTool, RelinkingAnEndPointThatAlreadyReceivesAPipeCutsTheOldPipeLoose) {
    ChoosePipeTool();
    DrawPipe(hub, 0, End(tank, 0));
    ASSERT_TRUE(Node(hub).pipeConstructor[0]->pipeMeshFilter->sharedMesh());
    DrawPipe(otherHub, 1, End(tank, 0));
    ExpectLinked(otherHub, 1, tank, 0);
    EXPECT_TRUE(Unlinked(hub));
    EXPECT_FALSE(Node(hub).pipeConstructor[0]->pipeMeshFilter->sharedMesh()) << "the old tube is gone";
}

TEST_F(PipeTool, NoPartIsPipedToItself) {
    // Its own end points are hidden while its pipe is dragged, so nothing links there...
    engine::GameObject& both = AddPart("Fuel Tank", {0.0f, 6.0f, 0.0f});
    ChoosePipeTool();
    Play({At("press", Origin(hub, 0)), At("move", Origin(hub, 0) + engine::Vector2{30.0f, 0.0f})});
    for (engine::Transform* circle : pipeObject.transform().GetChild(1).children()) {
        const pipingCircle& c = *circle->gameObject().GetComponent<pipingCircle>();
        EXPECT_TRUE(circle->gameObject().activeSelf()) << "end circles of other parts show while dragging";
        EXPECT_NE(&c.targetPipe->gameObject(), &hub);
    }
    for (engine::Transform* circle : pipeObject.transform().GetChild(0).children())
        EXPECT_FALSE(circle->gameObject().activeSelf()) << "no origin circle shows while a pipe is dragged";
    Play({"release"});
    // ...and the linking rule itself refuses a part's own points.
    EXPECT_FALSE(LinkPipe(Node(hub), 0, Node(hub), 0, construction.transform()));
    EXPECT_FALSE(LinkPipe(Node(hub), 2, Node(both), 0, construction.transform())) << "an outlet the hub lacks";
    EXPECT_FALSE(LinkPipe(Node(hub), 0, Node(both), 2, construction.transform())) << "an end point the tank lacks";
    EXPECT_TRUE(Unlinked(hub));
    EXPECT_TRUE(Unlinked(both));
}

// A part that goes while the tool is in use takes its circles with it; a new one gets its own.
TEST_F(PipeTool, TheCirclesFollowPartsThatComeAndGo) {
    ChoosePipeTool();
    auto circles = [&] {
        size_t n = 0;
        for (int c = 0; c < 2; ++c)
            for (engine::Transform* t : pipeObject.transform().GetChild(c).children())
                n += !t->gameObject().isBeingDestroyed() && t->gameObject().GetComponent<pipingCircle>()->targetPipe;
        return n;
    };
    EXPECT_EQ(circles(), 6u);  // two outlets on each hub, two end points on the tank
    DestroyPart(otherHub);
    engine::GameObject& newTank = AddPart("Fuel Tank", {0.0f, 6.0f, 0.0f});
    Step(2);
    EXPECT_EQ(circles(), 6u);  // the hub's two went, the new tank's two came
    DrawPipe(hub, 0, End(newTank, 1));
    ExpectLinked(hub, 0, newTank, 1);
}

// Every link list has exactly one entry per pipe point, from the catalogue template on.
TEST_F(PipeTool, LinkListsHoldOneEntryPerPipePointFromTheCatalogueOn) {
    for (const char* name : {"Fuel Line", "Fuel Tank", "Engine Small"}) {
        const auto& entry = catalogue->Parts[static_cast<size_t>(catalogue->IndexOf(name))];
        for (const pipeManager* node : {entry.instance().GetComponent<pipeManager>(), &Node(AddPart(name, {0, 8, 0}))}) {
            ASSERT_TRUE(node) << name;
            EXPECT_EQ(node->originPipeEnd_id.size(), node->originPipe.size()) << name;
            EXPECT_EQ(node->originPipeEnd_pipemanager_id.size(), node->originPipe.size()) << name;
            EXPECT_EQ(node->endPipeOrigin_id.size(), node->endPipe.size()) << name;
            EXPECT_EQ(node->endPipeOrigin_pipemanager_id.size(), node->endPipe.size()) << name;
        }
    }
}

// A tube of length 2 and radius 0.15 on a part of Mass 10: mass 2 x 0.15 x 10 = 3 and capacity
// 0.15 x (2 x pi x 0.15), about 0.1414.
TEST_F(PipeTool, APipeOfLengthTwoOnAPartOfMassTenWeighsThree) {
    Part& part = P(hub);
    part.Mass = 10.0f;
    Pipe& pipe = *Node(hub).pipeConstructor[0];
    pipe.PointA = {0.0f, 0.0f, 0.0f};
    pipe.PointB = {0.0f, 1.2f, 1.6f};
    pipe.ConnectPoints();
    EXPECT_FLOAT_EQ(part.actualMass, 3.0f);
    EXPECT_NEAR(part.actualVolume, 0.15 * 2.0 * 3.14159265 * 0.15, 1e-5);
}

}  // namespace
}  // namespace orvanta::test
