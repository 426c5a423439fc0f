#pragma once
// Keys of the keyboard and buttons of game controllers. Printable keys carry their ASCII code
// (letters lower case), so KeyCode('z') reads naturally; the rest follow the common engine numbering.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : uint16_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Quote = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Semicolon = 59,
    Equals = 61,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    BackQuote = 96,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod = 266,
    KeypadDivide = 267,
    KeypadMultiply = 268,
    KeypadMinus = 269,
    KeypadPlus = 270,
    KeypadEnter = 271,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    // Game controller buttons: 0 A, 1 B, 2 X, 3 Y, 4 left shoulder, 5 right shoulder, 6 back,
    // 7 start, 8 left stick, 9 right stick, 10..13 d-pad up, down, left, right, 14 guide.
    JoystickButton0 = 330, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
    JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
    JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
};

// One past the largest key code: the size of a table indexed by key.
inline constexpr int kKeyCodeLimit = static_cast<int>(KeyCode::JoystickButton14) + 1;

// The key with this name ("a", "1", "space", "left shift", "up", "f5", "[3]", "enter",
// "joystick button 0"...), case-insensitive; nothing for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// The name KeyCodeFromName reads back ("" for a value that is not a key).
std::string_view KeyCodeName(KeyCode key);

}  // namespace engine
