/*
 * Draws part icons in software, from meshes to a finished sprite. IconShapesOf gathers the visible
 * meshes of a part with their transforms and colours. DrawIcon turns them into view space,
 * measures their bounds, fills the triangles on an enlarged canvas with a depth test, adds the
 * outline and averages the result down. MakePartIcon joins the two steps.
 */
#include "game/content/PartIcons.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace orvanta {
namespace {

// Canvas pixels per final pixel along each axis: a 64 pixel icon is drawn at 192 and each result
// averages 9 samples.
constexpr int kSupersample = 3;
// Taken off twice, so the larger span of the part fills 0.84 of the canvas, about 161 of 192
// pixels.
constexpr float kMargin = 0.08f;  // of the picture, on every side
// The floor of the shading: a face edge-on to the light keeps 0.38 of its colour, one square to it
// gets all of it.
constexpr float kAmbient = 0.38f;
const engine::Color kOutline{0.08f, 0.09f, 0.11f, 1.0f};

struct ViewVertex {
    float x, y, z;
};

// Coverage, colour and depth of the supersampled picture.
struct Canvas {
    explicit Canvas(int pixels)
        : size(pixels),
          depth(static_cast<size_t>(pixels * pixels), std::numeric_limits<float>::infinity()),
          color(static_cast<size_t>(pixels * pixels), engine::Color::clear()) {}
    int size;
    std::vector<float> depth;
    std::vector<engine::Color> color;
    bool covered(int x, int y) const {
        // Infinite depth marks a pixel no triangle has reached. Positions outside the canvas count
        // as uncovered, so the outline search may step over the border.
        return x >= 0 && y >= 0 && x < size && y < size && std::isfinite(depth[static_cast<size_t>(y * size + x)]);
    }
};

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line from a
// to b the point lies.
float Edge(const ViewVertex& a, const ViewVertex& b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

void FillTriangle(Canvas& canvas, const ViewVertex& a, const ViewVertex& b, const ViewVertex& c,
                  const engine::Color& shade) {
    const float area = Edge(a, b, c.x, c.y);
    if (std::fabs(area) < 1e-9f) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(canvas.size - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(canvas.size - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Dividing by the signed area makes the weights positive inside for either winding.
            // For a (0, 0), b (4, 0), c (0, 4) the area term is 16, and the sample (1.5, 1.5) gets
            // 0.25, 0.375 and 0.375, which add up to 1.
            const float wa = Edge(b, c, px, py) / area;
            const float wb = Edge(c, a, px, py) / area;
            const float wc = Edge(a, b, px, py) / area;
            if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
            const float z = wa * a.z + wb * b.z + wc * c.z;
            const size_t index = static_cast<size_t>(y * canvas.size + x);
            // The viewer looks along +z, so the smaller z is nearer; at equal depth the triangle
            // drawn first stays.
            if (z >= canvas.depth[index]) continue;
            canvas.depth[index] = z;
            canvas.color[index] = shade;
        }
    }
}

}  // namespace

std::shared_ptr<engine::Texture2D> DrawIcon(const std::vector<IconShape>& shapes, int size) {
    size = std::max(size, 8);
    const int big = size * kSupersample;
    // A three-quarter view: the part turned by 30 degrees about its axis, its top tipped 20
    // degrees towards the viewer, who looks along +z.
    const engine::Quaternion view =
        engine::Quaternion::AngleAxis(-20.0f, engine::Vector3::right()) * engine::Quaternion::AngleAxis(30.0f, engine::Vector3::up());
    // Fixed in view space, as the normals below come from vertices already turned by the view. Its
    // negative z puts the light on the viewer's side.
    const engine::Vector3 light = engine::Vector3(-0.45f, 0.8f, -0.55f).normalized();

    std::vector<std::vector<engine::Vector3>> viewVertices;
    float minX = std::numeric_limits<float>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    for (const IconShape& shape : shapes) {
        // Added even for a shape without a mesh, so that index s means the same shape in both
        // lists later.
        auto& points = viewVertices.emplace_back();
        if (!shape.mesh) continue;
        for (const engine::Vector3& v : shape.mesh->vertices()) {
            const engine::Vector3 p = view * shape.toPart.MultiplyPoint3x4(v);
            if (!p.isFinite()) {
                // One NaN or infinite vertex drops the whole shape; otherwise it could spoil the
                // bounds and with them the scale of every other shape.
                points.clear();
                break;
            }
            points.push_back(p);
        }
        for (const engine::Vector3& p : points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    auto texture = std::make_shared<engine::Texture2D>(size, size);
    // With no points the minimum is still +infinity and the maximum -infinity, so both tests fail
    // and nothing is drawn. A shape that is flat along one axis only goes on.
    if (!(maxX > minX) && !(maxY > minY)) return texture;

    const float extent = std::max({maxX - minX, maxY - minY, 1e-4f});
    // The larger span sets one scale for both axes, which keeps the proportions. With size 64 and
    // an extent of 2 it is 192 * 0.84 / 2 = 80.64 canvas pixels per unit.
    const float scale = static_cast<float>(big) * (1.0f - 2.0f * kMargin) / extent;
    const float centreX = (minX + maxX) * 0.5f;
    const float centreY = (minY + maxY) * 0.5f;
    auto toCanvas = [&](const engine::Vector3& p) {
        return ViewVertex{(p.x - centreX) * scale + big * 0.5f, (p.y - centreY) * scale + big * 0.5f, p.z};
    };

    Canvas canvas(big);
    for (size_t s = 0; s < shapes.size(); ++s) {
        const IconShape& shape = shapes[s];
        const auto& points = viewVertices[s];
        if (!shape.mesh || points.empty()) continue;
        const std::vector<int> triangles = shape.mesh->triangles();
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const int ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
            const int n = static_cast<int>(points.size());
            if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
            const engine::Vector3& pa = points[static_cast<size_t>(ia)];
            const engine::Vector3& pb = points[static_cast<size_t>(ib)];
            const engine::Vector3& pc = points[static_cast<size_t>(ic)];
            const engine::Vector3 normal = engine::Vector3::Cross(pb - pa, pc - pa).normalized();
            // Lit from either side, so the winding of the builders does not matter here.
            const float diffuse = std::fabs(engine::Vector3::Dot(normal, light));
            const float brightness = kAmbient + (1.0f - kAmbient) * diffuse;
            const engine::Color shade{shape.color.r * brightness, shape.color.g * brightness,
                                      shape.color.b * brightness, 1.0f};
            FillTriangle(canvas, toCanvas(pa), toCanvas(pb), toCanvas(pc), shade);
        }
    }

    // A dark outline around the silhouette, then a box filter down to the final size.
    const int outline = kSupersample;
    // Outline pixels go into a copy, and coverage is read from the depths, which this pass leaves
    // alone, so the outline can't grow out of itself. It is three canvas pixels wide, one pixel of
    // the icon.
    std::vector<engine::Color> finished = canvas.color;
    for (int y = 0; y < big; ++y)
        for (int x = 0; x < big; ++x) {
            if (canvas.covered(x, y)) continue;
            bool near = false;
            for (int dy = -outline; dy <= outline && !near; ++dy)
                for (int dx = -outline; dx <= outline && !near; ++dx) near = canvas.covered(x + dx, y + dy);
            if (near) finished[static_cast<size_t>(y * big + x)] = kOutline;
        }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSupersample; ++sy)
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const engine::Color& c =
                        finished[static_cast<size_t>((y * kSupersample + sy) * big + x * kSupersample + sx)];
                    // Weighting by alpha keeps empty samples from darkening the edge. If 3 of 9
                    // samples are opaque with red 0.6, the sums are 1.8 and 3: red stays 0.6 and
                    // alpha becomes 3 / 9.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            const engine::Color pixel = a > 0.0f ? engine::Color{r / a, g / a, b / a, a / (kSupersample * kSupersample)}
                                                 : engine::Color::clear();
            texture->SetPixel(x, y, pixel);
        }
    texture->Apply();
    return texture;
}

