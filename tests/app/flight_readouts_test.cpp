// The read-outs at the upper left of "Launch", on the real scene: the rows under the altitude stack
// without gaps, the panel ends under the last one, the gauges hang under the panel, and no two
// texts of the read-outs and gauges cover each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/control/FlightDisplay.h"
#include "game/flight/RocketManagement.h"
#include "game/vehicle/Part.h"
#include "tests/app/LaunchedGame.h"

namespace orvanta {
namespace {

bool Shown(const engine::GameObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

// Every shown, non-empty text under the object.
void CollectTexts(const engine::GameObject& root, std::vector<const engine::ui::Text*>& out) {
    for (const engine::ui::Text* text : root.GetComponentsInChildren<engine::ui::Text>())
        if (Shown(text->gameObject()) && !text->text().empty()) out.push_back(text);
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

class FlightReadouts : public LaunchedGame {
protected:
    engine::Rect ScreenRect(const char* name) {
        engine::GameObject* o = world.Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<engine::ui::RectTransform>()->screenRect() : engine::Rect();
    }
};

TEST_F(FlightReadouts, RowsStackUnderTheAltitudeTheGaugesHangUnderThePanelAndNoTextsCoverEachOther) {
    ASSERT_NE(RocketManagement::RocketFocused.get(), nullptr);
    engine::GameObject* panel = world.Find("Telemetry");
    engine::GameObject* gauges = world.Find("Gauges");
    ASSERT_TRUE(panel && gauges);

    // On the pad: the state row names the state and the body, right under the altitude; the
    // apsis rows are hidden and leave no gap.
    const engine::GameObject* state = world.Find("StateRow");
    ASSERT_TRUE(state && Shown(*state));
    EXPECT_EQ(world.Find("StateText")->GetComponent<engine::ui::Text>()->text(), "Landed on Earth");
    const engine::Rect altitude = ScreenRect("AltitudeBlock"), stateRow = ScreenRect("StateRow");
    EXPECT_NEAR(altitude.yMin() - stateRow.yMax(), 4.0f, 1.0f);

    // The hottest part hot enough for the heat gauge: its name under the bar must not run into
    // the delta-v line, and the panel ends just above the gauges whatever it holds.
    for (Part* p : RocketManagement::RocketFocused->GetComponentsInChildren<Part>()) p->temperature = 0.8f * p->maximumTemperature;
    Step(20);
    const engine::Rect panelRect = ScreenRect("Telemetry");
    EXPECT_LE(panelRect.yMin(), stateRow.yMin());
    EXPECT_NEAR(panelRect.yMin() - ScreenRect("Gauges").yMax(), 12.0f, 1.0f);

    std::vector<const engine::ui::Text*> texts;
    CollectTexts(*panel, texts);
    CollectTexts(*gauges, texts);
    ASSERT_GE(texts.size(), 8u);
    bool heatNamed = false;
    for (const engine::ui::Text* t : texts) heatNamed = heatNamed || t->gameObject().name() == "Percent";
    EXPECT_TRUE(heatNamed) << "the heat gauge did not show";
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(Overlap(texts[i]->rectTransform().screenRect(), texts[j]->rectTransform().screenRect()))
                << "\"" << texts[i]->text() << "\" covers \"" << texts[j]->text() << "\"";
}

}  // namespace
}  // namespace orvanta
