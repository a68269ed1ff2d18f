/*
 * Drives label text from three sources: a localization key, typed input and a picked list item.
 * Each control stores its value first, then updates its label, and the input and the list tell
 * their listeners last, so a listener sees the new state. The input polls typed characters each
 * update while it is selected. The list builds its rows as child objects when opened and destroys
 * them when closed.
 */
#include "platform/widgets/Controls.h"

#include "platform/input/Input.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/Localization.h"
#include "platform/widgets/Markup.h"
#include "platform/widgets/WidgetCollider.h"

namespace Platform {

// ---- localized label ----

void Localize::SetKey(std::string key) {
    _key = std::move(key);
    OnLocalize();
}

void Localize::OnLocalize() {
    auto* label = GetComponent<Label>();
    // Without a label or a key the current text stays, and so does the localized flag.
    if (!label || _key.empty()) return;
    label->SetText(Localization::Get(_key));
    _localized = true;
}

void Localize::OnEnable() {
    _languageChanged = Localization::OnLanguageChanged().Subscribe(this, [this] {
        if (IsActiveAndEnabled()) OnLocalize();
    });
    // The subscription is dropped while disabled, so a language change in that time is caught up
    // here.
    OnLocalize();
}

void Localize::OnDisable() { _languageChanged.Reset(); }

// ---- text input ----

void TextInput::Awake() {
    if (!_label) _label.Reset(GetComponentInChildren<Label>(true));
    Show();
}

void TextInput::SetLabel(Label* label) {
    _label.Reset(label);
    Show();
}

void TextInput::SetDefaultText(std::string text) {
    _defaultText = std::move(text);
    Show();
}

void TextInput::SetValue(std::string value) {
    // The limit counts bytes, not characters; 0 or less means no limit.
    if (_characterLimit > 0 && value.size() > static_cast<size_t>(_characterLimit)) value.resize(static_cast<size_t>(_characterLimit));
    // Compared after the cut, so typing past the limit raises no onChange.
    if (value == _value) return;
    _value = std::move(value);
    Show();
    onChange.Invoke(_value);
}

bool TextInput::IsSelected() const { return InterfaceCamera::SelectedObject() == ObjectPtr(); }

void TextInput::RemoveFocus() {
    // Clears the selection only when it is this object's, leaving another control's focus alone.
    if (IsSelected()) InterfaceCamera::SetSelectedObject(nullptr);
}

void TextInput::Show() {
    Label* l = _label.Get();
    if (!l) return;
    // A selected empty input shows nothing instead of the default text; OnSelect calls Show again
    // to swap the two.
    if (_value.empty() && !IsSelected()) l->SetText(_defaultText);
    else l->SetText(l->SupportEncoding() ? EscapeMarkup(_value) : _value); // typed text shows as typed
}

void TextInput::Update() {
    if (!IsSelected()) return;
    const std::string& typed = Input::InputString();
    if (typed.empty()) return;
    // Edits gather in a copy, so one update raises onChange at most once: "abc" followed by "\b"
    // is announced as "ab".
    std::string v = _value;
    for (char c : typed) {
        if (c == '\b') {
            // Remove a whole UTF-8 character.
            while (!v.empty() && (static_cast<unsigned char>(v.back()) & 0xC0) == 0x80) v.pop_back();
            // Takes the lead byte, or a plain ASCII character. For é (C3 A9) the loop above
            // removed A9 and this removes C3.
            if (!v.empty()) v.pop_back();
        } else if (c == '\n' || c == '\r') {
            // Commits the text so far first, so that onChange comes before onSubmit and the
            // submitted value respects the limit.
            SetValue(v);
            onSubmit.Invoke(_value);
            return;
        } else {
            v += c;
        }
    }
    SetValue(v);
}

// ---- popup list ----

void PopupList::Awake() {
    if (!_label) _label.Reset(GetComponentInChildren<Label>(true));
    if (Label* l = _label.Get()) l->SetText(_value);
}

void PopupList::SetValue(const std::string& value) {
    _value = value;
    if (Label* l = _label.Get()) l->SetText(_value);
    // Every non-empty value is announced, the same one again too; a listener that sets the
    // value while it is being announced is not called again.
    if (_value.empty() || s_current == this) return;
    // A listener may set another list, which then becomes current; restoring the outer one keeps
    // Current() and the re-entry check right for this list.
    PopupList* outer = s_current;
    s_current = this;
    onChange.Invoke(_value);
    s_current = outer;
}

std::string PopupList::Data() const {
    // The first item equal to the value decides, so with duplicate texts the later ones' data is
    // not reached.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == _value) return i < itemData.size() ? itemData[i] : std::string();
    return {};
}

void PopupList::AddItem(std::string text, std::string data) {
    // Item data may be shorter than the items. With three items and one data entry it first grows
    // to three, so the new data lands at index 3 beside its item.
    if (itemData.size() < items.size()) itemData.resize(items.size());
    items.push_back(std::move(text));
    itemData.push_back(std::move(data));
}

void PopupList::Clear() {
    items.clear();
    itemData.clear();
}

void PopupList::OnClick() {
    if (IsOpen()) Close();
    else Show();
}

void PopupList::Show() {
    if (IsOpen() || items.empty()) return;
    SceneObject* list = SceneObject::Create("Drop-down List", ObjectPtr());
    list->SetLayer(Object().Layer());
    _list.Reset(list);
    auto* own = GetComponent<Widget>();
    int width = own ? own->Width() : 200;
    float top = own ? own->LocalCorners()[0].y : 0.0f;
    int depth = own ? own->Depth() + 10 : 10;
    for (size_t i = 0; i < items.size(); ++i) {
        SceneObject* row = SceneObject::Create(items[i], list);
        row->SetLayer(Object().Layer());
        // Rows go down by one item height, the first by half of it: with top -20 and height 40
        // they sit at -40 and -80.
        row->GetTransform().SetLocalPosition({0.0f, top - static_cast<float>(_itemHeight) * (static_cast<float>(i) + 0.5f), 0.0f});
        auto* label = row->AddComponent<Label>();
        label->SetDimensions(width, _itemHeight);
        label->SetFontSize(_fontSize);
        label->SetDepth(depth);
        label->SetText(items[i]);
        row->AddComponent<WidgetCollider>();
        auto* button = row->AddComponent<Button>();
        // The text is copied into the handler, since items may change while the list is open.
        // Listeners of onChange run before the list closes.
        button->onClick.Add(this, [this, item = items[i]] {
            SetValue(item);
            Close();
        });
    }
}

void PopupList::Close() {
    if (SceneObject* list = _list.Get()) Destroy(list);
    // Cleared at once, so that IsOpen answers false right after this call and Show can build a new
    // list.
    _list.Reset();
}

} // namespace Platform
