#include "game/scenes/SceneServices.h"

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Records.h"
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
        // The first scene of a run speaks the language of the player's settings profile, also
        // when it is not a menu scene with the settings (a scene opened from the command line);
        // without a readable profile, the system's language until the menus read it.
        SettingsProfile profile;
        const bool fromProfile = engine::LoadRecord(SettingsManager::ProfilePath(), profile).ok() &&
                                 LanguageIndex(profile.language) >= 0;
        SettingsManager::language =
            fromProfile ? profile.language : std::string(LanguageForSystemLocale(SystemLocaleName()));
        engine::Log::Info("Language: " + SettingsManager::language + (fromProfile ? " (settings profile)" : ""));
        translations.LoadTranslations();
    }
    controller.AddComponent<TranslateScene>();
    auto& callScene = controller.AddComponent<CallScene>();
    UseMessageTemplates(callScene);
    CreateMessageLayers(canvas);
    return callScene;
}

}  // namespace orvanta
