#pragma once
// The focused vehicle's read-outs and orbit state, every physics step: its speed, its height above
// the ground (or above sea level where there is no ground below), its apsis heights, and the
// classification "Landed", "Suborbit", "Orbit" or "Escape" that the rest of the game keeps with
// the vehicle (the driver rests a landed one, the world stores it, the background spacecraft
// choose their propagation by it). The component sits on "Spacecrafts" after the flight driver.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

namespace orvanta {

class CelestialBody;
class PartGravity;

class Telemetry : public engine::Component {
public:
    enum class StateIcon { Hidden, Parachute, Landed, Suborbital, Orbit, Escape };

    // What one step measures. Heights in km are rounded to 0.1 km and raised to 0 when not positive.
    struct Reading {
        std::string state;              // "Landed", "Suborbit", "Orbit" or "Escape"
        StateIcon icon = StateIcon::Hidden;
        float speed = 0.0f;             // m/s, rounded to 0.1
        float shownSpeed = 0.0f;        // the speed read-out: speed, or in docking control the
                                        // speed relative to the targeted vehicle, rounded to 0.1
        float altitudeValue = 0.0f;     // in altitudeUnit
        std::string altitudeUnit;       // "m" or "Km"
        bool aboveSeaLevel = false;     // no ground below: the height is above sea level
        float apoapsisKm = 0.0f, periapsisKm = 0.0f;
        bool apoapsisShown = false, periapsisShown = false;
        std::string intersection;       // the body the predicted path meets (object name), or empty
    };

    // The inputs of the classification. Speed in m/s, altitude above sea level in m, apsis
    // heights in km as measured.
    struct Inputs {
        float parachuteEffect = 0.0f;
        bool hasLanded = false;
        float speed = 0.0f;
        float altitude = 0.0f;
        float apoapsisKm = 0.0f, periapsisKm = 0.0f;
    };
    static Reading Classify(const Inputs& in);
    // The reading of a vehicle around a body.
    static Reading Measure(const PartGravity& vehicle, const CelestialBody& body);
    // A number as the read-outs print it: at most one decimal, none when it is whole.
    static std::string Format(float value);

    // The display (all optional).
    engine::Ref<engine::ui::Text> Speed, Altitude, AltitudeUnit;
    engine::Ref<engine::GameObject> SeaLevelIcon, GroundIcon;
    engine::Ref<engine::GameObject> ApoapsisReadout, PeriapsisReadout;  // each with its text
    engine::Ref<engine::ui::Text> ApoapsisText, PeriapsisText;
    // "--> " and the display name of the body the predicted path meets, shown while there is one.
    engine::Ref<engine::GameObject> IntersectionReadout;
    engine::Ref<engine::ui::Text> IntersectionText;
    engine::Ref<engine::GameObject> SuborbitalIcon, OrbitIcon, EscapeIcon, LandedIcon, ParachuteIcon;
    // The row of the state icon, with the state in words and the body ("Orbiting Earth").
    engine::Ref<engine::GameObject> StateReadout;
    engine::Ref<engine::ui::Text> StateText;
    // The panel behind the read-outs: the rows below the altitude are stacked without gaps, and the
    // panel ends under the last one shown.
    engine::Ref<engine::GameObject> Panel;
    static constexpr float kRowHeight = 32.0f;   // px from one read-out row to the next
    static constexpr float kFirstStackedRow = -72.0f;  // px from the panel's top: the state row

    Reading last;  // the latest reading of the focused vehicle

    void FixedUpdate() override;

private:
    // The targeted spacecraft while in docking control, when it is flying as a full vehicle.
    const PartGravity* DockingTarget(const PartGravity& focused) const;
    void Show(const Reading& reading);
    void HideReadouts();
    void StackRows();

    std::string shownState_;  // the state and body the state row's words were made for
};

}  // namespace orvanta
