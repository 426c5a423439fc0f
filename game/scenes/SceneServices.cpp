#include "game/scenes/SceneServices.h"

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/locale/Languages.h"
#include "game/locale/SettingsManager.h"
#include "game/locale/TranslateScene.h"
#include "game/locale/TranslationManager.h"
#include "game/ui/MessageTemplates.h"
#include "game/ui/UITouched.h"
#include "game/world/CallScene.h"
#include "game/world/GameFolders.h"

namespace orvanta {
CallScene& BuildSceneServices(engine::World& world, engine::GameObject& canvas, engine::GameObject* welcome) {
    // The folders and the example designs come first: everything else may read them.
    world.CreateGameObject("FileSystem")
        .AddComponent<GameFolders>(std::vector<std::string>{"Rockets", "Worlds", "GameSettings"},
                                   GameFolders::ShippedExampleRockets(), welcome);

    engine::GameObject& controller = world.CreateGameObject("SceneController");
    controller.AddComponent<UITouched>();
    auto& translations = controller.AddComponent<TranslationManager>();
    if (!TranslationManager::appStrings) {
        // Until the settings profile is read, the game speaks the system's language.
        SettingsManager::language = std::string(LanguageForSystemLocale(SystemLocaleName()));
        engine::Log::Info("Language: " + SettingsManager::language);
        translations.LoadTranslations();
    }
    controller.AddComponent<TranslateScene>();
    auto& callScene = controller.AddComponent<CallScene>();
    UseMessageTemplates(callScene);
    CreateMessageLayers(canvas);
    return callScene;
}

}  // namespace orvanta
