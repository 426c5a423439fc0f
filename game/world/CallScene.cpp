/*
 * Puts short messages and windows on the screen for callers that hold no scene object. The public
 * functions turn translation keys into text, FindTarget looks up the scene's CallScene and the
 * parent object by name, and the copy is made from the templates stored in that CallScene. A fade
 * text replaces its predecessors, while windows pile up. UseMessageTemplates, or other scene
 * set-up, must have filled the templates before the first message, which otherwise ends as a log
 * entry.
 */
#include "game/world/CallScene.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/locale/TranslationManager.h"
#include "game/ui/InterfaceColors.h"
#include "game/ui/MessageTemplates.h"
#include "game/ui/TemplateWindow.h"

namespace orvanta {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Log;

// Names are matched exactly, case included: "red" gives white, as an empty name does.
Color TitleColor(std::string_view name) {
    if (name == "Red") return colors::kTitleRed;
    if (name == "Blue") return colors::kAccentBlue;
    return Color::white();
}

// The scene's CallScene and the object a message goes under; null (logged, with the message) when
// the scene lacks either.
struct MessageTarget {
    // Both pointers are set or both are null, so callers test only this one.
    CallScene* callScene = nullptr;
    GameObject* parent = nullptr;
};

// The world is looked up at each call, so nothing is remembered across a scene change. The message
// is used only for the log entries.
MessageTarget FindTarget(const char* parentName, const std::string& message) {
    engine::World* world = engine::World::currentOrNull();
    GameObject* controller = world ? world->Find("SceneController") : nullptr;
    CallScene* callScene = controller ? controller->GetComponent<CallScene>() : nullptr;
    if (!callScene) {
        Log::Error("CallScene: " + message + " not shown: the scene has no \"SceneController\" with a CallScene");
        return {};
    }
    GameObject* parent = world->Find(parentName);
    if (!parent) {
        Log::Error("CallScene: " + message + " not shown: the scene has no \"" + parentName + "\"");
        return {};
    }
    return {callScene, parent};
}

// Puts a fresh copy at the parent's origin.
void AtParentOrigin(GameObject& copy) {
    copy.transform().setLocalPosition(engine::Vector3::zero());
    if (auto* rect = copy.GetComponent<engine::ui::RectTransform>()) rect->setLocalPosition({0.0f, 0.0f});
}

void SetWindowText(const engine::Ref<engine::ui::Text>& text, const GameObject& window, const char* which,
                   std::string value) {
    // The text is moved only when there is an element to take it, so the warning can still quote
    // it. A missing element costs its line, not the window.
    if (engine::ui::Text* t = text.get()) t->setText(std::move(value));
    else Log::Warning("CallScene: window \"" + window.name() + "\" has no " + which + " text to show \"" + value + "\"");
}

}  // namespace

GameObject* CallScene::ShowFadeText(std::string text, bool checkMark) {
    const MessageTarget target = FindTarget("FadeTexts", "fade text \"" + text + "\"");
    if (!target.callScene) return nullptr;
    if (!target.callScene->TextTemplate) {
        Log::Error("CallScene: fade text \"" + text + "\" not shown: the scene's CallScene has no TextTemplate");
        return nullptr;
    }
    // Only one fade text at a time: the old ones go at once (hidden now, removed at the end of
    // the frame), so a second text in the same frame is the only one drawn.
    std::vector<engine::Transform*> old = target.parent->transform().children();
    // The loop runs over its own list, so it does not depend on what happens to the parent's
    // children meanwhile.
    for (engine::Transform* child : old) {
        child->gameObject().SetActive(false);
        target.parent->world().Destroy(child->gameObject());
    }
    GameObject& copy = target.callScene->TextTemplate.Instantiate(&target.parent->transform());
    AtParentOrigin(copy);
    auto* label = copy.GetComponent<engine::ui::Text>();
    if (!label) {
        Log::Error("CallScene: the fade-text template \"" + copy.name() + "\" has no text for \"" + text + "\"");
        return &copy;
    }
    // The text is moved out here, so messages after this point must not quote it; the one below
    // names the template instead.
    label->setText(std::move(text));
    if (checkMark) {
        // The count is checked first because a template without children has no child 0 to ask
        // for. The text shows either way; only the mark is lost.
        engine::ui::Image* mark = copy.transform().childCount() > 0
                                      ? copy.transform().GetChild(0).gameObject().GetComponent<engine::ui::Image>()
                                      : nullptr;
        if (mark) {
            mark->setSprite(target.callScene->CheckmarkSprite);
            mark->setColor(colors::kCheckMarkGreen);
            PlaceCheckMark(*label);
        } else {
            Log::Warning("CallScene: the fade-text template \"" + copy.name() +
                         "\" has no image as its first child; the check mark is not shown");
        }
    }
    return &copy;
}

