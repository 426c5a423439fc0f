#include "game/control/RocketController.h"

#include "game/world/CallScene.h"

namespace orvanta {

void RocketController::UnsetTarget(bool withMessage) {
    DockingToID = kNoTarget;
    DockingToName.clear();
    if (withMessage) CallScene::GenerateFadeText("fadetext.dockingunset");
}

void RocketController::SetDockingTarget(int32_t id, const std::string& name) {
    DockingToID = id;
    DockingToName = name;
}

}  // namespace orvanta
