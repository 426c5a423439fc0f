/*
 * Forms translation keys by joining fixed prefixes and suffixes to content names.
 * GameContentTranslationKeys gathers bodies, missions and parts and passes them to
 * GameTranslationKeys, which does the joining and keeps any duplicates.
 */
#include "game/locale/TranslationKeys.h"

#include "game/content/Missions.h"
#include "game/content/PartsCatalogue.h"
#include "game/content/SolarSystem.h"
#include "game/vehicle/PartsList.h"

namespace orvanta {

std::vector<std::string> GameTranslationKeys(int missionCount, std::span<const std::string> bodyNames,
                                             const PartsList* catalogue) {
    std::vector<std::string> keys;
    for (std::string_view cause : kFailureCauses) keys.push_back("failure." + std::string(cause));
    // Missions are numbered from 1 in the keys: a count of 2 gives mission1.name,
    // mission1.description, mission2.name and mission2.description, and a count of 0 gives none.
    for (int n = 1; n <= missionCount; ++n) {
        keys.push_back("mission" + std::to_string(n) + ".name");
        keys.push_back("mission" + std::to_string(n) + ".description");
    }
    for (const std::string& body : bodyNames) keys.push_back("planets." + body + ".displayname");
    if (catalogue) {
        for (const engine::Template& part : catalogue->Parts) {
            keys.push_back(part.name());
            keys.push_back(part.name() + ".displayname");
            keys.push_back(part.name() + ".description");
        }
    }
    return keys;
}

std::vector<std::string> GameContentTranslationKeys() {
    std::vector<std::string> bodies;
    for (const BodyDefinition& body : SolarSystemBodies()) bodies.push_back(body.name);
    // This pointer keeps the catalogue alive during the call below; the returned keys are copies.
    const std::shared_ptr<PartsList> catalogue = MakePartsCatalogue(false);
    return GameTranslationKeys(static_cast<int>(GameMissions().missions.size()), bodies, catalogue.get());
}

}  // namespace orvanta
