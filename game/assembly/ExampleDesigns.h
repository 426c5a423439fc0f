#pragma once
// The example designs that ship with the game, each a table of catalogue entries: which part,
// where it goes (the root, on top of or below an earlier row, or several round its side), its
// size and paint. BuildDesign lays a table out in "Construction" as the editor would attach the
// parts, each linked to the part it was attached to; the examples command of orvanta-tool, the
// assembly building and the tests share it.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace orvanta {

class AssemblyBuilder;
class PartsList;

// Paint indices of the catalogue.
enum DesignPaint : int32_t { kPaintWhite = 0, kPaintOrange = 1, kPaintBlack = 2, kPaintRed = 4, kPaintBlue = 5, kPaintGold = 9 };

struct DesignRow {
    enum class Place { Root, Above, Below, Around };
    const char* part;          // catalogue name
    Place place = Place::Root;
    int on = -1;               // the row it attaches to
    float width = 0.0f;        // m, half-width; 0: the template's
    float height = 0.0f;       // m, half-height; 0: the template's
    int32_t paint = kPaintWhite;
    // Around: how many, evenly round the side, dy (m) above the host's centre; the part's face
    // that looks away from the host is +z (fins, thrusters) or +x (legs, panels).
    int count = 1;
    float dy = 0.0f;
    bool outwardsAlongZ = true;
    // Around: the part's +y looks away from the host instead, its x-z plane along the hull
    // (thrusters that push along the vehicle's axis and round it).
    bool upOutwards = false;
    // The part's state at launch, for parts whose starting state the player chooses (1: a lamp
    // on, a leg standing out).
    int32_t state = 0;
};

struct ExampleDesign {
    std::string name;
    std::vector<DesignRow> rows;
};

// Sky Hopper, Orbiter Two, Moon Lander, Docking Target, Docking Chaser, Mars Voyager, Return Probe,
// Night Lander.
const std::vector<ExampleDesign>& ExampleDesigns();

// Builds the rows into "Construction" (which should be empty), ids from 1 in row order, then
// stands the vehicle on the floor (its lowest bottom at height 0). Returns the part of each row
// (the first one for a row placed round a side).
std::vector<engine::GameObject*> BuildDesign(const std::vector<DesignRow>& rows, const PartsList& catalogue,
                                             const AssemblyBuilder& builder, engine::GameObject& construction);

}  // namespace orvanta
