#pragma once
// Turns design records into part objects in the assembly building: loading a design, and undo
// and redo restoring parts. All parts are direct children of "Construction".
#include <memory>

#include "game/vehicle/DesignRecord.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace orvanta {

class PartsList;

class AssemblyBuilder {
public:
    // The editor's catalogue and highlight material (each part gets its own copy of it).
    AssemblyBuilder(const PartsList& catalogue, std::shared_ptr<const engine::Material> highlight);

    // The part with the record's id is updated in place; without one, a copy of the record's
    // catalogue entry (entry 0 for an unknown name) is made under "Construction". Tanks come out
    // full whatever the record's content. Null, and a logged error, when there is no
    // "Construction".
    engine::GameObject* UpdateOrCreatePart(const Parts& record) const;

private:
    const PartsList& catalogue_;
    std::shared_ptr<const engine::Material> highlight_;
};

}  // namespace orvanta
