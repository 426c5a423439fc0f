// Lines baked for a camera and particle effects simulated frame by frame, with no graphics.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

// Checks the geometry that lines and particle systems produce, using only a world and a camera.
// For lines, positions and widths are set on the component, which then bakes a camera-facing strip
// of two vertices per point, either into the fixture's mesh or into a draw item. For particles, a
// second fixture sets round numbers for rate, life and speed and moves time on, either by stepping
// the world in frames of 0.02 seconds or by calling Simulate directly. The expected counts and
// positions follow from those numbers.
class LineTest : public ::testing::Test {
protected:
    LineTest() {
        GameObject& eye = world.CreateGameObject("Camera");
        eye.transform().setPosition({0, 0, -10});
        camera = &eye.AddComponent<Camera>();
        line = &world.CreateGameObject("Orbit").AddComponent<LineRenderer>();
    }
    World world;
    // Both pointers refer to components created through the world, which is declared first and so
    // outlives them; they are not deleted here.
    Camera* camera;
    LineRenderer* line;
    Mesh strip;
};

TEST_F(LineTest, TheStripFacesTheCameraWithWidthAndColourAlongTheLength) {
    // The points are unevenly spaced on purpose: they lie at 0, 3/4 and all of the length, so
    // blending by distance and by point index give different results.
    line->SetPositions(std::vector<Vector3>{{0, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    line->startWidth = 1.0f;
    line->endWidth = 0.2f;
    line->setColors(Color(1, 0, 0, 1), Color(0, 0, 1, 0));
    line->BakeMesh(strip, *camera);
    // Three points give two vertices each, so 6. Two segments of two triangles each give 12
    // indices.
    ASSERT_EQ(strip.vertexCount(), 6);
    EXPECT_EQ(strip.triangles().size(), 12u);
    const auto& v = strip.vertices();
    // Seen from -z, the strip spreads across y: width at each point, none along the view.
    const float widths[] = {1.0f, 1.0f - 0.8f * 0.75f, 0.2f};
    for (int i = 0; i < 3; ++i) {
        // Vertices 2i and 2i+1 are the two edges of the strip at point i. The middle width is 1 -
        // 0.8 * 0.75 = 0.4. The absolute value is taken below because either edge may come first.
        const Vector3 across = v[2 * i + 1] - v[2 * i];
        EXPECT_NEAR(std::fabs(across.y), widths[i], 1e-4f) << i;
        EXPECT_NEAR(across.x, 0.0f, 1e-4f);
        EXPECT_NEAR(across.z, 0.0f, 1e-4f);
    }
    // Colour follows the distance along the line, not the point count: 3/4 of the way at point 1.
    const Color mid = strip.colors()[2];
    // Red and alpha fall from 1 to 0 and blue rises from 0 to 1, so at 3/4 they are 0.25, 0.25 and
    // 0.75.
    EXPECT_NEAR(mid.r, 0.25f, 1e-4f);
    EXPECT_NEAR(mid.b, 0.75f, 1e-4f);
    EXPECT_NEAR(mid.a, 0.25f, 1e-4f);
    EXPECT_TRUE(strip.colors()[5] == Color(0, 0, 1, 0));
}

TEST_F(LineTest, LocalSpacePointsMoveWithTheObjectAndWorldSpacePointsDoNot) {
    line->SetPositions(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}});
    line->transform().setPosition({0, 5, 0});
    line->BakeMesh(strip, *camera);
    // The object already stands at y = 5, but points are in world space unless told otherwise, so
    // the strip stays at 0.
    EXPECT_NEAR(strip.bounds().center.y, 0.0f, 1e-4f);
    line->useWorldSpace = false;
    line->BakeMesh(strip, *camera);
    EXPECT_NEAR(strip.bounds().center.y, 5.0f, 1e-4f);
    EXPECT_NEAR(line->bounds().center.y, 5.0f, 1e-4f);
}

TEST_F(LineTest, ALoopClosesAndTooFewPointsDrawNothing) {
    line->setPositionCount(1);
    Renderer::DrawItem item;
    EXPECT_FALSE(line->PrepareDraw(*camera, item));
    // Growing the count leaves point 0 at the origin, so with the three points set below the line
    // is a unit square.
    line->setPositionCount(4);
    line->SetPosition(1, {1, 0, 0});
    line->SetPosition(2, {1, 1, 0});
    line->SetPosition(3, {0, 1, 0});
    line->SetPosition(9, {7, 7, 7});  // ignored
    EXPECT_TRUE(line->GetPosition(9) == Vector3::zero());
    line->loop = true;
    ASSERT_TRUE(line->PrepareDraw(*camera, item));
    // Closing the loop repeats the first point at the end: five points with two vertices each.
    EXPECT_EQ(item.mesh->vertexCount(), 10);
    EXPECT_TRUE(item.mesh->vertices()[8] == item.mesh->vertices()[0]);
    // At a right-angled corner the strip keeps its width across both segments.
    const Vector3 corner = item.mesh->vertices()[3] - item.mesh->vertices()[2];
    // The mitred corner is 0.1 along both axes, a diagonal of about 0.141, which is the line width
    // of 0.1 times the square root of 2.
    EXPECT_NEAR(std::fabs(corner.x), 0.1f, 2e-3f);  // not 0.071, as without the mitre
    EXPECT_NEAR(std::fabs(corner.y), 0.1f, 2e-3f);
}

class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() {
        GameObject& o = world.CreateGameObject("Exhaust");
        fx = &o.AddComponent<ParticleSystem>();
        fx->emissionRate = 50.0f;
        fx->startLifetime = 1.0f;
        fx->startSpeed = 2.0f;
        // A zero angle sends every particle straight along the object's forward axis, so positions
        // can be predicted.
        fx->coneAngle = 0.0f;
    }
    void Run(int frames) {
        // Fifty frames make one second, which is also the lifetime set above.
        for (int i = 0; i < frames; ++i) world.Step(0.02);
    }
    World world;
    ParticleSystem* fx;
};

