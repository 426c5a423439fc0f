#pragma once
// Everything of the map that concerns spacecraft: the focused vehicle's icon and predicted
// trajectory (line 0) with the orbit after its next change of sphere of influence (line 1), the
// apsis markers, the other spacecraft around the same planet as buttons that make one the target,
// the target's orbit (line 3) or a target planet's apsides, and where the map camera looks.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/DoubleVector.h"
#include "engine/math/Vector3.h"
#include "game/map/Trajectory.h"
#include "game/orbits/OrbitalElements.h"

namespace engine {
class Camera;
class GameObject;
class LineRenderer;
namespace ui {
class Toggle;
}
}  // namespace engine

namespace orvanta {

class HiddenSpacecraftsManager;
class MapCamera;
class MapGenerator;
class PartGravity;
struct SpaceCrafts;

class KeplerOrvantaRenderer : public engine::Component {
public:
    // 0 the vehicle's trajectory, 1 the orbit after the crossing, 2 not drawn, 3 the target's orbit.
    std::array<engine::Ref<engine::LineRenderer>, 4> Renderer;
    engine::Ref<engine::Camera> MapCamera;
    engine::Ref<orvanta::MapCamera> cameraRig;   // the map camera's pivot
    int segments = 64;
    float mapScale = 1e-6f;                      // map metres per metre
    engine::Ref<engine::GameObject> PeriapsisIndicator, ApoapsisIndicator;  // screen-space markers
    std::array<engine::Ref<engine::GameObject>, 4> referenceMapPlanet;
    OrbitalElements targetRocketOE;
    bool focusOnTarget = false;
    bool onGoingTrajectoryCicle = false;
    engine::Ref<HiddenSpacecraftsManager> hsm;
    engine::Ref<MapGenerator> mg;
    engine::Ref<engine::ui::Toggle> osc;         // show the other spacecraft
    engine::Ref<engine::GameObject> scind;       // holds the vehicle icon (first child)
    engine::Ref<engine::GameObject> scindUI;     // holds the spacecraft buttons
    engine::Ref<engine::GameObject> targetDisplay;  // the target planet's apsis markers (children 0, 1)
    // Width of the trajectory lines in pixels, and of the vehicle icon.
    float linePixels = 3.0f, iconPixels = 22.0f;

    // The last computation, for the display and the tests.
    TrajectoryPrediction prediction;
    int trajectoriesComputed = 0;

    void SetFocus(bool t) { focusOnTarget = t; }

    // The first time the map is shown, the camera stands back far enough to see the whole orbit.
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    // The trajectory computation: all its work at once, then it ends at the next frame.
    engine::Routine DrawTrajectory(OrbitalElements elements);

    // Puts a screen-space marker at the screen point of a position relative to a body whose map
    // marker stands at `origin`, or hides it (not shown, or behind the map camera).
    void PlaceIndicator(engine::GameObject* indicator, const engine::DoubleVector3& position, bool shown,
                        const engine::Vector3& origin);

private:
    void TargetDisplay();
    void IconsAndPivot();
    void SpacecraftButtons(const engine::Vector3& nearestMarker);
    void DrawTargetOrbit(const SpaceCrafts& record, float timer, const engine::Vector3& nearestMarker);
    bool TargetRecord(const SpaceCrafts*& record, float& timer, bool& active) const;
    engine::GameObject* MarkerOf(const std::string& body) const;
    void SetLine(int n, const std::vector<engine::DoubleVector3>& points, double scale);
    void Show(int n, bool shown);
};

// On a spacecraft button: makes the spacecraft `id` the target.
class SetDockingTarget : public engine::Component {
public:
    int32_t id = -1;
    void Select();
};

}  // namespace orvanta
