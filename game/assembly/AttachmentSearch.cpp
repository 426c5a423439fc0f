// Where a dragged part attaches and how it is placed there: the attachment-point markers, the
// search (faces, then top and bottom points, then tank sides), the refinement of a face hit and
// the position and orientation that follow from each kind of attachment.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/VehicleLinks.h"

namespace orvanta {
namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float kRayLength = 25.0f;       // m
constexpr float kFloorReach = 10.0f;      // m: the floor farther than this is not offered
constexpr float kMagnetReach = 2.0f;      // m
constexpr float kSideTolerance = 1.0f;    // m
// As a distance this is 1e-5. FaceRefinement also uses it to decide that two corners are the same
// point.
constexpr float kSameNormal = 1e-10f;     // squared distance

// The layer is read from the first child, not from the part itself, so a part without children
// never counts as dragged.
bool OnDraggedLayer(const engine::GameObject& part) {
    return part.transform().childCount() > 0 && part.transform().GetChild(0).gameObject().layer() == kDraggedPartLayer;
}

// A point in a part's frame, in metres (the part's scale left out: sizes are in metres).
Vector3 InPartFrame(const engine::Transform& t, const Vector3& world) {
    return Quaternion::Inverse(t.rotation()) * (world - t.position());
}
Vector3 FromPartFrame(const engine::Transform& t, const Vector3& local) { return t.position() + t.rotation() * local; }

// Nearest multiple of step: 0.37 with step 0.25 gives 1.48, rounds to 1 and returns 0.25.
float RoundTo(float value, float step) { return engine::Mathf::Round(value / step) * step; }
Vector3 RoundEach(const Vector3& v, float step) { return {RoundTo(v.x, step), RoundTo(v.y, step), RoundTo(v.z, step)}; }

bool IsVertical(const Vector3& u) {
    return (u - Vector3(0, 1, 0)).sqrMagnitude() < 1e-10f || (u - Vector3(0, -1, 0)).sqrMagnitude() < 1e-10f;
}

// Without a template an empty object stands in, so callers get something to place and switch on or
// off either way.
engine::GameObject& Marker(const engine::Template& templ, engine::Transform& parent) {
    if (templ) return templ.Instantiate(&parent);
    return engine::World::current().CreateGameObject("Magnet", &parent);
}

// Height is measured from the part's centre to its end, so the marker sits at plus or minus Height
// on the part's own axis. The negative y scale mirrors the bottom marker so that it points the
// other way. The object must carry a Part, since the pointer is used unchecked.
void PlaceMarker(engine::GameObject& marker, const engine::GameObject& part, bool top) {
    const Part& p = *part.GetComponent<Part>();
    marker.transform().SetPositionAndRotation(FromPartFrame(part.transform(), {0.0f, top ? p.Height : -p.Height, 0.0f}),
                                              part.transform().rotation());
    marker.transform().setLocalScale({p.Width - 0.02f, top ? 0.15f : -0.15f, p.Width - 0.02f});
}

// The outward normal of every vertex of a flat-shaded collider (each vertex lies on one face):
// the normal of its triangle, turned away from the mesh's centre.
std::vector<Vector3> VertexNormals(const engine::MeshCollider& collider) {
    const std::vector<Vector3>& v = collider.vertices();
    const std::vector<int>& tri = collider.triangles();
    Vector3 centre;
    for (const Vector3& p : v) centre += p;
    if (!v.empty()) centre = centre / static_cast<float>(v.size());
    std::vector<Vector3> normals(v.size());
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        const Vector3 a = v[static_cast<size_t>(tri[i])], b = v[static_cast<size_t>(tri[i + 1])],
                      c = v[static_cast<size_t>(tri[i + 2])];
        Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        // The winding of a triangle may give a normal that points inwards. Comparing it with the
        // direction from the mesh's centre to the triangle's centre settles the sign, which holds
        // for shapes that bulge outwards around their centre.
        if (Vector3::Dot(n, (a + b + c) / 3.0f - centre) < 0.0f) n = -n;
        // If triangles share a vertex, the last one written decides its normal. A vertex in no
        // triangle keeps its initial value.
        for (size_t k = 0; k < 3; ++k) normals[static_cast<size_t>(tri[i + k])] = n;
    }
    return normals;
}