TEST_F(ParticleTest, EmissionRateAndLifetimeSetHowManyLive) {
    EXPECT_TRUE(fx->isPlaying());  // plays from its start
    Run(25);                       // half a second
    // 50 per second for 0.5 seconds is 25. The margin of one allows for a particle falling on
    // either side of a frame edge.
    EXPECT_NEAR(fx->particleCount(), 25, 1);
    Run(50);  // past one lifetime the count holds steady
    EXPECT_NEAR(fx->particleCount(), 50, 1);
    fx->maxParticles = 10;
    fx->Clear();
    // 0.4 seconds would emit 20 particles, twice the limit, so the count stops at exactly 10.
    Run(20);
    EXPECT_EQ(fx->particleCount(), 10);
}

TEST_F(ParticleTest, StoppingEndsEmissionAndTheLastParticlesDie) {
    Run(10);
    fx->Stop();
    EXPECT_FALSE(fx->isPlaying());
    const int alive = fx->particleCount();
    Run(1);
    EXPECT_LE(fx->particleCount(), alive);
    // 60 frames are 1.2 seconds, longer than the one-second life of even the last particle
    // emitted.
    Run(60);
    EXPECT_EQ(fx->particleCount(), 0);
    fx->Play();
    Run(5);
    EXPECT_GT(fx->particleCount(), 0);
    // With true the living particles are removed at once, so the count is 0 without another step.
    fx->Stop(true);
    EXPECT_EQ(fx->particleCount(), 0);
}

TEST_F(ParticleTest, LocalParticlesFollowTheObjectWorldOnesStayAndCustomOnesFollowTheirSpace) {
    GameObject& ship = world.CreateGameObject("Ship");
    struct Case {
        ParticleSimulationSpace space;
        float expectedX;  // after the object (or the custom space) moves 100 along x
    };
    for (const Case& c : {Case{ParticleSimulationSpace::Local, 100.0f}, Case{ParticleSimulationSpace::World, 0.0f},
                          Case{ParticleSimulationSpace::Custom, 100.0f}}) {
        // Clearing first leaves the particle emitted below as the only one, at index 0. Both
        // transforms go back to the origin because the previous case moved one of them.
        fx->Stop(true);
        fx->transform().setPosition(Vector3::zero());
        ship.transform().setPosition(Vector3::zero());
        fx->simulationSpace = c.space;
        fx->customSimulationSpace = &ship.transform();
        fx->Emit(1);
        // Flying forward (+z) at 2 m/s from where it was emitted.
        fx->Simulate(0.5f);
        EXPECT_NEAR(fx->ParticlePosition(0).z, 1.0f, 1e-4f);
        // In the custom case only the ship moves and the emitter stays put, so an x of 100 can
        // come only from the custom space.
        if (c.space == ParticleSimulationSpace::Custom)
            ship.transform().setPosition({100, 0, 0});
        else
            fx->transform().setPosition({100, 0, 0});
        EXPECT_NEAR(fx->ParticlePosition(0).x, c.expectedX, 1e-3f) << static_cast<int>(c.space);
    }
}

TEST_F(ParticleTest, ColourOverLifeAndGravityShapeTheParticles) {
    fx->Stop(true);
    fx->gravityModifier = 1.0f;
    fx->colorOverLifetimeEnabled = true;
    fx->colorOverLifetime = Gradient::TwoColor(Color(1, 1, 1, 1), Color(1, 0, 0, 0));
    fx->startColor = Color(1, 1, 1, 1);
    fx->Emit(1);
    fx->Simulate(0.5f);
    // The expected drop is about 2.45: the speed after 0.5 seconds, 4.905, held for the whole 0.5
    // seconds. That is one large step with speed updated before position; the exact curve would
    // give about 1.23, so splitting Simulate into smaller steps changes this result.
    EXPECT_NEAR(fx->ParticlePosition(0).y, -9.81f * 0.5f * 0.5f, 0.02f);
    GameObject& eye = world.CreateGameObject("Camera");
    eye.transform().setPosition({0, 0, -10});
    Camera& camera = eye.AddComponent<Camera>();
    Renderer::DrawItem item;
    ASSERT_TRUE(fx->PrepareDraw(camera, item));
    // One living particle is drawn as one quad of four vertices.
    ASSERT_EQ(item.mesh->vertexCount(), 4);
    const Color c = item.mesh->colors()[0];
    // Green and alpha both run from 1 to 0 over the life, and the white start colour leaves the
    // gradient's values unchanged.
    EXPECT_NEAR(c.g, 0.5f, 1e-4f);  // half way through its life
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine
