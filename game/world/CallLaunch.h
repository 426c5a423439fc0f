#pragma once
// Launching from the menus. The component sits on the loose-parts warning: its button
// ("window.launchanyway") leaves the assembly building without looking for loose parts again.
// The launch step itself (the chosen design and site, and writing the new spacecraft into the
// world) is reached through the slots of `launchStep`, filled by WireGameLayers.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/platform/Result.h"

namespace orvanta {

class CallLaunch : public engine::Component {
public:
    // CallScene::VAB(false) of the scene's controller.
    void VAB();

    struct LaunchStep {
        // The design to launch ("Persistent" with `persistent` for the working copy); none yet.
        std::function<void(const std::string& design, bool persistent)> chooseDesign;
        std::function<std::optional<std::string>()> chosenDesign;
        std::function<void(const std::string& site)> chooseSite;
        std::function<std::string()> chosenSite;
        // Writes the chosen design into the world as a new spacecraft at the chosen site, focused;
        // its id, or why not.
        std::function<engine::Result<int32_t>()> generate;
    };
    static inline LaunchStep launchStep;

    // The planner's launch button and the reports' "Launch again": the launch step, then the
    // flight scene. Nothing happens without a chosen design; a failed launch stays (logged).
    static bool Launch();
    // A design is chosen, so the launch-again button can work.
    static bool HasDesign();
};

// The loose-parts warning: the generic window whose main button ("window.launchanyway") leaves
// the assembly building anyway (CallLaunch::VAB).
engine::Template MakeUnmadeConnectionsTemplate();

}  // namespace orvanta
