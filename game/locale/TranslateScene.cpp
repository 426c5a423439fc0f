/*
 * Looks up the translation component through the running scene's world and hands over to it; it
 * loads no table itself, so texts come from the table already loaded or, without one, keep their
 * present wording.
 */
#include "game/locale/TranslateScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/locale/TranslationManager.h"

namespace orvanta {

void TranslateScene::Start() {
    engine::GameObject* controller = world().Find("SceneController");
    TranslationManager* translations = controller ? controller->GetComponent<TranslationManager>() : nullptr;
    if (!translations) {
        engine::Log::Warning("TranslateScene on \"" + gameObject().name() +
                             "\": no TranslationManager on \"SceneController\", the scene stays untranslated");
        return;
    }
    translations->TranslateGame();
}

}  // namespace orvanta
