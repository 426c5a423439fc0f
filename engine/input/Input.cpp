/*
 * Answers questions about keys, mouse, touches, axes and buttons from one shared InputState, and
 * holds the settings that outlast a frame, such as the cursor, the backend and the object locator.
 * Lookups by name map the name to key codes or to stick and mouse values, then read that same
 * state; a name that matches nothing is logged and reads as false or zero. The backend must have
 * filled the state for the frame before any answer is current. Cursor changes are stored first,
 * then passed to the backend if there is one.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "engine/core/ProcessState.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputState.h"
#include "engine/platform/Assert.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr float kMouseAxisScale = 0.1f;  // "Mouse X/Y" per pixel, "Mouse ScrollWheel" per step
constexpr float kStickDeadZone = 0.19f;

#if defined(__ANDROID__) || defined(__IPHONEOS__)
constexpr bool kDesktopBuild = false;
#else
constexpr bool kDesktopBuild = true;
#endif

// The backend is a plain pointer and not owned: InputBackend's constructor sets it, and its
// destructor clears it if it is still the current one.
struct Settings {
    InputBackend* backend = nullptr;
    ObjectLocator locator;
    CursorLockMode lock = CursorLockMode::None;
    bool cursorVisible = true;
    std::shared_ptr<const Image> cursorImage;
    Vector2 cursorHotspot;
    bool desktop = kDesktopBuild;
    int hapticPulses = 0;
    std::set<std::string, std::less<>> reportedNames;  // unknown names already logged
};

// Built on the first call, so code that runs during static initialization, in whatever order,
// finds it ready.
Settings& settings() {
    static Settings s;
    return s;
}

// A fresh start forgets the state and the locator of an interface that has gone.
const bool processStateTracked = ProcessState::Register([] {
    Input::ResetState();
    Input::SetObjectLocator({});
});

void ReportUnknown(std::string_view what, std::string_view name) {
    auto& reported = settings().reportedNames;
    // The kind is part of the key, so an unknown "Foo" is logged once as a button and once as an
    // axis.
    const std::string key = std::string(what) + ":" + std::string(name);
    if (reported.contains(key)) return;
    reported.insert(key);
    Log::Error("Input " + std::string(what) + " '" + std::string(name) + "' is not set up");
}

// A stick value with the dead zone cut out and the rest stretched back to -1 .. 1.
float DeadZoned(float v) {
    // Works on the size and puts the sign back at the end. For -0.595 the size gives (0.595 -
    // 0.19) / 0.81 = 0.5, so the result is -0.5. The output grows from 0 at the edge of the zone,
    // so there is no jump there.
    const float a = std::abs(v);
    if (a < kStickDeadZone) return 0.0f;
    return std::copysign(std::min((a - kStickDeadZone) / (1.0f - kStickDeadZone), 1.0f), v);
}

// Picks by distance from zero and keeps the sign, so 0.3 and -0.8 give -0.8; on a tie the first
// argument wins.
float Larger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

struct ButtonDef {
    std::string_view name;
    std::array<KeyCode, 2> keys;
    int mouseButton;  // -1 for none
    KeyCode joystickButton;
};
constexpr std::array kButtons = {
    ButtonDef{"Fire1", {KeyCode::LeftControl, KeyCode::None}, 0, KeyCode::JoystickButton0},
    ButtonDef{"Fire2", {KeyCode::LeftAlt, KeyCode::None}, 1, KeyCode::JoystickButton1},
    ButtonDef{"Fire3", {KeyCode::LeftShift, KeyCode::None}, 2, KeyCode::JoystickButton2},
    ButtonDef{"Jump", {KeyCode::Space, KeyCode::None}, -1, KeyCode::JoystickButton3},
    ButtonDef{"Submit", {KeyCode::Return, KeyCode::KeypadEnter}, -1, KeyCode::JoystickButton7},
    ButtonDef{"Cancel", {KeyCode::Escape, KeyCode::None}, -1, KeyCode::JoystickButton6},
};

const ButtonDef* FindButton(std::string_view name) {
    for (const auto& b : kButtons)
        if (b.name == name) return &b;
    return nullptr;
}

enum class Edge { Held, Down, Up };

// A button is the OR of its sources, each tested on its own. Pressing Space while the controller's
// button is already held therefore reports Down for "Jump" again.
bool ButtonState(const ButtonDef& b, Edge edge) {
    const InputState& s = Input::state();
    auto keyTest = [&](KeyCode k) {
        if (k == KeyCode::None) return false;
        return edge == Edge::Held ? s.key(k) : edge == Edge::Down ? s.keyDown(k) : s.keyUp(k);
    };
    auto mouseTest = [&](int m) {
        if (m < 0) return false;
        return edge == Edge::Held ? s.mouseButton(m) : edge == Edge::Down ? s.mouseButtonDown(m) : s.mouseButtonUp(m);
    };
    return keyTest(b.keys[0]) || keyTest(b.keys[1]) || mouseTest(b.mouseButton) || keyTest(b.joystickButton);
}

bool ButtonByName(std::string_view name, Edge edge) {
    if (const ButtonDef* b = FindButton(name)) return ButtonState(*b, edge);
    ReportUnknown("button", name);
    return false;
}

// Returns nothing only for an unknown name, which lets AxisByName tell that apart from an axis at
// rest. The raw flag changes just the keyboard part of the first two axes; stick, mouse and button
// values are the same either way.
std::optional<float> Axis(std::string_view name, bool raw) {
    const InputState& s = Input::state();
    // Keyboard and stick compete rather than add up: a key value of 0.3 against a stick at -0.595,
    // which is -0.5 after the dead zone, gives -0.5.
    if (name == "Horizontal") return Larger(raw ? s.keyAxisRaw(0) : s.keyAxis(0), DeadZoned(s.stick(0).x));
    if (name == "Vertical") return Larger(raw ? s.keyAxisRaw(1) : s.keyAxis(1), DeadZoned(s.stick(0).y));
    if (name == "Mouse X") return s.mouseDelta().x * kMouseAxisScale;
    if (name == "Mouse Y") return s.mouseDelta().y * kMouseAxisScale;
    if (name == "Mouse ScrollWheel") return s.scrollDelta().y * kMouseAxisScale;
    if (name == "JoystickSHX") return DeadZoned(s.stick(1).x);
    if (name == "JoystickSHY") return DeadZoned(s.stick(1).y);
    // Button names work as axes too: "Jump" reads 1 while held and 0 otherwise, with no smoothing.
    if (const ButtonDef* b = FindButton(name)) return ButtonState(*b, Edge::Held) ? 1.0f : 0.0f;
    return std::nullopt;
}

float AxisByName(std::string_view name, bool raw) {
    if (auto v = Axis(name, raw)) return *v;
    ReportUnknown("axis", name);
    return 0.0f;
}

bool KeyByName(std::string_view name, Edge edge) {
    const auto key = KeyCodeFromName(name);
    if (!key) {
        ReportUnknown("key", name);
        return false;
    }
    const InputState& s = Input::state();
    return edge == Edge::Held ? s.key(*key) : edge == Edge::Down ? s.keyDown(*key) : s.keyUp(*key);
}

}  // namespace

InputState& Input::state() {
    static InputState s;
    return s;
}

bool Input::GetKey(KeyCode key) { return state().key(key); }
bool Input::GetKeyDown(KeyCode key) { return state().keyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return state().keyUp(key); }
bool Input::GetKey(std::string_view name) { return KeyByName(name, Edge::Held); }
bool Input::GetKeyDown(std::string_view name) { return KeyByName(name, Edge::Down); }
bool Input::GetKeyUp(std::string_view name) { return KeyByName(name, Edge::Up); }
bool Input::anyKey() { return state().anyHeld(); }
bool Input::anyKeyDown() { return state().anyDown(); }

bool Input::GetMouseButton(int button) { return state().mouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return state().mouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return state().mouseButtonUp(button); }
Vector2 Input::mousePosition() { return state().mousePosition(); }
Vector2 Input::mouseDelta() { return state().mouseDelta(); }
Vector2 Input::mouseScrollDelta() { return state().scrollDelta(); }

int Input::touchCount() { return static_cast<int>(state().touches().size()); }
Touch Input::GetTouch(int index) {
    const auto& all = state().touches();
    // A negative index is caught here, before the cast to size_t below would turn it into a huge
    // one.
    if (index < 0 || index >= static_cast<int>(all.size())) {
        AssertFailed("index >= 0 && index < touchCount()", "touch index out of range", __FILE__, __LINE__);
        return {};
    }
    return all[static_cast<size_t>(index)];
}
// A reference into the live state: its contents change when the next frame begins, so copy what
// must last longer.
const std::vector<Touch>& Input::touches() { return state().touches(); }

float Input::GetAxis(std::string_view name) { return AxisByName(name, false); }
float Input::GetAxisRaw(std::string_view name) { return AxisByName(name, true); }
bool Input::GetButton(std::string_view name) { return ButtonByName(name, Edge::Held); }
bool Input::GetButtonDown(std::string_view name) { return ButtonByName(name, Edge::Down); }
bool Input::GetButtonUp(std::string_view name) { return ButtonByName(name, Edge::Up); }

const std::string& Input::inputString() { return state().text(); }

CursorLockMode Input::cursorLockState() { return settings().lock; }
void Input::setCursorLockState(CursorLockMode mode) {
    Settings& s = settings();
    // Unchanged values return early, so the backend hears only of real changes. ApplyCursor takes
    // lock and visibility together, which is why both setters pass both.
    if (s.lock == mode) return;
    s.lock = mode;
    if (s.backend) s.backend->ApplyCursor(s.lock, s.cursorVisible);
}
bool Input::cursorVisible() { return settings().cursorVisible; }
void Input::setCursorVisible(bool visible) {
    Settings& s = settings();
    if (s.cursorVisible == visible) return;
    s.cursorVisible = visible;
    if (s.backend) s.backend->ApplyCursor(s.lock, s.cursorVisible);
}

void Input::SetCursor(std::shared_ptr<const Image> image, Vector2 hotspot) {
    Settings& s = settings();
    if (s.cursorImage == image && s.cursorHotspot == hotspot) return;
    s.cursorImage = std::move(image);
    s.cursorHotspot = hotspot;
    if (s.backend) s.backend->ApplyCursorImage(s.cursorImage, s.cursorHotspot);
}
const std::shared_ptr<const Image>& Input::cursorImage() { return settings().cursorImage; }
Vector2 Input::cursorHotspot() { return settings().cursorHotspot; }

bool Input::isDesktop() { return settings().desktop; }
void Input::setIsDesktop(bool desktop) { settings().desktop = desktop; }

void Input::HapticPulse(float strength, float seconds) {
    Settings& s = settings();
    // Counted before the checks, so rejected pulses and pulses without a backend count too.
    ++s.hapticPulses;
    if (!std::isfinite(strength) || !std::isfinite(seconds) || seconds <= 0.0f) return;
    if (s.backend) s.backend->Vibrate(std::clamp(strength, 0.0f, 1.0f), std::min(seconds, 2.0f));
}
int Input::hapticPulseCount() { return settings().hapticPulses; }

void Input::SetObjectLocator(ObjectLocator locator) { settings().locator = std::move(locator); }
bool Input::hasObjectLocator() { return static_cast<bool>(settings().locator); }
std::optional<Vector2> Input::LocateObject(std::string_view name) {
    const auto& locator = settings().locator;
    // Calling an empty std::function throws std::bad_function_call, so this check has to come
    // first.
    if (!locator) return std::nullopt;
    return locator(name);
}

InputBackend* Input::backend() { return settings().backend; }
// Only stores the pointer. It runs inside InputBackend's constructor and destructor, where a
// virtual call would reach the base class's empty functions instead of the derived backend's.
void Input::SetBackend(InputBackend* backend) { settings().backend = backend; }

void Input::ResetState() {
    state().Reset();
    Settings& s = settings();
    s.lock = CursorLockMode::None;
    s.cursorVisible = true;
    s.cursorImage.reset();
    s.cursorHotspot = {};
    s.desktop = kDesktopBuild;
    s.hapticPulses = 0;
    // Names already logged are forgotten, so each can be logged once more after a reset.
    s.reportedNames.clear();
    if (s.backend) {
        // The backend stays registered and is told the defaults even if nothing changed, after
        // they are stored.
        s.backend->ApplyCursor(s.lock, s.cursorVisible);
        s.backend->ApplyCursorImage(nullptr, {});
    }
}

}  // namespace engine
