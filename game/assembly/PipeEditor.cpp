/*
 * Turns pointer events on on-screen circles into pipe links between parts. A link is stored twice,
 * as a part id and a point index on the origin side and again on the end side, and
 * UnlinkPipeOrigin and LinkPipe write both halves. FindPipes builds the circles; a press on an
 * origin circle starts a drag, PipeTool moves the pipe's end each frame and links it on release,
 * and PlaceCircles projects the circles to the screen. The drag lives in the static selectedPipe
 * and endPipe, shared by the pointer handlers and PipeTool, so deleting the circles also ends it.
 */
#include "game/assembly/PipeEditor.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta {
namespace {

// Gives 0 for a node without a Part, the same value the link tables use for an empty slot.
int32_t PartId(const pipeManager& node) {
    const Part* part = node.GetComponent<Part>();
    return part ? part->id : 0;
}

// Id 0 marks an empty link and is answered with null before any search. An id that is not found in
// the container, or whose object has no pipeManager, gives null too, and callers then skip the far
// side.
pipeManager* NodeOfPart(int32_t id, const engine::Transform& container) {
    if (id == 0) return nullptr;
    engine::GameObject* object = Utility::idFindInsideSC(id, container);
    return object ? object->GetComponent<pipeManager>() : nullptr;
}

// An index outside the list gives null, and so does an empty slot, so callers need only test the
// result.
Pipe* PipeOf(pipeManager& node, int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= node.pipeConstructor.size()) return nullptr;
    return node.pipeConstructor[static_cast<size_t>(i)].get();
}

// The parent is where linked parts are looked up by id. A node without a parent stands in for
// itself, so the result is never null and callers may dereference it directly.
const engine::Transform* ContainerOf(const pipeManager& node) {
    const engine::Transform* parent = node.transform().parent();
    return parent ? parent : &node.transform();
}

}  // namespace

void UnlinkPipeOrigin(pipeManager& a, int32_t i, const engine::Transform& container) {
    const int32_t t = a.originPipeEnd_id.Get(i);
    if (t == 0) return;
    if (pipeManager* other = NodeOfPart(t, container)) {
        // The far slot j is recorded on this side, so it has to be read before the two lines at
        // the end zero it. If origin 0 leads to end point 2 of part 7, slot 2 of part 7 is emptied
        // first, then slot 0 here.
        const int32_t j = a.originPipeEnd_pipemanager_id.Get(i);
        other->endPipeOrigin_id.Set(j, 0);
        other->endPipeOrigin_pipemanager_id.Set(j, 0);
    }
    // Cleared even when part t is no longer in the container, so a link to a removed part does not
    // linger.
    a.originPipeEnd_id.Set(i, 0);
    a.originPipeEnd_pipemanager_id.Set(i, 0);
}

bool LinkPipe(pipeManager& a, int32_t i, pipeManager& b, int32_t j, const engine::Transform& container) {
    const int32_t idA = PartId(a), idB = PartId(b);
    // Every refusal comes before the first write, so a false result leaves the links of both parts
    // as they were.
    if (&a == &b || idA == idB || !a.originPipeEnd_id.contains(i) || !b.endPipeOrigin_id.contains(j)) return false;
    // If this origin already led to point j of b, and b is found in the container, this empties
    // b's slot as well; s below is then 0 and there is no earlier pipe to remove.
    UnlinkPipeOrigin(a, i, container);
    const int32_t s = b.endPipeOrigin_id.Get(j);
    if (s != 0) {
        // Only b's entry tells which origin slot of part s the earlier pipe came from, so k is
        // read before that entry is overwritten below.
        const int32_t k = b.endPipeOrigin_pipemanager_id.Get(j);
        if (pipeManager* previous = NodeOfPart(s, container)) {
            previous->originPipeEnd_id.Set(k, 0);
            previous->originPipeEnd_pipemanager_id.Set(k, 0);
            if (Pipe* pipe = PipeOf(*previous, k)) pipe->DeletePipe();
        }
    }
    // Each side stores the other's id and slot. Linking origin 1 of part 4 to end point 0 of part
    // 9 leaves 9 and 0 in a's slot 1, and 4 and 1 in b's slot 0.
    a.originPipeEnd_id.Set(i, idB);
    a.originPipeEnd_pipemanager_id.Set(i, j);
    b.endPipeOrigin_id.Set(j, idA);
    b.endPipeOrigin_pipemanager_id.Set(j, i);
    return true;
}

// --- circles --------------------------------------------------------------------------------

engine::Vector3 pipingCircle::WorldPoint() const {
    // Falls back to the circle's own position when its node is gone, and to the node's position
    // when the index is outside the point list.
    const pipeManager* node = targetPipe.get();
    if (!node) return transform().position();
    const auto& points = isOriginPipeCircle ? node->originPipe : node->endPipe;
    if (pipeIndex < 0 || static_cast<size_t>(pipeIndex) >= points.size()) return node->transform().position();
    return node->transform().TransformPoint(points[static_cast<size_t>(pipeIndex)]);
}

