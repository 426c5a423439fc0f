#pragma once
// The mission panel of the title menu: the name and description of the current mission (from
// the world file, mission 1 without one), a tutorial button where the mission has a page, and
// nothing at all once the seven missions are done.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace orvanta {

class MissionDisplayer : public engine::Component {
public:
    engine::Ref<engine::ui::Text> NameText;
    engine::Ref<engine::ui::Text> DescriptionText;
    engine::Ref<engine::GameObject> TutorialButton;
    // The tutorial page of mission N at index N - 1.
    std::vector<std::string> TutorialsURLs;

    // The mission shown, from 1.
    int shownMission() const { return mission_; }

    void Start() override;
    // Opens the shown mission's tutorial page with the link opener on this object.
    void LoadURL();

private:
    int mission_ = 1;
};

}  // namespace orvanta
