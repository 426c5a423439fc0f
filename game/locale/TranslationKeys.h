#pragma once
// The keys the game forms at run time from its content, which the translation table must hold
// next to the keys written in the code: the texts of the loss causes, of the missions, of the
// planets and of the part catalogue.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

class PartsList;

// The causes of a vehicle's loss; the loss report shows "failure." + cause.
inline constexpr std::string_view kFailureCauses[] = {"soil", "spacecraft", "water", "overheat", "void"};

// "failure.<cause>" for every cause; "mission<N>.name" and "mission<N>.description" for missions
// 1 to missionCount; "planets.<body>.displayname" for every body; and for every catalogue entry
// its name (engine messages pass it as a key), "<name>.displayname" and "<name>.description".
std::vector<std::string> GameTranslationKeys(int missionCount, std::span<const std::string> bodyNames,
                                             const PartsList* catalogue);

// The keys of the game's own content: its missions (GameMissions), the bodies of its solar system and its
// part catalogue (game/content).
std::vector<std::string> GameContentTranslationKeys();

}  // namespace orvanta
