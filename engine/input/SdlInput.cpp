/*
 * Turns SDL's event queue into calls on an InputState and carries cursor and rumble requests the
 * other way. Each Poll first applies pending cursor changes, then drains the queue, passing every
 * handled event through small converters that map SDL keys, buttons and coordinates to the
 * engine's own. Impl holds what must outlive one event: open controllers, finger ids, stick
 * positions and the wanted cursor. Cursor requests are stored with a dirty flag, because they may
 * arrive before SDL video is running; the flag stays set until a later Poll can apply them.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Png.h"

namespace engine {
namespace {

// Printable keys keep their number, since SDL uses the ASCII code for them, but only where KeyCode
// has a name for that number. Keys without a counterpart give KeyCode::None.
KeyCode FromSdlKey(SDL_Keycode sym) {
    if (sym > 0 && sym < 128 && !KeyCodeName(static_cast<KeyCode>(sym)).empty()) return static_cast<KeyCode>(sym);
    // Relies on both enums numbering these keys in a row: SDLK_F3 is 2 past SDLK_F1, so it becomes
    // F1 + 2.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so 0 cannot join this range and is handled in the
    // switch.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sym - SDLK_KP_1));
    switch (sym) {
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_LALT: return KeyCode::LeftAlt;
        default: return KeyCode::None;
    }
}

// The order differs from SDL's, which counts the middle button before the right one; here right is
// 1 and middle is 2. Other buttons give -1.
int FromSdlMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// The table holds offsets from JoystickButton0, so START with offset 7 becomes JoystickButton0 +
// 7. CloseController releases JoystickButton0 to JoystickButton14, so an offset above 14 needs
// that loop extended too.
KeyCode FromControllerButton(Uint8 button) {
    static constexpr struct {
        SDL_GameControllerButton sdl;
        int ours;
    } kButtons[] = {
        {SDL_CONTROLLER_BUTTON_A, 0},           {SDL_CONTROLLER_BUTTON_B, 1},
        {SDL_CONTROLLER_BUTTON_X, 2},           {SDL_CONTROLLER_BUTTON_Y, 3},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
        {SDL_CONTROLLER_BUTTON_BACK, 6},        {SDL_CONTROLLER_BUTTON_START, 7},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 8},   {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 9},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 10},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 11},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 12},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 13},
        {SDL_CONTROLLER_BUTTON_GUIDE, 14},
    };
    for (const auto& b : kButtons)
        if (b.sdl == button) return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + b.ours);
    return KeyCode::None;
}

// A window's size in pixels and how many pixels one window unit (SDL's mouse unit) spans.
struct WindowPixels {
    bool found = false;
    int width = 0, height = 0;
    float scaleX = 1.0f, scaleY = 1.0f;
};

// Falls back to the window under the mouse, then to the one with keyboard focus, when the id is 0
// or no longer names a window. The scales stay 1 unless found is true, so callers may multiply by
// them either way. A window 800 units wide with 1600 pixels gets scaleX 2.
WindowPixels PixelsOf(Uint32 windowId) {
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window) window = SDL_GetMouseFocus();
    if (!window) window = SDL_GetKeyboardFocus();
    WindowPixels out;
    if (!window) return out;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &out.width, &out.height);
    // A zero size would make the divisions below meaningless, so such a window counts as not
    // found.
    if (w <= 0 || h <= 0 || out.width <= 0 || out.height <= 0) return out;
    out.found = true;
    out.scaleX = static_cast<float>(out.width) / static_cast<float>(w);
    out.scaleY = static_cast<float>(out.height) / static_cast<float>(h);
    return out;
}

// Window units, origin top left -> pixels, origin bottom left. Without a window the units stay
// as they are.
Vector2 ToPixels(const WindowPixels& win, float x, float y) {
    if (!win.found) return {x, y};
    // The top row is height - 1, not height. With 1200 pixels and scale 2, y = 0 gives 1199 and y
    // = 599 gives 1.
    return {x * win.scaleX, static_cast<float>(win.height - 1) - y * win.scaleY};
}

// Sint16 reaches -32768, which divided by 32767 falls just below -1, hence the clamp.
float StickValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

struct SdlInput::Impl {
    // Flags of the subsystems that really started; the destructor quits exactly these, and Vibrate
    // checks the haptic bit.
    Uint32 subsystems = 0;
    // Owned handles, one entry for each open device, closed on removal or in the destructor.
    std::vector<SDL_GameController*> controllers;
    SDL_Haptic* haptic = nullptr;
    // Set on the first attempt even if it fails, so a missing device is not searched for at every
    // Vibrate.
    bool hapticTried = false;
    // Last known positions, left then right. SDL reports one axis per event while SetStick takes a
    // whole vector, so the other axis must be remembered.
    Vector2 sticks[2];

    // Ties SDL's pair of touch device and finger to the small id that InputState sees.
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        int id;
    };
    std::vector<Finger> fingers;
    std::vector<int> releasedIds;  // freed at the next poll, once the state has dropped them

    CursorLockMode cursorMode = CursorLockMode::None;
    bool cursorVisible = true;
    // True while cursorMode and cursorVisible still have to be handed to SDL.
    bool cursorDirty = false;
    std::shared_ptr<const Image> cursorImage;
    Vector2 cursorHotspot;
    bool cursorImageDirty = false;
    SDL_Cursor* cursor = nullptr;  // made from cursorImage; null while the system arrow shows

    // Returns the id of a known finger, or with create the lowest id that is neither in use nor
    // just released. With ids 0 and 1 down and 0 lifted, a finger landing in the same poll gets 2;
    // one landing in a later poll can get 0 again. Without create an unknown finger gives -1.
    int FingerId(SDL_TouchID touch, SDL_FingerID finger, bool create) {
        for (const Finger& f : fingers)
            if (f.touch == touch && f.finger == finger) return f.id;
        if (!create) return -1;
        int id = 0;
        auto taken = [&](int candidate) {
            return std::any_of(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.id == candidate; }) ||
                   std::find(releasedIds.begin(), releasedIds.end(), candidate) != releasedIds.end();
        };
        while (taken(id)) ++id;
        fingers.push_back({touch, finger, id});
        return id;
    }
    // Keeps the id reserved until the next Poll clears releasedIds, so one id never stands for two
    // touches within a poll.
    void ReleaseFinger(int id) {
        std::erase_if(fingers, [id](const Finger& f) { return f.id == id; });
        releasedIds.push_back(id);
    }

    // Takes a device index, not an instance id. Joysticks that SDL has no controller mapping for
    // are ignored.
    void OpenController(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) {
            Log::Warning(std::string("Game controller ") + std::to_string(deviceIndex) +
                         " cannot be opened: " + SDL_GetError());
            return;
        }
        if (std::find(controllers.begin(), controllers.end(), c) != controllers.end()) {
            SDL_GameControllerClose(c);  // already open: drop the extra reference
            return;
        }
        controllers.push_back(c);
        const char* name = SDL_GameControllerName(c);
        Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
    }
    // Takes an instance id, unlike OpenController. The pointer leaves the list before it is
    // closed, so Vibrate and the destructor cannot meet a closed handle.
    void CloseController(SDL_JoystickID instance, InputState& state) {
        SDL_GameController* c = SDL_GameControllerFromInstanceID(instance);
        if (!c) return;
        std::erase(controllers, c);
        SDL_GameControllerClose(c);
        // A removed device sends no more events that would centre its sticks or release its
        // buttons, so both are reset here.
        sticks[0] = sticks[1] = {};
        state.SetStick(0, {});
        state.SetStick(1, {});
        for (int k = static_cast<int>(KeyCode::JoystickButton0); k <= static_cast<int>(KeyCode::JoystickButton14); ++k)
            state.ReleaseKey(static_cast<KeyCode>(k));
    }

    // Returns with the flag still set while video is not running, so the next Poll tries again.
    void ApplyCursorIfPossible() {
        if (!cursorDirty || !SDL_WasInit(SDL_INIT_VIDEO)) return;
        cursorDirty = false;
        // Relative mode hides the cursor and keeps reporting motion even where the pointer would
        // hit the screen edge.
        SDL_SetRelativeMouseMode(cursorMode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        SDL_ShowCursor(cursorVisible ? SDL_ENABLE : SDL_DISABLE);
        SDL_Window* window = SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetKeyboardFocus();
        // Confining needs a window. If none has focus the grab is skipped, and gaining focus later
        // sets cursorDirty again.
        if (window) SDL_SetWindowMouseGrab(window, cursorMode == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    }

    // Builds an SDL cursor from cursorImage. With no image, or one whose size and data disagree,
    // made stays null and the system arrow is shown without a warning.
    void ApplyCursorImageIfPossible() {
        if (!cursorImageDirty || !SDL_WasInit(SDL_INIT_VIDEO)) return;
        cursorImageDirty = false;
        SDL_Cursor* made = nullptr;
        const Image* image = cursorImage.get();
        // Four bytes per pixel: a 32 x 32 image needs exactly 4096. The check keeps SDL from
        // reading past the end of rgba, and the casts come before the multiplication so that it
        // cannot overflow int.
        if (image && image->width > 0 && image->height > 0 &&
            image->rgba.size() == static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4) {
            // SDL copies the pixels into the cursor, so the surface only borrows them.
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image->rgba.data()), image->width,
                                                                      image->height, 32, image->width * 4, SDL_PIXELFORMAT_RGBA32);
            if (surface) {
                made = SDL_CreateColorCursor(surface, static_cast<int>(cursorHotspot.x), static_cast<int>(cursorHotspot.y));
                SDL_FreeSurface(surface);
            }
            // Covers a failed surface as well as a failed cursor, as both leave made null.
            if (!made) Log::Warning(std::string("The cursor image cannot be shown, the system arrow stays: ") + SDL_GetError());
        }
        // The replacement is set first, so the old cursor is no longer the current one when it is
        // freed.
        SDL_SetCursor(made ? made : SDL_GetDefaultCursor());
        if (cursor) SDL_FreeCursor(cursor);
        cursor = made;
    }
};

// A subsystem that fails to start is not fatal: its flag stays clear and the rest goes on working.
// Missing events are logged as an error, missing controllers as a warning, missing haptics not at
// all.
SdlInput::SdlInput() : impl_(std::make_unique<Impl>()) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0)
        impl_->subsystems |= SDL_INIT_EVENTS;
    else
        Log::Error(std::string("SDL events cannot be started, no input will arrive: ") + SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        impl_->subsystems |= SDL_INIT_GAMECONTROLLER;
    else
        Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) impl_->subsystems |= SDL_INIT_HAPTIC;
    // Picks up cursor settings made before this object existed. They reach SDL at the first Poll,
    // the image only if one was set.
    impl_->cursorMode = Input::cursorLockState();
    impl_->cursorVisible = Input::cursorVisible();
    impl_->cursorDirty = true;
    impl_->cursorImage = Input::cursorImage();
    impl_->cursorHotspot = Input::cursorHotspot();
    impl_->cursorImageDirty = impl_->cursorImage != nullptr;
}

// Devices and the cursor are released before the subsystems they belong to. SDL counts the starts
// of each subsystem, so only this object's own are undone.
SdlInput::~SdlInput() {
    for (SDL_GameController* c : impl_->controllers) SDL_GameControllerClose(c);
    if (impl_->haptic) SDL_HapticClose(impl_->haptic);
    if (impl_->cursor) SDL_FreeCursor(impl_->cursor);
    if (impl_->subsystems) SDL_QuitSubSystem(impl_->subsystems);
}

void SdlInput::Poll(InputState& state) {
    Impl& m = *impl_;
    // By now the ids released in the previous poll have been seen as ended and may be given out
    // again.
    m.releasedIds.clear();
    m.ApplyCursorIfPossible();
    m.ApplyCursorImageIfPossible();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Without a current world the request is dropped.
                if (World* world = World::currentOrNull()) world->Quit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (World* world = World::currentOrNull()) world->SendApplicationPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (World* world = World::currentOrNull()) world->SendApplicationPause(false);
                break;
            case SDL_WINDOWEVENT:
                // Key-up events go to whichever window has focus, so keys held now might never be
                // reported as released.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) state.ReleaseAll();
                // Lock and grab are applied again at the start of the next Poll.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) m.cursorDirty = true;
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode sym = e.key.keysym.sym;
                // Auto-repeat must not look like new presses; a held key counts as pressed once.
                if (!e.key.repeat) state.PressKey(FromSdlKey(sym));
                // Editing keys reach text fields as characters, repeats included.
                if (sym == SDLK_BACKSPACE) state.AddText("\b");
                if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) state.AddText("\n");
                break;
            }
            case SDL_KEYUP: state.ReleaseKey(FromSdlKey(e.key.keysym.sym)); break;
            case SDL_TEXTINPUT: state.AddText(e.text.text); break;
            case SDL_MOUSEMOTION: {
                const WindowPixels win = PixelsOf(e.motion.windowID);
                state.SetMousePosition(ToPixels(win, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                // A movement needs only scale and direction, not the height offset of ToPixels. At
                // scale 2, yrel = 3 (downwards) becomes -6.
                state.AddMouseDelta({static_cast<float>(e.motion.xrel) * win.scaleX,
                                     -static_cast<float>(e.motion.yrel) * win.scaleY});
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const WindowPixels win = PixelsOf(e.button.windowID);
                // The position is updated before the button, so a click belongs to the place where
                // it happened even without a motion event before it.
                state.SetMousePosition(ToPixels(win, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                const int button = FromSdlMouseButton(e.button.button);
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    state.PressMouseButton(button);
                else
                    state.ReleaseMouseButton(button);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // With a flipped direction SDL reports inverted values; the factor turns them
                // back.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                state.Scroll(Vector2{e.wheel.preciseX, e.wheel.preciseY} * flip);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const WindowPixels win = PixelsOf(e.tfinger.windowID);
                // SDL gives finger positions as fractions of the window from the top left. In a
                // window 1001 pixels high, y = 0.25 becomes 0.75 * 1000 = 750. Without a window
                // they stay fractions, with y still turned upwards.
                const Vector2 at = win.found ? Vector2{e.tfinger.x * static_cast<float>(win.width - 1),
                                                       (1.0f - e.tfinger.y) * static_cast<float>(win.height - 1)}
                                             : Vector2{e.tfinger.x, 1.0f - e.tfinger.y};
                // Only a finger going down gets a new id. Motion or lifting of a finger never seen
                // going down gives -1 and is skipped.
                const int id = m.FingerId(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                if (e.type == SDL_FINGERDOWN) {
                    state.TouchBegan(id, at);
                } else if (e.type == SDL_FINGERMOTION) {
                    state.TouchMoved(id, at);
                } else {
                    state.TouchEnded(id, at);
                    m.ReleaseFinger(id);
                }
                break;
            }
            // SDL fills which with a device index here, but with an instance id on removal.
            case SDL_CONTROLLERDEVICEADDED: m.OpenController(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: m.CloseController(e.cdevice.which, state); break;
            case SDL_CONTROLLERAXISMOTION: {
                const float v = StickValue(e.caxis.value);
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX: m.sticks[0].x = v; break;
                    // SDL counts stick y downwards; the sign change makes up positive.
                    case SDL_CONTROLLER_AXIS_LEFTY: m.sticks[0].y = -v; break;
                    case SDL_CONTROLLER_AXIS_RIGHTX: m.sticks[1].x = v; break;
                    case SDL_CONTROLLER_AXIS_RIGHTY: m.sticks[1].y = -v; break;
                    default: break;
                }
                state.SetStick(0, m.sticks[0]);
                state.SetStick(1, m.sticks[1]);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN: state.PressKey(FromControllerButton(e.cbutton.button)); break;
            case SDL_CONTROLLERBUTTONUP: state.ReleaseKey(FromControllerButton(e.cbutton.button)); break;
            default: break;
        }
    }
}

// Tries the controllers first and a separate haptic device only if none of them rumbled. The
// values are not clamped, so strength must lie in [0, 1] and seconds must not be negative. A
// strength of 0.5 for 0.25 seconds gives level 32767 and 250 ms.
void SdlInput::Vibrate(float strength, float seconds) {
    Impl& m = *impl_;
    const auto ms = static_cast<Uint32>(seconds * 1000.0f);
    const auto level = static_cast<Uint16>(strength * 65535.0f);
    bool played = false;
    // The |= does not short-circuit, so each controller gets the rumble even after one has
    // succeeded.
    for (SDL_GameController* c : m.controllers) played |= SDL_GameControllerRumble(c, level, level, ms) == 0;
    if (played || !(m.subsystems & SDL_INIT_HAPTIC)) return;
    if (!m.hapticTried) {
        m.hapticTried = true;
        if (SDL_NumHaptics() > 0) {
            m.haptic = SDL_HapticOpen(0);
            // A device that cannot do a simple rumble is closed and set to null, which turns later
            // calls into no-ops.
            if (m.haptic && SDL_HapticRumbleInit(m.haptic) != 0) {
                SDL_HapticClose(m.haptic);
                m.haptic = nullptr;
            }
        }
    }
    if (m.haptic) SDL_HapticRumblePlay(m.haptic, strength, ms);
}

// Takes effect at once if video is running, otherwise at a later Poll.
void SdlInput::ApplyCursor(CursorLockMode mode, bool visible) {
    impl_->cursorMode = mode;
    impl_->cursorVisible = visible;
    impl_->cursorDirty = true;
    impl_->ApplyCursorIfPossible();
}

// The shared pointer keeps the pixels alive until they can be applied. A null image brings back
// the system arrow.
void SdlInput::ApplyCursorImage(const std::shared_ptr<const Image>& image, Vector2 hotspot) {
    impl_->cursorImage = image;
    impl_->cursorHotspot = hotspot;
    impl_->cursorImageDirty = true;
    impl_->ApplyCursorImageIfPossible();
}

}  // namespace engine
