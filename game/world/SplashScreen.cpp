#include "game/world/SplashScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace orvanta {

void SplashScreen::Start() {
    if (gamestarted) {
        gameObject().SetActive(false);
        return;
    }
    gamestarted = true;
    // The routine runner of a hidden object stops, so the delayed call hides it as its last act.
    Invoke([self = engine::Ref<engine::GameObject>(&gameObject())] {
        if (engine::GameObject* splash = self.get()) splash->SetActive(false);
    }, kShownSeconds);
}

}  // namespace orvanta
