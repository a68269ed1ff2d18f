#pragma once
// The app's drop-down list: tapped, it opens its items under (or above) itself, highlights the
// selected one and reports a new selection through its callbacks. Every item carries data; an
// item whose data is null, or that the IsItemSelectable test rejects, is drawn greyed out and can
// be neither highlighted by hovering nor chosen.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/Delegate.h"
#include "platform/object/RefCodec.h"
#include "platform/routine/Routine.h"
#include "platform/system/Color.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/PointerEvents.h"
#include "platform/widgets/SpriteWidget.h"

namespace QRN::Common {

class QRN_UIPopupList : public Platform::Component, public Platform::PointerHandler {
    PLATFORM_TYPE_NAME("QRN.Common.QRN_UIPopupList")
public:
    enum class Position : int { Auto = 0, Above = 1, Below = 2 };
    enum class OpenOn : int { ClickOrTap = 0, RightClick = 1, DoubleClick = 2, Manual = 3 };
    // An item's data; none is null (such an item cannot be selected).
    using ItemData = std::optional<std::string>;
    using IsItemSelectableDelegate = std::function<bool(const ItemData& data)>;
    using LegacyEvent = std::function<void(const std::string& val)>;

    // Fonts: a bitmap font has its own default size and may wrap a dynamic font.
    struct DynamicFont {
        std::string name;
    };
    struct BitmapFont {
        std::string name;
        int defaultSize = 16;
        std::shared_ptr<const DynamicFont> dynamicFont; // set for a dynamic bitmap font
    };
    using AnyFont = std::variant<std::monostate, std::shared_ptr<const BitmapFont>, std::shared_ptr<const DynamicFont>>;

    static constexpr float animSpeed = 0.15f;
    static constexpr int kRightMouseButton = -2;
    // The list whose change callbacks are running.
    static QRN_UIPopupList* current;

    std::string atlas;
    std::shared_ptr<const BitmapFont> bitmapFont;
    std::shared_ptr<const DynamicFont> trueTypeFont;
    int fontSize = 16;
    int fontStyle = 0;
    std::string backgroundSprite;
    std::string highlightSprite;
    Position position = Position::Auto;
    Platform::TextAlignment alignment = Platform::TextAlignment::Left;
    std::vector<std::string> items;
    std::vector<ItemData> itemData;
    glm::vec2 padding{4.0f, 4.0f};
    Platform::Color textColor{1, 1, 1, 1};
    Platform::Color textColorNonSelectable{0.5f, 0.5f, 0.5f, 1};
    Platform::Color backgroundColor{1, 1, 1, 1};
    Platform::Color highlightColor{225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1};
    bool isAnimated = true;
    bool isLocalized = false;
    OpenOn openOn = OpenOn::ClickOrTap;
    Platform::Delegate<> onChange;
    // The key-navigation component of the widget, when it has one (found on the object when unset).
    Platform::Ref<Platform::Component> keyNavigation;
    // Legacy settings, converted when the list is enabled or starts.
    Platform::Ref<Platform::SceneObject> eventReceiver;
    std::string functionName = "OnSelectionChange";
    float textScale = 0.0f;
    std::shared_ptr<const BitmapFont> font;
    Platform::Ref<Platform::Label> textLabel;

    // ---- the selectability test (an event: the last subscriber's answer counts) ----
    Platform::DelegateId AddIsItemSelectable(IsItemSelectableDelegate test);
    bool RemoveIsItemSelectable(Platform::DelegateId id);
    // False for null data; else the test's answer, true without one.
    bool CanSelectItem(const ItemData& data) const;

    // ---- selection ----
    const std::optional<std::string>& value() const { return mSelectedItem; }
    // A value (not null) runs the change callbacks; null clears the selection silently.
    void SetValue(std::optional<std::string> v);
    const std::optional<std::string>& selection() const { return value(); }
    void SetSelection(std::optional<std::string> v) { SetValue(std::move(v)); }
    // The data of the first item with the selected text; null when there is none.
    ItemData data() const;

