#pragma once
// What a part asks of the layers above the vehicle, which the vehicle code cannot include.
//
// PartHooks: the scene state a part's behaviour follows (which scene it is in, the flight's docking
// control, the assembly editor's tool). The vehicle layer owns the slots; the game fills them once
// at start (WireGameLayers, game/scenes). An empty slot answers as a scene without that layer
// would: not the assembly building, collisions on, no part being placed.
//
// PartEvents: implemented by the behaviours of a part that follow its size or paint (a fairing's
// halves, a separator's stage marking); the part calls every one it carries.
#include <cstdint>
#include <functional>

namespace orvanta {

class Part;

struct PartHooks {
    // The current scene is the assembly building: part behaviours stay inert there.
    static inline std::function<bool()> inAssemblyBuilding;
    // In flight: whether the part's collider is off (the focused vehicle's own parts in docking
    // control).
    static inline std::function<bool(const Part&)> collisionsOff;
    // In the assembly building: the editor is placing a new part with its build tool.
    static inline std::function<bool()> placingWithBuildTool;

    static bool InAssemblyBuilding() { return inAssemblyBuilding && inAssemblyBuilding(); }
    static bool CollisionsOff(const Part& part) { return collisionsOff && collisionsOff(part); }
    static bool PlacingWithBuildTool() { return placingWithBuildTool && placingWithBuildTool(); }
};

class PartEvents {
public:
    // The part took a new size. Returns true when this behaviour shaped the part's model itself,
    // so the part leaves its resizable mesh alone.
    virtual bool OnResized(Part& part) = 0;
    // The part took a new paint (an index into the catalogue's PaintTypes).
    virtual void OnPainted(int32_t color) = 0;

protected:
    ~PartEvents() = default;
};

}  // namespace orvanta