std::vector<IconShape> IconShapesOf(const engine::GameObject& part) {
    std::vector<IconShape> shapes;
    // Combined with each renderer's localToWorldMatrix this cancels the template's own placement,
    // so the icon doesn't depend on where the template stands.
    const engine::Matrix4x4 toPart = part.transform().worldToLocalMatrix();
    // PartMaker creates the collider object as the first child of the root; that order is what
    // this relies on.
    const engine::Transform* colliderChild =
        part.transform().childCount() > 0 ? &part.transform().GetChild(0) : nullptr;
    for (engine::MeshRenderer* renderer : part.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Transform& t = renderer->transform();
        if (colliderChild && (&t == colliderChild || t.IsChildOf(*colliderChild))) continue;
        // Only what shows on the part as built: hidden flames, canopies and plumes stay out.
        bool shown = renderer->enabled();
        // Checks each object's own flag and stops below the part itself, so a template whose root
        // is inactive still yields its shapes.
        for (const engine::Transform* up = &t; shown && up && up != &part.transform(); up = up->parent())
            shown = up->gameObject().activeSelf();
        if (!shown) continue;
        const engine::MeshFilter* filter = renderer->gameObject().GetComponent<engine::MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        const auto& material = renderer->sharedMaterial();
        // The mesh pointer doesn't own the mesh, so the shapes have to be used while the part's
        // mesh filters still hold it.
        shapes.push_back({filter->sharedMesh().get(), toPart * t.localToWorldMatrix(),
                          material ? material->color() : engine::Color::white()});
    }
    return shapes;
}

engine::Sprite MakePartIcon(const engine::GameObject& part, int size) {
    return engine::Sprite::FromTexture(DrawIcon(IconShapesOf(part), size));
}

}  // namespace orvanta
