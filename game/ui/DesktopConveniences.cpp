#include "game/ui/DesktopConveniences.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"

namespace orvanta {

using engine::Input;
using engine::KeyCode;

void DisableUI::Update() {
    if (!Input::isDesktop() || !Input::GetKeyDown(KeyCode::P)) return;
    // Find sees active objects only, and the object stays active: only its canvas is switched.
    engine::GameObject* ui = engine::World::current().Find("UI");
    if (engine::ui::Canvas* canvas = ui ? ui->GetComponent<engine::ui::Canvas>() : nullptr) canvas->setEnabled(!canvas->enabled());
}

void FullscreenToggle::Update() {
    if (!Input::GetKeyDown(KeyCode::F11)) return;
    if (engine::Graphics* graphics = engine::Graphics::current()) graphics->SetFullScreen(!graphics->fullScreen());
}

void CustomCursor::Start() { Input::SetCursor(normalCursor, hotspot); }

void CustomCursor::Update() { HandleCursorChange(); }

void CustomCursor::HandleCursorChange() {
    const bool held = Input::GetMouseButton(0) || Input::GetMouseButton(1);
    Input::SetCursor(held ? clickCursor : normalCursor, hotspot);
}

void CustomCursor::OnDestroy() {
    // The pictures belong to this component's scene: the next scene starts with the system arrow.
    if (Input::cursorImage() == normalCursor || Input::cursorImage() == clickCursor) Input::SetCursor(nullptr, {});
}

}  // namespace orvanta
