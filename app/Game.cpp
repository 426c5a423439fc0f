#include "app/Game.h"

#include <chrono>
#include <csignal>
#include <thread>

#include "app/SceneList.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Png.h"
#include "engine/platform/Random.h"
#include "engine/render/Graphics.h"
#include "game/scenes/GameWiring.h"

namespace orvanta {
namespace {

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

const char* ModeName(GraphicsMode mode) {
    switch (mode) {
        case GraphicsMode::Windowed: return "windowed";
        case GraphicsMode::Offscreen: return "offscreen";
        case GraphicsMode::Headless: return "headless";
    }
    return "?";
}

// Where the run's input comes from: the script when one is given (null when it cannot be read),
// SDL events in a window, otherwise nothing.
std::unique_ptr<engine::InputBackend> MakeInput(const LaunchOptions& options) {
    if (options.inputScript) return engine::ScriptedInput::Load(*options.inputScript);
    if (options.graphics == GraphicsMode::Windowed) return std::make_unique<engine::SdlInput>();
    return std::make_unique<engine::NullInput>();
}

engine::GraphicsSettings GraphicsFor(const LaunchOptions& options) {
    engine::GraphicsSettings settings;
    switch (options.graphics) {
        case GraphicsMode::Windowed: settings.mode = engine::GraphicsMode::Windowed; break;
        case GraphicsMode::Offscreen: settings.mode = engine::GraphicsMode::Offscreen; break;
        case GraphicsMode::Headless: settings.mode = engine::GraphicsMode::Null; break;
    }
    return settings;
}

// The last frame as a PNG at path; false (logged) when there is no picture or it cannot be written.
bool WriteScreenshot(engine::Graphics& graphics, const std::string& path) {
    const engine::Image screen = graphics.ReadScreen();
    if (screen.width == 0) {
        engine::Log::Error("Screenshot not written to " + path + ": nothing was drawn (graphics in null mode)");
        return false;
    }
    if (auto written = engine::WritePng(path, screen); !written) {
        engine::Log::Error("Screenshot not written to " + path + ": " + written.error());
        return false;
    }
    engine::Log::Info("Screenshot written to " + path);
    return true;
}

}  // namespace

int RunGame(const LaunchOptions& options) {
    using Clock = std::chrono::steady_clock;
    if (options.dataDir) engine::Paths::SetDataRoot(*options.dataDir);
    engine::Log::OpenFile(engine::Paths::DataRoot() / "Logs" / "orvanta.log");
    engine::Log::Info(std::string("Orvanta ") + ORVANTA_VERSION + " starting (" + ModeName(options.graphics) +
                      "), data in " + engine::Paths::DataRoot().string());
    if (options.seed) engine::Random::Global().Seed(*options.seed);
    WireGameLayers();

    // The renderer outlives the world, so the scene's meshes and textures leave the card with it.
    engine::Graphics graphics(GraphicsFor(options));
    engine::World world;
    world.AddSubsystem(graphics);
    // Ray casts (the assembly editor's picking and attachment search) and the bodies of flight.
    engine::PhysicsWorld physics(world);
    RegisterScenes(world.scenes());
    const std::string first = options.scene.value_or(kFirstScene);
    if (!world.scenes().Has(first)) {
        engine::Log::Error("Unknown scene '" + first + "'");
        return 2;
    }
    world.scenes().LoadScene(first);
    engine::AudioSystem audio(options.graphics == GraphicsMode::Windowed ? engine::AudioOutput::Device
                                                                         : engine::AudioOutput::Null);

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    auto last = Clock::now();
    long frame = 0;
    // The first frame only builds the first scene; the run's frames are counted after it.
    world.Step(0.0);
    // Input starts with the first scene in place, so a script's first line meets the first scene.
    const auto input = MakeInput(options);
    if (!input) return 2;
    while (!world.quitting() && !stopRequested && !graphics.quitRequested() &&
           (!options.frames || frame < *options.frames)) {
        double dt = 0.0;
        if (options.fixedDt) {
            dt = *options.fixedDt;
        } else {
            // Paced to the target frame rate (30 or 60 a second).
            std::this_thread::sleep_until(last + std::chrono::microseconds(1000000 / graphics.targetFrameRate()));
            const auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        world.Step(dt);
        ++frame;
    }
    world.Quit();
    const bool pictureOk = !options.screenshot || WriteScreenshot(graphics, *options.screenshot);
    engine::Log::Info("Orvanta stopped after " + std::to_string(frame) + " frames");
    engine::Log::CloseFile();
    return pictureOk ? 0 : 1;
}

}  // namespace orvanta
