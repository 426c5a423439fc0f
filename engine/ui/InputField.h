#pragma once
// A text box the player types into: pressing it starts editing (it becomes the selected object),
// typed text arrives through Input::inputString (SDL text input: any language, backspace "\b",
// return "\n"), the arrow keys, Home, End and Delete move and delete, Shift extends the selection
// and Ctrl+A selects everything. Return ends a single-line edit, Escape ends it restoring the
// text it started with; pressing elsewhere ends it too. Ending an edit tells onEndEdit.
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Graphic;
class Text;

class InputField final : public Selectable, public IBeginDragHandler, public IDragHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Password };
    enum class LineType { SingleLine, MultiLine };

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the character limit and, for number fields, to what the content type accepts.
    void setText(const std::string& text) { SetText(text, true); }
    void SetTextWithoutNotify(const std::string& text) { SetText(text, false); }

    // Characters (not bytes) the text may hold; 0 for no limit.
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int limit);
    ContentType contentType() const { return contentType_; }
    void setContentType(ContentType type);
    LineType lineType() const { return lineType_; }
    void setLineType(LineType type) { lineType_ = type; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on) { readOnly_ = on; }

    // The text element that shows the text, and the element shown while the text is empty.
    Text* textComponent() const;
    void setTextComponent(Text* text);
    Graphic* placeholder() const;
    void setPlaceholder(Graphic* placeholder);

    Color caretColor = Color(50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f);
    Color selectionColor = Color(168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f);
    float caretBlinkRate = 0.85f;  // blinks per second; 0 keeps the caret on
    float caretWidth = 1.0f;       // interface units

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Caret and selection as character indices (0 .. number of characters).
    int caretPosition() const { return focus_; }
    void setCaretPosition(int index);
    int selectionAnchorPosition() const { return anchor_; }
    int selectionFocusPosition() const { return focus_; }
    void SetSelection(int anchor, int focus);
    std::string selectedText() const;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnBeginDrag(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Start() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    friend class InputCaret;
    void SetText(const std::string& text, bool notify);
    // Replaces the selection with the characters (each checked against the content type and
    // the limit); false when nothing changed.
    bool Insert(const std::u32string& characters);
    bool DeleteSelection();
    void ProcessKeys();
    void MoveCaret(int to, bool extend);
    int NextStop(int from, int direction);
    int CharacterAt(Vector2 screenPosition);
    // Whether c may go in at `at` of the characters.
    bool Accepts(const std::u32string& characters, char32_t c, int at) const;
    std::u32string characters() const;
    void Store(const std::u32string& characters, bool notify);
    void EnsureCaret();
    void ShowText();
    int length() const;

    std::string text_;
    std::string textAtActivation_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    bool readOnly_ = false;
    bool focused_ = false;
    int anchor_ = 0;
    int focus_ = 0;
    double blinkStart_ = 0.0;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    Ref<GameObject> caretObject_;
};

}  // namespace engine::ui