GameObject* CallScene::GenerateFadeText(std::string_view textid) {
    return ShowFadeText(TranslationManager::Text(textid), false);
}

GameObject* CallScene::GenerateFadeTextCheckMark(std::string_view textid) {
    return ShowFadeText(TranslationManager::Text(textid), true);
}

// Each key is translated by itself before joining, since the joined string would be looked up as a
// key of its own. With the translations "Fuel" and "empty" the line reads "Fuel empty".
GameObject* CallScene::GenerateFadeText2(std::string_view textid1, std::string_view textid2) {
    return ShowFadeText(TranslationManager::Text(textid1) + " " + TranslationManager::Text(textid2), false);
}

GameObject* CallScene::GenerateFadeText3(std::string_view textid1, std::string_view textid2, std::string_view textid3) {
    return ShowFadeText(TranslationManager::Text(textid1) + " " + TranslationManager::Text(textid2) + " " +
                            TranslationManager::Text(textid3),
                        false);
}

TemplateWindow* CallScene::GenerateWindow(std::string_view windowname, std::string_view windownamecolor,
                                          std::string_view titleid, std::string_view descriptionid, int function) {
    const std::string what = "window \"" + std::string(titleid) + "\"";
    const MessageTarget target = FindTarget("GameWindows", what);
    if (!target.callScene) return nullptr;
    if (!target.callScene->WindowTemplate) {
        Log::Error("CallScene: " + what + " not shown: the scene's CallScene has no WindowTemplate");
        return nullptr;
    }
    // Windows stack: the new one goes last, drawn over the others.
    GameObject& copy = target.callScene->WindowTemplate.Instantiate(&target.parent->transform());
    auto* window = copy.GetComponent<TemplateWindow>();
    if (!window) {
        Log::Error("CallScene: " + what + " not shown: the window template \"" + copy.name() +
                   "\" has no TemplateWindow");
        // Without a TemplateWindow the copy could get neither texts nor a function, so it is
        // removed instead of being left on screen.
        copy.world().Destroy(copy);
        return nullptr;
    }
    // The main button's label below follows from the same number: 2, passed by
    // GenerateDeleteCurrentCraftWindow, gives "window.confirm", while 0 gives "window.close".
    window->windowFunction = function;
    SetWindowText(window->TitleText, copy, "title", TranslationManager::Text(windowname));
    if (engine::ui::Text* title = window->TitleText.get()) title->setColor(TitleColor(windownamecolor));
    SetWindowText(window->HeadingText, copy, "heading", TranslationManager::Text(titleid));
    SetWindowText(window->DescriptionText, copy, "description", TranslationManager::Text(descriptionid));
    SetWindowText(window->ButtonText, copy, "main button",
                  TranslationManager::Text(function != 0 ? "window.confirm" : "window.close"));
    return window;
}

// Assigning replaces whatever the CallScene held before, so a scene with templates of its own must
// set them after this call.
void UseMessageTemplates(CallScene& callScene) {
    callScene.TextTemplate = MakeFadeTextTemplate();
    callScene.WindowTemplate = MakeWindowTemplate();
    callScene.CheckmarkSprite = CheckmarkSprite();
}

}  // namespace orvanta
