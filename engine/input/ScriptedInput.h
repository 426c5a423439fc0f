#pragma once
// Input replayed from a script, so tests and end-to-end runs play the game as a player would.
// One command a line; '#' starts a comment; blank lines are ignored. Commands run in order at the
// start of a frame until a wait; everything before the first wait happens in the first frame.
//
//   wait N                     N frames (a whole number, 0 or more)
//   wait Ts                    T seconds of unscaled time (a number followed by "s")
//   press [BUTTON] WHERE       mouse button down (BUTTON: left, right, middle, back or forward;
//                              left by default)
//   move WHERE                 the pointer moves there
//   mouse X Y DX DY            the pointer is at X Y and moved DX DY this frame (a locked cursor
//                              moves without going anywhere); what recordings write for that
//   release [BUTTON] [WHERE]   mouse button up, where the pointer is unless WHERE is given
//   click [BUTTON] WHERE       press there, wait one frame, release
//   scroll DY [DX]             wheel steps (positive away from the player)
//   key down KEY | key up KEY | key tap KEY   (tap: down, one frame, up); KEY is a key name
//                              as KeyCodeFromName reads it: a, 7, space, left shift, up, f5
//   type TEXT                  typed text, the rest of the line (\n return, \b backspace, \t tab,
//                              \\ a backslash, \xHH any byte, e.g. \x20 a space at either end)
//   touch down FINGER WHERE | touch move FINGER WHERE | touch up FINGER [WHERE] |
//   touch cancel FINGER        FINGER: 0 .. 9
//   stick left|right X Y       a controller stick, -1 .. 1 each way, y up
//   quit                       asks the world to quit
//
// WHERE is either X Y, pixels from the bottom-left corner, or the name (or path) of an object on
// screen, the rest of the line, optionally in double quotes: the event happens at the centre of
// that object as Input::SetObjectLocator answers. A name the locator cannot find is logged with
// the file, line and name, and that event is skipped. A malformed line is logged with file:line
// when the script is read, and skipped; the rest of the script still plays.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputBackend.h"

namespace engine {

class ScriptedInput final : public InputBackend {
public:
    // A script given as text; sourceName names it in diagnostics (usually the file).
    ScriptedInput(std::string_view scriptText, std::string sourceName);
    // Reads the script file; null (and a logged reason) when it cannot be read.
    static std::unique_ptr<ScriptedInput> Load(const std::filesystem::path& file);
    ~ScriptedInput() override;

    // Every command has run.
    bool finished() const;
    // Lines that could not be read.
    int malformedLines() const { return malformedLines_; }

protected:
    void Poll(InputState& state) override;

private:
    struct Command;
    struct Where {
        std::optional<Vector2> pixel;
        std::string objectName;
    };
    void Parse(std::string_view text);
    bool ParseLine(std::string_view line, int lineNumber, std::string& problem);
    // The pixel for WHERE, or nothing (and a logged error) for a name that cannot be found.
    std::optional<Vector2> Resolve(const Where& where, int lineNumber) const;
    void Run(const Command& command, InputState& state);

    std::string source_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    int64_t frame_ = 0;
    int64_t resumeFrame_ = 0;
    double resumeTime_ = -1.0;
    int malformedLines_ = 0;
    bool finishLogged_ = false;
};

}  // namespace engine
