/*
 * Destroys its object at Start, once GameFolders::Awake has settled the first-run flag.
 */
#include "game/world/FirstTimePopup.h"

#include "engine/core/World.h"
#include "game/world/GameFolders.h"

namespace orvanta {

void FirstTimePopup::Start() {
    if (!GameFolders::firstTimeInGame) world().Destroy(gameObject());
}

}  // namespace orvanta
