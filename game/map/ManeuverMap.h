#pragma once
// Manoeuvre planning on the map: the focused vehicle's one planned burn (ManeuverPlan) placed by
// a tap or click on its drawn trajectory, shown by a marker there; tapping the marker selects the
// node, sliding it moves the node along the trajectory (its time changes), and a selected node
// shows its six handles (NodeHandles.h), whose drags change the burn, and the node panel (the burn
// in total and per axis, the time to the node, the planned apsides and the body the planned
// trajectory enters or leaves for) with its delete button. After the node the planned trajectory
// (PlannedTrajectory.h) is drawn in colours of its own with its change of sphere of influence and
// its apsides, recomputed every frame from the node. While a handle or the marker has the
// pointer, the map camera neither turns nor pans.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/DoubleVector.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventData.h"
#include "game/map/NodeHandles.h"
#include "game/flight/ManeuverPlan.h"
#include "game/map/PlannedTrajectory.h"
#include "game/orbits/ManeuverNode.h"

namespace engine {
class Camera;
class GameObject;
class LineRenderer;
namespace ui {
class Text;
}
}  // namespace engine

namespace orvanta {

class KeplerOrvantaRenderer;
class MapCamera;

// The node panel's read-outs, in the player's language.
struct NodePanelTexts {
    std::string total, prograde, normal, radial;  // "Δv 812 m/s", "Prograde 812 m/s", ...
    std::string time;                             // "Time to node 12:04"
    std::string apoapsis, periapsis;              // the planned orbit's, km above the surface
    std::string encounter;                        // "Enters the Moon", "Escapes to the Sun", or empty
};
// bodyRadius: m, of the body the planned orbit is around.
NodePanelTexts NodePanelTextsOf(const ManeuverNode& node, const PlannedTrajectory& planned, double bodyRadius);
// "12:04", "1:02:03", "3 d 04:05:06"; a passed node's time with a minus sign.
std::string NodeTimeText(double seconds);

class ManeuverMap : public engine::Component {
public:
    engine::Ref<KeplerOrvantaRenderer> trajectory;  // the current trajectory, picked on
    engine::Ref<engine::Camera> MapCamera;
    engine::Ref<orvanta::MapCamera> cameraRig;
    float mapScale = 1e-6f;  // map metres per metre
    // 0 the planned trajectory from the node, 1 the one after its change of sphere of influence.
    std::array<engine::Ref<engine::LineRenderer>, 2> Planned;
    engine::Ref<engine::GameObject> marker;  // the node's marker (interface)
    std::array<engine::Ref<engine::GameObject>, 6> handles;  // interface, in the order of kNodeHandles
    std::array<engine::Ref<engine::LineRenderer>, 6> stems;  // map lines from the node to each handle
    engine::Ref<engine::GameObject> PlannedPeriapsisIndicator, PlannedApoapsisIndicator;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::ui::Text> totalText, progradeText, normalText, radialText, timeText, apoapsisText,
        periapsisText, encounterText;
    float pickPixels = 18.0f;    // a tap this near the drawn trajectory places the node
    float tapPixels = 12.0f;     // a press that moves farther is a drag, not a tap
    float handlePixels = 78.0f;  // from the node to each handle on the screen
    float linePixels = 3.0f;     // the planned lines' least width

    bool selected = false;
    PlannedTrajectory planned;   // the last computation, for the display and the tests

    // Places the node at the trajectory's point under a screen point (or moves the node there,
    // keeping its burn) and selects it; a tap elsewhere deselects. True when a node was placed.
    bool Tap(engine::Vector2 screen);
    void Select() { selected = true; }
    void Delete();

    // From the handles' and the marker's pointer events (NodeGrip).
    void BeginHandle(NodeHandle handle, engine::Vector2 press);
    void BeginPress();  // the marker pressed: the camera keeps still until it is released
    void BeginSlide();
    void PointerAt(engine::Vector2 pointer) { pointer_ = pointer; }
    void EndDrag();
    bool Dragging() const { return dragging_ != Drag::None; }

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    enum class Drag { None, Press, Handle, Slide };
    struct Projection;
    void Hide();
    void TapInput();
    void ApplyDrag(const Projection& view, const ManeuverPlan::Orbit& orbit);
    void DrawPlanned(const Projection& view, const ManeuverPlan::Orbit& orbit);
    void PlaceHandles(const Projection& view, const engine::Vector3& nodeMap, const BurnFrame& frame);
    void FillPanel();

    Drag dragging_ = Drag::None;
    NodeHandle handle_ = NodeHandle::Prograde;
    engine::Vector2 press_, pointer_, handleScreenDirection_, nodeScreen_;
    std::array<engine::Vector2, 6> handleDirections_{};  // on the screen, unit, as last drawn
    // A press of the mouse or of one finger that may become a tap.
    bool pressing_ = false, pressOverInterface_ = false;
    engine::Vector2 pressAt_;
    double bodyRadius_ = 0.0;
};

// On the node's marker (handle -1) and on each handle: hands its pointer events to the map.
class NodeGrip : public engine::Component,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IPointerClickHandler,
                 public engine::ui::IInitializePotentialDragHandler,
                 public engine::ui::IBeginDragHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IEndDragHandler {
public:
    engine::Ref<ManeuverMap> map;
    int handle = -1;  // index into kNodeHandles; -1 the marker

    void OnPointerDown(const engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(const engine::ui::PointerEventData& eventData) override;
    void OnPointerClick(const engine::ui::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(engine::ui::PointerEventData& eventData) override;
    void OnBeginDrag(const engine::ui::PointerEventData& eventData) override;
    void OnDrag(const engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(const engine::ui::PointerEventData& eventData) override;
};

}  // namespace orvanta
