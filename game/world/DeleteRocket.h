#pragma once
// The assembly building's "delete everything" command, on the object "DeleteRocket": run by the
// confirmation window, which then clears the editor's undo and redo history.
#include "engine/core/Component.h"

namespace orvanta {

class DeleteRocket : public engine::Component {
public:
    // Removes every part object of the scene (every object tagged "RocketPart"). They leave
    // "Construction" at once, so the area reads as empty in the same frame.
    void Delete();
};

}  // namespace orvanta
