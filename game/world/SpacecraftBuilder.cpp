/*
 * Builds spacecraft in the flight scene from world records and splits one whose parts no longer
 * hang together. InstantiateSpaceCraft makes an empty root with its bodies, position and orbit;
 * LoadFullSpacecraft reads the design file, makes such a root and adds each part through
 * InstantiatePart; RearrangeSpacecraft uses the same root-making for every section that breaks
 * away. They share RocketManagement's nearest planet and focused rocket, which decide where a root
 * is placed, and the WorldManager's id counter and part catalogue. Cached part lists have to be
 * rebuilt after parts are added or moved.
 */
#include "game/world/SpacecraftBuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Material.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/flight/StagingParts.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/vehicle/RecordValues.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/VehicleLinks.h"
#include "game/vehicle/pipeManager.h"
#include "game/world/SpaceCraftRecord.h"
#include "game/world/WorldManager.h"

namespace orvanta {
namespace {

constexpr const char* kStageSuffix = " (Stage)";

// The state vector in the order the orbit maths takes it: y and z exchanged.
engine::DoubleVector3 StateOrder(const engine::DoubleVector3& v) { return {v.x, v.z, v.y}; }

// A file name taken from a world record must stay inside the folder it names.
bool SafeFileStem(const std::string& name) {
    // A zero byte counts as well as the separators: system calls would end the path there and lose
    // the suffix.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// Every spacecraft under "Spacecrafts" rebuilds its cached list of parts.
void CacheAllSpacecraftParts() {
    engine::GameObject* spacecrafts = engine::World::current().Find(kSpacecraftsName);
    if (!spacecrafts) return;
    for (engine::Transform* child : spacecrafts->transform().children())
        if (PartGravity* body = child->gameObject().GetComponent<PartGravity>()) body->CacheParts();
}

engine::GameObject* FindPlanet(const std::string& name) {
    engine::GameObject* found = nullptr;
    for (engine::GameObject* planet : engine::World::current().FindGameObjectsWithTag(kPlanetTag))
        if (planet->name() == name) found = planet;  // the last match
    return found;
}

}  // namespace

// The file named by id comes first and the one named after the build is the fallback: id 7 named
// "Hopper" gives "7.build" if that exists, else "Hopper.build". With a name that cannot be a file
// name the id path is returned even if missing, and reading it reports the error.
std::filesystem::path SpacecraftBuilder::DesignCopyPath(const SpaceCrafts& record) {
    const std::filesystem::path folder = engine::Paths::DataRoot() / "Worlds" / "DefaultWorld" / "SpaceCrafts";
    const std::filesystem::path byId = folder / (std::to_string(record.id) + ".build");
    if (std::filesystem::exists(byId) || !SafeFileStem(record.build_name)) return byId;
    return folder / (record.build_name + ".build");
}

engine::GameObject& SpacecraftBuilder::InstantiateSpaceCraft(const std::string& name,
                                                             const engine::DoubleVector3& position,
                                                             const engine::Vector3& rotation,
                                                             const engine::DoubleVector3& velocity) {
    engine::World& world = engine::World::current();
    WorldManager* manager = WorldManager::Find();
    // Raised before use, so with the counter at 4 the new vehicle gets id 5. LoadFullSpacecraft
    // replaces that id with the record's.
    if (manager) ++manager->idCounter;

    engine::GameObject& root = world.CreateGameObject(name);
    root.setTag(kSpaceCraftTag);
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.setIsKinematic(true);
    body.setUseGravity(false);
    body.setDrag(0.0f);
    body.setAngularDrag(7.0f);

    engine::GameObject* planet = RocketManagement::NearestPlanet.get();
    if (planet) root.transform().setPosition(planet->transform().position() + position.toVector3());
    const engine::GameObject* focused = RocketManagement::RocketFocused.get();
    // A focused vehicle takes precedence over the planet as the reference. The difference is
    // formed in doubles before narrowing: near 6400000 m a float moves in steps of 0.5, while
    // 6400030.25 minus 6400000 keeps its 30.25.
    if (const PartGravity* focusedBody = focused ? focused->GetComponent<PartGravity>() : nullptr)
        root.transform().setPosition(focused->transform().position() + (position - focusedBody->position).toVector3());
    root.transform().setEulerAngles(rotation);
    if (engine::GameObject* spacecrafts = world.Find(kSpacecraftsName)) {
        root.transform().SetParent(&spacecrafts->transform(), true);
    } else {
        engine::Log::Warning("Spacecraft \"" + name + "\" is built outside \"Spacecrafts\": the scene has none");
    }

    auto& vehicle = root.AddComponent<PartGravity>();
    // Each vehicle gets its own copy, so changing the material on one does not show on the others.
    if (manager && manager->reentryMaterial)
        vehicle.ReentryMaterial = std::make_shared<engine::Material>(*manager->reentryMaterial);
    vehicle.id = manager ? manager->idCounter : 0;
    vehicle.rb = &body;
    vehicle.position = position;
    vehicle.totalVelocity = vehicle.fixVelocity = vehicle.lastVelocity = velocity;
    vehicle.physicsVelocity = engine::DoubleVector3::zero();
    // Without a planet that carries a CelestialBody the orbit elements keep their initial values.
    // StateOrder turns (1, 2, 3) into (1, 3, 2) for both vectors.
    if (const CelestialBody* celestial = planet ? planet->GetComponent<CelestialBody>() : nullptr)
        vehicle.OE = KeplerMath::FindKeplarianOrbitalElements(StateOrder(position), StateOrder(velocity),
                                                              celestial->mu(), planet->name());
    return root;
}

namespace {

// An empty catalogue counts as none. forWhat only completes the log message.
const PartsList* CatalogueOfTheWorld(const std::string& forWhat) {
    const WorldManager* manager = WorldManager::Find();
    const PartsList* catalogue = manager ? manager->partsList.get() : nullptr;
    if (catalogue && catalogue->count() > 0) return catalogue;
    engine::Log::Error("Cannot build " + forWhat + ": the world manager has no part catalogue");
    return nullptr;
}

}  // namespace

// Looks the catalogue up for a single part and gives null without one. LoadFullSpacecraft calls
// the other overload, so a whole vehicle needs one lookup and one error message.
engine::GameObject* SpacecraftBuilder::InstantiatePart(const Parts& record, engine::GameObject& root, bool fill) {
    const PartsList* catalogue = CatalogueOfTheWorld("part \"" + record.name + "\"");
    return catalogue ? &InstantiatePart(record, root, fill, *catalogue) : nullptr;
}

engine::GameObject& SpacecraftBuilder::InstantiatePart(const Parts& record, engine::GameObject& root, bool fill,
                                                       const PartsList& catalogueRef) {
    const PartsList* catalogue = &catalogueRef;
    // One index serves the parallel lists of the catalogue, the templates and the display names,
    // and is kept in the part as its type.
    const int32_t type = catalogue->IndexOf(record.name);
    engine::GameObject& object = catalogue->Parts[static_cast<size_t>(type)].Instantiate(&root.transform());
    engine::Transform& t = object.transform();
    t.setLocalPosition(record.pos);
    t.setLocalEulerAngles(record.rot);
    object.setName(record.name);
    object.setLayer(kPartLayer);

    Part* part = object.GetComponent<Part>();
    // An object without a Part is still placed, named and returned; the rest of the record has
    // nowhere to go.
    if (!part) return object;
    part->id_connected.insert(part->id_connected.end(), record.id_connected.begin(), record.id_connected.end());
    part->id = record.id;
    part->type = type;
    part->displayName = catalogue->PartsDisplayName[static_cast<size_t>(type)];
    part->currentState = record.state;
    // Only state 0 stands for a part that has not been activated yet.
    part->neverActivated = record.state == 0;

    if (t.childCount() > 0) {
        engine::GameObject& child0 = t.GetChild(0).gameObject();
        child0.SetActive(true);
        if (auto* collider = child0.GetComponent<engine::MeshCollider>()) collider->setConvex(true);
    }

    if (!record.pctm.empty() && part->TankColor) {
        const int32_t paint = PaintOf(record, record.pctm.front(), *catalogue);
        part->SetColor(paint, catalogue->Paint(paint));
    }
    // Comes before the tank is filled, because the filling reads part->actualVolume.
    ResizeFromRecord(record, *part);

    pipeManager* node = object.GetComponent<pipeManager>();
    if (!node) return object;
    node->StartPipe();
    if (record.piping.empty()) return object;
    CopyPipeLinks(record, record.piping.front(), *node);
    if (node->typeOfTank) {
        // fill sets the volume to the tank's full size; otherwise the recorded content is
        // restored. With neither, the content the template came with stays.
        if (fill) {
            node->fluidContent.volume = part->actualVolume;
        } else if (!record.fluid.empty()) {
            node->fluidContent = ContentOf(record, record.fluid.front(), part->actualVolume);
        }
    }
    node->updateMass();
    return object;
}

// Whatever can make the build fail is tested before the root is created, so a null result leaves
// no half-built vehicle in the scene. A design without parts gives null with no message.
engine::GameObject* SpacecraftBuilder::LoadFullSpacecraft(const SpaceCrafts& record, bool focused) {
    const std::filesystem::path path = DesignCopyPath(record);
    auto design = ReadDesign(path);
    if (!design) {
        engine::Log::Error("Spacecraft " + std::to_string(record.id) + " is not built: " + design.error());
        return nullptr;
    }
    if (design.value().Parts.empty()) return nullptr;
    const auto older = IsOlderThan087(design.value().version_number);
    if (!older) {
        engine::Log::Error("Spacecraft " + std::to_string(record.id) + " is not built: " + path.string() + ": " +
                           older.error());
        return nullptr;
    }

    const PartsList* catalogue = CatalogueOfTheWorld("spacecraft " + std::to_string(record.id));
    if (!catalogue) return nullptr;
    engine::GameObject* planet = FindPlanet(record.reference_planet);
    // Has to happen before InstantiateSpaceCraft, which takes the planet for the position and the
    // orbit from NearestPlanet.
    if (focused) RocketManagement::NearestPlanet = planet;

    engine::GameObject& root = InstantiateSpaceCraft(record.build_name, record.position, record.rotation, record.velocity);
    PartGravity& vehicle = *root.GetComponent<PartGravity>();
    vehicle.state = record.state;
    vehicle.ThrottlePower = record.throttle;
    vehicle.accomplishments = std::make_shared<std::vector<std::string>>(record.accomplishments);
    vehicle.launch_id = record.launch_id;
    // Replaces the number just drawn from the counter, because the record's id also names the
    // vehicle's design file.
    vehicle.id = record.id;

    if (focused) {
        // The focused vehicle sits at the scene's origin, where floats are finest, and the world
        // is shifted around it. For a position of (0, 6400000, 0) the planet's parent goes to (0,
        // -6400000, 0), and the planet with it, since its local position is zero.
        root.transform().setPosition(engine::Vector3::zero());
        if (planet) {
            planet->transform().setLocalPosition(engine::Vector3::zero());
            engine::Transform* universe = planet->transform().parent();
            (universe ? *universe : planet->transform()).setPosition(-record.position.toVector3());
        }
    } else if (planet) {
        // Places the vehicle by its own reference planet, replacing the position
        // InstantiateSpaceCraft derived from the nearest planet or the focused vehicle.
        root.transform().setPosition(planet->transform().position() + record.position.toVector3());
    }

    for (const Parts& part : design.value().Parts) InstantiatePart(part, root, false, *catalogue);
    if (older.value()) TurnOldSideSeparators(root.transform());

    vehicle.CacheParts();
    vehicle.SetSpacecraftHeight();
    if (focused)
        if (engine::GameObject* target = engine::World::current().Find("Target")) {
            engine::Transform* t = &target->transform();
            // Goes down three levels of first children and gives up if the chain is shorter. The
            // object found there is set back by 1.6 times the vehicle's height, so a height of 10
            // gives z -16; the height must therefore be known by now.
            for (int depth = 0; depth < 3 && t; ++depth) t = t->childCount() > 0 ? &t->GetChild(0) : nullptr;
            if (t) t->setLocalPosition({0.0f, 0.0f, -1.6f * vehicle.spacecraftHeight});
        }
    connectSpacecraftPipes(root);
    UpdateFairings(root);
    vehicle.FindMainPart();
    vehicle.AdjustRotationToMainPart();
    UpdateAllPipeManagerData();
    return &root;
}

// The sections are found from the attachment ids alone. The one with the main part keeps the
// original root, and each other section moves to a new root with the same position, angles and
// velocity.
std::vector<engine::GameObject*> SpacecraftBuilder::RearrangeSpacecraft(engine::GameObject& root) {
    SavedRocket graph;
    // Filled in step with graph.Parts, so sections[i] belongs to children[i]. It is also a
    // separate list that stays valid while the parts are moved to other parents below.
    std::vector<engine::Transform*> children;
    for (engine::Transform* child : root.transform().children())
        if (const Part* part = child->gameObject().GetComponent<Part>()) {
            Parts entry;
            entry.id = part->id;
            entry.id_connected = part->id_connected;
            graph.Parts.push_back(std::move(entry));
            children.push_back(child);
        }
    const std::vector<int32_t> sections = Utility::findSections(graph);
    // Sections are numbered from 0, so the highest number plus one is their count: 0, 0, 1, 2
    // makes three.
    const int32_t count = sections.empty() ? 0 : *std::max_element(sections.begin(), sections.end()) + 1;
    PartGravity* vehicle = root.GetComponent<PartGravity>();
    if (count <= 1 || !vehicle) return {&root};

    // Section 0 keeps the root when the main part is not among the children.
    int32_t mainSection = 0;
    for (size_t i = 0; i < children.size(); ++i)
        if (vehicle->mainPart == children[i]) mainSection = sections[i];

    std::vector<engine::GameObject*> result;
    for (int32_t k = 0; k < count; ++k) {
        // The root takes the slot of its own section, so result can be indexed directly by section
        // number.
        if (k == mainSection) {
            result.push_back(&root);
            continue;
        }
        engine::GameObject& stage = InstantiateSpaceCraft(root.name() + kStageSuffix, vehicle->position,
                                                          root.transform().eulerAngles(), vehicle->totalVelocity);
        PartGravity& stageBody = *stage.GetComponent<PartGravity>();
        stageBody.state = "Suborbit";
        stageBody.launch_id = vehicle->launch_id;
        stageBody.accomplishments = vehicle->accomplishments;  // one list for the vehicle and its stages
        result.push_back(&stage);
    }
    for (size_t i = 0; i < children.size(); ++i)
        if (sections[i] != mainSection)
            children[i]->SetParent(&result[static_cast<size_t>(sections[i])]->transform(), true);

    // Both sides have changed: the old root has lost parts and the stages have gained them.
    CacheAllSpacecraftParts();
    for (engine::GameObject* craft : result) {
        PartGravity* body = craft->GetComponent<PartGravity>();
        engine::Transform& t = craft->transform();
        if (!body || t.childCount() == 0) continue;
        // A new stage has no main part yet. It gets the last child with a CommandPart or, failing
        // that, its first child.
        if (!body->mainPart) {
            engine::Transform* main = &t.GetChild(0);
            for (engine::Transform* child : t.children())
                if (child->gameObject().GetComponent<CommandPart>()) main = child;
            body->mainPart = main;
        }
        if (engine::Transform* main = body->mainPart.get()) body->CenterObject(*main);
        body->AdjustPosition();
        body->CenterOfMass();
    }
    // Brings the original vehicle to the state InstantiateSpaceCraft gives the stages: no physics
    // velocity, a kinematic body, and fixVelocity equal to totalVelocity.
    vehicle->physicsVelocity = engine::DoubleVector3::zero();
    if (engine::Rigidbody* body = vehicle->rb.get()) {
        body->setVelocity(engine::Vector3::zero());
        body->setIsKinematic(true);
    }
    vehicle->fixVelocity = vehicle->totalVelocity;
    UpdateAllPipeManagerData();
    return result;
}

}  // namespace orvanta