void pipingCircle::OnPointerDown(const engine::ui::PointerEventData&) {
    if (!isOriginPipeCircle) return;
    if (PipeSystem* system = PipeSystem::Find()) system->StartDrag(*this);
}

// Origin circles are recorded here as well; PipeTool discards them when it picks its target.
void pipingCircle::OnPointerEnter(const engine::ui::PointerEventData&) { PipeSystem::endPipe = this; }

void pipingCircle::OnPointerExit(const engine::ui::PointerEventData&) {
    // With nothing held, endPipe keeps its value, so an exit event that arrives with the release
    // does not take the target away before PipeTool reads it.
    const bool held = engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0;
    // Tested against this circle, so that an exit arriving after another circle was entered does
    // not wipe the newer entry.
    if (held && PipeSystem::endPipe.get() == this) PipeSystem::endPipe = {};
}

// --- the tool -------------------------------------------------------------------------------

PipeSystem* PipeSystem::Find() {
    engine::GameObject* object = engine::World::current().Find("PipeSystem");
    return object ? object->GetComponent<PipeSystem>() : nullptr;
}

void PipeSystem::DeletePipingCircles() {
    // Only the contents of the first two children are destroyed; the two holders stay for the next
    // set of circles.
    for (int c = 0; c < 2 && c < transform().childCount(); ++c)
        for (engine::Transform* circle : transform().GetChild(c).children()) world().Destroy(circle->gameObject());
    selectedPipe = {};
    endPipe = {};
}

void PipeSystem::FindPipes() {
    DeletePipingCircles();
    if (transform().childCount() < 2) {
        engine::Log::Warning("PipeSystem \"" + gameObject().name() + "\": " + std::to_string(transform().childCount()) +
                             " children, but origin and end circles need two; no pipe circles made");
        return;
    }
    // Circles stand at screen points: their holders cover the pipe system, which covers the canvas.
    for (int c = 0; c < 2; ++c) engine::ui::EnsureRectTransform(transform().GetChild(c).gameObject()).Stretch();
    const engine::GameObject* construction = world().Find(kConstructionName);
    if (!construction) return;
    for (engine::Transform* child : construction->transform().children()) {
        if (child->gameObject().isBeingDestroyed()) continue;
        pipeManager* node = child->gameObject().GetComponent<pipeManager>();
        if (!node) continue;
        for (int origin = 1; origin >= 0; --origin) {
            const size_t count = origin ? node->originPipe.size() : node->endPipe.size();
            for (size_t j = 0; j < count; ++j) {
                engine::GameObject& object = world().CreateGameObject(
                    std::string(origin ? "OriginCircle" : "EndCircle") + std::to_string(j),
                    &transform().GetChild(origin ? 0 : 1));
                engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(object);
                // Anchored at the holder's lower left corner with the pivot in the middle, so the
                // anchored position set by PlaceCircles puts the circle's centre on the pipe
                // point.
                rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
                rect.setPivot({0.5f, 0.5f});
                rect.setSizeDelta({circleSize, circleSize});
                auto& image = object.AddComponent<engine::ui::Image>();
                image.setSprite(circleSprite);
                // A part with one origin and three end points gets one green, one blue and two
                // orange circles.
                image.setColor(origin ? pipingCircle::kOriginColour
                                      : (j == 0 ? pipingCircle::kFirstEndColour : pipingCircle::kOtherEndColour));
                auto& circle = object.AddComponent<pipingCircle>();
                circle.targetPipe = node;
                circle.isOriginPipeCircle = origin != 0;
                circle.pipeIndex = static_cast<int32_t>(j);
            }
        }
    }
    // Without this the new circles would stand unplaced until the next PipeTool call.
    PlaceCircles();
}

void PipeSystem::StartDrag(pipingCircle& circle) {
    pipeManager* node = circle.targetPipe.get();
    if (!node || !circle.isOriginPipeCircle || !node->originPipeEnd_id.contains(circle.pipeIndex)) return;
    // The old link is cut at the press, not at the release, so letting go over empty space leaves
    // the pipe unlinked.
    UnlinkPipeOrigin(*node, circle.pipeIndex, *ContainerOf(*node));
    selectedPipe = &circle;
    endPipe = {};
    const engine::Camera* camera = ConstructionHandler::EditorCamera();
    const engine::Vector3 point = node->transform().position() + node->originPipe[static_cast<size_t>(circle.pipeIndex)];
    // The distance from the camera is kept for the drag; PipeTool hands it to PointerWorld while
    // the pipe's end is over no valid target.
    ConstructionHandler::oSInitPos = camera ? (point - camera->transform().position()).magnitude() : 0.0f;
}

void PipeSystem::OnDisable() {
    // Both are static and outlive the disabling, so a drag left in them would resume when the tool
    // is next used.
    selectedPipe = {};
    endPipe = {};
}

