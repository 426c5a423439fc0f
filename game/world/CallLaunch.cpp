/*
 * Starts a flight from the menus and builds the window that lets the player leave despite loose
 * parts. Launch goes through the launchStep slots, writing the spacecraft first and asking for the
 * flight scene only on success. The window's button takes another path: VAB hands over to the
 * scene's CallScene, which then skips the search for loose parts.
 */
#include "game/world/CallLaunch.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "game/ui/MessageTemplates.h"
#include "game/world/CallScene.h"

namespace orvanta {

void CallLaunch::VAB() {
    engine::GameObject* controller = world().Find("SceneController");
    if (CallScene* callScene = controller ? controller->GetComponent<CallScene>() : nullptr) callScene->VAB(false);
}

// The slot is tested before it is called, since calling an empty std::function throws; an unfilled
// slot therefore counts as no design.
bool CallLaunch::HasDesign() { return launchStep.chosenDesign && launchStep.chosenDesign().has_value(); }

bool CallLaunch::Launch() {
    if (!HasDesign()) {
        engine::Log::Warning("Launch: no design is chosen; nothing is launched");
        return false;
    }
    if (!launchStep.generate) {
        engine::Log::Error("Launch: this game has no launch step to write the spacecraft into the world");
        return false;
    }
    const engine::Result<int32_t> launched = launchStep.generate();
    if (!launched) {
        engine::Log::Error("Launch: " + launched.error());
        return false;
    }
    engine::Log::Info("Launch: spacecraft " + std::to_string(launched.value()) + " (" + *launchStep.chosenDesign() +
                      ") stands at " + (launchStep.chosenSite ? launchStep.chosenSite() : std::string("?")) +
                      "; opening \"Launch\"");
    CallScene::SimpleLoad("Launch");
    return true;
}

engine::Template MakeUnmadeConnectionsTemplate() {
    return engine::Template("UnmadeConnections", [](engine::World&, engine::Transform* parent) -> engine::GameObject& {
        static const engine::Template window = MakeWindowTemplate();
        engine::GameObject& o = window.Instantiate(parent);
        o.setName("UnmadeConnections");
        const engine::Ref<CallLaunch> launch(&o.AddComponent<CallLaunch>());
        if (engine::Transform* button = o.transform().Find("Panel/MainButton"))
            if (auto* b = button->gameObject().GetComponent<engine::ui::Button>()) {
                // The generic window's own click handlers go first, leaving VAB as the button's
                // only action.
                b->onClick.RemoveAllListeners();
                // The handler holds a Ref, not a bare pointer, and checks it at the click, so it
                // does nothing once the component is gone.
                b->onClick.AddListener([launch] {
                    if (CallLaunch* l = launch.get()) l->VAB();
                });
            }
        return o;
    });
}

}  // namespace orvanta
