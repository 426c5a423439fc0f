#pragma once
// The planner's spacecraft list, on the list container "LoadCraftsButtons" (next to its
// LoadButtonScroll): one button per spacecraft of the persistent world, named by its id, with the
// design name, the parts count, the speed, what it is doing where ("Orbiting Earth"), the colour
// of that body, and its thumbnail or the icon of its command part.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
}

namespace orvanta {

struct OrvantaPlanets;

// The extra pieces of a spacecraft button, under its thumbnail (see MakeSpacecraftButtonTemplate).
inline constexpr const char* kSpacecraftSpeedLabel = "SpeedLabel";
inline constexpr const char* kSpacecraftStateLabel = "StateLabel";
inline constexpr const char* kSpacecraftStateIcon = "StateIcon";
inline constexpr const char* kSpacecraftPlanetMark = "PlanetMark";

// The list button with the speed, the state line and its icon, and the planet's colour mark.
engine::Template MakeSpacecraftButtonTemplate();

class ListSpacecrafts : public engine::Component {
public:
    engine::Template ButtonTemplate;
    engine::Sprite SuborbitalIcon, OrbitIcon, EscapeIcon, LandedIcon;
    engine::Sprite CapsuleIcon, ProbeIcon, CapsuleLargeIcon, ModuleIcon;
    // Shown when the world has nothing to list.
    engine::Ref<engine::GameObject> NoSpacecraftsYet;
    // The bodies, for the colour of each spacecraft's planet.
    const OrvantaPlanets* ep = nullptr;
    // "parts" in the player's language, fetched at start.
    std::string partsname;

    void Start() override;
    // Rebuilds the list from World.info. A spacecraft whose design copy is missing or has no
    // parts is taken out of the world on the way.
    void SearchFiles();
    // Deletes the design copy of the spacecraft named by its id and its record; the thumbnail stays.
    void DeleteCraftFile(std::string_view name);
    // The spacecraft the flight scene puts under control when it opens next.
    void SetFocusedSpacecraft(int32_t newspacecraft);
    // Buttons show their content only while near the visible middle of the list.
    void Update() override;

private:
    void ShowNothingYet(bool shown);
};

}  // namespace orvanta
