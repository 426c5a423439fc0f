// The renderer's frame in null mode: nothing is drawn, yet cameras still run their post-render
// step, render targets read as their clear colour and the overlay batch is built in order.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// Steps a world that has a default-configured Graphics as a subsystem and checks what a frame
// still does without a context. Each world.Step(0.02) runs one graphics frame, in which active
// cameras clear their targets and call OnPostRender on their object's components, and overlay
// sources refill the batch. The tests watch this through counters and callbacks that they hook
// into the frame. The fixture registers graphics on construction and must take it out again before
// its members are destroyed.
class NullGraphicsTest : public ::testing::Test {
protected:
    NullGraphicsTest() : graphics(GraphicsSettings{}) { world.AddSubsystem(graphics); }
    // Members die in reverse order, graphics before world, so it is unregistered here while both
    // still exist.
    ~NullGraphicsTest() override { world.RemoveSubsystem(graphics); }
    World world;
    Graphics graphics;
};

// Counts its object's post-render calls and can destroy things meanwhile.
struct PostRender : Component {
    int calls = 0;
    std::function<void()> then;
    void OnPostRender() override {
        // Counted before the callback runs, so a call that switches off or destroys its own object
        // still counts.
        ++calls;
        // An empty std::function throws when called, so components without a callback skip it.
        if (then) then();
    }
};

TEST_F(NullGraphicsTest, RunsWithoutAContextAndKeepsTheDefaultScreen) {
    EXPECT_EQ(graphics.mode(), GraphicsMode::Null);
    EXPECT_FALSE(graphics.hasContext());
    EXPECT_EQ(Graphics::current(), &graphics);
    EXPECT_EQ(graphics.screenWidth(), 1280);
    EXPECT_EQ(graphics.screenHeight(), 720);
    world.Step(0.02);
    EXPECT_EQ(graphics.frameCount(), 1);
    EXPECT_EQ(graphics.ReadScreen().width, 0);  // no picture in null mode
}

TEST_F(NullGraphicsTest, EachActiveCameraRunsItsObjectsPostRenderAfterItRenders) {
    GameObject& thumb = world.CreateGameObject("ThumbCamera");
    thumb.AddComponent<Camera>();
    PostRender& taker = thumb.AddComponent<PostRender>();
    PostRender& disabled = thumb.AddComponent<PostRender>();
    // Three cases share the frame: an enabled component beside a camera, a disabled one beside the
    // same camera, and an enabled one on an object with no camera. Only the first may be called.
    disabled.setEnabled(false);
    GameObject& other = world.CreateGameObject("NotACamera");
    PostRender& stranger = other.AddComponent<PostRender>();
    world.Step(0.02);
    world.Step(0.02);
    EXPECT_EQ(taker.calls, 2);
    EXPECT_EQ(disabled.calls, 0);
    EXPECT_EQ(stranger.calls, 0);
    // A taker that switches its camera off after one picture gets no more calls.
    taker.then = [&] { thumb.SetActive(false); };
    world.Step(0.02);
    world.Step(0.02);
    // Two calls came before and the third step adds one, during which the object goes inactive;
    // the fourth step adds none.
    EXPECT_EQ(taker.calls, 3);
}