// The part's own collider wins over its first child's. Null means neither has one, and callers
// check for it.
engine::MeshCollider* ColliderOf(engine::GameObject& part) {
    if (auto* own = part.GetComponent<engine::MeshCollider>()) return own;
    if (part.transform().childCount() == 0) return nullptr;
    return part.transform().GetChild(0).gameObject().GetComponent<engine::MeshCollider>();
}

// For each edge, p must lie on the same side as a corner that is not on that edge; kOpposite names
// that corner. In the square (0,0), (1,0), (1,1), (0,1) the point (2,0.5) fails at the second
// edge: its cross product is -1 and that of corner 3 is +1. A product of zero passes, so points on
// the border count as inside.
bool Inside(const std::array<Vector3, 4>& cell, const Vector3& p) {
    static constexpr int kOpposite[4] = {3, 3, 1, 1};
    for (int e = 0; e < 4; ++e) {
        const Vector3 a = cell[static_cast<size_t>(e)], b = cell[static_cast<size_t>((e + 1) % 4)];
        const Vector3 edge = b - a;
        const Vector3 toPoint = Vector3::Cross(edge, p - a);
        const Vector3 toOpposite = Vector3::Cross(edge, cell[static_cast<size_t>(kOpposite[e])] - a);
        if (Vector3::Dot(toPoint, toOpposite) < 0.0f) return false;
    }
    return true;
}

}  // namespace

// Divides a four-cornered face into n by n cells and returns the one that holds the point, in the
// same coordinates as the corners. The result is empty when n is below 1 or no cell holds the
// point. The work is done relative to corners[0], which is added back at the end.
std::optional<std::array<Vector3, 4>> FaceCell(const std::array<Vector3, 4>& corners, const Vector3& point, int n) {
    if (n < 1) return std::nullopt;
    const Vector3 c0 = Vector3::zero(), c1 = corners[1] - corners[0], c2 = corners[2] - corners[0],
                  c3 = corners[3] - corners[0];
    const Vector3 p = point - corners[0];
    // Blends the corners by row and column: (0,0) gives corner 3, (n,0) corner 2, (0,n) corner 0
    // and (n,n) corner 1. With n = 2, grid(1,1) weighs each corner by 0.25 and is their average.
    // The blend expects the corners in order around the face.
    auto grid = [&](int r, int k) {
        const float g = static_cast<float>(r) / static_cast<float>(n), l = static_cast<float>(k) / static_cast<float>(n);
        return c3 * ((1 - g) * (1 - l)) + c2 * (g * (1 - l)) + c0 * ((1 - g) * l) + c1 * (g * l);
    };
    std::optional<std::array<Vector3, 4>> found;
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < n; ++k) {
            const std::array<Vector3, 4> cell{grid(r, k + 1), grid(r, k), grid(r + 1, k), grid(r + 1, k + 1)};
            // The search does not stop at the first match, so a point on a border shared by two
            // cells goes to the one tested last.
            if (Inside(cell, p)) found = std::array<Vector3, 4>{cell[0] + corners[0], cell[1] + corners[0],
                                                                 cell[2] + corners[0], cell[3] + corners[0]};
        }
    return found;
}

// --- markers ----------------------------------------------------------------------------------

