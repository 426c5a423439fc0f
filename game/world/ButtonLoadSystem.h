#pragma once
// The click handler of every list button (designs and spacecraft).
#include "engine/core/Component.h"

namespace orvanta {

class ButtonLoadSystem : public engine::Component {
public:
    // Selects this button in its list: the previously selected button shows its labels again,
    // this one hides them and becomes the list's SelectedCraft, and its name goes into the
    // list's rename field. With `manual` (a click of the player), a click whose pointer is more
    // than 10 pixels sideways from where the press on the list began was a drag of the list and
    // changes nothing.
    void Load(bool manual);
};

}  // namespace orvanta
