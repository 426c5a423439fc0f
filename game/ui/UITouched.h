#pragma once
// The shared pointer-over-interface test: touches and presses that land on an interface control
// must not also turn the camera, pick up a part or activate one. One UITouched per scene runs the
// test every frame (create it before the components that read the flags); the assembly editor
// also runs it at the start of its own frame work.
#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"

namespace orvanta {

class UITouched : public engine::Component {
public:
    // The pointer or any touch is over an interface element, as found by the latest test.
    static inline bool UIT = false;
    // The value UIT had before the latest test.
    static inline bool LastUIT = false;
    // The value of UIT when the current press of the primary button (or the first touch) began;
    // false while nothing is pressed.
    static inline bool UITD = false;

    // Runs the test: with touches, whether any finger is over the interface; otherwise, while
    // the primary mouse button is held (its first frame included), whether the mouse is.
    static void CheckUITouched();
    // Whether the interface hit test at the mouse position finds at least one element.
    static bool IsPointerOverUIObject();

    void Update() override;

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(UIT, LastUIT, UITD);
};

}  // namespace orvanta
