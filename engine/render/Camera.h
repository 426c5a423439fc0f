#pragma once
// A view of the scene, drawn every frame into the screen (or its target texture) in the order of
// the cameras' depth. Points project to the screen in pixels with the origin at the lower left;
// a screen point's z is the depth in world units along the camera's view direction (negative
// behind the camera). Projection works in every graphics mode, with no graphics at all too
// (the screen is then 1280x720 unless the renderer says otherwise).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects, in drawing order (depth, then creation).
    static std::vector<Camera*> allCameras();

    bool orthographic = false;
    float fieldOfView = 60.0f;       // vertical, degrees
    float orthographicSize = 5.0f;   // half the view height, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n set: draws layer n
    float depth = 0.0f;                  // higher draws later, over lower ones
    std::shared_ptr<RenderTexture> targetTexture;  // null: the screen
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};   // viewport, normalised within the target

    bool Draws(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    // The target's size (the target texture, else the screen) and the viewport in its pixels.
    int targetWidth() const;
    int targetHeight() const;
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // Projection with the far plane as given; the renderer may draw less of it (far detail).
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 ProjectionMatrix(float farPlane) const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // (0, 0) lower left of the viewport, (1, 1) upper right; z as for screen points.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // The world point on the ray through screen (x, y) at depth z along the view direction.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ScreenPointToRay(const Vector3& screen) const { return ScreenPointToRay(Vector2(screen.x, screen.y)); }
    Ray ViewportPointToRay(const Vector2& viewport) const;
};

}  // namespace engine
