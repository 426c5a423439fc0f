/*
 * Start works out the current mission once and fills the panel from it; LoadURL later relies on
 * the number kept in mission_.
 */
#include "game/world/MissionDisplayer.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/locale/TranslationManager.h"
#include "game/world/OpenURL.h"
#include "game/world/WorldInfo.h"

namespace orvanta {
namespace {

constexpr int kLastMission = 7;

}  // namespace

void MissionDisplayer::Start() {
    mission_ = 1;
    // If the file test fails or the world cannot be read, mission 1 stays.
    std::error_code error;
    if (std::filesystem::exists(WorldInfoPath(), error))
        if (auto world = ReadWorldInfo()) mission_ = world.value().missionInt + 1;
    // A stored missionInt of 2 gives mission 3, the keys "mission3.name" and
    // "mission3.description", and page index 2.
    const std::string key = "mission" + std::to_string(mission_);
    if (engine::ui::Text* t = NameText.get()) t->setText(TranslationManager::TranslateText(key + ".name", "Mission"));
    if (engine::ui::Text* t = DescriptionText.get())
        t->setText(TranslationManager::TranslateText(key + ".description", "Mission"));
    // The range tests must come before the indexing, since the page list may be shorter than the
    // mission list.
    const bool hasPage = mission_ >= 1 && static_cast<size_t>(mission_ - 1) < TutorialsURLs.size() &&
                         !TutorialsURLs[static_cast<size_t>(mission_ - 1)].empty();
    if (engine::GameObject* button = TutorialButton.get()) button->SetActive(hasPage);
    if (mission_ > kLastMission) gameObject().SetActive(false);
}

void MissionDisplayer::LoadURL() {
    if (mission_ < 1 || static_cast<size_t>(mission_ - 1) >= TutorialsURLs.size()) return;
    OpenURL* opener = GetComponent<OpenURL>();
    // Added on first use; later calls find it again.
    if (!opener) opener = &gameObject().AddComponent<OpenURL>();
    opener->Open(TutorialsURLs[static_cast<size_t>(mission_ - 1)]);
}

}  // namespace orvanta
