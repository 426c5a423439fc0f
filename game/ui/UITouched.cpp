#include "game/ui/UITouched.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace orvanta {
namespace {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;

bool FingerDown(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

// A press by touch begins when fingers touch a screen no finger was on (phones report the first
// touch as the primary button; this keeps backends that report touches alone in step).
bool FirstTouchBegan(const std::vector<Touch>& touches) {
    return !touches.empty() &&
           std::all_of(touches.begin(), touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

}  // namespace

bool UITouched::IsPointerOverUIObject() {
    return !engine::ui::EventSystem::RaycastAll(Input::mousePosition()).empty();
}

void UITouched::CheckUITouched() {
    LastUIT = UIT;
    UIT = false;
    const std::vector<Touch>& touches = Input::touches();
    // A press and a release within one frame report the press without the button held.
    const bool mouseDown = Input::GetMouseButtonDown(0);
    const bool mouseHeld = Input::GetMouseButton(0) || mouseDown;
    if (!touches.empty()) {
        UIT = std::any_of(touches.begin(), touches.end(), [](const Touch& t) {
            return engine::ui::EventSystem::IsPointerOverGameObject(t.fingerId);
        });
    } else if (mouseHeld) {
        UIT = IsPointerOverUIObject();
    }
    const bool pressBegan = mouseDown || FirstTouchBegan(touches);
    const bool pressHeld = mouseHeld || std::any_of(touches.begin(), touches.end(), FingerDown);
    if (pressBegan) UITD = UIT;
    else if (!pressHeld) UITD = false;
}

void UITouched::Update() { CheckUITouched(); }

}  // namespace orvanta
