/*
 * Draws all canvases through one overlay source registered with the renderer. Enabling a canvas
 * enters it in a shared list and connects the source; when the source runs, the active root
 * canvases are sorted and each is walked, with a visitor filling the batch. Disabling the last
 * listed canvas disconnects the source. Sizes and root layouts are the screen's pixels divided by
 * the scale factor, which an enabled CanvasScaler overrides.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {

// The enabled canvases and the renderer overlay source that draws them. One source serves all
// canvases so their sorting order holds across them.
struct Overlay {
    // Holds nested canvases too; ActiveRootCanvases filters them out at each call, so a canvas
    // moved under another needs no new registration.
    std::vector<Ref<Canvas>> canvases;
    Graphics* graphics = nullptr;  // the renderer the source was added to
    int sourceId = 0;
    long nextEnableOrder = 1;
    // Empty means the whole screen counts as safe.
    std::optional<Rect> safeArea;
};

Overlay& overlay() {
    static Overlay o;
    return o;
}

void DrawAll(UIBatch& batch) {
    for (Canvas* c : Canvas::ActiveRootCanvases()) c->Draw(batch);
}

// Adds the overlay source to the renderer running now (a renderer made after the first canvas
// is picked up by the canvases' next late update).
void ConnectOverlay() {
    Overlay& o = overlay();
    Graphics* g = Graphics::current();
    // Makes repeated calls cheap and keeps the source from being added twice to the same renderer.
    if (g == o.graphics) return;
    o.graphics = g;
    o.sourceId = g ? g->AddOverlaySource(DrawAll) : 0;
}

void DisconnectOverlay() {
    Overlay& o = overlay();
    // A renderer that is gone took its sources with it.
    if (o.graphics && o.graphics == Graphics::current()) o.graphics->RemoveOverlaySource(o.sourceId);
    o.graphics = nullptr;
    o.sourceId = 0;
}

// Scale factors are used as divisors, so zero, negative, infinite and NaN values are all refused.
bool ValidScale(float f) { return std::isfinite(f) && f > 0.0f; }

// Skips graphics that are fully transparent or wholly outside their clip rectangle, and lets the
// others add their own triangles.
class DrawVisitor final : public CanvasVisitor {
public:
    explicit DrawVisitor(UIBatch& batch) : batch_(batch) {}
    void Visit(Graphic& graphic, const RectLayout& layout, const WalkState& state) override {
        if (state.alpha <= 0.0f) return;
        if (state.clipped && !state.clipRect.Overlaps(ScreenBounds(layout))) return;
        UIDrawContext context(batch_, layout, state.alpha, state.pixelScale, state.clipped ? &state.clipRect : nullptr,
                              scratch_);
        graphic.Populate(context);
    }

private:
    UIBatch& batch_;
    // Lent to each graphic in turn, so one vertex buffer serves the whole walk.
    std::vector<UIVertex> scratch_;
};

// Ignores every graphic, for walks that should run without drawing.
class LayoutOnlyVisitor final : public CanvasVisitor {
public:
    void Visit(Graphic&, const RectLayout&, const WalkState&) override {}
};

}  // namespace

// --- Canvas --------------------------------------------------------------------------------

float Canvas::scaleFactor() const {
    // An enabled scaler wins over the canvas's own factor, which is kept and applies again once
    // the scaler is disabled or removed.
    if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ScaleFactorFor(screenSize());
    return scaleFactor_;
}

void Canvas::setScaleFactor(float factor) {
    if (!ValidScale(factor)) {
        Log::Warning("Canvas '" + gameObject().name() + "': scale factor " + std::to_string(factor) +
                     " refused, it must be a number above zero; keeping " + std::to_string(scaleFactor_));
        return;
    }
    scaleFactor_ = factor;
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

// Climbs all the way to the top instead of stopping at the first canvas, so the last one found is
// the outermost; without a parent canvas the result is this one.
Canvas* Canvas::rootCanvas() const {
    Canvas* outermost = const_cast<Canvas*>(this);
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) outermost = c;
    return outermost;
}

Vector2 Canvas::size() const { return screenSize() / scaleFactor(); }

RectLayout Canvas::RootLayout() const {
    const Vector2 screen = screenSize();
    const float scale = scaleFactor();
    const Vector2 s = screen / scale;
    // The rect is centred on the origin in canvas units; the transform scales it and then moves it
    // to the screen centre. For 1280x720 at scale 2 the rect is (-320, -180, 640, 360), and its
    // lower-left corner lands on pixel (0, 0).
    return {Rect(-s.x * 0.5f, -s.y * 0.5f, s.x, s.y), Affine2D::Translate(screen * 0.5f) * Affine2D::Scale(scale)};
}

Vector2 Canvas::screenSize() {
    if (const Graphics* g = Graphics::current())
        return {static_cast<float>(g->screenWidth()), static_cast<float>(g->screenHeight())};
    // Without a renderer, layout still gets a fixed, non-zero size to work with.
    return {1280.0f, 720.0f};
}

Rect Canvas::safeArea() {
    if (overlay().safeArea) return *overlay().safeArea;
    const Vector2 s = screenSize();
    return {0.0f, 0.0f, s.x, s.y};
}

void Canvas::SetSafeArea(const Rect& area) { overlay().safeArea = area; }
void Canvas::ResetSafeArea() { overlay().safeArea.reset(); }

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& ref : overlay().canvases)
        if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && !c->isBeingDestroyed() && c->isRootCanvas())
            out.push_back(c);
    // Lower sorting orders come first and so are drawn underneath. Equal ones go by when they were
    // enabled, so disabling and enabling a canvas again puts it on top of its equals.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder_ != b->sortingOrder_ ? a->sortingOrder_ < b->sortingOrder_
                                                    : a->enableOrder_ < b->enableOrder_;
    });
    return out;
}

// Runs the same walk as Draw, but with the visitor that ignores graphics, so no batch is needed.
void Canvas::ForceUpdateCanvases() {
    LayoutOnlyVisitor visitor;
    for (Canvas* c : ActiveRootCanvases()) WalkCanvas(*c, true, visitor);
}

void Canvas::Draw(UIBatch& batch) {
    DrawVisitor visitor(batch);
    WalkCanvas(*this, true, visitor);
}

void Canvas::Awake() { EnsureRectTransform(gameObject()); }

void Canvas::OnEnable() {
    Overlay& o = overlay();
    enableOrder_ = o.nextEnableOrder++;
    // Removes an earlier entry of this canvas along with dead references, so no canvas is listed,
    // and drawn, twice.
    std::erase_if(o.canvases, [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
    o.canvases.emplace_back(this);
    ConnectOverlay();
}

void Canvas::OnDisable() {
    Overlay& o = overlay();
    std::erase_if(o.canvases, [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
    // The source is shared, so it stays connected while any other canvas is listed.
    if (o.canvases.empty()) DisconnectOverlay();
}

// Checked every frame so that a replaced renderer gets the source without any canvas being enabled
// again.
void Canvas::LateUpdate() { ConnectOverlay(); }

// --- CanvasScaler --------------------------------------------------------------------------

void CanvasScaler::setScaleFactor(float factor) {
    if (!ValidScale(factor)) {
        Log::Warning("CanvasScaler '" + gameObject().name() + "': scale factor " + std::to_string(factor) +
                     " refused, it must be a number above zero; keeping " + std::to_string(scaleFactor_));
        return;
    }
    scaleFactor_ = factor;
}

void CanvasScaler::setReferenceResolution(Vector2 resolution) {
    // The comparison is negated so that NaN, which fails every comparison, is refused too;
    // isFinite then catches infinity.
    if (!(resolution.x >= 1.0f && resolution.y >= 1.0f) || !resolution.isFinite()) {
        Log::Warning("CanvasScaler '" + gameObject().name() + "': reference resolution " +
                     std::to_string(resolution.x) + " x " + std::to_string(resolution.y) +
                     " refused, both sides must be at least 1 pixel");
        return;
    }
    referenceResolution_ = resolution;
}

// A match that is not finite leaves the old value, since clamping cannot be relied on to repair
// NaN.
void CanvasScaler::setMatchWidthOrHeight(float match) { match_ = std::isfinite(match) ? Mathf::Clamp01(match) : match_; }

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    // The logarithms below need positive sides, so an empty screen gets a neutral factor.
    if (!(screen.x > 0.0f && screen.y > 0.0f)) return 1.0f;
    // Blending the logarithms keeps the result symmetric: half way is the geometric mean.
    const float logWidth = std::log2(screen.x / referenceResolution_.x);
    const float logHeight = std::log2(screen.y / referenceResolution_.y);
    // Match 0 follows the width alone and 1 the height alone. For an 800x600 reference on a
    // 1600x600 screen the logarithms are 1 and 0, so match 0.5 gives 2^0.5, about 1.41.
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match_));
}

}  // namespace engine::ui
