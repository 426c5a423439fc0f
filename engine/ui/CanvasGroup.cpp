/*
 * Clamps a canvas group's opacity and answers, by climbing from an object to its topmost ancestor,
 * whether its controls may take input.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine::ui {

void CanvasGroup::setAlpha(float a) { alpha_ = std::isfinite(a) ? Mathf::Clamp01(a) : alpha_; }

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->enabled()) continue;
            // Tested before ignoreParentGroups, so a group that shuts out those above still
            // applies its own switch.
            if (!group->interactable_) return false;
            if (group->ignoreParentGroups_) return true;
        }
    }
    return true;
}

}  // namespace engine::ui
