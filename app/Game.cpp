#include "app/Game.h"

#include <charconv>

#include <chrono>
#include <cmath>
#include <csignal>
#include <random>
#include <sstream>
#include <thread>

#include "app/SceneList.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Files.h"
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

// The recording with a header that says how to play it back: the seed, the frame time and the
// number of frames the run lasted. false (logged) when it cannot be written.
bool WriteRecording(const engine::InputRecorder& recorder, const LaunchOptions& options, uint64_t seed,
                    double secondsRun) {
    const int64_t frames = recorder.frames();
    std::ostringstream header;
    double frameTime = frames > 0 ? secondsRun / static_cast<double>(frames) : 0.02;
    if (options.fixedDt) frameTime = *options.fixedDt;
    if (!std::isfinite(frameTime) || frameTime <= 0.0 || frameTime > 1.0) frameTime = 0.02;
    // The shortest text that reads back to the same frame time (0.05, not 0.050000000000000003).
    char frameTimeText[32];
    *std::to_chars(frameTimeText, frameTimeText + sizeof frameTimeText - 1, frameTime).ptr = '\0';
    header << "# Orvanta input recording: " << frames << " frames, seed " << seed << ", frame time " << frameTimeText
           << " s" << (options.fixedDt ? " (fixed)" : " (wall clock, the mean frame)") << "\n";
    header << "# replay: orvanta --input-script FILE --seed " << seed << " --fixed-dt " << frameTimeText << " --frames "
           << frames;
    if (options.scene) header << " --scene " << *options.scene;
    header << "\n";
    const std::string& path = *options.recordInput;
    if (auto written = engine::WriteFileAtomic(path, header.str() + recorder.script()); !written) {
        engine::Log::Error("Input recording not written to " + path + ": " + written.error());
        return false;
    }
    engine::Log::Info("Input recording of " + std::to_string(frames) + " frames written to " + path);
    return true;
}

}  // namespace

int RunGame(const LaunchOptions& options) {
    using Clock = std::chrono::steady_clock;
    if (options.dataDir) engine::Paths::SetDataRoot(*options.dataDir);
    engine::Log::OpenFile(engine::Paths::DataRoot() / "Logs" / "orvanta.log");
    engine::Log::Info(std::string("Orvanta ") + ORVANTA_VERSION + " starting (" + ModeName(options.graphics) +
                      "), data in " + engine::Paths::DataRoot().string());
    // A recording needs the seed to be played back, so a recorded run without one draws its own.
    std::optional<uint64_t> seed = options.seed;
    if (!seed && options.recordInput) seed = (uint64_t{std::random_device{}()} << 32) | std::random_device{}();
    if (seed) engine::Random::Global().Seed(*seed);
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
    // The recorder comes after the input backend, so it reads the frame the backend reported.
    std::unique_ptr<engine::InputRecorder> recorder;
    if (options.recordInput) recorder = std::make_unique<engine::InputRecorder>();
    const auto started = Clock::now();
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
    const double secondsRun = std::chrono::duration<double>(Clock::now() - started).count();
    world.Quit();
    const bool pictureOk = !options.screenshot || WriteScreenshot(graphics, *options.screenshot);
    const bool recordingOk = !recorder || WriteRecording(*recorder, options, *seed, secondsRun);
    engine::Log::Info("Orvanta stopped after " + std::to_string(frame) + " frames");
    engine::Log::CloseFile();
    return pictureOk && recordingOk ? 0 : 1;
}

}  // namespace orvanta
