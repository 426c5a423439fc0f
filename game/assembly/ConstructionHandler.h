#pragma once
// The assembly editor on the scene object "ConstructionHandler". It keeps the current tool and
// selection, creates parts from the catalogue, lets the player pick parts up and drop them, finds
// where a dragged part would attach (a face, a top or bottom attachment point, a tank's side),
// places and orients it there, links it into the part graph on release, deletes parts dropped on
// the interface, marks the main vehicle, shows mass, volume and centre of mass, and records every
// finished edit for undo (UndoRedoManager).
//
// The editor object's first child shows the face preview, its second child holds the
// attachment-point markers. All parts of the vehicle are direct children of "Construction".
//
// Symmetric placement: with a symmetry count n above 1, a part attached to a tank's side, or to a
// face away from the vertical axis through the part it attaches to, is placed n times, evenly
// round that axis. Each copy is an ordinary part with its own id and links. The copies are known
// as a group by their arrangement alone (SymmetryPartners): same catalogue name, same parent part,
// the same height and distance from the parent's vertical axis, each turned by the angle between
// them. So saved designs and undo records need nothing extra, and while the count is above 1,
// moving, turning and deleting one of them acts on all.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "game/assembly/UndoRedoManager.h"

namespace engine {
class AudioSource;
class GameObject;
class Camera;
class Material;
class Mesh;
class MeshCollider;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace orvanta {

class Part;
class PartsList;
class PipeSystem;
class PartSettingsBar;

class ConstructionHandler : public engine::Component {
public:
    enum class ToolTypes { Piping = 0, Build = 1, Move = 2, Rotate = 3 };
    enum class SelectTypes { Single = 0, Group = 1 };
    // Side attachment is reported as Face; Side is never produced.
    enum class SelectedObjectConnectionTypes { Face = 0, Magnet = 1, Side = 2, NoConnection = 3 };

    // --- scene data -------------------------------------------------------------------------
    std::shared_ptr<const PartsList> partsList;
    std::shared_ptr<const engine::Material> highlightMaterial;
    engine::Template MagnetTemplate;   // the attachment-point marker
    uint32_t AllowedLayer = 1u << 13;  // pick mask: parts and the floor
    uint32_t AxisLayer = 1u << 5;      // the move arrows and rotation rings
    // Interface objects the editor shows and hides; each may be missing.
    engine::Ref<engine::GameObject> SelectTypeSwitch, SettingsBar, OrientationSwitch, CataloguePanel, TrashCan,
        AttachmentIcon, PartInfoPanel, XYZMoveArrows, XYZRotateArrows, CentreOfMassMarker, OrientationIcon,
        FlipIcon;
    std::vector<engine::Ref<engine::GameObject>> HideableInterface;
    engine::Ref<engine::ui::Text> MassText, VolumeText;
    // The sounds of a part picked up, attached and deleted; each may be missing.
    engine::Ref<engine::AudioSource> PickUpSound, ConnectSound, DeleteSound;
    // The pipe tool's circles (shown with the pipe tool only) and the part settings bar's panels;
    // each may be missing.
    engine::Ref<PipeSystem> Pipes;
    engine::Ref<PartSettingsBar> Settings;

    // --- shared (process-wide) --------------------------------------------------------------
    static inline engine::Ref<engine::GameObject> SelectedObject;
    static inline bool objectSelected = false;
    static inline float oSInitPos = 0.0f;  // m along the camera ray
    static inline SelectedObjectConnectionTypes SelectedObjectConnection = SelectedObjectConnectionTypes::NoConnection;
    static inline int32_t subdivisionQuantity = 1;  // 1 to 5
    static inline int32_t simmetryQuantity = 1;     // 1 to 6
    static inline bool FairingVisible = false;

    // --- editor state -----------------------------------------------------------------------
    ToolTypes Tool = ToolTypes::Build;
    SelectTypes SelectType = SelectTypes::Group;
    engine::Ref<Part> soPart;
    bool selectedFixed = false;
    std::vector<engine::Ref<engine::GameObject>> SelectedGroupObjects;
    // Catalogue entry waiting to be placed, as index + 1; 0 or less means none (-1 after start
    // or a selection, -2 after a catalogue button was released without dragging).
    int32_t NextInstantiate = -1;
    std::string lastObjectType;
    engine::Vector3 targetPartRotation{0.0f, 1.0f, 0.0f};
    engine::Vector3 basePosition, projectedPosition;
    engine::Vector2 pointerPos, initialPointerPos;
    float touchTime = 0.0f;  // s
    engine::Ref<engine::GameObject> sOConnectedTo;
    engine::Vector3 hitPoint, hitNormal;
    std::vector<engine::Ref<engine::GameObject>> upwardMagnetParts, downwardMagnetParts, sidewardsMagnetParts;
    engine::Ref<engine::GameObject> selectedPartUpwardsMaget, selectedPartDownwardsMaget;
    Action currentAction;
    float gridValue = 0.1f;  // m
    // Move and rotate tools.
    engine::Vector3 SelectedDirection;
    float distanceToAxisCenter = 0.0f;  // m
    float currentAngle = 0.0f, oldAngle = 0.0f;  // degrees
    // Symmetric copies of the dragged part (placed, linked and recorded with it), and the
    // partners of a part selected by the move or rotate tool.
    std::vector<engine::Ref<engine::GameObject>> symmetryCopies;
    std::vector<engine::Ref<engine::GameObject>> symmetryPartners;
    // The texts of the part information panel, fetched 0.2 s after start.
    std::array<std::string, 6> readyTexts;  // volume, mass, dry mass, thrust, gimbal, efficiency

