/*
 * Predicts what each press of the stage button would give a vehicle (masses, thrust, delta-v and
 * burn time) by simulating it on copies. Planner copies the parts into Planned records, keeps
 * those still attached to the main part and groups fuel-sharing tanks into pools. Run first burns
 * engines that are already lit, then repeatedly fires the next stage, drops what separates,
 * regroups the pools and burns until no engine is fed. Each stage starts from the state the
 * previous one left in the records, so a Planner serves a single Run. PlanBurnTime works on a
 * finished plan to time a manoeuvre.
 */
#include "game/flight/StagePlan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/flight/EngineParts.h"
#include "game/flight/StagingParts.h"
#include "game/orbits/KeplerMath.h"
#include "game/orbits/SolarSystemBuilder.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta {
namespace {

constexpr double kLiquidPower = 10.0;    // full throttle
constexpr double kSolidPower = 1.0;
// Pools that run dry together can leave a rounding remainder in one of them; below this limit it
// no longer feeds an engine, which avoids an extra, nearly zero-length interval.
constexpr double kEmpty = 1e-9;          // kg: a pool holding less is empty

// What the plan needs of one part, copied so the parts themselves are only read.
struct Planned {
    // Points into the live vehicle and is used again while separating, so the vehicle's parts must
    // outlive the Planner.
    const engine::Transform* t = nullptr;
    int32_t id = 0;
    float y = 0;
    std::string name;
    int32_t states = 1, state = 0;
    bool stageable = false, neverActivated = true, allowReturn = true;
    std::vector<int32_t> links;     // ids attached to
    double otherMass = 0;           // kg: a part without a node
    // Fuel-flow node.
    bool node = false;
    std::string formula;
    double density = 0, volume = 0, capacity = 0, dryMass = 0;
    // Indices into planned_. They stay valid because dropped parts are marked, not erased, and the
    // list does not grow after construction.
    std::vector<size_t> shares;     // the nodes it shares with
    // Index into pools_, or -1 for a part in no pool. It holds only until the next FormPools.
    int pool = -1;
    // Rocket engine.
    const RocketEngine* engine = nullptr;
    std::vector<size_t> sources;    // the nodes it draws from
    bool lit = false;
    // Stage separator or fairing.
    const StageSeparator* separator = nullptr;
    bool fairing = false, separated = false;
    bool command = false;
    // Once a part falls away this goes false and stays so for the rest of the plan.
    bool kept = false;

