/*
 * Turns a text script into a flat list of commands when constructed, then replays the list into an
 * InputState, with each Poll counting as one frame. Parsing checks the syntax and expands
 * shorthand such as a click into press, wait and release, so replay handles simple steps only.
 * Object names stay as text until their command runs, because the place on screen is looked up at
 * that moment. A cursor into the list and two resume marks, one in frames and one in seconds,
 * carry the replay from one Poll to the next.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {

// One flat record serves all kinds; the kind decides which of the other fields mean something.
struct ScriptedInput::Command {
    enum class Kind {
        WaitFrames, WaitSeconds, Press, Move, Pointer, Release, Scroll, KeyDown, KeyUp, Type,
        TouchDown, TouchMove, TouchUp, TouchCancel, Stick, Quit
    };
    Kind kind = Kind::Quit;
    // Kept for errors found during replay; the steps a click or tap expands to share the line of
    // their command.
    int line = 0;
    int index = 0;  // mouse button, finger or stick
    // Tells Run to resolve where first. Pointer commands leave it false although they fill
    // where.pixel, which Run then reads directly.
    bool hasWhere = false;
    Where where;
    Vector2 value;  // wheel steps, stick position, pointer movement
    int64_t frames = 0;
    double seconds = 0.0;
    KeyCode key = KeyCode::None;
    std::string text;
};

namespace {

// Lets a timed wait end in the frame it is due despite rounding: ten frames of 0.1 add up to
// slightly less than 1.0, and without the tolerance a one-second wait started at 0 would last an
// eleventh frame.
constexpr double kTimeTolerance = 1e-9;  // seconds: frame times summed in floating point

// Strips '\r' as well, so scripts with Windows line ends parse the same. Blank input gives an
// empty view.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The first word of text; text keeps the rest, trimmed.
std::string_view NextWord(std::string_view& text) {
    // An empty result means that no word was left, which callers treat as a missing argument.
    // "left 10 20" returns "left" and leaves "10 20".
    text = Trim(text);
    const auto end = text.find_first_of(" \t");
    std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : Trim(text.substr(end));
    return word;
}

// Succeeds only if the whole text is one number, so "1.5" is no integer and "2nd" is no number.
// out may already be overwritten when this returns false, as with "12a".
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    // from_chars does not accept a leading plus sign.
    if (text.starts_with('+')) text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ec != std::errc() || ptr != end) return false;
    // from_chars also reads "inf" and "nan", which must not become positions or durations.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

// The numbers are the button indices InputState takes. -1 means the word is not a button, so it
// may be the start of a position or object name.
int ButtonNumber(std::string_view word) {
    if (word == "left") return 0;
    if (word == "right") return 1;
    if (word == "middle") return 2;
    if (word == "back") return 3;
    if (word == "forward") return 4;
    return -1;
}

// Appends to out, which keeps the part before the bad escape when this fails.
bool Unescape(std::string_view text, std::string& out, std::string& problem) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        if (++i == text.size()) {
            problem = "a lone '\\' at the end of the text";
            return false;
        }
        switch (text[i]) {
            case 'n': out.push_back('\n'); break;
            case 'b': out.push_back('\b'); break;
            case 't': out.push_back('\t'); break;
            case '\\': out.push_back('\\'); break;
            case 'x': {
                unsigned byte = 0;
                const char* first = text.data() + i + 1;
                // Limits the read to two digits and to the end of the text.
                const char* last = first + std::min<size_t>(2, text.size() - i - 1);
                const auto [ptr, ec] = std::from_chars(first, last, byte, 16);
                // Both digits are required: "\x41" gives 'A', while "\x4" and "\x4g" stop after
                // one digit and are refused.
                if (ec != std::errc() || ptr != first + 2) {
                    problem = "'\\x' expects two hexadecimal digits";
                    return false;
                }
                out.push_back(static_cast<char>(byte));
                // i stands on the 'x'; this skips the digits, and the loop's own step moves past
                // the second one.
                i += 2;
                break;
            }
            default: problem = std::string("unknown escape '\\") + text[i] + "'"; return false;
        }
    }
    return true;
}

}  // namespace

// source_ is set before Parse because the parse errors name it. The commands keep their own copies
// of names and text, so scriptText need not outlive this call.
ScriptedInput::ScriptedInput(std::string_view scriptText, std::string sourceName) : source_(std::move(sourceName)) {
    Parse(scriptText);
}

// Defined here, where Command is complete, because destroying the vector of commands needs the
// full type.
ScriptedInput::~ScriptedInput() = default;

// Malformed lines do not make this null; a caller that wants a fully readable script has to check
// malformedLines() as well.
std::unique_ptr<ScriptedInput> ScriptedInput::Load(const std::filesystem::path& file) {
    auto text = ReadTextFile(file);
    if (!text) {
        Log::Error("Input script cannot be read: " + text.error());
        return nullptr;
    }
    return std::make_unique<ScriptedInput>(text.value(), file.string());
}

// A wait counts as run once it has been taken from the list, so one at the very end of a script
// does not delay this. An empty script is finished from the start.
bool ScriptedInput::finished() const { return next_ >= commands_.size(); }

void ScriptedInput::Parse(std::string_view text) {
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line break is still read.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so that the numbers in messages
        // match the file.
        ++lineNumber;
        // A '#' starts a comment, except inside typed text, where it is typed.
        std::string_view content = Trim(line);
        if (!content.starts_with("type ") && !content.starts_with("type\t")) {
            if (const auto hash = content.find('#'); hash != std::string_view::npos)
                content = Trim(content.substr(0, hash));
        }
        if (content.empty()) continue;
        std::string problem;
        // ParseLine adds commands only after the line has been checked, so a refused line leaves
        // nothing half done in the list, such as a press without its release.
        if (!ParseLine(content, lineNumber, problem)) {
            ++malformedLines_;
            Log::Error("Input script " + source_ + ":" + std::to_string(lineNumber) + ": " + problem + " in '" +
                       std::string(content) + "'; line skipped");
        }
    }
}

// Expects a trimmed, non-empty line. Returns true once its commands are queued, or false with
// problem filled in. The helpers below share rest, which shrinks as words are taken, and c, the
// command being built.
bool ScriptedInput::ParseLine(std::string_view line, int lineNumber, std::string& problem) {
    using Kind = Command::Kind;
    std::string_view rest = line;
    const std::string_view verb = NextWord(rest);
    Command c;
    c.line = lineNumber;

    auto parseWhere = [&](std::string_view text, Where& where) {
        text = Trim(text);
        if (text.empty()) {
            problem = "expects a position X Y or an object name";
            return false;
        }
        if (text.front() == '"') {
            const auto close = text.find('"', 1);
            // The closing quote must be the last character, so text after it is an error and not
            // part of the name.
            if (close == std::string_view::npos || close + 1 != text.size() || close == 1) {
                problem = close == 1 ? "an empty object name" : "an unclosed or trailing quoted name";
                return false;
            }
            where.objectName = std::string(text.substr(1, close - 1));
            return true;
        }
        std::string_view words = text;
        const std::string_view first = NextWord(words);
        float x = 0, y = 0;
        // A first word that is a number commits the line to a position. An object called "10 pins"
        // therefore needs quotes, while "2nd door" is taken as a name as it stands.
        if (ParseNumber(first, x)) {
            const std::string_view second = NextWord(words);
            if (!ParseNumber(second, y) || !words.empty()) {
                problem = "expects a position as two numbers X Y";
                return false;
            }
            where.pixel = Vector2{x, y};
            return true;
        }
        where.objectName = std::string(text);
        return true;
    };
    // Takes a button word from rest if there is one, otherwise leaves rest alone and the button at
    // 0 (left). With needsMore, the word counts as a button only if something follows: "press
    // left" aims at an object named "left", "press left 10 20" uses the left button.
    auto optionalButton = [&](bool needsMore) {
        std::string_view peek = rest;
        const int b = ButtonNumber(NextWord(peek));
        if (b >= 0 && (!needsMore || !peek.empty())) {
            c.index = b;
            rest = peek;
        }
    };
    auto finger = [&]() {
        const std::string_view word = NextWord(rest);
        int id = -1;
        if (!ParseNumber(word, id) || id < 0 || id > 9) {
            problem = "expects a finger number 0 to 9";
            return false;
        }
        c.index = id;
        return true;
    };
    // Returns true so that a branch can end with it. The command is passed by value, so c can be
    // changed and added again afterwards.
    auto add = [&](Command command) {
        commands_.push_back(std::move(command));
        return true;
    };

    if (verb == "wait") {
        std::string_view amount = NextWord(rest);
        if (!rest.empty() || amount.empty()) {
            problem = "expects 'wait N' (frames) or 'wait Ts' (seconds)";
            return false;
        }
        // The suffix decides the unit: "wait 2" is two frames, "wait 0.5s" half a second.
        if (amount.ends_with('s')) {
            amount.remove_suffix(1);
            if (!ParseNumber(amount, c.seconds) || c.seconds < 0) {
                problem = "expects seconds as a number 0 or more";
                return false;
            }
            c.kind = Kind::WaitSeconds;
            return add(c);
        }
        // frames is an integer, so a fraction without the suffix is refused and not rounded.
        if (!ParseNumber(amount, c.frames) || c.frames < 0) {
            problem = "expects a whole number of frames, 0 or more (or seconds as 'Ts')";
            return false;
        }
        c.kind = Kind::WaitFrames;
        return add(c);
    }
    if (verb == "press" || verb == "click") {
        optionalButton(true);
        if (!parseWhere(rest, c.where)) return false;
        c.kind = Kind::Press;
        c.hasWhere = true;
        add(c);
        if (verb == "press") return true;
        // The wait puts press and release in different frames: a click run in frame 5 presses
        // there, sets the resume frame to 6 and releases in 6.
        Command wait;
        wait.kind = Kind::WaitFrames;
        wait.line = lineNumber;
        wait.frames = 1;
        add(wait);
        Command release;
        // Carries no place, so the object is not looked up a second time and the button comes up
        // wherever the pointer is by then.
        release.kind = Kind::Release;
        release.line = lineNumber;
        release.index = c.index;
        return add(release);
    }
    if (verb == "move") {
        if (!parseWhere(rest, c.where)) return false;
        c.kind = Kind::Move;
        c.hasWhere = true;
        return add(c);
    }
    if (verb == "mouse") {
        float coords[4] = {};
        for (float& v : coords)
            if (!ParseNumber(NextWord(rest), v)) {
                problem = "expects 'mouse X Y DX DY' with four numbers";
                return false;
            }
        if (!rest.empty()) {
            problem = "expects 'mouse X Y DX DY' with four numbers";
            return false;
        }
        c.kind = Kind::Pointer;
        // hasWhere stays false: the pixel is always given here, so there is nothing to look up.
        c.where.pixel = Vector2{coords[0], coords[1]};
        c.value = {coords[2], coords[3]};
        return add(c);
    }
    if (verb == "release") {
        // Here a button word may stand alone, so "release right" lifts button 1. An object with
        // such a name has to be quoted.
        optionalButton(false);
        c.kind = Kind::Release;
        if (!rest.empty()) {
            if (!parseWhere(rest, c.where)) return false;
            c.hasWhere = true;
        }
        return add(c);
    }
    if (verb == "scroll") {
        float dy = 0, dx = 0;
        const std::string_view first = NextWord(rest);
        const std::string_view second = NextWord(rest);
        // The vertical amount comes first in the script but is stored as y: "scroll -1" becomes
        // {0, -1}.
        if (!ParseNumber(first, dy) || (!second.empty() && !ParseNumber(second, dx)) || !rest.empty()) {
            problem = "expects 'scroll DY [DX]' with numbers";
            return false;
        }
        c.kind = Kind::Scroll;
        c.value = {dx, dy};
        return add(c);
    }
    if (verb == "key") {
        const std::string_view action = NextWord(rest);
        if (action != "down" && action != "up" && action != "tap") {
            problem = "expects 'key down KEY', 'key up KEY' or 'key tap KEY'";
            return false;
        }
        // The whole remainder is the name, since names such as "left shift" contain spaces.
        const auto key = KeyCodeFromName(rest);
        if (!key) {
            problem = rest.empty() ? std::string("expects a key name") : "unknown key '" + std::string(rest) + "'";
            return false;
        }
        c.key = *key;
        c.kind = action == "up" ? Kind::KeyUp : Kind::KeyDown;
        add(c);
        if (action != "tap") return true;
        Command wait;
        wait.kind = Kind::WaitFrames;
        wait.line = lineNumber;
        wait.frames = 1;
        add(wait);
        // Reuses c, which already holds the key and line; the copy queued above remains a key
        // down.
        c.kind = Kind::KeyUp;
        return add(c);
    }
    if (verb == "type") {
        // The text is everything after "type " as written, spaces included.
        const std::string_view raw = line.substr(line.find_first_of(" \t") == std::string_view::npos
                                                     ? line.size()
                                                     : line.find_first_of(" \t") + 1);
        // raw is cut from line and not from rest, because NextWord trims and would lose leading
        // spaces: "type  hi" with two spaces types " hi". It is empty for a bare "type".
        if (raw.empty()) {
            problem = "expects the text to type";
            return false;
        }
        if (!Unescape(raw, c.text, problem)) return false;
        c.kind = Kind::Type;
        return add(c);
    }
    if (verb == "touch") {
        const std::string_view action = NextWord(rest);
        if (action == "down" || action == "move") {
            if (!finger() || !parseWhere(rest, c.where)) return false;
            c.kind = action == "down" ? Kind::TouchDown : Kind::TouchMove;
            c.hasWhere = true;
            return add(c);
        }
        if (action == "up") {
            if (!finger()) return false;
            if (!rest.empty()) {
                if (!parseWhere(rest, c.where)) return false;
                c.hasWhere = true;
            }
            c.kind = Kind::TouchUp;
            return add(c);
        }
        if (action == "cancel") {
            if (!finger()) return false;
            if (!rest.empty()) {
                problem = "expects only a finger number after 'touch cancel'";
                return false;
            }
            c.kind = Kind::TouchCancel;
            return add(c);
        }
        problem = "expects 'touch down', 'touch move', 'touch up' or 'touch cancel'";
        return false;
    }
    if (verb == "stick") {
        const std::string_view which = NextWord(rest);
        float x = 0, y = 0;
        const std::string_view xs = NextWord(rest);
        const std::string_view ys = NextWord(rest);
        // Values outside the range are refused, not clamped. The range tests come last, after both
        // numbers are known to have parsed.
        if ((which != "left" && which != "right") || !ParseNumber(xs, x) || !ParseNumber(ys, y) || !rest.empty() ||
            std::abs(x) > 1 || std::abs(y) > 1) {
            problem = "expects 'stick left|right X Y' with X and Y between -1 and 1";
            return false;
        }
        c.kind = Kind::Stick;
        c.index = which == "left" ? 0 : 1;
        c.value = {x, y};
        return add(c);
    }
    if (verb == "quit") {
        if (!rest.empty()) {
            problem = "'quit' takes nothing after it";
            return false;
        }
        c.kind = Kind::Quit;
        return add(c);
    }
    problem = "unknown command '" + std::string(verb) + "'";
    return false;
}

// Runs at replay time, so a name finds the object where it is in that frame, and one that appears
// only later in the run can still be named in the script.
std::optional<Vector2> ScriptedInput::Resolve(const Where& where, int lineNumber) const {
    if (where.pixel) return where.pixel;
    std::optional<Vector2> at = Input::LocateObject(where.objectName);
    // A position that is not finite counts as not found, which keeps it out of the pointer and
    // touch state.
    if (at && at->isFinite()) return at;
    const std::string reason = Input::hasObjectLocator() ? "no object named '" + where.objectName + "' is on screen"
                                                          : "cannot find '" + where.objectName +
                                                                "': nothing on screen can be found by name yet";
    Log::Error("Input script " + source_ + ":" + std::to_string(lineNumber) + ": " + reason + "; event skipped");
    return std::nullopt;
}

// Must be called once per frame, since the calls themselves are the frame count; the first is
// frame 1. Runs commands until a wait is still pending or the list ends.
void ScriptedInput::Poll(InputState& state) {
    ++frame_;
    const double now = Time::unscaledTime();
    while (next_ < commands_.size()) {
        // "wait 1" read in frame 1 sets the mark to 2 and returns here on the next pass. "wait 0"
        // sets it to the current frame, so the following command still runs in this one.
        if (frame_ < resumeFrame_) return;
        if (resumeTime_ >= 0.0) {
            // Timed waits count from the time of the frame that read them and end in the first
            // frame at or past the mark, so they can run over by part of a frame.
            if (now + kTimeTolerance < resumeTime_) return;
            // A negative value means that no timed wait is pending.
            resumeTime_ = -1.0;
        }
        // The cursor moves on before the command is handled, so a wait is not read again when the
        // replay resumes.
        const Command& c = commands_[next_++];
        if (c.kind == Command::Kind::WaitFrames)
            resumeFrame_ = frame_ + c.frames;
        else if (c.kind == Command::Kind::WaitSeconds)
            resumeTime_ = now + c.seconds;
        else
            Run(c, state);
    }
    // Reached only when the list has run out, as a pending wait returns from inside the loop. The
    // flag keeps later frames from logging again.
    if (!finishLogged_) {
        finishLogged_ = true;
        Log::Info("Input script " + source_ + " finished in frame " + std::to_string(frame_));
    }
}

void ScriptedInput::Run(const Command& c, InputState& state) {
    using Kind = Command::Kind;
    // Stays empty both when the command names no place and when its object cannot be found; each
    // case below decides what that means.
    std::optional<Vector2> at;
    if (c.hasWhere) at = Resolve(c.where, c.line);
    // A release at an object that cannot be found still releases, where the pointer or finger
    // is, so no button or finger stays down for the rest of the run.
    switch (c.kind) {
        case Kind::Press:
            // Without a place the press is dropped, so it does not land on whatever is under the
            // pointer.
            if (!at) return;
            // The pointer moves first, so the button goes down at the target.
            state.MoveMouse(*at);
            state.PressMouseButton(c.index);
            return;
        case Kind::Move:
            if (at) state.MoveMouse(*at);
            return;
        case Kind::Pointer:
            // Safe to dereference only because ParseLine fills the pixel for every Pointer
            // command.
            state.SetMousePosition(*c.where.pixel);
            state.AddMouseDelta(c.value);
            return;
        case Kind::Release:
            if (at) state.MoveMouse(*at);
            state.ReleaseMouseButton(c.index);
            return;
        case Kind::Scroll: state.Scroll(c.value); return;
        case Kind::KeyDown: state.PressKey(c.key); return;
        case Kind::KeyUp: state.ReleaseKey(c.key); return;
        case Kind::Type: state.AddText(c.text); return;
        case Kind::TouchDown:
            if (at) state.TouchBegan(c.index, *at);
            return;
        case Kind::TouchMove:
            if (at) state.TouchMoved(c.index, *at);
            return;
        case Kind::TouchUp: {
            // NaN stands for "no place given", since a finite value such as 0, 0 would be a real
            // position, the bottom-left corner.
            Vector2 where{NAN, NAN};  // where the finger is
            if (at) where = *at;
            state.TouchEnded(c.index, where);
            return;
        }
        case Kind::TouchCancel: state.TouchCanceled(c.index); return;
        case Kind::Stick: state.SetStick(c.index, c.value); return;
        case Kind::Quit:
            // Without a current world the command has no effect, and the replay carries on.
            if (World* world = World::currentOrNull()) world->Quit();
            return;
        // Poll handles waits itself and does not pass them on; the cases are here so that the
        // switch covers every kind.
        case Kind::WaitFrames:
        case Kind::WaitSeconds: return;
    }
}

}  // namespace engine
