#pragma once
// Small controls: a label localized by key, a text input, a drop-down list, and the key-navigation
// mark.

#include <string>
#include <vector>

#include "platform/base/Delegate.h"
#include "platform/object/RefCodec.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/PointerEvents.h"

namespace Platform {

// Shows the text of `key` on the label of its object, again whenever the language changes.
class Localize : public Component {
    PLATFORM_TYPE_NAME("Platform.Widgets.Localize")
public:
    static auto Fields() {
        return std::make_tuple(Field("key", &Localize::_key));
    }
    const std::string& Key() const { return _key; }
    void SetKey(std::string key);
    bool IsLocalized() const { return _localized; }
    // Shows the key's text in the current language.
    void OnLocalize();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _key;
    bool _localized = false;
    Subscription _languageChanged;
};

// Text typed while the object is selected goes into `value`; the label shows the value, or the
// default text while the value is empty. A typed "\n" submits, "\b" deletes the last character.
class TextInput : public Component, public PointerHandler {
    PLATFORM_TYPE_NAME("Platform.Widgets.TextInput")
public:
    static auto Fields() {
        return std::make_tuple(Field("label", &TextInput::_label), Field("defaultText", &TextInput::_defaultText),
                               Field("value", &TextInput::_value), Field("characterLimit", &TextInput::_characterLimit));
    }
    Delegate<const std::string&> onChange;
    Delegate<const std::string&> onSubmit;

    const std::string& Value() const { return _value; }
    void SetValue(std::string value);
    const std::string& DefaultText() const { return _defaultText; }
    void SetDefaultText(std::string text);
    Label* GetLabel() const { return _label.Get(); }
    void SetLabel(Label* label);
    bool IsSelected() const;
    void RemoveFocus();

protected:
    void Awake() override;
    void Update() override;
    void OnSelect(bool selected) override { (void)selected; Show(); }

private:
    void Show();
    Ref<Label> _label;
    std::string _defaultText;
    std::string _value;
    int _characterLimit = 0;
};

// A drop-down list: a click opens its items as buttons below it; a click on one picks it.
class PopupList : public Component, public PointerHandler {
    PLATFORM_TYPE_NAME("Platform.Widgets.PopupList")
public:
    static auto Fields() {
        return std::make_tuple(Field("items", &PopupList::items), Field("itemData", &PopupList::itemData),
                               Field("value", &PopupList::_value), Field("label", &PopupList::_label),
                               Field("itemHeight", &PopupList::_itemHeight), Field("fontSize", &PopupList::_fontSize));
    }
    Delegate<const std::string&> onChange;
    static PopupList* Current() { return s_current; }

    std::vector<std::string> items;
    std::vector<std::string> itemData; // optional, one per item

    const std::string& Value() const { return _value; }
    // Stores the value; a non-empty one (also the current one again) raises onChange, except
    // from inside this list's own onChange.
    void SetValue(const std::string& value);
    // The item data of the current value ("" when there is none).
    std::string Data() const;
    void AddItem(std::string text, std::string data = {});
    void Clear();
    bool IsOpen() const { return static_cast<bool>(_list); }
    void Show();
    void Close();
    void OnClick() override;

protected:
    void Awake() override;
    void OnDisable() override { Close(); }

private:
    std::string _value;
    Ref<Label> _label;
    int _itemHeight = 40;
    int _fontSize = 16;
    Ref<SceneObject> _list;
    static inline PopupList* s_current = nullptr;
};

// Marks a widget as a stop of key navigation. The app moves no focus by keys: what controls read
// is the component's enabled flag (a drop-down list switches it off while it is open).
class KeyNavigation : public Component {
    PLATFORM_TYPE_NAME("Platform.Widgets.KeyNavigation")
};

} // namespace Platform
