#include "app/Game.h"

#include <charconv>

#include <chrono>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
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
    // An offscreen run that takes no screenshot still draws every frame, but no one sees them.
    settings.screenUnseen = options.graphics == GraphicsMode::Offscreen && !options.screenshot;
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

// The shortest text that reads back to the same frame time (0.05, not 0.050000000000000003).
std::string FrameTimeText(double frameTime) {
    char text[32];
    *std::to_chars(text, text + sizeof text - 1, frameTime).ptr = '\0';
    return text;
}

// The two header lines of a recording: what it is and the command that plays it back. `frames`
// is the length of a finished run; a recording still being written has none yet.
std::string RecordingHeader(const LaunchOptions& options, uint64_t seed, double frameTime, std::optional<int64_t> frames) {
    const std::string frameTimeText = FrameTimeText(frameTime);
    std::ostringstream header;
    header << "# Orvanta input recording: ";
    if (frames) {
        header << *frames << " frames, ";
    } else {
        header << "being written (the run had not ended), ";
    }
    header << "seed " << seed << ", frame time " << frameTimeText << " s"
           << (options.fixedDt ? " (fixed)" : frames ? " (wall clock, the mean frame)" : " (wall clock, not yet measured)")
           << "\n";
    header << "# replay: orvanta --input-script FILE --seed " << seed << " --fixed-dt " << frameTimeText;
    if (frames) header << " --frames " << *frames;
    if (options.scene) header << " --scene " << *options.scene;
    header << "\n";
    return header.str();
}

// The recording as the run goes: the header first, then each frame's lines once the frame has
// run, flushed at once, so a crash or a kill keeps what was played. When the run ends,
// WriteRecording replaces the file with the finished recording.
class RecordingStream {
public:
    RecordingStream(const std::string& path, const std::string& header) : path_(path) {
        file_ = std::fopen(path.c_str(), "wb");
        if (!file_) {
            engine::Log::Warning("Input recording " + path + " cannot be written as the run goes (" +
                                 std::strerror(errno) + "); it is written when the run ends");
            return;
        }
        Write(header);
    }
    ~RecordingStream() {
        if (file_) std::fclose(file_);
    }
    RecordingStream(const RecordingStream&) = delete;
    RecordingStream& operator=(const RecordingStream&) = delete;

    // Writes what the recorder added since the last call.
    void Follow(const std::string& script) {
        if (!file_ || script.size() <= written_) return;
        Write(std::string_view(script).substr(written_));
        written_ = script.size();
    }

private:
    void Write(std::string_view text) {
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
            engine::Log::Warning("Input recording " + path_ + " stops being written as the run goes (" +
                                 std::strerror(errno) + "); it is written when the run ends");
            std::fclose(file_);
            file_ = nullptr;
        }
    }

    std::string path_;
    std::FILE* file_ = nullptr;
    size_t written_ = 0;
};

// The finished recording, with a header that says how to play it back: the seed, the frame time
// and the number of frames the run lasted. false (logged) when it cannot be written.
bool WriteRecording(const engine::InputRecorder& recorder, const LaunchOptions& options, uint64_t seed,
                    double secondsRun) {
    const int64_t frames = recorder.frames();
    double frameTime = frames > 0 ? secondsRun / static_cast<double>(frames) : 0.02;
    if (options.fixedDt) frameTime = *options.fixedDt;
    if (!std::isfinite(frameTime) || frameTime <= 0.0 || frameTime > 1.0) frameTime = 0.02;
    const std::string& path = *options.recordInput;
    if (auto written = engine::WriteFileAtomic(path, RecordingHeader(options, seed, frameTime, frames) + recorder.script());
        !written) {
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
    std::unique_ptr<RecordingStream> stream;
    if (options.recordInput) {
        recorder = std::make_unique<engine::InputRecorder>();
        stream = std::make_unique<RecordingStream>(
            *options.recordInput, RecordingHeader(options, *seed, options.fixedDt.value_or(0.02), std::nullopt));
    }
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
        if (stream) stream->Follow(recorder->script());
    }
    stream.reset();
    const double secondsRun = std::chrono::duration<double>(Clock::now() - started).count();
    world.Quit();
    const bool pictureOk = !options.screenshot || WriteScreenshot(graphics, *options.screenshot);
    const bool recordingOk = !recorder || WriteRecording(*recorder, options, *seed, secondsRun);
    engine::Log::Info("Orvanta stopped after " + std::to_string(frame) + " frames");
    engine::Log::CloseFile();
    return pictureOk && recordingOk ? 0 : 1;
}

}  // namespace orvanta
