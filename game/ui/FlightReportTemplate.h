#pragma once
// The interface assets of the scene flow, drawn by the game's own code.
//
// Flight report "MissionReview": a window like the generic one (MessageTemplates.h), wider, with
// the picture "Picture" of how the flight ended on the left, the mission panel "Mission" (its
// number in a disc, its name, the marks "Success" and "Failure") on the right, the description
// under them, and along the foot "MainButton", "LaunchAgainButton" and "LoadQuicksaveButton"
// (ButtonClick, ButtonClick2, ButtonClick3 of its TemplateWindow); "CloseButton" in the corner.
//
// Loading screen "LoadingScreen": a picture over the whole screen and a progress bar
// ("ProgressBar/Fill", a filled image) along its foot; hidden until a load shows it.
#include "engine/core/Template.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
}

namespace orvanta {

engine::Template MakeMissionReviewTemplate();

struct LoadingScreen {
    engine::GameObject* screen = nullptr;
    engine::ui::Image* picture = nullptr;
    engine::ui::Image* bar = nullptr;
};
// Built last on the canvas so it covers everything else.
LoadingScreen MakeLoadingScreen(engine::GameObject& canvas);

}  // namespace orvanta