void ConstructionHandler::GenerateMagnets() {
    // Rebuilds the markers and the candidate lists from nothing, so it can be called again
    // whenever the dragged part changes. Markers hang under the handler's second child, and
    // without that child nothing is built.
    DestroyMagnets();
    if (!SelectedObject || !soPart || transform().childCount() < 2) return;
    // This has to come before the occupied flags are read, as they decide which ends get a marker.
    Utility::checkAllOccupationStates();
    engine::Transform& holder = transform().GetChild(1);
    engine::GameObject& dragged = *SelectedObject;
    if (!soPart->occupiedUpwards && soPart->allowUpwardsMagnet) {
        selectedPartUpwardsMaget = &Marker(MagnetTemplate, holder);
        PlaceMarker(*selectedPartUpwardsMaget, dragged, true);
    }
    if (!soPart->occupiedDownwards && soPart->allowDownwardsMagnet) {
        selectedPartDownwardsMaget = &Marker(MagnetTemplate, holder);
        PlaceMarker(*selectedPartDownwardsMaget, dragged, false);
    }
    // Tanks are collected in a loop of their own, ahead of the return below, because attaching to
    // a side needs no free top or bottom on the dragged part.
    engine::GameObject* construction = world().Find(kConstructionName);
    if (!construction) return;
    for (engine::Transform* child : construction->transform().children()) {
        engine::GameObject& other = child->gameObject();
        if (&other == &dragged || OnDraggedLayer(other) || !other.GetComponent<Part>()) continue;
        const std::string& name = other.name();
        if (name == "Fuel Tank" || name == "Solid Fuel Tank" || name == "SideSeparator")
            sidewardsMagnetParts.push_back(&other);
    }
    // With neither end of the dragged part free there is nothing to pair with other parts' ends,
    // so their lists stay empty and they get no markers.
    if (!selectedPartUpwardsMaget && !selectedPartDownwardsMaget) return;
    for (engine::Transform* child : construction->transform().children()) {
        engine::GameObject& other = child->gameObject();
        const Part* part = other.GetComponent<Part>();
        if (&other == &dragged || OnDraggedLayer(other) || !part) continue;
        // The two ends are judged separately: a part with both free enters both lists and gets two
        // markers.
        if (!part->occupiedUpwards && part->allowUpwardsMagnet) {
            upwardMagnetParts.push_back(&other);
            PlaceMarker(Marker(MagnetTemplate, holder), other, true);
        }
        if (!part->occupiedDownwards && part->allowDownwardsMagnet) {
            downwardMagnetParts.push_back(&other);
            PlaceMarker(Marker(MagnetTemplate, holder), other, false);
        }
    }
}

// The markers are children of the holder and not of the dragged part, so they do not follow it and
// must be placed again after it moves.
void ConstructionHandler::UpdateSelectedPartMagnets() {
    if (!SelectedObject) return;
    if (selectedPartUpwardsMaget) PlaceMarker(*selectedPartUpwardsMaget, *SelectedObject, true);
    if (selectedPartDownwardsMaget) PlaceMarker(*selectedPartDownwardsMaget, *SelectedObject, false);
}

void ConstructionHandler::DestroyMagnets() {
    // The loop runs over a copy of the child list because detaching a marker changes the original.
    // Detaching before Destroy empties the holder at once, and the references and lists are
    // cleared afterwards so that none refers to a destroyed marker.
    if (transform().childCount() >= 2)
        for (engine::Transform* marker : std::vector<engine::Transform*>(transform().GetChild(1).children())) {
            marker->SetParent(nullptr, false);
            world().Destroy(marker->gameObject());
        }
    selectedPartUpwardsMaget = {};
    selectedPartDownwardsMaget = {};
    upwardMagnetParts.clear();
    downwardMagnetParts.clear();
    sidewardsMagnetParts.clear();
}

// --- the search -------------------------------------------------------------------------------

