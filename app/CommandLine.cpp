/*
 * Turns the argument list into LaunchOptions and prints the help, both from one table of option
 * rules. ParseCommandLine looks each argument up in that table, works out where its value comes
 * from and hands it to the rule's apply function, which checks it and stores it in the options.
 * The first problem ends parsing with an error text, so a caller has to look at the error before
 * using the options, which may be partly filled. HelpText walks the same table, so a new row is
 * both parsed and listed.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

namespace orvanta {
namespace {

// The views point at string literals in the table, so they stay valid for the whole run. valueName
// both decides whether the parser takes a value and appears in the help.
struct OptionRule {
    std::string_view name;
    std::string_view valueName;  // empty for a flag
    std::string_view help;
    // Applies the value; returns an error text or "" when it was accepted.
    std::function<std::string(LaunchOptions&, std::string_view)> apply;
};

// Succeeds only when the whole text is one number in T's range: "10x" stops at the x, so ptr
// differs from end, and empty text gives an error code. from_chars skips no blanks and takes no
// leading plus sign.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

const std::vector<OptionRule>& Options() {
    // Built once, on the first call, and unchanged after that, so pointers to its rows stay valid.
    // The row order is the order of the help.
    static const std::vector<OptionRule> options = {
        {"--help", "", "show this help and exit",
         [](LaunchOptions& o, std::string_view) { o.showHelp = true; return std::string(); }},
        {"--version", "", "print the version and exit",
         [](LaunchOptions& o, std::string_view) { o.showVersion = true; return std::string(); }},
        {"--headless", "", "run without graphics or sound",
         [](LaunchOptions& o, std::string_view) { o.graphics = GraphicsMode::Headless; return std::string(); }},
        {"--offscreen", "", "render without a display (screenshots still work)",
         [](LaunchOptions& o, std::string_view) { o.graphics = GraphicsMode::Offscreen; return std::string(); }},
        {"--frames", "N", "stop after N frames",
         [](LaunchOptions& o, std::string_view v) {
             long n = 0;
             // 0 is accepted and differs from leaving the option out: RunGame then builds the
             // first scene and runs no counted frames.
             if (!ParseNumber(v, n) || n < 0) return std::string("expects a whole number of frames, 0 or more");
             o.frames = n;
             return std::string();
         }},
        {"--fixed-dt", "S", "advance every frame by S seconds instead of the wall clock",
         [](LaunchOptions& o, std::string_view v) {
             double s = 0;
             // from_chars also reads "nan" and "inf". NaN would pass both range comparisons, so
             // isfinite has to reject it. Exactly 1 is allowed, 0 is not.
             if (!ParseNumber(v, s) || !std::isfinite(s) || s <= 0 || s > 1)
                 return std::string("expects seconds between 0 and 1, for example 0.02");
             o.fixedDt = s;
             return std::string();
         }},
        {"--data-dir", "DIR", "keep designs, worlds, settings and logs in DIR",
         [](LaunchOptions& o, std::string_view v) {
             if (v.empty()) return std::string("expects a folder");
             o.dataDir = std::string(v);
             return std::string();
         }},
        {"--scene", "NAME", "start in the scene NAME",
         [](LaunchOptions& o, std::string_view v) {
             if (v.empty()) return std::string("expects a scene name");
             o.scene = std::string(v);
             return std::string();
         }},
        {"--seed", "N", "seed the random source with N for a reproducible run",
         [](LaunchOptions& o, std::string_view v) {
             uint64_t n = 0;
             // With an unsigned type from_chars takes no minus sign, so "-1" fails here without a
             // range check.
             if (!ParseNumber(v, n)) return std::string("expects a whole number, 0 or more");
             o.seed = n;
             return std::string();
         }},
        {"--screenshot", "FILE", "write a PNG picture of the last frame to FILE when the run ends",
         [](LaunchOptions& o, std::string_view v) {
             if (v.empty()) return std::string("expects a file name");
             o.screenshot = std::string(v);
             return std::string();
         }},
        {"--input-script", "FILE", "play the keys, presses and touches written in FILE (see README)",
         [](LaunchOptions& o, std::string_view v) {
             if (v.empty()) return std::string("expects a script file");
             o.inputScript = std::string(v);
             return std::string();
         }},
        {"--record-input", "FILE", "write everything the player does to FILE as an input script (see README)",
         [](LaunchOptions& o, std::string_view v) {
             if (v.empty()) return std::string("expects a file name");
             o.recordInput = std::string(v);
             return std::string();
         }},
    };
    return options;
}

}  // namespace

// Parsing starts at index 0, so the list must not hold the program name. A repeated option
// overwrites its earlier value, and of --headless and --offscreen the later one wins.
ParseOutcome ParseCommandLine(const std::vector<std::string>& args) {
    ParseOutcome out;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view inlineValue;
        bool hasInline = false;
        // Splits at the first '=' only: "--scene=a=b" gives the name "--scene" and the value
        // "a=b".
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        const OptionRule* option = nullptr;
        for (const auto& candidate : Options())
            if (candidate.name == arg) option = &candidate;
        if (!option) {
            // Quotes args[i] because arg may have been cut at the '='.
            out.error = "unknown option '" + std::string(args[i]) + "' (see --help)";
            return out;
        }
        std::string_view value;
        if (!option->valueName.empty()) {
            if (hasInline) {
                value = inlineValue;
            } else if (i + 1 < args.size()) {
                // Advancing i uses up the next argument, so the loop doesn't read it as an option.
                // It is taken even when it begins with "--".
                value = args[++i];
            } else {
                out.error = std::string(option->name) + " needs a value " + std::string(option->valueName);
                return out;
            }
        } else if (hasInline) {
            // hasInline, not the value's length, decides this, so "--help=" is refused too.
            out.error = std::string(option->name) + " takes no value";
            return out;
        }
        if (std::string problem = option->apply(out.options, value); !problem.empty()) {
            // For "--frames x" this reads "--frames expects a whole number of frames, 0 or more,
            // got 'x'".
            out.error = std::string(option->name) + " " + problem + ", got '" + std::string(value) + "'";
            return out;
        }
    }
    return out;
}

std::string HelpText() {
    std::string text = "Usage: orvanta [options]\n\nBuild rockets, fly them, explore a small solar system.\n\nOptions:\n";
    for (const auto& option : Options()) {
        std::string left = "  ";
        left.append(option.name);
        if (!option.valueName.empty()) left.append(" ").append(option.valueName);
        // Pads the left column to 23 characters, or to two blanks past a longer entry. "
        // --record-input FILE" is 21 long and just fits.
        left.resize(std::max<size_t>(left.size() + 2, 23), ' ');
        text.append(left).append(option.help).append("\n");
    }
    return text;
}

}  // namespace orvanta
