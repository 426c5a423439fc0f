/*
 * Turns a list of points into a flat strip of triangles that faces a given camera. PrepareDraw
 * rebuilds the strip through BakeMesh on each call, because its shape depends on the camera, and
 * hands it over already in world space. BakeMesh first gathers world-space points, then measures
 * length along them, then emits two vertices per point, pushed apart sideways to the view.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// Built on the first call and shared by the line renderers that keep it, so changing this material
// changes them together.
const std::shared_ptr<Material>& LineMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Transparent");
        m->name = "Line";
        return m;
    }();
    return material;
}

}  // namespace

LineRenderer::LineRenderer() {
    setSharedMaterial(LineMaterial());
    strip_.name = "Line";
    strip_.MarkDynamic();
}

// A negative count becomes 0; shrinking drops points from the end.
void LineRenderer::setPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
}

// An index outside the list reads as the origin.
Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3::zero();
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) { positions_.assign(positions.begin(), positions.end()); }

void LineRenderer::BakeMesh(Mesh& mesh, const Camera& camera) const {
    std::vector<Vector3> points;
    points.reserve(positions_.size() + 1);
    const Matrix4x4& toWorld = transform().localToWorldMatrix();
    for (const Vector3& p : positions_) points.push_back(useWorldSpace ? p : toWorld.MultiplyPoint3x4(p));
    // The first point is repeated at the end to close the loop. Two points are left open, as the
    // way back would lie on the same segment.
    if (loop && points.size() > 2) points.push_back(points.front());

    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    const size_t n = points.size();
    if (n >= 2) {
        std::vector<float> along(n, 0.0f);
        for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector3::Distance(points[i - 1], points[i]);
        const float total = along.back();
        const Vector3 eye = camera.transform().position();
        const Vector3 viewForward = camera.transform().forward();
        // World units per pixel at unit depth (perspective) or everywhere (orthographic).
        const float pixels = static_cast<float>(std::max(camera.pixelHeight(), 1));
        // With a 90 degree field of view and 1000 pixels of height, tan(45 degrees) is 1, so a
        // pixel spans 0.002 units at depth 1.
        const float perPixel = camera.orthographic
                                   ? 2.0f * camera.orthographicSize / pixels
                                   : 2.0f * std::tan(camera.fieldOfView * 0.5f * 0.017453292f) / pixels;
        vertices.reserve(2 * n);
        colors.reserve(2 * n);
        uv.reserve(2 * n);
        for (size_t i = 0; i < n; ++i) {
            // When the points coincide the total length is 0, so t is spread by index instead:
            // three points get 0, 0.5 and 1.
            const float t = total > 0.0f ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
            // The direction along the line here: the mean of the two segments that meet at the point.
            Vector3 in = i > 0 ? (points[i] - points[i - 1]).normalized() : Vector3::zero();
            Vector3 out = i + 1 < n ? (points[i + 1] - points[i]).normalized() : Vector3::zero();
            // In a closed loop point n - 1 repeats point 0, so the neighbour before the start is n
            // - 2. Both ends then get the same directions and the seam meets.
            if (loop && n > 3 && i == 0) in = (points[0] - points[n - 2]).normalized();
            if (loop && n > 3 && i == n - 1) out = (points[1] - points[0]).normalized();
            Vector3 tangent = (in + out).normalized();
            // The mean vanishes where the line doubles straight back; one segment's own direction
            // then stands in.
            if (tangent == Vector3::zero()) tangent = out == Vector3::zero() ? in : out;
            const Vector3 toEye = camera.orthographic ? -viewForward : (eye - points[i]).normalized();
            Vector3 side = Vector3::Cross(tangent, toEye).normalized();
            // A line running straight at the eye has no sideways direction of its own, so the
            // camera's up vector supplies one.
            if (side == Vector3::zero()) side = Vector3::Cross(tangent, camera.transform().up()).normalized();
            // Keep the strip its full width through a bend (up to twice as wide at sharp corners).
            float miter = 1.0f;
            if (in != Vector3::zero() && out != Vector3::zero()) {
                const Vector3 segmentSide = Vector3::Cross(out, toEye).normalized();
                // c is the cosine of half the turn: a 90 degree bend gives 0.707 and a factor of
                // 1.41, and turns of 120 degrees or more stop at 2.
                const float c = std::fabs(Vector3::Dot(side, segmentSide));
                miter = c > 0.5f ? 1.0f / c : 2.0f;
            }
            float width = widthMultiplier * (startWidth + (endWidth - startWidth) * t);
            if (minimumPixelWidth > 0.0f) {
                // Depth is measured along the view axis, not as distance to the eye. At 0.002
                // units per pixel, 2 pixels at depth 50 need a width of 0.2.
                const float depth = camera.orthographic ? 1.0f : std::fabs(Vector3::Dot(points[i] - eye, viewForward));
                width = std::max(width, minimumPixelWidth * perPixel * depth);
            }
            const float halfWidth = 0.5f * width * miter;
            const Color color = colorGradient.Evaluate(t);
            vertices.push_back(points[i] - side * halfWidth);
            vertices.push_back(points[i] + side * halfWidth);
            colors.insert(colors.end(), {color, color});
            uv.insert(uv.end(), {Vector2(t, 0.0f), Vector2(t, 1.0f)});
            if (i + 1 < n) {
                const int a = static_cast<int>(2 * i);
                // Point i owns vertices 2i and 2i + 1, so the first segment gives 0, 1, 3 and 0,
                // 3, 2, wound to face the eye.
                triangles.insert(triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
            }
        }
    }
    // Clearing drops normals and tangents the mesh may have held. Vertices must go in before
    // triangles, whose indices are checked against them.
    mesh.Clear();
    mesh.setVertices(std::move(vertices));
    mesh.setColors(std::move(colors));
    mesh.setUv(std::move(uv));
    mesh.setTriangles(std::move(triangles));
}

Bounds LineRenderer::bounds() const {
    const Matrix4x4& toWorld = transform().localToWorldMatrix();
    if (positions_.empty()) return Bounds(transform().position(), Vector3::zero());
    Bounds b(useWorldSpace ? positions_[0] : toWorld.MultiplyPoint3x4(positions_[0]), Vector3::zero());
    for (const Vector3& p : positions_) b.Encapsulate(useWorldSpace ? p : toWorld.MultiplyPoint3x4(p));
    // Absolute values keep a negative width from shrinking the box.
    b.Expand(std::max(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier) * 2.0f);
    return b;
}

bool LineRenderer::PrepareDraw(const Camera& camera, DrawItem& item) {
    if (positions_.size() < 2) return false;
    BakeMesh(strip_, camera);
    // This points at the member strip_, which the next PrepareDraw overwrites.
    item.mesh = &strip_;
    // The baked points are already in world space; the object's matrix would move them twice.
    item.localToWorld = Matrix4x4::identity();
    return true;
}

}  // namespace engine
