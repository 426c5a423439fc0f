#pragma once
// An input backend the test feeds: what `next` writes reaches the input state at the start of the
// next frame.
//   engine::test::FedInput input;
//   input.next = [](engine::InputState& s) { s.PressKey(engine::KeyCode::Escape); };
#include <functional>

#include "engine/input/InputBackend.h"
#include "engine/input/InputState.h"

namespace engine::test {

class FedInput final : public InputBackend {
public:
    std::function<void(InputState&)> next;

protected:
    void Poll(InputState& state) override {
        if (next) next(state);
        next = nullptr;
    }
};

}  // namespace engine::test
