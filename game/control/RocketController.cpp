#include "game/control/RocketController.h"

#include "game/world/CallScene.h"

namespace orvanta {

void RocketController::UnsetTarget(bool withMessage) {
    DockingToID = kNoTarget;
    DockingToName.clear();
    if (withMessage) CallScene::GenerateFadeText("fadetext.dockingunset");
}

}  // namespace orvanta