    // A node's mass falls as Burn lowers its volume; any other part weighs the same throughout.
    double Mass() const { return node ? dryMass + volume * density : otherMass; }
    double Propellant() const { return node ? volume * density : 0.0; }
    double Power() const { return engine && engine->SRB ? kSolidPower : kLiquidPower; }
};

class Planner {
public:
    // Works in two passes: the first copies every part and fills the indexes, the second resolves
    // fuel connections, which may point to parts that come later in the list. Null transforms and
    // objects without a Part are skipped.
    Planner(const std::vector<const engine::Transform*>& parts, double gravity) : gravity_(gravity) {
        std::unordered_map<const pipeManager*, size_t> nodes;
        for (const engine::Transform* t : parts) {
            const Part* part = t ? t->gameObject().GetComponent<Part>() : nullptr;
            if (!part) continue;
            Planned p;
            p.t = t;
            p.id = part->id;
            p.y = t->localPosition().y;
            p.name = t->gameObject().name();
            p.states = part->numberOfStates;
            p.state = part->currentState;
            p.stageable = part->stageable;
            p.neverActivated = part->neverActivated;
            p.allowReturn = part->allowReturnStates;
            p.links = part->id_connected;
            p.otherMass = part->actualMass > 0.0f ? part->actualMass : part->DryMass();
            if (const pipeManager* node = t->gameObject().GetComponent<pipeManager>()) {
                p.node = true;
                p.formula = node->fluidContent.chemical_formula;
                p.density = node->fluidContent.density;
                // A negative volume is read as an empty tank, so it cannot lower the vehicle's
                // mass.
                p.volume = std::max(0.0f, node->fluidContent.volume);
                p.capacity = part->actualVolume;
                p.dryMass = part->DryMass();
                nodes.emplace(node, planned_.size());
            }
            p.engine = t->gameObject().GetComponent<RocketEngine>();
            p.lit = p.engine && p.engine->EngineOn;
            p.separator = t->gameObject().GetComponent<StageSeparator>();
            p.fairing = t->gameObject().GetComponent<Fairing>() != nullptr;
            p.separated = (p.separator && p.separator->alreadySeparated) ||
                          (p.fairing && t->gameObject().GetComponent<Fairing>()->alreadySeparated);
            p.command = t->gameObject().GetComponent<CommandPart>() != nullptr;
            // emplace keeps the first part of a repeated id. A later one stays in planned_ but
            // cannot be reached through links, so Keep drops it unless it is the main part.
            byId_.emplace(p.id, planned_.size());
            planned_.push_back(std::move(p));
        }
        // The flight's own lists: what each node shares with, what each engine draws from, with
        // the parts found by id in the plan's own index (the first part of an id, as the
        // vehicle's own search finds it).
        const auto partWithId = [this](int32_t id) -> engine::GameObject* {
            const auto found = byId_.find(id);
            return found == byId_.end() ? nullptr : &planned_[found->second].t->gameObject();
        };
        // Sharing nodes and sources that are not among the given parts are left out, so a plan of
        // part of a vehicle draws only on its own tanks.
        for (Planned& p : planned_) {
            if (p.node)
                for (const pipeManager* other : p.t->gameObject().GetComponent<pipeManager>()->SharingNodes(partWithId))
                    if (auto found = nodes.find(other); found != nodes.end()) p.shares.push_back(found->second);
            if (p.engine)
                for (const engine::Ref<pipeManager>& source : p.engine->AttachedFuelNodes(partWithId))
                    if (auto found = nodes.find(source.get()); found != nodes.end()) p.sources.push_back(found->second);
        }
    }

    StagePlan Run() {
        StagePlan plan;
        // MainPart falls back to index 0 and Keep reads that entry, so an empty list has to leave
        // here.
        if (planned_.empty()) return plan;
        main_ = MainPart();
        for (Planned& p : planned_) p.kept = true;
        // Comes before the launch mass so that parts not attached to the main part are not
        // weighed, and it forms the pools that the first burn needs.
        Keep();
        plan.launchMass = Mass();
        const auto add = [&plan](PlannedStage stage) {
            stage.number = static_cast<int>(plan.stages.size()) + 1;
            plan.totalDeltaV += stage.deltaV;
            plan.totalBurnTime += stage.burnTime;
            plan.stages.push_back(std::move(stage));
        };
        // In flight, engines already lit burn first, as the stage they belong to.
        if (Thrust() > 0) add(Burning());
        // Every stage fired is added, even one that only separates and so has no thrust or
        // delta-v. Lit engines were burned out before this loop, so the first fired stage starts
        // with the fuel they left.
        for (;;) {
            const std::vector<size_t> members = NextStage();
            if (members.empty()) break;
            add(Fire(members));
        }
        return plan;
    }

private:
    // The highest command part, as the vehicle body picks it; else the first part.
    size_t MainPart() const {
        size_t best = 0;
        bool found = false;
        // The strict comparison lets the first of two equally high command parts win. The found
        // flag is needed because best starts at 0, which may not be a command part.
        for (size_t i = 0; i < planned_.size(); ++i)
            if (planned_[i].command && (!found || planned_[i].y > planned_[best].y)) {
                best = i;
                found = true;
            }
        return best;
    }

    const Planned* Find(int32_t id) const {
        const auto found = byId_.find(id);
        return found == byId_.end() ? nullptr : &planned_[found->second];
    }

