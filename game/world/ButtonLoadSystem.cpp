/*
 * Handles a press on one entry of a scrolling list. The parent's LoadButtonScroll holds the
 * selection and the rename field shared by its entries, and an accepted press moves the selection
 * from the old entry to this one.
 */
#include "game/world/ButtonLoadSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/world/ListButtonTemplate.h"
#include "game/world/LoadButtonScroll.h"

namespace orvanta {
namespace {

void ShowLabels(const engine::GameObject& button, bool shown) {
    if (engine::GameObject* panel = FindListButtonParts(button).labelPanel) panel->SetActive(shown);
}

}  // namespace

void ButtonLoadSystem::Load(bool manual) {
    engine::Transform* container = transform().parent();
    LoadButtonScroll* list = container ? container->gameObject().GetComponent<LoadButtonScroll>() : nullptr;
    if (!list) {
        engine::Log::Warning("List button \"" + gameObject().name() + "\" is not in a list with a LoadButtonScroll");
        return;
    }
    if (manual && ListPressWasDrag(gameObject())) return;
    // The old entry gets its labels back before this one loses them: on a second press of the same
    // entry both calls hit one object, and the last must hide.
    if (const engine::GameObject* previous = list->SelectedCraft.get()) ShowLabels(*previous, true);
    ShowLabels(gameObject(), false);
    list->SelectedCraft = &gameObject();
    if (const engine::ui::Text* name = FindListButtonParts(gameObject()).nameLabel; name && list->InputName)
        list->InputName->setText(name->text());
}

}  // namespace orvanta
