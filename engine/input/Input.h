#pragma once
// What the player is doing with keys, mouse, touches and game controllers, as of the start of
// this frame. One backend (SDL events, a replayed script, or nothing) fills it before any game
// code runs; everything here reads that frame's state.
//
// Positions are pixels with the origin at the bottom left of the screen. Named axes:
//   "Horizontal", "Vertical"   arrows and WASD (gravity 3, sensitivity 3, snapping through zero),
//                              or a controller's left stick; -1 .. 1
//   "Mouse X", "Mouse Y"       mouse movement this frame, pixels x 0.1
//   "Mouse ScrollWheel"        wheel steps this frame x 0.1 (positive away from the player)
//   "JoystickSHX", "JoystickSHY"  a controller's right stick, -1 .. 1 (dead zone 0.19)
// Named buttons: "Fire1" (left ctrl, mouse 0), "Fire2" (left alt, mouse 1), "Fire3" (left shift,
// mouse 2), "Jump" (space), "Submit" (return, keypad enter), "Cancel" (escape); each also answers
// to a controller button (0, 1, 2, 3, 7 and 6).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;        // small number, stable while the finger is down; reused afterwards
    Vector2 position;        // pixels
    Vector2 deltaPosition;   // pixels moved since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class CursorLockMode { None, Locked, Confined };

// Answers where an object named so is on the screen (the centre of its rectangle, in pixels),
// or nothing when there is no such visible object. Installed by the interface layer.
using ObjectLocator = std::function<std::optional<Vector2>(std::string_view name)>;

class InputBackend;
class InputState;
struct Image;

class Input {
public:
    // Keys: held now, pressed this frame, released this frame. A press and a release within one
    // frame report both edges and nothing held.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // The same by key name (see KeyCodeFromName); an unknown name logs an error and reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();      // any key or mouse button held
    static bool anyKeyDown();  // any key or mouse button pressed this frame

    // Mouse buttons: 0 primary, 1 secondary, 2 middle, 3 and 4 the side buttons.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static Vector2 mouseDelta();        // pixels moved this frame
    static Vector2 mouseScrollDelta();  // wheel steps this frame; y positive away from the player

    // Fingers on the screen, in the order they touched it.
    static int touchCount();
    // The touch at index 0 .. touchCount()-1; any other index is a programmer error.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // Named axes and buttons (see the list above). An unknown name logs an error once and reads 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // Text typed this frame (UTF-8); a backspace is "\b" and return "\n".
    static const std::string& inputString();

    static CursorLockMode cursorLockState();
    static void setCursorLockState(CursorLockMode mode);
    static bool cursorVisible();
    static void setCursorVisible(bool visible);
    // The pointer's picture: an RGBA image and its hotspot (the pixel that points, counted from
    // the image's upper-left corner); null for the system's own arrow.
    static void SetCursor(std::shared_ptr<const Image> image, Vector2 hotspot);
    static const std::shared_ptr<const Image>& cursorImage();
    static Vector2 cursorHotspot();

    // Whether this is a desktop build (mouse and keyboard) rather than a phone or tablet; decided
    // at start from the platform, changeable for tests.
    static bool isDesktop();
    static void setIsDesktop(bool desktop);

    // A short vibration: a controller's rumble or the device's vibrator, where there is one.
    // strength 0 .. 1.
    static void HapticPulse(float strength = 0.6f, float seconds = 0.08f);
    // Pulses asked for since the state was last reset (whether or not a device could play them).
    static int hapticPulseCount();

    // Where named objects are on the screen, for scripted presses at objects.
    static void SetObjectLocator(ObjectLocator locator);
    static bool hasObjectLocator();
    // The locator's answer, or nothing when no locator is installed.
    static std::optional<Vector2> LocateObject(std::string_view name);

    // The backend that fills the state (null when none is running).
    static InputBackend* backend();
    // The state the backend writes into.
    static InputState& state();
    // Forgets every key, button, touch, axis, cursor setting and pulse count (between tests and
    // runs); the object locator stays installed.
    static void ResetState();

private:
    friend class InputBackend;
    static void SetBackend(InputBackend* backend);
};

}  // namespace engine