    // The vehicle keeps the section of its main part; then its tanks share again, each pool at
    // one fill ratio.
    void Keep() {
        // Walks the links outward from the main part. Whatever is not reached has been cut off,
        // along with everything attached only through it.
        std::vector<bool> reached(planned_.size(), false);
        std::vector<size_t> open{main_};
        reached[main_] = true;
        while (!open.empty()) {
            const size_t i = open.back();
            open.pop_back();
            for (const int32_t id : planned_[i].links) {
                const auto found = byId_.find(id);
                if (found == byId_.end() || reached[found->second] || !planned_[found->second].kept) continue;
                // An attachment holds only while both sides still list it.
                const std::vector<int32_t>& back = planned_[found->second].links;
                if (std::find(back.begin(), back.end(), planned_[i].id) == back.end()) continue;
                reached[found->second] = true;
                open.push_back(found->second);
            }
        }
        // The earlier value is kept in the test so that a part dropped by one stage cannot return
        // in a later one.
        for (size_t i = 0; i < planned_.size(); ++i) planned_[i].kept = planned_[i].kept && reached[i];
        // Has to follow the update of kept: a separation can cut a pool in two, and the tanks left
        // behind must not feed or level with those that stay.
        FormPools();
    }

    void FormPools() {
        pools_.clear();
        for (Planned& p : planned_) p.pool = -1;
        for (size_t i = 0; i < planned_.size(); ++i) {
            if (!planned_[i].node || !planned_[i].kept || planned_[i].pool >= 0) continue;
            const int pool = static_cast<int>(pools_.size());
            pools_.emplace_back();
            std::vector<size_t> open{i};
            planned_[i].pool = pool;
            while (!open.empty()) {
                const size_t k = open.back();
                open.pop_back();
                pools_.back().push_back(k);
                // The pool number is set when a node is queued, not when it is visited, so a node
                // reached along two paths enters the pool once.
                auto join = [&](size_t other) {
                    if (!planned_[other].kept || planned_[other].pool >= 0) return;
                    planned_[other].pool = pool;
                    open.push_back(other);
                };
                for (const size_t other : planned_[k].shares) join(other);
                // Sharing runs both ways once either side lists the other.
                for (size_t other = 0; other < planned_.size(); ++other)
                    if (planned_[other].node && std::find(planned_[other].shares.begin(), planned_[other].shares.end(), k) !=
                                                    planned_[other].shares.end())
                        join(other);
            }
            // Levels the pool without changing its total volume: tanks of capacity 100 and 300
            // holding 100 and 0 have a ratio of 0.25 and end with 25 and 75. A pool with no
            // capacity keeps its volumes, which avoids dividing by zero.
            double volume = 0, capacity = 0;
            for (const size_t k : pools_.back()) {
                volume += planned_[k].volume;
                capacity += planned_[k].capacity;
            }
            if (capacity > 0)
                for (const size_t k : pools_.back()) planned_[k].volume = volume / capacity * planned_[k].capacity;
        }
    }

    double Mass() const {
        double mass = 0;
        for (const Planned& p : planned_)
            if (p.kept) mass += p.Mass();
        return mass;
    }

    double PoolMass(size_t pool) const {
        double mass = 0;
        for (const size_t k : pools_[pool]) mass += planned_[k].Propellant();
        return mass;
    }

    // The stage button's rule over the parts still on the vehicle.
    std::vector<size_t> NextStage() const {
        // Maps a candidate's position back to its index in planned_. With part 0 dropped,
        // candidate 0 is part 1, so the returned indices cannot be used directly.
        std::vector<size_t> kept;
        std::vector<StageCandidate> candidates;
        for (size_t i = 0; i < planned_.size(); ++i) {
            const Planned& p = planned_[i];
            if (!p.kept) continue;
            kept.push_back(i);
            candidates.push_back({p.name, p.y, p.states, p.neverActivated, p.stageable});
        }
        std::vector<size_t> members;
        for (const size_t k : NextStageIndices(candidates)) members.push_back(kept[k]);
        return members;
    }

