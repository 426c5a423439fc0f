#pragma once
// The component on every window the game opens (CallScene::GenerateWindow): which job its buttons
// do, and the texts the window shows.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

namespace orvanta {

class TemplateWindow : public engine::Component {
public:
    // What the buttons do. 0: an information window, whose main button only closes it.
    int windowFunction = 0;

    // The window's texts, set by its template.
    engine::Ref<engine::ui::Text> TitleText;
    engine::Ref<engine::ui::Text> HeadingText;
    engine::Ref<engine::ui::Text> DescriptionText;
    engine::Ref<engine::ui::Text> ButtonText;  // the main button's label

    // The main button: plays the click sound, then does the window's job (0: closes it). A
    // function this window cannot do is logged and the window stays open.
    void ButtonClick();
    // The close button: plays the click sound and removes the window.
    void Deactivate();

    // The interface click: the audio source on the object "UI", when the scene has one.
    static void PlayClickSound();

private:
    void Close();
};

}  // namespace orvanta
