#pragma once
// A pop-up that belongs to the very first run only: when its object starts in a process whose
// first-run test found a settings profile (GameFolders::firstTimeInGame false), it removes itself.
#include "engine/core/Component.h"

namespace orvanta {

class FirstTimePopup : public engine::Component {
public:
    void Start() override;
};

}  // namespace orvanta
