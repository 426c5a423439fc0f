/*
 * Finds the active cameras and converts points between world, viewport and screen space. The
 * conversions are computed from the transform and the camera's fields on each call, with nothing
 * cached, so a changed field takes effect at once. Screen conversions go through the viewport
 * ones, which share pixelRect and aspect, so both directions agree on the same target size.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

// The registry holds the bare pointer, so the destructor must take it out again or the camera
// lookups would reach a dead object.
Camera::Camera() { detail::RenderRegistry::cameras().Add(this); }

Camera::~Camera() { detail::RenderRegistry::cameras().Remove(this); }

// Follows registry order and ignores depth, so with several tagged cameras the one drawn first
// need not be the one returned.
Camera* Camera::main() {
    for (Camera* c : detail::RenderRegistry::cameras().all())
        if (c->isActiveAndEnabled() && !c->isBeingDestroyed() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : detail::RenderRegistry::cameras().all())
        if (c->isActiveAndEnabled() && !c->isBeingDestroyed()) out.push_back(c);
    // The sort must be stable: cameras of equal depth keep their registry order, and so their
    // drawing order stays the same from frame to frame.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::targetWidth() const {
    if (targetTexture) return targetTexture->width();
    const Graphics* g = Graphics::current();
    return g ? g->screenWidth() : 1280;
}

int Camera::targetHeight() const {
    if (targetTexture) return targetTexture->height();
    const Graphics* g = Graphics::current();
    return g ? g->screenHeight() : 720;
}

// The edges are clamped, not the size, so a viewport hanging over the target loses the part
// outside. With x -0.5 and width 1 on a 1280 pixel target, the edges become 0 and 0.5, giving 0 to
// 640.
Rect Camera::pixelRect() const {
    const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    const float x0 = Mathf::Clamp01(rect.xMin()), y0 = Mathf::Clamp01(rect.yMin());
    const float x1 = Mathf::Clamp01(rect.xMax()), y1 = Mathf::Clamp01(rect.yMax());
    return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    const Rect r = pixelRect();
    // A viewport with no height counts as square, which avoids a division by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

// Built from position and rotation only; the transform's scale is not passed on.
Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::WorldToCamera(transform().position(), transform().rotation());
}

Matrix4x4 Camera::cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const { return ProjectionMatrix(farClipPlane); }

Matrix4x4 Camera::ProjectionMatrix(float farPlane) const {
    const float a = aspect();
    if (orthographic) {
        // The size is half the height: 5 at an aspect of 2 spans -10 to 10 across and -5 to 5
        // upwards.
        const float h = orthographicSize;
        return Matrix4x4::Ortho(-h * a, h * a, -h, h, nearClipPlane, farPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 local = transform().InverseTransformDirection(world - transform().position());
    // local.z is the depth along the view direction; x and y lie across it.
    const float depthAlong = local.z;
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        return {0.5f + 0.5f * local.x / w, 0.5f + 0.5f * local.y / h, depthAlong};
    }
    const float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // A point level with the camera has no projection; the tiny depth avoids dividing by zero,
    // while the returned z stays 0. Behind the camera the depth is negative, so x and y come out
    // mirrored and callers should check z.
    const float d = depthAlong != 0.0f ? depthAlong : 1e-20f;
    // At depth d the view reaches d * t up and down. With a 90 degree field of view t is 1, so a
    // point 10 deep and 5 up lands at y 0.75.
    return {0.5f + 0.5f * local.x / (d * t * aspect()), 0.5f + 0.5f * local.y / (d * t), depthAlong};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect r = pixelRect();
    // An empty viewport has no inverse mapping, so that axis gives 0.
    return {r.width != 0.0f ? (s.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (s.y - r.y) / r.height : 0.0f, s.z};
}

// Undoes WorldToViewportPoint: viewport 0 to 1 becomes -1 to 1, then is widened by the view's
// half-size at depth v.z. With t = 1, y 0.75 at depth 10 gives 0.5 * 10 = 5. In perspective, depth
// 0 yields the camera's position for every x and y.
Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    Vector3 local;
    if (orthographic) {
        const float h = orthographicSize;
        local = {nx * h * aspect(), ny * h, v.z};
    } else {
        const float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        local = {nx * t * aspect() * v.z, ny * t * v.z, v.z};
    }
    return transform().position() + transform().TransformDirection(local);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

// Orthographic rays all run parallel to the view direction. Perspective rays point from the camera
// through the near-plane point, so the near plane must not be at distance 0, where the two points
// coincide.
Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform().forward());
    return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    // The z given here is a filler; ViewportPointToRay sets the near-plane depth itself.
    const Vector3 v = ScreenToViewportPoint({screen.x, screen.y, 0.0f});
    return ViewportPointToRay({v.x, v.y});
}

}  // namespace engine
