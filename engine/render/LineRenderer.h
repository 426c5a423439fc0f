#pragma once
// A polyline drawn as a strip that always faces the camera: orbits, trajectories, pipes.
// Width goes from startWidth to endWidth and colour follows colorGradient along the line's
// length; points are in world space, or in the object's space when useWorldSpace is off.
#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Gradient.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    // Draws with a shared plain "Transparent" material until given another.
    LineRenderer();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin.
    void setPositionCount(int count);
    void SetPosition(int index, const Vector3& position);  // an index outside is ignored
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& positions() const { return positions_; }

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Gradient colorGradient;
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point back to the first
    // When above 0, the strip is at least this many pixels wide wherever it is seen, whatever
    // the distance (maps and orbit lines stay crisp at every zoom); the widths above still set
    // the least width in world units.
    float minimumPixelWidth = 0.0f;

    // Setting one end keeps the other end's colour.
    Color startColor() const { return colorGradient.Evaluate(0.0f); }
    Color endColor() const { return colorGradient.Evaluate(1.0f); }
    void setStartColor(const Color& c) { colorGradient = Gradient::TwoColor(c, endColor()); }
    void setEndColor(const Color& c) { colorGradient = Gradient::TwoColor(startColor(), c); }
    void setColors(const Color& start, const Color& end) { colorGradient = Gradient::TwoColor(start, end); }

    // The strip as a camera sees it, in world space: two vertices per point, with colours.
    void BakeMesh(Mesh& mesh, const Camera& camera) const;

    Bounds bounds() const override;
    bool PrepareDraw(const Camera& camera, DrawItem& item) override;

private:
    std::vector<Vector3> positions_;
    Mesh strip_;
};

}  // namespace engine
