#pragma once
// A selector that steps through a list of values instead of dropping a list down (the time-warp
// selector is one): its label reads "<translated label> <current item>", Add() steps to the next
// item and wraps round, InAdd() steps either way and stops at the first item going down.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Text;
}

namespace orvanta {

class DropNotDown : public engine::Component {
public:
    // The label; its object name is the translation key of the words before the item.
    engine::Ref<engine::ui::Text> text;
    std::vector<std::string> Items;
    int value = 0;  // index into Items
    // The translated words before the item, read 0.2 seconds after the selector starts (once the
    // translation table has been loaded).
    std::string basetext;

    // The next item, wrapping from the last to the first.
    void Add();
    // ta > 0: as Add; ta < 0: the previous item, stopping at the first; ta = 0: nothing.
    void InAdd(float ta);

    void Start() override;
    void Update() override;

private:
    engine::Routine ReadBaseText();
};

}  // namespace orvanta
