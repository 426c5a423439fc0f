#pragma once
// The component of every launch-site button in the planner's horizontally dragged site list. The
// button's object name is the site's name; its fourth child is the selection marker.
#include "engine/core/Component.h"

namespace orvanta {

class SetLaunchSite : public engine::Component {
public:
    // Bound to the button's press: chooses this site for the next launch, unless the pointer now
    // is more than 10 pixels sideways from where the press on the list began (a drag of the list).
    void Set();
    // The marker shows exactly while this site is the chosen one.
    void Update() override;
};

}  // namespace orvanta
