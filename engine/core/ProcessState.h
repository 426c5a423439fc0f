#pragma once
// Process-wide state: the static fields of the game's classes and the engine's own settings that
// live from one scene, run or test to the next (the pause flag, the focused vehicle, the language
// table, the data root). Each owner registers here how to put its state back to the values the
// process started with, so one call returns the whole process to a fresh start whatever libraries
// it is linked from. The test programs call ResetAll after every test.
//
// An owner class registers its fields at the end of its body:
//     static inline const bool processStateTracked_ = engine::ProcessState::Track(GamePaused, CurrentRocket);
// which records their values at start-up (their initialisers) as the ones to go back to.
#include <functional>
#include <utility>

namespace engine {

class ProcessState {
public:
    // Adds a reset; resets run in the order they were added. Returns true, so a static constant
    // can hold the registration.
    static bool Register(std::function<void()> reset);

    // Records the fields' values as they are now as their start-of-process values.
    template <class... Fields>
    static bool Track(Fields&... fields) {
        return Register([... field = &fields, ... initial = fields]() mutable { ((*field = initial), ...); });
    }

    // Runs every registered reset.
    static void ResetAll();
};

}  // namespace engine
