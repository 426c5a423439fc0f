/*
 * Each Update picks a state through ChooseState, moves or resets the shared clock time_, and has
 * the clip pose the object at that time. SetBool only records the wish; the switch happens at the
 * next Update. States are only ever appended, so the index current_ stays valid.
 */
#include "engine/core/Animator.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void Animator::AddState(std::string parameter, AnimationClip clip) {
    if (std::none_of(parameters_.begin(), parameters_.end(), [&](const Parameter& p) { return p.name == parameter; }))
        parameters_.push_back({parameter, false});
    states_.push_back({std::move(parameter), std::move(clip)});
}

void Animator::SetBool(std::string_view parameter, bool on) {
    for (Parameter& p : parameters_)
        if (p.name == parameter) {
            p.on = on;
            return;
        }
    parameters_.push_back({std::string(parameter), on});
}

bool Animator::GetBool(std::string_view parameter) const {
    for (const Parameter& p : parameters_)
        if (p.name == parameter) return p.on;
    return false;
}

// The pointer leads into states_, so a later AddState may invalidate it.
const AnimationClip* Animator::currentClip() const {
    return current_ >= 0 ? &states_[static_cast<size_t>(current_)].clip : nullptr;
}

int Animator::ChooseState() const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (GetBool(states_[i].parameter)) return static_cast<int>(i);
    return -1;
}

void Animator::Update() {
    const int chosen = ChooseState();
    const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // The frame that switches shows the new clip at 0; time is added from the next one.
    if (chosen != current_) {
        current_ = chosen;
        time_ = 0.0f;
    } else {
        time_ += dt;
    }
    // With no state on, the object keeps its last pose.
    if (current_ < 0) return;
    const AnimationClip& clip = states_[static_cast<size_t>(current_)].clip;
    time_ = std::min(time_, std::max(0.0f, clip.length));
    if (clip.sample) clip.sample(gameObject(), time_);
}

}  // namespace engine
