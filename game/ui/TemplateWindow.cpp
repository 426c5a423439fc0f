#include "game/ui/TemplateWindow.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace orvanta {

void TemplateWindow::PlayClickSound() {
    engine::World* world = engine::World::currentOrNull();
    engine::GameObject* ui = world ? world->Find("UI") : nullptr;
    if (!ui) return;
    if (auto* click = ui->GetComponent<engine::AudioSource>()) click->Play();
}

void TemplateWindow::ButtonClick() {
    PlayClickSound();
    switch (windowFunction) {
        case 0: Close(); return;
        default:
            engine::Log::Error("TemplateWindow: \"" + gameObject().name() + "\" has the window function " +
                               std::to_string(windowFunction) + ", which this window cannot carry out; it stays open");
            return;
    }
}

void TemplateWindow::Deactivate() {
    PlayClickSound();
    Close();
}

void TemplateWindow::Close() {
    if (gameObject().isBeingDestroyed()) return;
    // Hidden at once, so the frame being drawn no longer shows it; gone at the end of the frame.
    gameObject().SetActive(false);
    world().Destroy(gameObject());
}

}  // namespace orvanta