void ConstructionHandler::FindConnection() {
    // The result is left in four members: the connection type, the target, hitPoint and hitNormal.
    // TransformSelectedObject reads them, so this runs first. Each stage is tried only if those
    // before it found nothing, which gives a face under the pointer priority over nearby points.
    SelectedObjectConnection = SelectedObjectConnectionTypes::NoConnection;
    sOConnectedTo = {};
    if (!SelectedObject || !soPart) return;
    const engine::Camera* camera = EditorCamera();
    engine::GameObject* preview = transform().childCount() > 0 ? &transform().GetChild(0).gameObject() : nullptr;

    // 1. A face under the pointer.
    engine::RaycastHit hit;
    if (camera && engine::Physics::Raycast(camera->ScreenPointToRay(pointerPos), hit, kRayLength, AllowedLayer)) {
        engine::GameObject* hitObject = hit.gameObject();
        engine::GameObject* target = hitObject;
        // The ray may strike a child that only carries the collider, so the target becomes its
        // parent. This climbs one level and no further.
        if (target && target->name() != kConstructionName && !target->GetComponent<Part>())
            target = target->transform().parent() ? &target->transform().parent()->gameObject() : nullptr;
        const bool floor = target && target->name() == kConstructionName;
        // The dragged part cannot attach to itself, and the floor counts only up to kFloorReach: a
        // floor hit at 12 m is dropped although the ray reaches 25 m. The later stages then get
        // their turn.
        if (target && target != SelectedObject.get() && !(floor && hit.distance > kFloorReach)) {
            sOConnectedTo = target;
            hitNormal = hit.normal;
            hitPoint = hit.point;
            engine::GameObject& colliderObject = floor ? *SelectedObject : *hitObject;
            // FaceRefinement compares this normal with those of the mesh, so it must be in the
            // collider's frame. For the floor the sign is reversed, because the face that rests on
            // it points down against the floor's normal.
            Vector3 local = Quaternion::Inverse(colliderObject.transform().rotation()) * hit.normal;
            if (floor) {
                // The dragged part's own face that will rest on the floor.
                if (engine::MeshCollider* own = ColliderOf(*SelectedObject))
                    local = Quaternion::Inverse(own->transform().rotation()) * -hit.normal;
            }
            // hitPoint is set before this call because FaceRefinement replaces it only when it
            // finds a matching face; otherwise the raw hit stands.
            FaceRefinement(*target, local.normalized(), floor, hit.point);
            if (preview) preview->SetActive(true);
            SelectedObjectConnection = SelectedObjectConnectionTypes::Face;
        }
    } else if (preview) {
        preview->SetActive(false);
    }
    if (SelectedObjectConnection != SelectedObjectConnectionTypes::NoConnection) return;

    // 2. A free top or bottom point near the dragged part's own.
    const engine::Transform& dragged = SelectedObject->transform();
    // End points are paired only when the wanted direction has a vertical component. A part lying
    // on its side skips this stage.
    if (targetPartRotation.y != 0.0f && (selectedPartUpwardsMaget || selectedPartDownwardsMaget)) {
        // The pointer gives no depth, so the part is tried at three: an oSInitPos of 12 tests 10,
        // 12 and 14. No loop here breaks early, so the last match found is the one that stays.
        for (float depth : {oSInitPos - 2.0f, oSInitPos, oSInitPos + 2.0f}) {
            const Vector3 p = PointerWorld(depth) - basePosition;
            const Vector3 top = p + dragged.up() * soPart->Height, bottom = p - dragged.up() * soPart->Height;
            // Tells whether g points up or down as the dragged part is meant to. If they are
            // opposed, the dragged part's other end is the one that faces g. A g that lies level
            // counts as opposed.
            auto sameWay = [&](const engine::GameObject& g) {
                const float up = g.transform().up().y;
                return (targetPartRotation.y > 0.0f && up > 0.0f) || (targetPartRotation.y < 0.0f && up < 0.0f);
            };
            // The dragged part's upper end is matched with the lower ends of others. For a part
            // with Height 3 the target is (0,-3,0) in its frame; a tested point at (0.5,-4,0) is
            // about 1.12 m away, inside the 2 m reach. The marker is hidden once its end has a
            // partner.
            if (selectedPartUpwardsMaget) {
                selectedPartUpwardsMaget->SetActive(true);
                for (const auto& g : downwardMagnetParts) {
                    if (!g) continue;
                    const Part& gp = *g->GetComponent<Part>();
                    const Vector3 tested = InPartFrame(g->transform(), sameWay(*g) ? top : bottom);
                    if ((tested - Vector3(0.0f, -gp.Height, 0.0f)).magnitude() < kMagnetReach) {
                        sOConnectedTo = g;
                        SelectedObjectConnection = SelectedObjectConnectionTypes::Magnet;
                        // The normal points out of the target's end, so that moving along it by
                        // the dragged part's size brings the two ends together.
                        hitNormal = -g->transform().up();
                        hitPoint = FromPartFrame(g->transform(), {0.0f, -gp.Height, 0.0f});
                        selectedPartUpwardsMaget->SetActive(false);
                    }
                }
            }
            // The mirror case, with lower end against upper ends. It runs after the first, so when
            // both match at the same depth this result replaces the other.
            if (selectedPartDownwardsMaget) {
                selectedPartDownwardsMaget->SetActive(true);
                for (const auto& g : upwardMagnetParts) {
                    if (!g) continue;
                    const Part& gp = *g->GetComponent<Part>();
                    const Vector3 tested = InPartFrame(g->transform(), sameWay(*g) ? bottom : top);
                    if ((tested - Vector3(0.0f, gp.Height, 0.0f)).magnitude() < kMagnetReach) {
                        sOConnectedTo = g;
                        SelectedObjectConnection = SelectedObjectConnectionTypes::Magnet;
                        hitNormal = g->transform().up();
                        hitPoint = FromPartFrame(g->transform(), {0.0f, gp.Height, 0.0f});
                        selectedPartDownwardsMaget->SetActive(false);
                    }
                }
            }
        }
    }
    if (SelectedObjectConnection != SelectedObjectConnectionTypes::NoConnection) return;

    // 3. The side of a tank.
    if (!IsVertical(targetPartRotation)) return;
    projectedPosition = PointerWorld(oSInitPos) - basePosition;
    for (const auto& g : sidewardsMagnetParts) {
        if (!g) continue;
        const Part& gp = *g->GetComponent<Part>();
        // In the tank's frame y runs along its axis and h is the distance from that axis. The part
        // must be level with the tank and about touching: widths 1 and 2 ask for h near 3, so 3.6
        // is accepted and 4.2 is not.
        const Vector3 L = InPartFrame(g->transform(), projectedPosition);
        const float h = std::sqrt(L.x * L.x + L.z * L.z);
        if (!(std::fabs(L.y) < gp.Height && std::fabs(soPart->Width + gp.Width - h) < kSideTolerance)) continue;
        sOConnectedTo = g;
        SelectedObjectConnection = SelectedObjectConnectionTypes::Face;
        // Close to the axis there is no usable direction. Zeros avoid a division by almost
        // nothing.
        const float sx = h > 1e-5f ? L.x / h : 0.0f, sz = h > 1e-5f ? L.z / h : 0.0f;
        // The side is snapped to one of eight directions around the tank: 30 degrees is 0.67 of a
        // step, which rounds to 1 and gives 45.
        const float a = engine::Mathf::Round(std::atan2(sx, sz) * engine::Mathf::Rad2Deg / 45.0f) * 45.0f *
                        engine::Mathf::Deg2Rad;
        hitNormal = g->transform().rotation() * Vector3(std::sin(a), 0.0f, std::cos(a));
        // The y of zero puts the point at the tank's mid-height, wherever along the tank the
        // pointer was.
        hitPoint = FromPartFrame(g->transform(), {std::sin(a) * gp.Width, 0.0f, std::cos(a) * gp.Width});
    }
}

