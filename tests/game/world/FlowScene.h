#pragma once
// A scene with what the scene flow needs, over a fresh data root: the canvas "UI" with the
// message layers, "SceneController" with a CallScene carrying the game's windows, report and
// loss pictures, a pause menu "PauseMenu", the game's translation table in English, an input
// backend the test feeds, and the game's four scene names registered (each an empty scene).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Canvas.h"
#include "game/locale/CSVAsset.h"
#include "game/locale/TranslationManager.h"
#include "game/ui/FlightReportTemplate.h"
#include "game/ui/GamePictures.h"
#include "game/ui/MessageTemplates.h"
#include "game/world/CallScene.h"
#include "tests/support/FedInput.h"
#include "tests/support/TempDir.h"

namespace orvanta::test {

namespace fs = std::filesystem;

using engine::test::FedInput;

inline void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FlowScene : public ::testing::Test {
protected:
    FlowScene() {
        engine::Paths::SetDataRoot(root.path() / "Orvanta");
        for (const char* folder : {"Rockets/Saves", "Rockets/Thumbs", "Rockets/Persistent", "Worlds/DefaultWorld/SpaceCrafts",
                                   "Worlds/DefaultWorld/Thumbs", "GameSettings"})
            fs::create_directories(data(folder));
        EXPECT_TRUE(TranslationManager::LoadTranslations(&AllLanguagesAsset(), "english"));
        for (const char* scene : {"MenuScene", "Planner", "RocketAssembly", "Launch"})
            world.scenes().Register(scene, {[](engine::World&) {}});
        ui.AddComponent<engine::ui::Canvas>();
        const MessageLayers layers = CreateMessageLayers(ui);
        gameWindows = layers.gameWindows;
        callScene = &world.CreateGameObject("SceneController").AddComponent<CallScene>();
        UseMessageTemplates(*callScene);
        callScene->MissionReviewWindow = MakeMissionReviewTemplate();
        callScene->Boom = LossPictureSprite(LossPicture::Boom);
        callScene->Splash = LossPictureSprite(LossPicture::Splash);
        callScene->Overheat = LossPictureSprite(LossPicture::Overheat);
        callScene->Void = LossPictureSprite(LossPicture::Void);
        pauseMenu = &world.CreateGameObject("PauseMenu", &ui.transform());
        pauseMenu->SetActive(false);
        callScene->Menu = pauseMenu;
        Step();
    }

    fs::path data(const fs::path& relative) const { return root.path() / "Orvanta" / relative; }
    void Step(int frames = 1, double seconds = 0.02) {
        for (int i = 0; i < frames; ++i) world.Step(seconds);
    }
    // The windows open now, oldest first.
    std::vector<engine::GameObject*> Windows() const {
        std::vector<engine::GameObject*> open;
        for (engine::Transform* child : gameWindows->transform().children())
            if (child->gameObject().activeSelf()) open.push_back(&child->gameObject());
        return open;
    }

    engine::test::TempDir root;
    engine::World world;
    FedInput input;
    engine::GameObject& ui = world.CreateGameObject("UI");
    engine::GameObject* gameWindows = nullptr;
    engine::GameObject* pauseMenu = nullptr;
    CallScene* callScene = nullptr;
};

}  // namespace orvanta::test
