/*
 * Turns button presses into jobs chosen by windowFunction. Each handler plays the click and then
 * goes through Run, which calls a slot of the static jobs shared by all windows, or through Close.
 * Whether a window closes after its job depends on the function.
 */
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

// True means the job was called, not that it succeeded; callers use it to decide on closing.
bool TemplateWindow::Run(const std::function<void()>& job, const char* what) {
    if (!job) {
        engine::Log::Error("TemplateWindow: \"" + gameObject().name() + "\" (window function " +
                           std::to_string(windowFunction) + ") cannot " + what +
                           ": nothing in this game carries it out; the window stays open");
        return false;
    }
    job();
    return true;
}

void TemplateWindow::ButtonClick() {
    PlayClickSound();
    switch (windowFunction) {
        case 0: Close(); return;
        case 1:
        // The window is not closed here, and neither is it for function 5.
        case 4: Run(jobs.openAssembly, "open the assembly building"); return;
        case 2:
            // Closes only after the job has run, so an empty slot leaves the window up.
            if (Run(jobs.deleteConstruction, "delete the construction")) Close();
            return;
        case 3:
            if (Run(jobs.deleteSelected, "delete the selection")) Close();
            return;
        case 5: Run(jobs.loadQuicksave, "load the quicksave"); return;
        case 6:
            if (Run(jobs.groundControl, "go to ground control")) Close();
            return;
        default:
            engine::Log::Error("TemplateWindow: \"" + gameObject().name() + "\" has the window function " +
                               std::to_string(windowFunction) + ", which this window cannot carry out; it stays open");
            return;
    }
}

void TemplateWindow::ButtonClick2() {
    PlayClickSound();
    if (windowFunction == 4 || windowFunction == 6) Run(jobs.launchAgain, "launch again");
}

void TemplateWindow::ButtonClick3() {
    PlayClickSound();
    if (windowFunction == 4 || windowFunction == 6) Run(jobs.askLoadQuicksave, "offer the quicksave");
}

void TemplateWindow::Deactivate() {
    PlayClickSound();
    Close();
}

void TemplateWindow::Close() {
    // A job may already have had this window destroyed, or a second press may come before the
    // frame ends; closing again then does nothing.
    if (gameObject().isBeingDestroyed()) return;
    // Hidden at once, so the frame being drawn no longer shows it; gone at the end of the frame.
    gameObject().SetActive(false);
    world().Destroy(gameObject());
}

}  // namespace orvanta
