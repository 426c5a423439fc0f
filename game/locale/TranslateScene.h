#pragma once
// Translates the scene when it starts: placed on any object of a scene, it runs TranslateGame of
// the translation component on "SceneController".
#include "engine/core/Component.h"

namespace orvanta {

class TranslateScene : public engine::Component {
public:
    void Start() override;
};

}  // namespace orvanta
