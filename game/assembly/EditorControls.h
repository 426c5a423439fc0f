#pragma once
// The assembly building's own controls around the editor (ConstructionHandler): the catalogue
// buttons and panel with its tabs, the symmetry and subdivision switches, the tool bar and the
// trash can.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventData.h"

namespace engine {
class AudioSource;
class Material;
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
}

namespace orvanta {

class PartsList;


// A catalogue button: pressing it makes its entry the one waiting to be placed; releasing it
// before the part was dragged out puts the wait off again (NextInstantiate -2).
class PInstantiate : public engine::Component, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
public:
    int32_t Part = -1;  // catalogue index; negative buttons do nothing

    void OnPointerDown(const engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(const engine::ui::PointerEventData& eventData) override;
};

// The catalogue panel. Grid k of ItemsGrid is tab k - 1: the first lists the basic parts, grid k
// (k >= 1) the entries of category k - 1. ChangePartsGrid holds one tab button per grid.
class ChangePartSelection : public engine::Component {
public:
    static constexpr engine::Color kTabColour{0.29f, 0.29f, 0.29f, 1.0f};
    static constexpr engine::Color kCurrentTabColour{0.0f, 0.47f, 0.82f, 1.0f};
    // The sibling index of the pressed button of the shown grid; -2 when none.
    static inline int32_t ItemSelectedID = -2;

    std::shared_ptr<const PartsList> PL;
    std::vector<engine::Ref<engine::GameObject>> ItemsGrid;
    std::vector<engine::Ref<engine::GameObject>> ChangePartsGrid;
    engine::Ref<engine::GameObject> TargetPart;
    int32_t SGP = 0;
    engine::Ref<engine::GameObject> Background;
    engine::Ref<engine::GameObject> ItemSelected;
    engine::Ref<engine::AudioSource> sound;

    // Fills every grid with its buttons (an icon each, named after the template).
    void BuildButtons();
    void SelectGridPart(int32_t index);
    void LayOut();

    void Start() override;
    void Update() override;

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(ItemSelectedID);
};

// The symmetry switch: 1 to 6 copies round the axis, one icon per count.
class SimmetryMode : public engine::Component {
public:
    static inline int32_t SImagesInt = 0;        // 0 .. 5
    static inline int32_t SimmetryQuantity = 1;  // 1 .. 6
    std::vector<engine::Sprite> simmetryIcons;
    engine::Ref<engine::ui::Image> icon;

    void ChangeSimmetry();
    void Start() override;

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(SImagesInt, SimmetryQuantity);
};

// The face-subdivision switch: 1 to 5 cells per face side; its icon is an n x n chequer.
class SubdivisionMode : public engine::Component {
public:
    static inline int32_t SImagesInt = 0;        // 0 .. 4
    static inline int32_t SimmetryQuantity = 1;  // 1 .. 5
    engine::Ref<engine::ui::Image> icon;

    void ChangeSimmetry();
    void SwitchSimmetry(int32_t index);
    // The icon of n cells: one white pixel for 1, else pixel (j, i) grey (i + j) / (2n - 2).
    static engine::Sprite Icon(int32_t n);
    void Start() override;

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(SImagesInt, SimmetryQuantity);
};

// The tool bar: one button per tool in tool order, and the highlight over the current one.
class SelectTool : public engine::Component {
public:
    engine::Ref<engine::GameObject> ToolsTransform;
    engine::Ref<engine::GameObject> Selector;
    int32_t TargetInt = 1;

    void SetTarget(int32_t index);
    void Start() override;
};

// The trash can shown while a part is dragged: the pointer over it opens its lid, releasing a
// part on it deletes the part.
class TrashCanRAU : public engine::Component,
                    public engine::ui::IPointerEnterHandler,
                    public engine::ui::IPointerExitHandler,
                    public engine::ui::IPointerUpHandler {
public:
    float defaultSize = 1.0f, pressedSize = 1.3f;
    float defaultZAngle = 0.0f, pressedZAngle = 45.0f;  // degrees
    float time = 0.1f;                                  // s of smoothing
    engine::Ref<engine::GameObject> ScaleTransform, TrashTamp;
    engine::Ref<engine::AudioSource> sound;

    void OnPointerEnter(const engine::ui::PointerEventData& eventData) override;
    void OnPointerExit(const engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(const engine::ui::PointerEventData& eventData) override;
    void Swipe(int32_t index);
    void OnEnable() override;
    void Update() override;

private:
    void Check();
    void SetTargets(bool pressed);
    float targetSize_ = 1.0f, targetAngle_ = 0.0f, sizeVelocity_ = 0.0f, angleVelocity_ = 0.0f, angle_ = 0.0f;
};

}  // namespace orvanta

namespace orvanta {

// The window that offers the control parts when the assembly area is empty at start: one
// button per catalogue entry of category 0. It closes at once when the area holds parts.
class FirstPartWindow : public engine::Component {
public:
    static constexpr engine::Vector3 kFirstPartPosition{0.0f, 45.0f, 0.0f};  // m, world
    std::shared_ptr<const PartsList> partsList;
    std::shared_ptr<const engine::Material> highlightMaterial;
    engine::Ref<engine::GameObject> Buttons;  // the buttons go under it
    engine::Ref<engine::AudioSource> sound;

    // Builds the catalogue entry as the vehicle's first part and closes the window.
    void PlaceFirstPart(int32_t index);
    void Start() override;
};

}  // namespace orvanta
