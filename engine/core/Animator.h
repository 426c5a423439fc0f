#pragma once
// Plays canned motions of an object (a panel sliding up, a door opening), chosen by named
// on/off parameters: each state is a clip with the parameter that plays it; every frame the
// first state (in the order added) whose parameter is on plays, from its start whenever the
// playing state changes, and holds its last pose once its length has passed.
//   animator.AddState("Up", {"Up", 0.5f, [](GameObject& o, float t) { ... pose at t ... }});
//   animator.SetBool("Up", true);
// A disabled animator stops where it is.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    // Puts the object in the clip's pose at t seconds, 0 .. length.
    std::function<void(GameObject&, float t)> sample;
};

class Animator final : public Component {
public:
    // Real time instead of game time (interface animations run while the game is paused).
    bool unscaledTime = false;

    void AddState(std::string parameter, AnimationClip clip);
    // Unknown parameters read false; setting one makes it known.
    void SetBool(std::string_view parameter, bool on);
    bool GetBool(std::string_view parameter) const;

    // The clip playing now (null when no state's parameter is on) and how far it has played.
    const AnimationClip* currentClip() const;
    float currentTime() const { return time_; }

    void Update() override;

private:
    struct State {
        std::string parameter;
        AnimationClip clip;
    };
    struct Parameter {
        std::string name;
        bool on = false;
    };
    int ChooseState() const;

    std::vector<State> states_;
    std::vector<Parameter> parameters_;
    int current_ = -1;
    float time_ = 0.0f;
};

}  // namespace engine