    // Removes the link from both sides, so neither part's list still names the other. An id
    // outside the plan is only removed from this part.
    void Detach(Planned& a, int32_t id) {
        std::erase(a.links, id);
        if (const auto found = byId_.find(id); found != byId_.end()) std::erase(planned_[found->second].links, a.id);
    }

    // A fairing lets go of everything but its joined pieces, which open with it.
    void OpenFairing(size_t i) {
        planned_[i].separated = true;
        // Loops over a copy because Detach erases from the same list.
        for (const int32_t id : std::vector<int32_t>(planned_[i].links)) {
            const auto found = byId_.find(id);
            if (found == byId_.end() || !planned_[found->second].kept) continue;
            Planned& other = planned_[found->second];
            if (!other.fairing) {
                // A joined fairing piece keeps its link and is opened in turn as though it had
                // been fired. Its state and separated flag are both set by then, so two pieces
                // that list each other do not recurse for ever.
                Detach(planned_[i], id);
            } else if (other.state == 0 && !other.separated) {
                other.state = 1;
                other.neverActivated = false;
                OpenFairing(found->second);
            }
        }
    }

    // Returns whether anything separated, so that Fire regroups the vehicle only when needed.
    // Parts act once, on reaching state 1; a fairing piece already opened through its neighbour is
    // passed over.
    bool Separate() {
        bool split = false;
        for (size_t i = 0; i < planned_.size(); ++i) {
            Planned& p = planned_[i];
            if (!p.kept || p.separated || p.state != 1) continue;
            if (p.separator) {
                // Releases decides for each attached part whether this separator lets it go; the
                // links it holds remain. The loop runs over a copy because Detach shortens the
                // list.
                for (const int32_t id : std::vector<int32_t>(p.links))
                    if (const Planned* other = Find(id); other && other->kept && p.separator->Releases(*other->t)) Detach(p, id);
                p.separated = split = true;
            } else if (p.fairing) {
                OpenFairing(i);
                split = true;
            }
        }
        return split;
    }

    // The sources of an engine that still hold its propellant.
    int Fed(const Planned& e, int pool = -1) const {
        int fed = 0;
        for (const size_t s : e.sources) {
            const Planned& source = planned_[s];
            if (source.kept && source.formula == e.engine->FuelType && source.Propellant() > kEmpty &&
                (pool < 0 || source.pool == pool))
                ++fed;
        }
        return fed;
    }

    double Demand(const Planned& e) const {
        // Mass flow per source in kg/s. With Thrust 200 and Efficiency 250 a liquid engine takes
        // 200 / 2500 * 10 = 0.8 and a solid one 0.08. Power scales the push as well, so with one
        // source the exhaust velocity is Efficiency * 10, here 2500 m/s, for both kinds. A zero
        // Efficiency would give infinity or NaN and is turned into 0, which counts as not running.
        const double demand = e.engine->Thrust / (e.engine->Efficiency * 10.0) * e.Power();
        return std::isfinite(demand) && demand > 0 ? demand : 0.0;
    }

    // Lit engines that nothing feeds: a liquid engine shuts down (its part back to state 0), a
    // solid booster stays lit at no power. The push of the rest, N.
    double Thrust() {
        // This changes state as well as summing: calling it is what puts out starved engines, so
        // Burn calls it again after each interval.
        double thrust = 0;
        for (Planned& p : planned_) {
            if (!p.engine || !p.kept || !p.lit) continue;
            if (Fed(p) == 0 || Demand(p) <= 0) {
                if (!p.engine->SRB) {
                    p.lit = false;
                    // Clearing lit alone would not last: Fire sets a liquid engine's lit flag from
                    // its state, and a state left at 1 would light it again with the next stage.
                    p.state = 0;
                }
                continue;
            }
            thrust += std::max(0.0f, p.engine->Thrust) * p.Power();
        }
        return thrust;
    }

