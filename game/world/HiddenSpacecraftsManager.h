#pragma once
// The background spacecraft: every spacecraft of the world as its record (SpaceCrafts), while the
// flight scene runs. The hidden ones move along their orbits at low cost (one record per physics
// step in turn, over the whole simulated time since it was last brought up to date); a record is
// rebuilt as a full vehicle when it comes within 2800 m of the focused vehicle around the same
// planet, and a full vehicle goes back to a record when it drifts beyond 3000 m. It sits on
// "Spacecrafts" beside the flight driver.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/world/SpaceCraftRecord.h"

namespace orvanta {

class HiddenSpacecraftsManager : public engine::Component {
public:
    static constexpr double kActivateDistance = 2800.0;    // m: a record nearer than this is built
    static constexpr double kDeactivateDistance = 3000.0;  // m: a vehicle farther than this is hidden
    static constexpr float kEulerSpan = 0.5f;              // s: shorter spans the orbit maths cannot take go by one Euler step
    static constexpr float kStartDelay = 2.0f;             // s after the manager starts

    // Parallel lists: entry i of each belongs to the same spacecraft.
    std::vector<SpaceCrafts> AllSpacecrafts;
    std::vector<float> AllSpacecraftsPhysicsTimer;  // s of simulated time since the record was brought up to date
    std::vector<bool> isActive;                     // the spacecraft exists as a full vehicle
    engine::Ref<engine::GameObject> referencePlanet;
    bool safeToLoad = false;
    int currentNumber = 0;

    // Appends a record (timer 0, not active), as loading the world does.
    void Add(const SpaceCrafts& record, bool active);

    void Start() override;
    void FixedUpdate() override;

    void BecomeSafeToLoad();
    // Builds record `number` as a full vehicle unless it is one already.
    void ActivateSpacecraft(int number);
    // The vehicle goes back to a record (the world saved first); debris without a command part
    // leaves no record.
    void DeactivateSpacecraft(engine::GameObject& vehicle);
    // Brings record `number` up to date. Returns false when the spacecraft crashed and its entry
    // was removed.
    bool Physics(int number);

    // The spacecraft whose record mirrors the flight's planned burn (ManeuverPlan): the focused
    // one. When the focus moves, the plan is left in the old record and taken from the new one.
    int32_t planOwner = -1;

private:
    void RemoveAt(int number);
    // The record's timer spent: its node's time counts down by it.
    void SpendTimer(size_t i);
    void FollowPlan(int32_t focusedId);
};

}  // namespace orvanta