    // --- interface --------------------------------------------------------------------------
    void UseTool(int index);
    void SetSelectType(int i);
    void FairingVisibility(bool set);
    void SetGridValue(float value) { gridValue = value; }
    void SetPartAxis();       // key R, or the orientation button
    void SetPartDirection();  // key I, or the flip button
    // The undo history on the same object.
    UndoRedoManager* undo() const;

    // Recomputes the main vehicle (the first child of "Construction" and all reachable parts).
    static void UpdateMainRocketParts();
    // Shows or hides every BecomeInvisible part as FairingVisible says.
    void RefreshFairingVisibility();

    // --- build tool steps (public so the tests and widgets reach them) -----------------------
    void CreatePartFromCatalogue();
    void TryToSelect();
    void SelectPart(engine::GameObject& part);
    void Deselect();
    void DeleteOnDrop();
    // Attachment search and placement.
    void GenerateMagnets();
    void UpdateSelectedPartMagnets();
    void FindConnection();
    void TransformSelectedObject();
    void DestroyMagnets();
    // Move and rotate tools.
    void SimpleTryToSelect();
    void SimpleSelect(engine::GameObject& part);
    void SimpleDeselect();
    engine::Vector3 AxisToMove();
    // One frame of the move tool's drag along SelectedDirection, and of the rotate tool's turn.
    void MoveAlongAxis();
    void TurnAboutAxis();

    // The world point under the pointer at a depth along the camera ray.
    engine::Vector3 PointerWorld(float depth) const;
    static engine::Camera* EditorCamera();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The editor of the running scene (on the object "ConstructionHandler"), or null.
    static ConstructionHandler* Find() {
        engine::GameObject* object = engine::World::current().Find("ConstructionHandler");
        return object ? object->GetComponent<ConstructionHandler>() : nullptr;
    }

private:
    static inline const bool processStateTracked_ =
        engine::ProcessState::Track(SelectedObject, objectSelected, oSInitPos, SelectedObjectConnection,
                                    subdivisionQuantity, simmetryQuantity, FairingVisible);
    void BuildTool();
    void MoveTool();
    void RotateTool();
    void RefreshIndicators();
    void AttachReleased();
    void FaceRefinement(engine::GameObject& target, const engine::Vector3& localNormal, bool floorHit,
                        const engine::Vector3& worldHitPoint);
    std::optional<float> PointerAngle() const;
    void ShowPartInfo(int32_t index);
    // Symmetric placement (SymmetricPlacement.cpp).
    bool SymmetricAttachment() const;
    void UpdateSymmetryCopies();
    void DestroySymmetryCopies();
    void FollowPartners();
    void Place(engine::GameObject& object, const engine::Vector3& position, const engine::Quaternion& rotation,
               std::vector<engine::Ref<engine::GameObject>>& group);

    engine::GameObject* PartUnderPointer();
    // The common first steps of every selection, and the last steps of every edit (with
    // `changed`, the final records, the main vehicle, markers and fairings first).
    void BeginSelection(engine::GameObject& part);
    void FinishEdit(bool changed);
    void RememberPartners();

    // The partners' turns about the axis of the part they hang from, for the move and rotate tools.
    std::vector<float> partnerAngles_;
    engine::Vector3 partnerAxisPoint_, partnerAxis_;
    bool pressedOnInterface_ = false;
    bool pressActive_ = false;
    float startTime_ = 0.0f;
    bool textsFetched_ = false;
    std::shared_ptr<engine::Mesh> previewMesh_;
};

// One part dropped from the vehicle for good: cut loose, its id set to -1, switched off and taken
// out of "Construction" at once (the object itself goes at the end of the frame).
void DestroyPart(engine::GameObject& part);

// The parts arranged symmetrically with this one round the vertical axis of the part it hangs
// from (see the top of this file), not including itself; empty for a part without a parent.
std::vector<engine::GameObject*> SymmetryPartners(const engine::GameObject& part);

// Face refinement of a four-cornered face split into n x n cells: the corners (in the collider's
// frame, in the order found) of the last cell holding the point, or nothing.
std::optional<std::array<engine::Vector3, 4>> FaceCell(const std::array<engine::Vector3, 4>& corners,
                                                       const engine::Vector3& point, int n);

// The frame direction for the orientation icon: 0 for +-x, 240 for +-y, 120 for +-z.
float OrientationIconAngle(const engine::Vector3& axis);

}  // namespace orvanta