    PlannedStage Fire(const std::vector<size_t>& members) {
        PlannedStage stage;
        // Needs at least one member; Run stops before calling this with an empty list.
        stage.partName = planned_[members.front()].name;
        stage.partCount = static_cast<int>(members.size());
        // All members change state before anything separates, so parts of one stage act together
        // whatever their order.
        for (const size_t i : members) {
            Planned& p = planned_[i];
            p.state = Part::NextState(p.state, p.states, p.allowReturn);
            if (p.state != 0) p.neverActivated = false;
        }
        // Dropped parts must be gone before engines light and the ignition mass is taken;
        // otherwise the stage would carry, and could burn, tanks it has just shed.
        if (Separate()) Keep();
        // A solid booster that is lit stays lit whatever its state becomes, while a liquid engine
        // follows its state and goes out when it leaves 1.
        for (Planned& p : planned_)
            if (p.engine && p.kept) p.lit = p.engine->SRB ? (p.lit || p.state == 1) : p.state == 1;
        Burn(stage);
        return stage;
    }

    // The engines lit before any stage is fired (a vehicle in flight), named after the first.
    PlannedStage Burning() {
        PlannedStage stage;
        // Run's call to Thrust has already put out starved liquid engines, so they are not counted
        // here; a spent booster still marked lit is.
        for (const Planned& p : planned_)
            if (p.engine && p.kept && p.lit) {
                if (stage.partCount == 0) stage.partName = p.name;
                ++stage.partCount;
            }
        Burn(stage);
        return stage;
    }

    // Burns the lit engines until none is fed: the stage's masses, delta-v, burn time and ratios.
    void Burn(PlannedStage& stage) {
        // Both values are taken before any fuel is used: stage.thrust is the push at ignition and
        // is not lowered when engines run out later.
        stage.ignitionMass = Mass();
        double thrust = Thrust();
        stage.thrust = thrust;
        while (thrust > 0) {
            // One interval: the same engines fed until the first pool runs dry.
            std::vector<double> rate(pools_.size(), 0.0);
            // Each fed source supplies the engine's full demand, so an engine with two sources in
            // one pool drains that pool at twice the rate.
            for (const Planned& e : planned_)
                if (e.engine && e.kept && e.lit)
                    for (size_t pool = 0; pool < pools_.size(); ++pool) rate[pool] += Demand(e) * Fed(e, static_cast<int>(pool));
            double flow = 0, dt = std::numeric_limits<double>::infinity();
            size_t first = 0;
            for (size_t pool = 0; pool < pools_.size(); ++pool) {
                if (rate[pool] <= 0) continue;
                flow += rate[pool];
                // The shortest time to empty ends the interval. Pools of 100 kg at 2 kg/s and 30
                // kg at 1 kg/s would last 50 s and 30 s, so dt is 30 s and the first pool still
                // holds 40 kg.
                if (const double t = PoolMass(pool) / rate[pool]; t < dt) {
                    dt = t;
                    first = pool;
                }
            }
            // Without a flow or a finite time there is nothing to integrate, and going on would
            // divide by zero or loop without progress.
            if (!(flow > 0) || !std::isfinite(dt)) break;
            const double m0 = Mass();
            for (size_t pool = 0; pool < pools_.size(); ++pool) {
                if (rate[pool] <= 0) continue;
                const double held = PoolMass(pool);
                // The pool that sets dt is put to exactly zero, not computed, so rounding cannot
                // leave it feeding an engine. Every pass therefore empties at least one pool,
                // which bounds the loop by the number of pools.
                const double left = pool == first ? 0.0 : std::max(0.0, held - rate[pool] * dt);
                // All tanks of a pool shrink by the same factor, so the even fill set by FormPools
                // holds during the burn.
                for (const size_t k : pools_[pool]) planned_[k].volume *= held > 0 ? left / held : 0.0;
            }
            const double m1 = Mass();
            // The rocket equation for one interval, with thrust / flow as the exhaust velocity: at
            // 2500 m/s, burning from 1000 kg to 600 kg adds 2500 * ln(1.667), about 1277 m/s.
            // Thrust and flow are constant only within an interval, so the parts are summed.
            if (m1 > 0 && m0 > m1) stage.deltaV += thrust / flow * std::log(m0 / m1);
            stage.burnTime += dt;
            thrust = Thrust();
        }
        stage.burnoutMass = Mass();
        // Derived back from the total delta-v, this is the effective value over all intervals,
        // including those where engines of different efficiency burned. The mass test keeps the
        // logarithm above zero; PlanBurnTime relies on this value.
        if (stage.burnoutMass > 0 && stage.ignitionMass > stage.burnoutMass)
            stage.isp = stage.deltaV / (kStandardGravity * std::log(stage.ignitionMass / stage.burnoutMass));
        if (stage.ignitionMass > 0) {
            // A gravity of 0, as PlanSurfaceGravity gives for a body without a radius, yields a
            // ratio of 0 instead of a division by zero.
            stage.twrSurface = gravity_ > 0 ? stage.thrust / (stage.ignitionMass * gravity_) : 0.0;
            stage.twrVacuum = stage.thrust / (stage.ignitionMass * kStandardGravity);
        }
    }

