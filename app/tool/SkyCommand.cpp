// orvanta-tool sky: renders the home planet's sky and sea offscreen (app/SkyView.h) from a named
// view or a camera height, sun height and direction of look, writes the picture as a PNG and prints
// what the sunlight made of it (visibility, light colour, culling mask, flares, sea) as JSON.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/SkyView.h"
#include "app/tool/ToolCommands.h"
#include "engine/core/World.h"
#include "engine/platform/Png.h"
#include "engine/render/Graphics.h"
#include "game/flight/RocketManagement.h"

namespace orvanta::tool {
namespace {

// Exit code 2 marks arguments that were refused; the failures met after parsing, no offscreen
// context or an unwritable picture, give 1 instead.
int Bad(const std::string& message) {
    std::fprintf(stderr, "orvanta-tool sky: %s\n", message.c_str());
    return 2;
}

}  // namespace

// Reads all the arguments before it creates any graphics, so a bad option ends the run early.
// Options apply from left to right to one settings object, so in "--sun 5 --sun 10" the 10 stands.
int Sky(const std::vector<std::string>& args) {
    SkyViewSettings settings;
    std::string out;
    int width = 1280, height = 720;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Tested before a value is asked for, because this option takes none and would otherwise
        // swallow the next argument.
        if (option == "--no-sky") {
            settings.sky = false;
            continue;
        }
        if (i + 1 >= args.size()) return Bad("option " + option + " needs a value");
        // The next argument is taken as it stands, even if it starts with "--": "--out --view"
        // names the picture "--view".
        const std::string& value = args[++i];
        if (option == "--view") {
            if (!NamedSkyView(value, settings)) return Bad("--view " + value + ": not one of " + SkyViewNames());
            continue;
        }
        if (option == "--out") {
            out = value;
            continue;
        }
        // Options not handled above take a number, so an unknown one followed by text is refused
        // here, and one followed by a number falls to the last else.
        const std::optional<double> number = ParseFiniteNumber(value);
        if (!number) return Bad(option + " " + value + ": not a finite number");
        // A range is tested together with the option's name, so "--altitude -5" matches no branch
        // and ends in the final refusal. Sizes are tested before the cast drops the fraction: 15.9
        // is refused and 100.9 becomes 100.
        if (option == "--altitude" && *number >= 0.0) settings.altitude = *number;
        else if (option == "--sun") settings.sunElevation = *number;
        else if (option == "--yaw") settings.yaw = *number;
        else if (option == "--pitch") settings.pitch = *number;
        else if (option == "--back") settings.back = *number;
        else if (option == "--rise") settings.rise = *number;
        else if (option == "--width" && *number >= 16 && *number <= 8192) width = static_cast<int>(*number);
        else if (option == "--height" && *number >= 16 && *number <= 8192) height = static_cast<int>(*number);
        else return Bad("unknown option or value out of range: " + option + " " + value);
    }
    if (out.empty()) return Bad("--out FILE is needed");

    engine::GraphicsSettings graphicsSettings;
    graphicsSettings.mode = engine::GraphicsMode::Offscreen;
    graphicsSettings.width = width;
    graphicsSettings.height = height;
    engine::Graphics graphics(graphicsSettings);
    // The mode is read back because the object may not have got the one it was asked for.
    if (graphics.mode() != engine::GraphicsMode::Offscreen) {
        std::fprintf(stderr, "orvanta-tool sky: no offscreen OpenGL context on this machine\n");
        return 1;
    }
    // Kept in a variable instead of returning at once, so that a failed write still passes through
    // the clean-up below.
    int status = 0;
    {
        // The inner block destroys the world while graphics, declared outside it, still exists.
        engine::World world;
        world.AddSubsystem(graphics);
        BuildSkyView(world, settings);
        for (int frame = 0; frame < 3; ++frame) world.Step(0.02);
        // State and picture are both taken after the last step, so the printed values belong to
        // the frame that is saved.
        const SkyViewState state = ReadSkyView(world);
        const engine::Image picture = graphics.ReadScreen();
        if (auto written = engine::WritePng(out, picture); !written) {
            std::fprintf(stderr, "orvanta-tool sky: %s: %s\n", out.c_str(), written.error().c_str());
            status = 1;
        } else {
            std::printf("{\n  \"picture\": \"%s\",\n  \"sun_visible\": %s,\n  \"light_color\": [%.4g, %.4g, %.4g, %.4g],\n"
                        "  \"culling_mask\": \"0x%X\",\n  \"flare_elements\": %d,\n  \"sea_shown\": %s\n}\n",
                        out.c_str(), state.sunVisible ? "true" : "false", state.lightColor.r, state.lightColor.g,
                        state.lightColor.b, state.lightColor.a, state.cullingMask, state.flareElements,
                        state.seaShown ? "true" : "false");
        }
        // The world was given a reference to a local object of this function, so it is detached
        // before the world goes.
        world.RemoveSubsystem(graphics);
    }
    // These pointers are static and outlive the world destroyed above, so they are cleared rather
    // than left to point at its objects.
    RocketManagement::RocketFocused = nullptr;
    RocketManagement::NearestPlanet = nullptr;
    return status;
}

}  // namespace orvanta::tool
