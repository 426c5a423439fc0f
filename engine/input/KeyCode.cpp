/*
 * Translates key names to key codes and back, with one set of tables serving both directions.
 * Printable keys need no pair of their own, since their character is their code. Keys with
 * irregular names sit in a list of pairs, while function, keypad and joystick keys are arrays
 * whose index is added to the first code of the run. Both lookups try these sources in the same
 * order and end with an empty result.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

struct NamedKey {
    std::string_view name;
    KeyCode key;
};

// Keys whose name is not their own character.
constexpr std::array kNamedKeys = {
    NamedKey{"backspace", KeyCode::Backspace},   NamedKey{"tab", KeyCode::Tab},
    NamedKey{"return", KeyCode::Return},         NamedKey{"escape", KeyCode::Escape},
    NamedKey{"space", KeyCode::Space},           NamedKey{"delete", KeyCode::Delete},
    NamedKey{"[.]", KeyCode::KeypadPeriod},      NamedKey{"[/]", KeyCode::KeypadDivide},
    NamedKey{"[*]", KeyCode::KeypadMultiply},    NamedKey{"[-]", KeyCode::KeypadMinus},
    NamedKey{"[+]", KeyCode::KeypadPlus},        NamedKey{"enter", KeyCode::KeypadEnter},
    NamedKey{"up", KeyCode::UpArrow},            NamedKey{"down", KeyCode::DownArrow},
    NamedKey{"right", KeyCode::RightArrow},      NamedKey{"left", KeyCode::LeftArrow},
    NamedKey{"insert", KeyCode::Insert},         NamedKey{"home", KeyCode::Home},
    NamedKey{"end", KeyCode::End},               NamedKey{"page up", KeyCode::PageUp},
    NamedKey{"page down", KeyCode::PageDown},    NamedKey{"right shift", KeyCode::RightShift},
    NamedKey{"left shift", KeyCode::LeftShift},  NamedKey{"right ctrl", KeyCode::RightControl},
    NamedKey{"left ctrl", KeyCode::LeftControl}, NamedKey{"right alt", KeyCode::RightAlt},
    NamedKey{"left alt", KeyCode::LeftAlt},
};

// Space is left out because its name is a word. A character added here becomes a key name in both
// directions, with its character value as the code.
constexpr std::string_view kPrintable = "'-,./0123456789;=[\\]`abcdefghijklmnopqrstuvwxyz";

constexpr std::array<std::string_view, 12> kFunctionNames = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                                             "f7", "f8", "f9", "f10", "f11", "f12"};
constexpr std::array<std::string_view, 10> kKeypadNames = {"[0]", "[1]", "[2]", "[3]", "[4]",
                                                           "[5]", "[6]", "[7]", "[8]", "[9]"};
constexpr std::array<std::string_view, 15> kJoystickNames = {
    "joystick button 0",  "joystick button 1",  "joystick button 2",  "joystick button 3",
    "joystick button 4",  "joystick button 5",  "joystick button 6",  "joystick button 7",
    "joystick button 8",  "joystick button 9",  "joystick button 10", "joystick button 11",
    "joystick button 12", "joystick button 13", "joystick button 14"};

// Relies on the enumerators of a run being consecutive and checks no range, so i must stay below
// the size of the run's name table. F1 is 282, so index 4 ("f5") gives 286.
KeyCode Offset(KeyCode first, size_t i) { return static_cast<KeyCode>(static_cast<int>(first) + static_cast<int>(i)); }

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    std::string lower(name);
    // tolower is undefined for negative values other than EOF, which non-ASCII bytes have where
    // char is signed; hence the cast.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.size() == 1 && kPrintable.find(lower[0]) != std::string_view::npos)
        return static_cast<KeyCode>(static_cast<unsigned char>(lower[0]));
    // The match is exact against the lowered name, so table names must be written in lower case.
    for (const auto& named : kNamedKeys)
        if (named.name == lower) return named.key;
    for (size_t i = 0; i < kFunctionNames.size(); ++i)
        if (kFunctionNames[i] == lower) return Offset(KeyCode::F1, i);
    for (size_t i = 0; i < kKeypadNames.size(); ++i)
        if (kKeypadNames[i] == lower) return Offset(KeyCode::Keypad0, i);
    for (size_t i = 0; i < kJoystickNames.size(); ++i)
        if (kJoystickNames[i] == lower) return Offset(KeyCode::JoystickButton0, i);
    return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
    const int k = static_cast<int>(key);
    // The bounds come before the narrowing to char: right shift is 303, which would wrap to 47 and
    // be reported as "/".
    if (k > 0 && k < 128) {
        const auto at = kPrintable.find(static_cast<char>(k));
        // The view points into kPrintable and has no terminator after its one character, so it
        // must be read by size, not as a C string.
        if (at != std::string_view::npos) return kPrintable.substr(at, 1);
    }
    for (const auto& named : kNamedKeys)
        if (named.key == key) return named.name;
    auto inRange = [k](KeyCode first, size_t count) {
        const int f = static_cast<int>(first);
        return k >= f && k < f + static_cast<int>(count) ? k - f : -1;
    };
    if (int i = inRange(KeyCode::F1, kFunctionNames.size()); i >= 0) return kFunctionNames[i];
    if (int i = inRange(KeyCode::Keypad0, kKeypadNames.size()); i >= 0) return kKeypadNames[i];
    if (int i = inRange(KeyCode::JoystickButton0, kJoystickNames.size()); i >= 0) return kJoystickNames[i];
    return {};
}

}  // namespace engine
