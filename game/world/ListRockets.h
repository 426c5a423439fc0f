#pragma once
// The planner's design list, on the list container "LoadCraftsButtons" (next to its
// LoadButtonScroll): the working copy first, then every design with parts, newest first.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "game/ui/InterfaceColors.h"

namespace orvanta {

class ListRockets : public engine::Component {
public:
    // The working copy's label colour: the interface's blue.
    static inline constexpr engine::Color kPersistentColor = colors::kAccentBlue;
    // Buttons further than this (interface units) from the middle of the list hide their content.
    static inline constexpr float kShownDistance = 1000.0f;

    engine::Template ButtonTemplate;  // the list button
    std::string partsname;            // "parts" in the player's language, fetched at start
    std::string lastedit;             // "Last edited", the working copy's label

    // Fetches the labels ("planner.parts", "planner.lastedited") and fills the list.
    void Start() override;
    // Rebuilds the list: the working copy "Persistent" (labelled lastedit, in blue) when it has
    // parts, then every readable design that has parts, most recently written first, each with
    // its name, its parts count and its thumbnail. Unreadable design files are left out (logged).
    void SearchFiles();

    void DeleteCraftFile(std::string_view name);
    bool RenameCraftFile(std::string_view oldname, std::string_view newname);
    // Copies the named design over the working copy.
    void PersistBuildFile(std::string_view oldname);
    // Writes an empty design named CallScene::CurrentRocket as the working copy, so the assembly
    // building opens empty.
    void NewPersistentBuild();

    // Buttons show their content only while near the visible middle of the list.
    void Update() override;
};

}  // namespace orvanta
