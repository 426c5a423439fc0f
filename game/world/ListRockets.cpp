/*
 * Turns the design files on disk into a row of buttons and hides the content of those far from
 * view. Start fetches the label texts before it calls SearchFiles, which writes them on the
 * buttons. SearchFiles empties the row and builds it again from DesignFiles and ReadDesign. The
 * delete, rename and copy methods pass straight on to DesignFiles and leave the row alone, so it
 * shows their effect only after another SearchFiles. Update then runs over whatever buttons the
 * row holds.
 */
#include "game/world/ListRockets.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/locale/TranslationManager.h"
#include "game/vehicle/DesignRecord.h"
#include "game/world/ButtonLoadSystem.h"
#include "game/world/CallScene.h"
#include "game/world/ListButtonTemplate.h"
#include "game/world/LoadButtonScroll.h"
#include "game/world/RocketSave.h"

namespace orvanta {
namespace {

float LocalX(const engine::GameObject& object) {
    const engine::ui::RectTransform* rect = object.GetComponent<engine::ui::RectTransform>();
    return rect ? rect->localPosition().x : object.transform().localPosition().x;
}

}  // namespace

void ListRockets::Start() {
    partsname = TranslationManager::TranslateText("planner.parts", "parts");
    lastedit = TranslationManager::TranslateText("planner.lastedited", "Last edited");
    SearchFiles();
}

void ListRockets::SearchFiles() {
    // The selection is dropped while its button is still in the row; the next call takes the
    // buttons out.
    if (LoadButtonScroll* list = GetComponent<LoadButtonScroll>()) list->Unselect();
    RemoveListButtons(transform());
    const std::filesystem::path persistent = DesignFiles::PersistentPath();
    std::error_code ec;
    // With the error code overload a failing check counts as "no working copy" instead of
    // throwing. Testing for the file first also keeps the log quiet when there is none; only a
    // file that exists but cannot be read is warned about.
    if (std::filesystem::exists(persistent, ec)) {
        if (engine::Result<SavedRocket> design = ReadDesign(persistent); !design) {
            engine::Log::Warning("Design list: the working copy is left out: " + design.error());
        } else if (!design.value().Parts.empty()) {
            engine::GameObject& button = AddListButton(ButtonTemplate, transform(), DesignFiles::kPersistentName);
            const ListButtonParts parts = FindListButtonParts(button);
            if (parts.nameLabel) {
                parts.nameLabel->setText(lastedit);
                parts.nameLabel->setColor(kPersistentColor);
            }
            if (parts.partsLabel) parts.partsLabel->setText(std::to_string(design.value().Parts.size()) + " " + partsname);
        }
    }
    for (const DesignFiles::Entry& entry : DesignFiles::ListDesigns(DesignFiles::Order::NewestWrittenFirst)) {
        if (entry.design.Parts.empty()) continue;
        engine::GameObject& button = AddListButton(ButtonTemplate, transform(), entry.fileName);
        const ListButtonParts parts = FindListButtonParts(button);
        if (parts.nameLabel) parts.nameLabel->setText(entry.design.name);
        if (parts.partsLabel) parts.partsLabel->setText(std::to_string(entry.design.Parts.size()) + " " + partsname);
        // The name test has to come first, because the result of ThumbPath is dereferenced without
        // a check.
        if (DesignFiles::IsPlainName(entry.design.name)) ShowThumbnail(parts, *DesignFiles::ThumbPath(entry.design.name));
    }
}

void ListRockets::DeleteCraftFile(std::string_view name) { DesignFiles::DeleteCraftFile(name); }

bool ListRockets::RenameCraftFile(std::string_view oldname, std::string_view newname) {
    return DesignFiles::RenameCraftFile(oldname, newname);
}

void ListRockets::PersistBuildFile(std::string_view oldname) { DesignFiles::PersistBuildFile(oldname); }

// The design written here has no parts, so the next SearchFiles gives the working copy no button.
// A failed write is only logged; the caller is not told.
void ListRockets::NewPersistentBuild() {
    SavedRocket empty;
    empty.name = CallScene::CurrentRocket;
    empty.version_number = DesignFileVersion();
    if (engine::Result<void> written = WriteDesign(DesignFiles::PersistentPath(), empty); !written)
        engine::Log::Warning("Empty working copy not written: " + written.error());
}

void ListRockets::Update() {
    const float listX = LocalX(gameObject());
    for (const engine::Transform* child : transform().children()) {
        engine::GameObject& button = child->gameObject();
        if (!button.GetComponent<ButtonLoadSystem>()) continue;
        engine::ui::CanvasGroup* content = button.GetComponent<engine::ui::CanvasGroup>();
        if (!content) continue;
        // The container moves when the list is scrolled, so its x plus the button's x is the
        // button's place in the viewport. With the list at -1500, a button at 2400 gives 900 and
        // is shown, one at 2600 gives 1100 and is hidden.
        const bool shown = std::fabs(LocalX(button) + listX) < kShownDistance;
        content->setAlpha(shown ? 1.0f : 0.0f);
        content->setBlocksRaycasts(shown);
    }
}

}  // namespace orvanta