void PipeSystem::PipeTool(ConstructionHandler& editor) {
    // A design loaded while the tool is in use: the circles of the parts that went go, the new
    // parts get theirs.
    if (!selectedPipe) {
        // Looked for only between drags, because FindPipes clears selectedPipe and would break off
        // the drag.
        bool outdated = false;
        for (int c = 0; c < 2 && c < transform().childCount() && !outdated; ++c)
            for (engine::Transform* t : transform().GetChild(c).children())
                if (const pipingCircle* circle = t->gameObject().GetComponent<pipingCircle>(); circle && !circle->targetPipe)
                    outdated = !t->gameObject().isBeingDestroyed();
        if (outdated) FindPipes();
    }
    // Set before the release is handled, so it stays true through the frame of the release and
    // falls on the next call.
    ConstructionHandler::objectSelected = static_cast<bool>(selectedPipe);
    // Either the mouse button or the first finger can end the drag, and a cancelled touch counts
    // as a release.
    const bool released = engine::Input::GetMouseButtonUp(0) ||
                          (engine::Input::touchCount() > 0 && (engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended ||
                                                                engine::Input::GetTouch(0).phase == engine::TouchPhase::Canceled));
    if (pipingCircle* origin = selectedPipe.get()) {
        pipeManager* a = origin->targetPipe.get();
        Pipe* pipe = a ? PipeOf(*a, origin->pipeIndex) : nullptr;
        pipingCircle* target = endPipe.get();
        // Origin circles, circles whose part is gone and end points of the dragged pipe's own part
        // do not count; the pipe then follows the pointer as if nothing were under it.
        if (target && (target->isOriginPipeCircle || !target->targetPipe || target->targetPipe.get() == a)) target = nullptr;
        if (a && pipe) {
            const engine::Vector3 world = target ? target->WorldPoint() : editor.PointerWorld(ConstructionHandler::oSInitPos);
            // PointB is in the node's local space, so the world point is converted before
            // ConnectPoints is called.
            pipe->PointB = a->transform().InverseTransformPoint(world);
            pipe->ConnectPoints();
        }
        if (released) {
            if (a && target && LinkPipe(*a, origin->pipeIndex, *target->targetPipe, target->pipeIndex, *ContainerOf(*a)))
                if (engine::AudioSource* sound = editor.ConnectSound.get()) sound->Play();
            selectedPipe = {};
            endPipe = {};
        }
    }
    PlaceCircles();
}

void PipeSystem::PlaceCircles() const {
    const engine::Camera* camera = ConstructionHandler::EditorCamera();
    const pipingCircle* dragged = selectedPipe.get();
    const pipeManager* draggedNode = dragged ? dragged->targetPipe.get() : nullptr;
    const engine::ui::Canvas* canvas = world().FindObjectOfType<engine::ui::Canvas>();
    // Screen positions are divided by this to give interface units: x 960 at scale 1.5 becomes
    // 640. A missing canvas or a scale of zero counts as 1, which keeps the division defined.
    const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    for (int c = 0; c < 2 && c < transform().childCount(); ++c)
        for (engine::Transform* t : transform().GetChild(c).children()) {
            pipingCircle* circle = t->gameObject().GetComponent<pipingCircle>();
            // Circles that FindPipes has just destroyed may still hang under their holder.
            if (!circle || t->gameObject().isBeingDestroyed()) continue;
            // At rest only origin circles show; during a drag only the end circles of other parts,
            // the places where the pipe can be linked.
            const bool shown = circle->targetPipe && (dragged ? !circle->isOriginPipeCircle && circle->targetPipe.get() != draggedNode
                                                              : circle->isOriginPipeCircle);
            t->gameObject().SetActive(shown);
            if (!shown || !camera) continue;
            const engine::Vector3 point = circle->WorldPoint();
            const engine::Vector3 screen = camera->WorldToScreenPoint(point);
            const float distance = (point - camera->transform().position()).magnitude();
            // The scale follows the angle that 0.1 m takes up at this distance: at 4 m it is 40 ×
            // asin(0.025), about 1, and at 8 m about half that. Nearer than 0.1 m the quotient
            // would pass 1, where asin is undefined, so its largest value, a quarter turn, is
            // used.
            const float s = distance > 0.1f ? 40.0f * std::asin(0.1f / distance) : 40.0f * 1.5707964f;
            if (auto* rect = t->gameObject().GetComponent<engine::ui::RectTransform>())
                rect->setAnchoredPosition({screen.x / scale, screen.y / scale});
            t->setLocalScale({s, s, 1.0f});
            if (auto* image = t->gameObject().GetComponent<engine::ui::Image>()) {
                engine::Color colour = image->color();
                // A point behind the camera still gets screen coordinates, so its circle is made
                // transparent instead of appearing at a false place.
                colour.a = screen.z < 0.0f ? 0.0f : 1.0f;
                image->setColor(colour);
            }
        }
}

}  // namespace orvanta