// Finds the mesh vertices whose normal equals n, shows that face in the preview and moves hitPoint
// to a snapped place on it. n must be a unit vector in the collider's frame. For a floor hit the
// mesh is the dragged part's own, otherwise the target's; without a collider nothing changes.
void ConstructionHandler::FaceRefinement(engine::GameObject& target, const Vector3& n, bool floorHit,
                                         const Vector3& worldHitPoint) {
    engine::MeshCollider* collider = floorHit ? ColliderOf(*SelectedObject) : ColliderOf(target);
    if (!collider) return;
    const engine::Transform& ct = collider->transform();
    const Vector3 scale = ct.lossyScale();
    const std::vector<Vector3>& vertices = collider->vertices();
    const std::vector<Vector3> normals = VertexNormals(*collider);
    std::vector<int> face;
    std::vector<bool> inFace(vertices.size(), false);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 m = normals[i];
        // Scaling a mesh unevenly tilts its normals the opposite way, so each component takes the
        // other axis's scale. With scale (2,1,2) the normal (0.6,0.8,0) becomes (0.6,1.6,0), about
        // (0.35,0.94,0) at unit length. This relies on x and z having the same scale.
        const Vector3 corrected = Vector3(m.x * scale.y, m.y * scale.x, m.z * scale.y).normalized();
        if ((corrected - n).sqrMagnitude() < kSameNormal) {
            face.push_back(static_cast<int>(i));
            inFace[i] = true;
        }
    }
    // The preview: the face's triangles, and the chosen cell drawn solid over it.
    std::vector<Vector3> previewVertices = vertices;
    // One colour per vertex, half transparent. The cell's corners are appended later to both lists
    // together, which keeps the counts equal.
    std::vector<engine::Color> colours(vertices.size(), engine::Color(1, 1, 1, 0.5f));
    std::vector<int> previewTriangles;
    // All vertices were copied, not just the face's, so these indices can be used in the preview
    // unchanged.
    const std::vector<int>& tri = collider->triangles();
    for (size_t i = 0; i + 2 < tri.size(); i += 3)
        if (inFace[static_cast<size_t>(tri[i])] && inFace[static_cast<size_t>(tri[i + 1])] &&
            inFace[static_cast<size_t>(tri[i + 2])])
            previewTriangles.insert(previewTriangles.end(), {tri[i], tri[i + 1], tri[i + 2]});

    // The face's corners, each once: a mesh may repeat a corner where its texture wraps, and a
    // repeated corner would pull the centre towards it.
    std::vector<Vector3> corners;
    for (int i : face) {
        const Vector3& v = vertices[static_cast<size_t>(i)];
        if (std::none_of(corners.begin(), corners.end(), [&](const Vector3& c) { return (c - v).sqrMagnitude() < kSameNormal; }))
            corners.push_back(v);
    }
    // Vertices are stored without the object's scale, so the hit point has to be brought into that
    // same space before it is compared with the corners.
    const Vector3 localHit = ct.InverseTransformPoint(worldHitPoint);
    // Only a face with exactly four corners is divided. If no cell holds the point, the corners
    // stay those of the whole face and its centre is used.
    if (corners.size() == 4 && subdivisionQuantity > 1) {
        const std::array<Vector3, 4> quad{corners[0], corners[1], corners[2], corners[3]};
        if (const auto cell = FaceCell(quad, localHit, subdivisionQuantity)) {
            corners.assign(cell->begin(), cell->end());
            // Taken before the corners are appended, so that base to base + 3 are the four new
            // vertices. Two triangles sharing the diagonal from base to base + 2 fill the cell.
            const int base = static_cast<int>(previewVertices.size());
            for (const Vector3& c : *cell) {
                previewVertices.push_back(c);
                colours.emplace_back(1.0f, 1.0f, 1.0f, 1.0f);
            }
            previewTriangles.insert(previewTriangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    if (transform().childCount() > 0) {
        engine::GameObject& preview = transform().GetChild(0).gameObject();
        // The mesh is made once and refilled on later calls.
        if (!previewMesh_) {
            previewMesh_ = std::make_shared<engine::Mesh>();
            previewMesh_->MarkDynamic();
        }
        // The old content goes first, so that its triangles never refer to the new vertex list.
        // Normals come last because they are computed from vertices and triangles.
        previewMesh_->Clear();
        previewMesh_->setVertices(std::move(previewVertices));
        previewMesh_->setColors(std::move(colours));
        previewMesh_->setTriangles(std::move(previewTriangles));
        previewMesh_->RecalculateNormals();
        if (auto* filter = preview.GetComponent<engine::MeshFilter>()) filter->setSharedMesh(previewMesh_);
        // The preview's vertices are in the collider's local space, so it needs the same position,
        // rotation and scale to lie over the face.
        preview.transform().SetPositionAndRotation(ct.position(), ct.rotation());
        preview.transform().setLocalScale(scale);
    }

    const Part* targetPart = target.GetComponent<Part>();
    if (face.empty()) return;  // no vertex matched: the hit point stays
    const bool flat = (n - Vector3(0.0f, 1.0f, 0.0f)).sqrMagnitude() < kSameNormal ||
                      (n - Vector3(0.0f, -1.0f, 0.0f)).sqrMagnitude() < kSameNormal;
    // On the top or bottom of a part wider than 1 the point follows the pointer in steps of 0.25
    // m, measured in the part's own frame so that the grid turns with it. The height is left as
    // hit.
    if (!floorHit && flat && targetPart && targetPart->Width > 1.0f) {
        Vector3 p = InPartFrame(ct, worldHitPoint);
        p.x = RoundTo(p.x, 0.25f);
        p.z = RoundTo(p.z, 0.25f);
        hitPoint = FromPartFrame(ct, p);
    } else if (floorHit) {
        // On the floor each coordinate goes to the nearest whole metre: 3.4 becomes 3.
        hitPoint = RoundEach(worldHitPoint, 1.0f);
    } else {
        // Other faces attach at the centre of the chosen cell or of the whole face. A matched face
        // has at least one corner, so the division is by one or more.
        Vector3 centre;
        for (const Vector3& c : corners) centre += c;
        hitPoint = ct.TransformPoint(centre / static_cast<float>(corners.size()));
    }
}

// --- placing ----------------------------------------------------------------------------------

void ConstructionHandler::Place(engine::GameObject& object, const Vector3& position, const Quaternion& rotation,
                                std::vector<engine::Ref<engine::GameObject>>& group) {
    // The shift has to be taken before the object moves, or it would be zero. Group members
    // receive only this shift and keep their rotation.
    const Vector3 shift = position - object.transform().position();
    for (const auto& member : group)
        if (member) member->transform().setPosition(member->transform().position() + shift);
    object.transform().SetPositionAndRotation(position, rotation);
    if (const Part* part = object.GetComponent<Part>()) updatePipe(part->id);
}

// Turns the outcome of FindConnection into a position and a rotation, so it runs after that
// search. The chosen direction is worked on in the copy u, which leaves targetPartRotation as it
// was.
void ConstructionHandler::TransformSelectedObject() {
    if (!SelectedObject || !soPart) return;
    const Vector3 kept = targetPartRotation;
    Vector3 u = targetPartRotation;
    const bool face = SelectedObjectConnection == SelectedObjectConnectionTypes::Face;
    if (face && soPart->fixedConnectRotation) {
        const auto frame = Utility::DirectionVectors(hitNormal);
        if (std::fabs(frame[1].y) > std::fabs(hitNormal.y)) std::swap(u.x, u.y);
    }
    projectedPosition = PointerWorld(oSInitPos) - basePosition;
    // Within 1 m of the vertical axis the part snaps onto it: (0.6,5,0.6) is 0.85 away and becomes
    // (0,5,0). Farther out every coordinate goes to a 0.2 m grid.
    if (std::sqrt(projectedPosition.x * projectedPosition.x + projectedPosition.z * projectedPosition.z) < 1.0f) {
        projectedPosition.x = 0.0f;
        projectedPosition.z = 0.0f;
    } else {
        projectedPosition = RoundEach(projectedPosition, 0.2f);
    }
    // Multiplied into the up vector below, where a negative value turns the part the other way
    // round.
    const float c = static_cast<float>(soPart->connectRotation);
    Vector3 position, forward, up;
    switch (SelectedObjectConnection) {
        case SelectedObjectConnectionTypes::Magnet:
            // The part's centre stands off from the contact by its size along the axis that meets
            // the target: Height for y, Depth for z, Width for x. A contact at y = 4 with an
            // upward normal and Height 1.5 puts the centre at 5.5.
            if (u.y != 0.0f) {
                position = hitPoint + hitNormal * soPart->Height;
                forward = Vector3::forward();
            } else {
                position = hitPoint + hitNormal * (u.z != 0.0f ? soPart->Depth : soPart->Width);
                forward = Vector3::up();
            }
            up = u;
            break;
        case SelectedObjectConnectionTypes::Face: {
            auto d = Utility::DirectionVectors(hitNormal);
            // Within about 11 degrees of vertical the normal says little about heading, so the
            // target's forward direction supplies it and the part lines up with what it stands on.
            if (std::fabs(hitNormal.y) > 0.98f) {
                const Vector3 targetForward = sOConnectedTo ? sOConnectedTo->transform().forward() : Vector3::forward();
                d[1] = targetForward;
                d[0] = Vector3::Cross(targetForward, hitNormal).normalized();
                d[2] = hitNormal;
            }
            // The first non-zero component of u, in the order y, z, x, decides which side of the
            // part meets the face. Its sign goes into the up vector and so flips the part.
            if (u.y != 0.0f) {
                position = hitPoint + hitNormal * soPart->Height;
                forward = d[1];
                up = d[2] * c * u.y;
            } else if (u.z != 0.0f) {
                position = hitPoint + hitNormal * soPart->Depth;
                forward = d[2];
                up = d[0] * c * u.z;
            } else {
                position = hitPoint + hitNormal * soPart->Width;
                forward = d[0];
                up = d[1] * c * u.x;
            }
            break;
        }
        // With no connection the part follows the pointer, at the position snapped above.
        default:
            position = projectedPosition;
            forward = u.y != 0.0f ? Vector3::forward() : Vector3::up();
            up = u;
            break;
    }
    // Whichever case applied, the position ends on a 0.1 m grid, so it can differ slightly from
    // the exact contact.
    Place(*SelectedObject, RoundEach(position, 0.1f), Quaternion::LookRotation(forward, up), SelectedGroupObjects);
    targetPartRotation = kept;
    UpdateSymmetryCopies();
}

}  // namespace orvanta
