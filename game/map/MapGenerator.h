#pragma once
// The planets on the map ("MapPlanets"): an orbit line per body with a parent, drawn from the body
// back along its past path and fading out, refreshed a few points at a time (more under high time
// warp), and a label per body at its marker's screen point, in the player's language, that makes
// the body the target when tapped.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class LineRenderer;
}  // namespace engine

namespace orvanta {

class CelestialBody;
struct OrbitalElements;

// The layer of the map's scene objects: only the map camera draws it.
inline constexpr int kMapLayer = 21;

// Places an interface element hanging from the canvas's lower-left corner at a screen point (pixels).
void PlaceAtScreenPoint(engine::GameObject& element, const engine::Vector3& screen);

class OrbitalElementsLineRenderer : public engine::Component {
public:
    engine::Ref<CelestialBody> body;   // whose elements (OE) the line follows; shared, not copied
    float lineWidth = 1.0f;
    int segments = 32;
    float scaleFactor = 1e-6f;         // map metres per metre
    engine::Ref<engine::LineRenderer> Renderer;
    int index = 0;                     // the next point to refresh
    std::vector<engine::Vector3> points;  // segments + 2
    int refreshes = 0;                 // how often UpdateOrbitLittle ran

    const OrbitalElements* OE() const;
    void StartOrbit();
    void UpdateOrbitLittle();
};

class MapGenerator : public engine::Component {
public:
    float scaleFactor = 1e-6f;                   // map metres per metre
    engine::Ref<engine::Camera> MapCamera;
    engine::Ref<engine::GameObject> labelsParent;  // "Planets_Indicator"
    std::vector<engine::Ref<OrbitalElementsLineRenderer>> orbits;
    std::vector<engine::Ref<engine::GameObject>> labels;  // in the order of orbits
    int index = 0;
    int segments = 32;  // of every orbit line
    // Screen height in pixels a body's marker keeps at least, however far the camera is.
    float markerPixels = 6.0f;

    void Start() override;
    void Update() override;
    // Refreshes the line at index, fades it in with the camera's distance, and moves on.
    void UpdateOrbits();

private:
    void UpdateLabels();
    bool started_ = false;
};

// On a planet label: makes the body its object is named after the target.
class SetPlanetTarget : public engine::Component {
public:
    void Select();
};

}  // namespace orvanta