TEST_F(NullGraphicsTest, APostRenderStepMayDestroyTheNextCamera) {
    GameObject& first = world.CreateGameObject("First");
    first.AddComponent<Camera>().depth = 0;
    GameObject& second = world.CreateGameObject("Second");
    second.AddComponent<Camera>().depth = 1;
    int secondCalls = 0;  // counted outside: the component is gone after the frame
    second.AddComponent<PostRender>().then = [&] { ++secondCalls; };
    // First has the lower depth, so its step runs while Second is still waiting for its turn in
    // the same frame. The callback holds a reference to Second, so it must not run in a later
    // frame.
    first.AddComponent<PostRender>().then = [&] { world.Destroy(second); };
    world.Step(0.02);
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(NullGraphicsTest, ARenderTargetReadsAsTheColourItsCameraClearedItTo) {
    GameObject& o = world.CreateGameObject("ThumbCamera");
    Camera& camera = o.AddComponent<Camera>();
    camera.backgroundColor = Color(0.2f, 0.4f, 0.6f, 0.0f);
    camera.targetTexture = std::make_shared<RenderTexture>(128, 128, 16);
    world.Step(0.02);
    Texture2D picture(128, 128);
    EXPECT_TRUE(picture.ReadPixels(*camera.targetTexture, Rect(0, 0, 128, 128)));
    // Each channel is scaled by 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153. The alpha of 0
    // is kept, not forced to opaque.
    EXPECT_EQ(picture.GetPixel32(5, 120), Color32(51, 102, 153, 0));
    // A region outside the target is refused.
    test::LogCapture log;
    // The region starts at 64 and is 128 wide, so it would end at 192, past the edge at 128.
    EXPECT_FALSE(picture.ReadPixels(*camera.targetTexture, Rect(64, 64, 128, 128)));
    EXPECT_TRUE(log.contains("not inside the 128x128 render target"));
    EXPECT_EQ(camera.targetTexture->ToTexture2D()->width(), 128);
}

TEST_F(NullGraphicsTest, OverlaySourcesFillOneBatchInTheOrderTheyWereAdded) {
    std::vector<int> order;
    // The returned id is kept because it is the handle for removing this source later. Both
    // callbacks write to a local vector, so the world must not step once this test has returned.
    const int a = graphics.AddOverlaySource([&](UIBatch& b) {
        order.push_back(1);
        b.AddQuad(nullptr, Rect(0, 0, 10, 10), Rect(0, 0, 1, 1), Color32());
    });
    graphics.AddOverlaySource([&](UIBatch& b) {
        order.push_back(2);
        // This quad has a texture and the first has none, so the two cannot share a draw command
        // and the batch holds two.
        b.AddQuad(std::make_shared<Texture2D>(1, 1), Rect(0, 0, 10, 10), Rect(0, 0, 1, 1), Color32());
    });
    world.Step(0.02);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(graphics.overlayBatch().commands().size(), 2u);
    graphics.RemoveOverlaySource(a);
    world.Step(0.02);
    // The vector belongs to the test and keeps growing: 1 and 2 from the first frame, then only 2
    // once the first source is gone.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(graphics.overlayBatch().commands().size(), 1u);  // rebuilt every frame
}

TEST_F(NullGraphicsTest, FrameRateQualityAndScreenSettingsAreKeptInRange) {
    struct RateCase {
        int asked, kept;
    };
    // Only 30 and 60 are kept. 45 falls to 30, 120 is cut to 60, and 0 gives 30.
    for (RateCase c : {RateCase{30, 30}, {60, 60}, {45, 30}, {120, 60}, {0, 30}}) {
        graphics.SetTargetFrameRate(c.asked);
        EXPECT_EQ(graphics.targetFrameRate(), c.kept) << c.asked;
    }
    graphics.SetQualityLevel(9);
    // Levels run from 0 to 5, so 9 lands on 5 and -2, below, on 0. The preset's values change
    // together with the level.
    EXPECT_EQ(graphics.qualityLevel(), 5);
    EXPECT_EQ(graphics.quality(), QualitySettings::Preset(5));
    graphics.SetQualityLevel(-2);
    EXPECT_EQ(graphics.quality(), QualitySettings::Preset(0));
    // Finer presets never draw less than coarser ones.
    for (int i = 1; i < QualitySettings::kPresetCount; ++i) {
        // Starting at 1 gives each preset a coarser neighbour to compare with. Equal values pass,
        // so two neighbours may share a setting.
        EXPECT_GE(QualitySettings::Preset(i).resolutionScale, QualitySettings::Preset(i - 1).resolutionScale);
        EXPECT_GE(QualitySettings::Preset(i).antiAliasing, QualitySettings::Preset(i - 1).antiAliasing);
        EXPECT_GE(QualitySettings::Preset(i).farDetail, QualitySettings::Preset(i - 1).farDetail);
    }
    graphics.SetQuality({0.1f, 3, 2.0f});
    // Custom values are corrected one by one: 0.1 rises to 0.25, 3 becomes 4 and 2.0 is cut to
    // 1.0.
    EXPECT_EQ(graphics.quality(), (QualitySettings{0.25f, 4, 1.0f}));
    // Width 0 rises to 1, so the screen never has an empty side, and height 100000 is cut to 8192.
    graphics.SetScreenSize(0, 100000);
    EXPECT_EQ(graphics.screenWidth(), 1);
    EXPECT_EQ(graphics.screenHeight(), 8192);
}

}  // namespace
}  // namespace engine
