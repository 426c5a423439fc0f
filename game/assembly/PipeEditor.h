#pragma once
// The pipe tool of the assembly building. While it is the current tool, every pipe point of every
// part shows as an on-screen circle (pipingCircle): green circles at the pipe origins, blue and
// orange ones at the end points. Pressing an origin circle takes that pipe's end in hand (cutting
// it loose from wherever it ended); the end follows the pointer and, released over an end circle
// of another part, links the two parts on both sides. Pipe edits do not enter the undo history.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace orvanta {

class pipeManager;
class ConstructionHandler;

// Pipe origin i of node a is cut loose on both sides: the end point it led to (on the part found
// by id inside `container`) no longer receives it. Nothing happens for an unlinked origin.
void UnlinkPipeOrigin(pipeManager& a, int32_t i, const engine::Transform& container);
// Links pipe origin i of node a to end point j of node b, on both sides. A pipe already arriving
// at that end point is cut loose first (on both sides) and its tube removed. A part is never piped
// to itself, and indices the parts do not have change nothing: both give false.
bool LinkPipe(pipeManager& a, int32_t i, pipeManager& b, int32_t j, const engine::Transform& container);

// One circle over a pipe point.
class pipingCircle : public engine::Component,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerEnterHandler,
                     public engine::ui::IPointerExitHandler {
public:
    static constexpr engine::Color kOriginColour{0.3f, 0.96f, 0.5f, 1.0f};
    static constexpr engine::Color kFirstEndColour{0.0f, 0.47f, 0.823f, 1.0f};
    static constexpr engine::Color kOtherEndColour{0.94f, 0.54f, 0.0f, 1.0f};

    engine::Ref<pipeManager> targetPipe;
    bool isOriginPipeCircle = true;
    int32_t pipeIndex = 0;  // in the node's originPipe or endPipe

    // The pipe point in world space.
    engine::Vector3 WorldPoint() const;

    void OnPointerDown(const engine::ui::PointerEventData& eventData) override;
    void OnPointerEnter(const engine::ui::PointerEventData& eventData) override;
    void OnPointerExit(const engine::ui::PointerEventData& eventData) override;
};

// The pipe system object: origin circles under its first child, end circles under its second.
// Shown only with the pipe tool.
class PipeSystem : public engine::Component {
public:
    static inline engine::Ref<pipingCircle> selectedPipe;  // the origin whose pipe is being dragged
    static inline engine::Ref<pipingCircle> endPipe;       // the end circle under the pointer
    engine::Sprite circleSprite;
    float circleSize = 60.0f;  // interface units at scale 1

    // Destroys the circles and makes one per pipe point of every part in "Construction".
    void FindPipes();
    void DeletePipingCircles();
    // Takes pipe `circle` in hand (an origin circle).
    void StartDrag(pipingCircle& circle);
    // One frame of the tool: the dragged pipe follows the pointer or snaps to the end circle under
    // it; a release over an end circle links it. Then every circle is placed, scaled and shown.
    void PipeTool(ConstructionHandler& editor);

    void OnDisable() override;

    // The running scene's pipe system, or null.
    static PipeSystem* Find();

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(selectedPipe, endPipe);
    void PlaceCircles() const;
};

}  // namespace orvanta
