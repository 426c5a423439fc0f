/*
 * Plans the main vehicle's stages afresh every frame and writes the result into a fixed set of
 * text rows. Update gathers the parts, PlanStages turns them and the chosen body's gravity into a
 * StagePlan, and Show sizes the panel and fills in the rows and the total. body_ and gravity_
 * belong together: Start and NextBody choose them, and Show reads both. Texts, size and visibility
 * are written only when they differ from what is there, so an unchanged plan leaves the interface
 * untouched.
 */
#include "game/assembly/StagePanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/SolarSystem.h"
#include "game/flight/StagePlan.h"
#include "game/locale/TranslationManager.h"
#include "game/vehicle/Part.h"

namespace orvanta {
namespace {

std::string Printed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.get(); t && t->text() != value) t->setText(value);
}

// The parts of the main vehicle in the assembly area (a part being dragged is not one of them).
std::vector<const engine::Transform*> MainVehicleParts(const engine::GameObject* construction) {
    std::vector<const engine::Transform*> parts;
    if (!construction) return parts;
    for (const engine::Transform* child : construction->transform().children()) {
        const Part* part = child->gameObject().GetComponent<Part>();
        if (part && part->isPartOfMainRocket && !child->gameObject().isBeingDestroyed()) parts.push_back(child);
    }
    return parts;
}

}  // namespace

void StagePanel::Start() {
    // A body chosen before Start runs is kept. If the home body has no definition, gravity_ stays
    // 0 and the surface ratio shows as a dash.
    if (body_.empty()) {
        body_ = kPlanHomeBody;
        if (const BodyDefinition* body = FindDefinition(SolarSystemBodies(), body_)) gravity_ = PlanSurfaceGravity(*body);
    }
}

void StagePanel::NextBody() {
    const std::vector<BodyDefinition>& bodies = SolarSystemBodies();
    if (bodies.empty()) return;
    // Starting from 0 means a name that is not in the list leads to the first body. With four
    // bodies, index 3 gives (3 + 1) % 4 = 0, the first again.
    size_t next = 0;
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i].name == body_) next = (i + 1) % bodies.size();
    body_ = bodies[next].name;
    gravity_ = PlanSurfaceGravity(bodies[next]);
}

void StagePanel::Update() {
    Show(PlanStages(MainVehicleParts(world().Find(kConstructionName)), gravity_));
}

void StagePanel::Show(const StagePlan& plan) {
    // The panel is as tall as its rows (one row for the message when nothing is staged).
    const size_t rows = std::clamp<size_t>(plan.stages.size(), 1, Rows.size());
    if (engine::ui::RectTransform* frame = gameObject().GetComponent<engine::ui::RectTransform>()) {
        // Three stages give 62 + 24 × 3 + 40 = 174, and an empty plan still takes one row, 126.
        // The width is left as the scene set it.
        const engine::Vector2 size{frame->sizeDelta().x, kRowsTop + kRowHeight * static_cast<float>(rows) + kTotalHeight};
        if (size.y != frame->sizeDelta().y) frame->setSizeDelta(size);
    }
    SetText(BodyText, body_);
    SetText(SurfaceHeader, TranslationManager::TranslateText("stagepanel.twrsurface", "TWR"));
    for (size_t i = 0; i < Rows.size(); ++i) {
        Row& row = Rows[i];
        const bool shown = i < plan.stages.size();
        if (engine::GameObject* o = row.object.get(); o && o->activeSelf() != shown) o->SetActive(shown);
        if (!shown) continue;
        // The last row becomes a summary only when there are more stages than rows. With 8 rows
        // and 10 stages it reads 8–10 and adds up indices 7 to 9; with exactly 8 stages it shows
        // the eighth like any other.
        if (i + 1 == Rows.size() && plan.stages.size() > Rows.size()) {
            // The stages that do not fit, summed.
            double dv = 0, time = 0;
            for (size_t k = i; k < plan.stages.size(); ++k) {
                dv += plan.stages[k].deltaV;
                time += plan.stages[k].burnTime;
            }
            SetText(row.stage, std::to_string(i + 1) + "\u2013" + std::to_string(plan.stages.size()) + "  " +
                                   TranslationManager::TranslateText("stagepanel.more", "more stages"));
            // Masses and thrust ratios cannot be added across stages. They are blanked because the
            // row may still hold the values of a single stage from an earlier frame.
            SetText(row.mass, "");
            SetText(row.deltaV, SpeedText(dv));
            SetText(row.twrSurface, "");
            SetText(row.twrVacuum, "");
            SetText(row.burn, TimeText(time));
            continue;
        }
        const PlannedStage& s = plan.stages[i];
        const std::string name = TranslationManager::TranslateText(s.partName + ".displayname", s.partName);
        SetText(row.stage, std::to_string(s.number) + "  " + name + (s.partCount > 1 ? " \u00d7" + std::to_string(s.partCount) : ""));
        // The unit is printed once, after the second mass: 12500 kg and 4200 kg give 12.50 → 4.20
        // t.
        SetText(row.mass, MassText(s.ignitionMass, false) + " \u2192 " + MassText(s.burnoutMass));
        const bool burns = s.burnTime > 0;
        SetText(row.deltaV, burns ? SpeedText(s.deltaV) : "\u2013");
        // The surface ratio also needs gravity, since without it there is no weight to compare the
        // thrust with.
        SetText(row.twrSurface, s.thrust > 0 && gravity_ > 0 ? RatioText(s.twrSurface) : "\u2013");
        SetText(row.twrVacuum, s.thrust > 0 ? RatioText(s.twrVacuum) : "\u2013");
        SetText(row.burn, burns ? TimeText(s.burnTime) : "\u2013");
    }
    if (engine::GameObject* o = EmptyText ? &EmptyText->gameObject() : nullptr; o && o->activeSelf() != plan.stages.empty())
        o->SetActive(plan.stages.empty());
    SetText(TotalText, TranslationManager::TranslateText("stagepanel.total", "Total") + "  " + SpeedText(plan.totalDeltaV) +
                           "   " + TimeText(plan.totalBurnTime));
}

std::string StagePanel::MassText(double kg, bool unit) {
    // The limit lies where rounding reaches 100: 99949 kg still prints as 99.95, while 99950 kg
    // prints as 100, so the form without decimals never starts at 99.
    return Printed(kg < 99950.0 ? "%.2f" : "%.0f", kg / 1000.0) + (unit ? " t" : "");
}

std::string StagePanel::SpeedText(double metresPerSecond) { return Printed("%.0f m/s", metresPerSecond); }

std::string StagePanel::RatioText(double ratio) { return Printed("%.2f", ratio); }

std::string StagePanel::TimeText(double seconds) {
    // Rounded before it is split, so 59.6 s becomes 60 and reads 1:00, not 0:60. Negative times
    // count as zero.
    const long total = std::lround(std::max(0.0, seconds));
    char buffer[32];
    // 3725 s gives 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, printed as 1:02:05.
    if (total >= 3600)
        std::snprintf(buffer, sizeof buffer, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%ld:%02ld", total / 60, total % 60);
    return buffer;
}

}  // namespace orvanta
