#include "game/world/CallLaunch.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/world/CallScene.h"

namespace orvanta {

void CallLaunch::VAB() {
    engine::GameObject* controller = world().Find("SceneController");
    if (CallScene* callScene = controller ? controller->GetComponent<CallScene>() : nullptr) callScene->VAB(false);
}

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

}  // namespace orvanta