    bool isOpen() const { return static_cast<bool>(mChild); }
    bool isValid() const { return bitmapFont || trueTypeFont; }
    int activeFontSize() const;
    float activeFontScale() const;
    AnyFont ambigiousFont() const;
    void SetAmbigiousFont(const AnyFont& value);
    const LegacyEvent& onSelectionChange() const { return mLegacyEvent; }
    void SetOnSelectionChange(LegacyEvent e) { mLegacyEvent = std::move(e); }
    // True without key navigation or while it is off; setting true switches it off.
    bool handleEvents() const;
    void SetHandleEvents(bool handle);

    // ---- items ----
    void Clear();
    void AddItem(std::string text);
    void AddItem(std::string text, ItemData itemDatum);
    void RemoveItem(const std::string& text);
    void RemoveItemByData(const ItemData& itemDatum);

    void Show();
    void Close();

    // The open drop-down, for tests and callers that look into it.
    Platform::SceneObject* DropDown() const { return mChild.Get(); }
    const std::vector<Platform::Ref<Platform::Label>>& Labels() const { return mLabelList; }
    Platform::Label* HighlightedLabel() const { return mHighlightedLabel.Get(); }
    Platform::SpriteWidget* HighlightSprite() const { return mHighlight.Get(); }

    // ---- notifications ----
    void OnClick() override;
    void OnDoubleClick() override;
    void OnSelect(bool selected) override;
    // The language changed.
    void OnLocalize();

    static auto Fields() {
        using L = QRN_UIPopupList;
        return std::make_tuple(Platform::Field("atlas", &L::atlas), Platform::Field("fontSize", &L::fontSize),
                               Platform::Field("fontStyle", &L::fontStyle),
                               Platform::Field("backgroundSprite", &L::backgroundSprite),
                               Platform::Field("highlightSprite", &L::highlightSprite), Platform::Field("position", &L::position),
                               Platform::Field("alignment", &L::alignment), Platform::Field("items", &L::items),
                               Platform::Field("padding", &L::padding), Platform::Field("textColor", &L::textColor),
                               Platform::Field("textColorNonSelectable", &L::textColorNonSelectable),
                               Platform::Field("backgroundColor", &L::backgroundColor),
                               Platform::Field("highlightColor", &L::highlightColor),
                               Platform::Field("isAnimated", &L::isAnimated), Platform::Field("isLocalized", &L::isLocalized),
                               Platform::Field("openOn", &L::openOn), Platform::Field("keyNavigation", &L::keyNavigation),
                               Platform::Field("eventReceiver", &L::eventReceiver),
                               Platform::Field("functionName", &L::functionName), Platform::Field("textScale", &L::textScale),
                               Platform::Field("textLabel", &L::textLabel));
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void TriggerCallbacks();
    void Select(Platform::Label* label, bool instant);
    void Highlight(Platform::Label* label, bool instant);
    bool IsSelectable(size_t index) const;
    void OnItemHover(Platform::Label* label, bool isOver);
    void OnItemPress(Platform::Label* label, bool isPressed);
    Platform::Routine CoroutineUpdateTweenPosition();
    Platform::Routine CoroutineCloseIfUnselected();
    glm::vec3 HighlightPosition(const Platform::Label& label) const;
    static void FadeIn(Platform::Widget& widget, const glm::vec3& from, const glm::vec3& to);

    std::vector<std::pair<Platform::DelegateId, IsItemSelectableDelegate>> IsItemSelectable;
    Platform::DelegateId _nextTestId = 0;
    std::optional<std::string> mSelectedItem;
    Platform::Ref<Platform::Panel> mPanel;
    Platform::Ref<Platform::SceneObject> mChild;
    Platform::Ref<Platform::SpriteWidget> mBackground;
    Platform::Ref<Platform::SpriteWidget> mHighlight;
    Platform::Ref<Platform::Label> mHighlightedLabel;
    std::vector<Platform::Ref<Platform::Label>> mLabelList;
    float mBgBorder = 0.0f;
    Platform::Ref<Platform::SceneObject> mSelection;
    LegacyEvent mLegacyEvent;
    bool mUseDynamicFont = false;
    bool mTweening = false;
    Platform::RoutineHandle _closeIfUnselected;
    Platform::RoutineHandle _followHighlight;
    Platform::DelegateId _languageSubscription = 0;
};

} // namespace QRN::Common
