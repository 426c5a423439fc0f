#pragma once
// The stage panel of the assembly building: the main vehicle's stages in the order the stage
// button will fire them (see game/flight/StagePlan.h), each with its masses at ignition and
// burn-out, delta-v, thrust-to-weight at the chosen body's surface and at g0, and burn time, then
// the total. It follows the vehicle every frame, so adding, moving, piping, resizing or removing
// a part shows at once. The body button cycles through the solar system's bodies (the home planet
// first).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace orvanta {

struct StagePlan;

class StagePanel : public engine::Component {
public:
    static constexpr int kRows = 8;  // stages shown; more are summed up in the last line
    // The layout, in pixels: the rows start below the title and the column headers, one row per
    // stage, the total under them.
    static constexpr float kRowsTop = 62.0f, kRowHeight = 24.0f, kTotalHeight = 40.0f;
    // One text per column of each row, filled from the top; set up by the scene.
    struct Row {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::ui::Text> stage, mass, deltaV, twrSurface, twrVacuum, burn;
    };
    std::vector<Row> Rows;
    engine::Ref<engine::ui::Text> BodyText;      // the chosen body's name
    engine::Ref<engine::ui::Text> SurfaceHeader; // the surface ratio's column, in the player's language
    engine::Ref<engine::ui::Text> TotalText;     // total delta-v and burn time
    engine::Ref<engine::ui::Text> EmptyText;     // shown when nothing is staged

    void Start() override;
    void Update() override;
    // The next body of the solar system (after the last, the first again).
    void NextBody();
    const std::string& BodyName() const { return body_; }

    // The numbers as the panel shows them: mass in tonnes, speed in m/s, ratios with two decimals,
    // times as m:ss (h:mm:ss past an hour).
    static std::string MassText(double kg, bool unit = true);
    static std::string SpeedText(double metresPerSecond);
    static std::string RatioText(double ratio);
    static std::string TimeText(double seconds);

private:
    void Show(const StagePlan& plan);
    std::string body_;
    double gravity_ = 0;
};

}  // namespace orvanta