    double gravity_;
    std::vector<Planned> planned_;
    std::unordered_map<int32_t, size_t> byId_;
    std::vector<std::vector<size_t>> pools_;
    size_t main_ = 0;
};

}  // namespace

double PlanSurfaceGravity(const BodyDefinition& body) {
    const double mu = KeplerMath::GravitationalParameter(static_cast<float>(BodyMass(body)));
    return body.radius > 0 ? mu / (body.radius * body.radius) : 0.0;
}

StagePlan PlanStages(const std::vector<const engine::Transform*>& parts, double surfaceGravity) {
    return Planner(parts, surfaceGravity).Run();
}

// Looks only at direct children that carry a Part, in child order; that order settles ties such as
// two command parts at the same height.
StagePlan PlanVehicleStages(const engine::Transform& vehicle, double surfaceGravity) {
    std::vector<const engine::Transform*> parts;
    for (const engine::Transform* child : vehicle.children())
        if (child->gameObject().GetComponent<Part>()) parts.push_back(child);
    return PlanStages(parts, surfaceGravity);
}

// Spends the delta-v on the stages in order. Suppose stage one gives 1000 m/s in 60 s and stage
// two 2000 m/s in 100 s at an exhaust velocity of 3000 m/s. For 1500 m/s the first counts in full,
// and the remaining 500 m/s takes (1 - e^(-1/6)) / (1 - e^(-2/3)), about 0.316 of the second, so
// about 91.6 s in all.
BurnTimeEstimate PlanBurnTime(const StagePlan& plan, double deltaV) {
    BurnTimeEstimate estimate;
    double left = deltaV;
    for (const PlannedStage& stage : plan.stages) {
        if (!(left > 0.0)) break;
        // Stages that only separate add nothing, and skipping them keeps their zero isp out of the
        // division below.
        if (!(stage.deltaV > 0.0) || !(stage.burnTime > 0.0)) continue;
        if (left >= stage.deltaV) {
            estimate.seconds += stage.burnTime;
            left -= stage.deltaV;
            continue;
        }
        // The mass burned for `left` over the stage's whole propellant: m0 (1 - e^(-dv/ve)) of
        // m0 (1 - e^(-dV/ve)), at a steady flow.
        const double ve = stage.isp * kStandardGravity;
        estimate.seconds += stage.burnTime * (1.0 - std::exp(-left / ve)) / (1.0 - std::exp(-stage.deltaV / ve));
        left = 0.0;
    }
    // False when the stages ran out first; seconds then covers every burn in the plan. A request
    // of zero or less adds no time and counts as enough.
    estimate.enough = !(left > 0.0);
    return estimate;
}

}  // namespace orvanta
