#pragma once
// Opacity and input switches for an element and everything below it: windows fade as a whole,
// a faded-out panel can stop taking clicks.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup final : public Component {
public:
    // Multiplies the opacity of every element below; clamped to [0, 1].
    float alpha() const { return alpha_; }
    void setAlpha(float a);
    // Off: the controls below ignore the pointer (and show their disabled colour).
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    // Off: the elements below are not found by the pointer hit test.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    // On: the groups above this one do not apply below it.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void setIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // Whether the groups on and above the object let its controls take input.
    static bool AllowsInteraction(const GameObject& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
