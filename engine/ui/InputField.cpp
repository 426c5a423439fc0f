/*
 * Edits text from keys, typed characters and the pointer, and shows it in a Text with a caret
 * object beside it. The text is stored as UTF-8, while anchor and focus are code point indices
 * into its decoded form: equal, they are a caret; different, a selection. Each frame Update
 * handles keys, then typed characters, and edits go through Store, which refreshes the display
 * before telling listeners. Being selected starts editing; deselecting, disabling, losing
 * interactability, Escape, or Enter in a single-line field ends it.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/text/Unicode.h"

namespace engine::ui {

// Draws the caret (or the selection) of its input field over the field's text rectangle. It sits
// on an object "Caret" next to the text, made by the field.
class InputCaret final : public Graphic {
public:
    Ref<InputField> field;

    // The caret object must not take the pointer from the field it lies over.
    InputCaret() { setRaycastTarget(false); }

    void Populate(UIDrawContext& context) override {
        InputField* f = field.get();
        Text* text = f ? f->textComponent() : nullptr;
        if (!f || !text || !f->focused_) return;
        const TextGenerator& layout = text->CurrentLayout();
        const auto& stops = layout.caretStops();
        if (stops.empty()) return;
        const Rect& r = context.rect();
        // Stops and lines are measured from the top left corner of the text, so both selection and
        // caret are offset from there.
        const Vector2 origin(r.xMin(), r.yMax());
        const int last = static_cast<int>(stops.size()) - 1;
        // The indices are clamped to the stops of the current layout, so an index past its end
        // cannot read outside the array.
        const int from = std::clamp(std::min(f->anchor_, f->focus_), 0, last);
        const int to = std::clamp(std::max(f->anchor_, f->focus_), 0, last);
        if (from != to) {
            for (const TextLine& line : layout.lines()) {
                // Only visible lines that overlap the half-open range from..to get a rectangle.
                if (!line.visible || line.endCharacter <= from || line.firstCharacter >= to) continue;
                const int a = std::max(from, line.firstCharacter);
                const float x0 = stops[static_cast<size_t>(a)].x;
                const float lineEnd = stops[static_cast<size_t>(line.firstCharacter)].x + line.width;
                const bool endsHere = to < line.endCharacter || to == last;
                // The highlight stops at the selection's end only on the line that holds that
                // stop; earlier lines are filled to their end. With 1 to 6 selected and a second
                // line starting at 4, the first line runs from stop 1 to its end and the second
                // from stop 4 to stop 6. Comparing the stops' lines matters when the last stop
                // lies on another line than this one.
                const float x1 = endsHere && stops[static_cast<size_t>(to)].line == stops[static_cast<size_t>(a)].line
                                     ? stops[static_cast<size_t>(to)].x
                                     : lineEnd;
                context.AddQuad(nullptr, Rect(origin.x + x0, origin.y + line.top - line.height, x1 - x0, line.height),
                                Rect(0, 0, 1, 1), f->selectionColor * tintColor());
            }
            return;
        }
        if (f->caretBlinkRate > 0.0f) {
            const double period = 1.0 / f->caretBlinkRate;
            // Shown for the first half of each period: a rate of 2 gives 0.25 s on and 0.25 s off.
            // A rate of 0 or less keeps the caret steady.
            if (std::fmod(Time::unscaledTime() - f->blinkStart_, period) >= period * 0.5) return;
        }
        const TextCaretStop& stop = stops[static_cast<size_t>(from)];
        if (stop.line < 0 || stop.line >= static_cast<int>(layout.lines().size())) return;
        const TextLine& line = layout.lines()[static_cast<size_t>(stop.line)];
        if (!line.visible) return;
        context.AddQuad(nullptr,
                        Rect(origin.x + stop.x - f->caretWidth * 0.5f, origin.y + line.top - line.height, f->caretWidth,
                             line.height),
                        Rect(0, 0, 1, 1), f->caretColor * tintColor());
    }
};

namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

Text* InputField::textComponent() const { return textComponent_.get(); }
Graphic* InputField::placeholder() const { return placeholder_.get(); }

void InputField::setTextComponent(Text* text) {
    textComponent_ = text;
    // The old caret was made beside the old text, and EnsureCaret does nothing while one exists,
    // so it has to go first.
    if (caretObject_) {
        world().Destroy(*caretObject_);
        caretObject_ = nullptr;
    }
    EnsureCaret();
    ShowText();
}

void InputField::setPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    ShowText();
}

void InputField::setCharacterLimit(int limit) {
    // 0 means no limit, and negative values become 0. The present text then passes through SetText
    // again, which cuts it to the new limit.
    characterLimit_ = std::max(0, limit);
    SetText(text_, true);
}

void InputField::setContentType(ContentType type) {
    contentType_ = type;
    // Drops the characters the new type does not accept, telling listeners if the text changes.
    SetText(text_, true);
}

std::u32string InputField::characters() const {
    std::u32string out;
    std::vector<uint32_t> offsets;
    text::DecodeUtf8(text_, out, offsets);
    return out;
}

int InputField::length() const { return static_cast<int>(characters().size()); }

// Tells whether c may enter chars at index at. Callers pass the text as built so far, so each
// answer takes the characters already accepted into account.
bool InputField::Accepts(const std::u32string& chars, char32_t c, int at) const {
    // Control characters are refused, tab included; only a newline passes, and only in a
    // multi-line field.
    if (c < 0x20 && !(c == U'\n' && lineType_ == LineType::MultiLine)) return false;
    if (c == 0x7F) return false;
    if (contentType_ == ContentType::Standard || contentType_ == ContentType::Password) return true;
    if (at == 0 && !chars.empty() && chars[0] == U'-') return false;  // nothing goes before the sign
    if (IsDigit(c)) return true;
    if (c == U'-') return at == 0;
    // One decimal point at most: "1.2.3" given to SetText becomes "1.23".
    return c == U'.' && contentType_ == ContentType::DecimalNumber && chars.find(U'.') == std::u32string::npos;
}

void InputField::SetText(const std::string& value, bool notify) {
    std::u32string in, out;
    std::vector<uint32_t> offsets;
    text::DecodeUtf8(value, in, offsets);
    for (char32_t c : in) {
        if (characterLimit_ > 0 && static_cast<int>(out.size()) >= characterLimit_) break;
        if (Accepts(out, c, static_cast<int>(out.size()))) out.push_back(c);
    }
    Store(out, notify);
    // The caret and selection stay where they were, pulled back only if the new text is shorter.
    anchor_ = std::min(anchor_, static_cast<int>(out.size()));
    focus_ = std::min(focus_, static_cast<int>(out.size()));
}

void InputField::Store(const std::u32string& chars, bool notify) {
    std::string utf8;
    for (char32_t c : chars) text::AppendUtf8(c, utf8);
    // Unchanged text stops here, so listeners hear only of real changes.
    if (utf8 == text_) return;
    text_ = std::move(utf8);
    // The display is refreshed before the listeners run, so they find the Text and placeholder up
    // to date.
    ShowText();
    if (notify) onValueChanged.Invoke(text_);
}

bool InputField::DeleteSelection() {
    // False means nothing was selected; Delete and Backspace then remove a single step instead.
    if (anchor_ == focus_) return false;
    std::u32string chars = characters();
    const int from = std::min(anchor_, focus_), to = std::max(anchor_, focus_);
    chars.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    // Collapsed before Store, because listeners called from there may read the selection and its
    // old end may lie past the text.
    anchor_ = focus_ = from;
    Store(chars, true);
    return true;
}

bool InputField::Insert(const std::u32string& typed) {
    std::u32string chars = characters();
    const int from = std::min(anchor_, focus_), to = std::max(anchor_, focus_);
    // The selection goes before the limit is checked, so replaced characters free their room. With
    // a limit of 5, "hello" with two characters selected takes the first two of "xyz".
    chars.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    int at = from;
    // Removing a selection counts as a change even if every typed character is refused.
    bool changed = to != from;
    for (char32_t c : typed) {
        if (characterLimit_ > 0 && static_cast<int>(chars.size()) >= characterLimit_) break;
        if (!Accepts(chars, c, at)) continue;
        chars.insert(chars.begin() + at, c);
        ++at;
        changed = true;
    }
    // Set before Store, so a caret that a listener moves is not overwritten afterwards.
    anchor_ = focus_ = at;
    if (changed) Store(chars, true);
    return changed;
}

void InputField::setCaretPosition(int index) { SetSelection(index, index); }

void InputField::SetSelection(int anchor, int focus) {
    const int n = length();
    anchor_ = std::clamp(anchor, 0, n);
    focus_ = std::clamp(focus, 0, n);
    // Restarting the blink shows the caret at once after it moves.
    blinkStart_ = Time::unscaledTime();
}

std::string InputField::selectedText() const {
    const std::u32string chars = characters();
    const int from = std::min(anchor_, focus_), to = std::max(anchor_, focus_);
    std::string out;
    for (int i = from; i < to && i < static_cast<int>(chars.size()); ++i) text::AppendUtf8(chars[static_cast<size_t>(i)], out);
    return out;
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    // Kept so that Escape can bring it back.
    textAtActivation_ = text_;
    const int n = length();
    anchor_ = focus_ = n;
    blinkStart_ = Time::unscaledTime();
    // focused_ is already true here, so an OnSelect caused by this call returns at the guard above
    // instead of starting again. A field that is already the selected object is not selected
    // twice.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != &gameObject())
        es->SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so a listener that deselects or disables the field does
    // not raise onEndEdit again.
    focused_ = false;
    anchor_ = focus_;
    onEndEdit.Invoke(text_);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
    Selectable::OnDeselect();
}

// One caret step in the given direction (-1 or 1), passing over stops the layout marks as not
// valid. If stop 3 is not valid, a step right from 2 gives 4. Without a text component it moves by
// one code point.
int InputField::NextStop(int from, int direction) {
    Text* t = textComponent_.get();
    const int n = length();
    int i = std::clamp(from + direction, 0, n);
    if (!t) return i;
    const auto& stops = t->CurrentLayout().caretStops();
    while (i > 0 && i < n && i < static_cast<int>(stops.size()) && !stops[static_cast<size_t>(i)].valid) i += direction;
    return std::clamp(i, 0, n);
}

int InputField::CharacterAt(Vector2 screenPosition) {
    Text* t = textComponent_.get();
    if (!t) return length();
    Vector2 local;
    // A point that cannot be mapped into the text's plane leaves the caret where it is.
    if (!t->rectTransform().ScreenPointToLocalPoint(screenPosition, local)) return focus_;
    return std::clamp(t->CurrentLayout().CharacterIndexAt(local - t->RectTopLeft()), 0, length());
}

void InputField::MoveCaret(int to, bool extend) {
    focus_ = std::clamp(to, 0, length());
    // With extend the anchor stays, so the selection grows or shrinks from its fixed end.
    if (!extend) anchor_ = focus_;
    blinkStart_ = Time::unscaledTime();
}

void InputField::OnPointerDown(const PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsInteractable()) return;
    Selectable::OnPointerDown(eventData);  // selects the field, which starts editing
    if (!focused_) return;
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    // Starting to edit puts the caret at the end, so the move to the pressed character has to come
    // after it.
    MoveCaret(CharacterAt(eventData.position), shift);
}

void InputField::OnBeginDrag(const PointerEventData& eventData) {
    // The anchor stays where the press left it while the focus follows the pointer.
    if (focused_ && eventData.button == InputButton::Left) MoveCaret(CharacterAt(eventData.position), true);
}

void InputField::OnDrag(const PointerEventData& eventData) {
    if (focused_ && eventData.button == InputButton::Left) MoveCaret(CharacterAt(eventData.position), true);
}

void InputField::ProcessKeys() {
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    const bool control = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    const int n = length();
    if (control && Input::GetKeyDown(KeyCode::A)) {
        anchor_ = 0;
        focus_ = n;
    }
    if (Input::GetKeyDown(KeyCode::LeftArrow)) {
        // A plain arrow first collapses a selection to its side: with 2 to 5 selected, Left goes
        // to 2 and Right to 5. Shift moves the focus and keeps the anchor.
        if (anchor_ != focus_ && !shift) MoveCaret(std::min(anchor_, focus_), false);
        else MoveCaret(NextStop(focus_, -1), shift);
    }
    if (Input::GetKeyDown(KeyCode::RightArrow)) {
        if (anchor_ != focus_ && !shift) MoveCaret(std::max(anchor_, focus_), false);
        else MoveCaret(NextStop(focus_, 1), shift);
    }
    if (Input::GetKeyDown(KeyCode::Home)) MoveCaret(0, shift);
    if (Input::GetKeyDown(KeyCode::End)) MoveCaret(n, shift);
    // The order of the tests matters: a read-only field deletes nothing, and DeleteSelection does
    // its work here, so the single step is removed only if nothing was selected.
    if (!readOnly_ && Input::GetKeyDown(KeyCode::Delete) && !DeleteSelection() && focus_ < n) {
        std::u32string chars = characters();
        // Delete removes everything up to the next valid stop, which can be several code points,
        // whereas Backspace takes one.
        const int end = NextStop(focus_, 1);
        chars.erase(static_cast<size_t>(focus_), static_cast<size_t>(end - focus_));
        anchor_ = focus_;
        Store(chars, true);
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // The old text returns before editing ends, so onEndEdit receives the restored text.
        SetText(textAtActivation_, true);
        DeactivateInputField();
    }
}

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    ProcessKeys();
    // Escape may have ended editing in ProcessKeys; characters typed in the same frame are then
    // dropped.
    if (!focused_) return;
    const std::string& typed = Input::inputString();
    if (typed.empty()) return;
    std::u32string chars;
    std::vector<uint32_t> offsets;
    text::DecodeUtf8(typed, chars, offsets);
    std::u32string pending;
    // A run of ordinary characters goes in as one Insert, with one change notice. Flushing before
    // each special character keeps the typed order: "ab", Backspace, "c" gives "ac".
    auto flush = [&] {
        if (!pending.empty() && !readOnly_) Insert(pending);
        pending.clear();
    };
    for (char32_t c : chars) {
        if (c == U'\b') {
            flush();
            if (!readOnly_ && !DeleteSelection() && focus_ > 0) {
                // One character back: a vowel sign goes before its consonant does.
                std::u32string all = characters();
                all.erase(static_cast<size_t>(focus_ - 1), 1);
                anchor_ = focus_ = focus_ - 1;
                Store(all, true);
            }
        } else if ((c == U'\n' || c == U'\r') && lineType_ == LineType::SingleLine) {
            // Characters typed before Enter go in first, so onEndEdit receives them.
            flush();
            DeactivateInputField();
            // An onEndEdit listener may have selected another object; only this field's own
            // selection is cleared.
            if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
                es->SetSelectedGameObject(nullptr);
            return;
        } else {
            // Enter may arrive as a carriage return, which Accepts would refuse, so it is stored
            // as a newline.
            pending.push_back(c == U'\r' ? U'\n' : c);
        }
    }
    flush();
    blinkStart_ = Time::unscaledTime();
}

void InputField::EnsureCaret() {
    Text* t = textComponent_.get();
    // Can be called repeatedly: it makes at most one caret, and waits until the text has a parent
    // to hold it.
    if (caretObject_ || !t || !t->transform().parent()) return;
    GameObject& caret = world().CreateGameObject("Caret", t->transform().parent());
    caret.transform().SetSiblingIndex(t->transform().GetSiblingIndex());
    // The link back through which the caret reads the field's selection, colours and blink time.
    caret.AddComponent<InputCaret>().field = this;
    caretObject_ = &caret;
}

void InputField::ShowText() {
    if (Text* t = textComponent_.get()) {
        // One asterisk per code point, not per byte, keeps the layout's stops in step with the
        // caret indices: "é" is two bytes but one asterisk.
        if (contentType_ == ContentType::Password) t->setText(std::string(static_cast<size_t>(length()), '*'));
        else t->setText(text_);
    }
    // The placeholder shows only while the text is empty, even during editing.
    if (Graphic* p = placeholder_.get()) p->setEnabled(text_.empty());
}

void InputField::Start() {
    // Makes the caret for a text that had no parent when it was assigned.
    EnsureCaret();
    ShowText();
}

void InputField::OnDisable() {
    // Editing ends before the base class handles the disabling, so onEndEdit is raised for a field
    // switched off while in use.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // The caret covers the text exactly.
    Text* t = textComponent_.get();
    if (t && caretObject_) {
        const RectTransform& from = t->rectTransform();
        RectTransform& to = EnsureRectTransform(*caretObject_);
        // The caret was made under the text's parent, so equal anchors, pivot, position and size
        // delta give an equal rectangle. They are copied in each LateUpdate to follow a text that
        // moves or resizes.
        to.SetAnchors(from.anchorMin(), from.anchorMax());
        to.setPivot(from.pivot());
        to.setAnchoredPosition(from.anchoredPosition());
        to.setSizeDelta(from.sizeDelta());
    }
}

}  // namespace engine::ui
