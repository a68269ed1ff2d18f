/*
 * Builds a drop-down from the item texts on each Show, lets the pointer pick an entry and reports
 * the picked text. items and itemData run in parallel, and the labels of an open drop-down keep
 * the same order, so one index serves all three. A press on a label goes through Select and
 * SetValue to TriggerCallbacks, and the click after it closes the drop-down. It also closes when
 * the interface selection moves elsewhere or the component is disabled.
 */
#include "ui/QRN_UIPopupList.h"

#include <algorithm>
#include <cmath>

#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/ClickSound.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/Localization.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/WidgetCollider.h"

namespace QRN::Common {

// TriggerCallbacks points it at the reporting list while the listeners run and then puts the
// previous value back.
QRN_UIPopupList* QRN_UIPopupList::current = nullptr;

namespace {

constexpr const char* kDropDownName = "Drop-down List";

// Halves to even, as the layout rounds.
float RoundEven(float v) { return std::nearbyint(v); }

// On a closing drop-down: it goes when its fade is over, or at once when it is switched off
// first (its page hidden), so no stale drop-down stays beside the list.
class ClosingDropDown : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.ClosingDropDown")
public:
    // A sequence needs an active object to run on. When the list closes because its page was
    // hidden, the drop-down is inactive too and is destroyed without a fade.
    void RemoveAfter(float seconds) {
        if (Object().ActiveInHierarchy())
            StartCoroutine(CoroutineRemoveAfter(seconds));
        else
            Platform::Destroy(ObjectPtr());
    }

protected:
    void OnDisable() override {
        // The test keeps a component that is already destroyed from asking for its object's
        // destruction again.
        if (!IsDestroyed()) Platform::Destroy(ObjectPtr());
    }

private:
    Platform::Routine CoroutineRemoveAfter(float seconds) {
        co_await Platform::WaitSeconds{seconds};
        Platform::Destroy(ObjectPtr());
    }
};

} // namespace

// ---- selectability ----

Platform::DelegateId QRN_UIPopupList::AddIsItemSelectable(IsItemSelectableDelegate test) {
    // The returned id is the key for the removal; an empty test is not stored and gets 0.
    if (!test) return 0;
    IsItemSelectable.emplace_back(++_nextTestId, std::move(test));
    return _nextTestId;
}

bool QRN_UIPopupList::RemoveIsItemSelectable(Platform::DelegateId id) {
    return std::erase_if(IsItemSelectable, [id](const auto& entry) { return entry.first == id; }) > 0;
}

// An item without data cannot be selected. Otherwise all tests run and the last one added decides:
// answers of false, then true, give true. With no tests, having data is enough.
bool QRN_UIPopupList::CanSelectItem(const ItemData& data) const {
    if (!data) return false;
    bool answer = true;
    for (const auto& [id, test] : IsItemSelectable) answer = test(data);
    return answer;
}

// An index past the end of itemData counts as not selectable, which also covers an item that has
// no data entry.
bool QRN_UIPopupList::IsSelectable(size_t index) const { return index < itemData.size() && CanSelectItem(itemData[index]); }

// ---- selection ----

void QRN_UIPopupList::SetValue(std::optional<std::string> v) {
    // Clearing the value is silent. Setting one reports it even when it equals the old one, which
    // Start and Select rely on.
    mSelectedItem = std::move(v);
    if (!mSelectedItem) return;
    TriggerCallbacks();
}

// Looks the datum up by text, so with duplicates the first match counts: for items A, B, A it
// returns the datum of the first A, whichever was picked.
QRN_UIPopupList::ItemData QRN_UIPopupList::data() const {
    if (!mSelectedItem) return std::nullopt;
    auto it = std::find(items.begin(), items.end(), *mSelectedItem);
    if (it == items.end()) return std::nullopt;
    size_t index = static_cast<size_t>(it - items.begin());
    return index < itemData.size() ? itemData[index] : std::nullopt;
}

void QRN_UIPopupList::TriggerCallbacks() {
    // A listener that sets this list's value changes the selection but starts no second round of
    // callbacks, which could otherwise recurse without end.
    if (current == this) return;
    QRN_UIPopupList* old = current;
    current = this;
    // A copy, so that a listener changing the selection does not alter the text the later ones
    // receive.
    const std::string selected = mSelectedItem.value_or("");
    if (mLegacyEvent) mLegacyEvent(selected);
    // The named function on the receiver is used only while onChange has no listeners; the legacy
    // event above runs in either case.
    if (onChange.HasListeners())
        onChange.Invoke();
    else if (eventReceiver && !functionName.empty())
        Platform::SendMessage(eventReceiver.Get(), functionName, selected);
    // Restoring the previous list, not null, lets one list's listener change another list and
    // still find its own list current afterwards.
    current = old;
}

// ---- fonts ----

int QRN_UIPopupList::activeFontSize() const { return (trueTypeFont || !bitmapFont) ? fontSize : bitmapFont->defaultSize; }

// Size times scale gives the wanted text height. A bitmap font of default size 16 with fontSize 24
// has size 16 and scale 1.5, so 24; a dynamic font uses fontSize with scale 1.
float QRN_UIPopupList::activeFontScale() const {
    if (trueTypeFont || !bitmapFont || bitmapFont->defaultSize <= 0) return 1.0f;
    return static_cast<float>(fontSize) / static_cast<float>(bitmapFont->defaultSize);
}

QRN_UIPopupList::AnyFont QRN_UIPopupList::ambigiousFont() const {
    if (trueTypeFont) return trueTypeFont;
    if (bitmapFont) return bitmapFont;
    if (font) return font;
    return std::monostate{};
}

// Setting one kind of font drops the other, so the getters see a single source. An empty value
// changes nothing.
void QRN_UIPopupList::SetAmbigiousFont(const AnyFont& value) {
    if (auto* dynamic = std::get_if<std::shared_ptr<const DynamicFont>>(&value); dynamic && *dynamic) {
        trueTypeFont = *dynamic;
        bitmapFont.reset();
    } else if (auto* bitmap = std::get_if<std::shared_ptr<const BitmapFont>>(&value); bitmap && *bitmap) {
        bitmapFont = *bitmap;
        trueTypeFont.reset();
    } else {
        return;
    }
    font.reset();
}

// Keys belong either to the list or to the key navigation beside it: Show switches that navigation
// off and Close switches it on again.
bool QRN_UIPopupList::handleEvents() const { return !keyNavigation || !keyNavigation->Enabled(); }

void QRN_UIPopupList::SetHandleEvents(bool handle) {
    if (keyNavigation) keyNavigation->SetEnabled(!handle);
}

// ---- items ----

void QRN_UIPopupList::Clear() {
    // The selected text stays; the next Show drops it if it is no longer among the items.
    items.clear();
    itemData.clear();
}

void QRN_UIPopupList::AddItem(std::string text) { AddItem(std::move(text), std::nullopt); }

void QRN_UIPopupList::AddItem(std::string text, ItemData itemDatum) {
    items.push_back(std::move(text));
    // Stored even when empty, since skipping it would shift the data of the items added later.
    itemData.push_back(std::move(itemDatum));
}

// Removes the first match only, together with the datum at the same index.
void QRN_UIPopupList::RemoveItem(const std::string& text) {
    auto it = std::find(items.begin(), items.end(), text);
    if (it == items.end()) return;
    size_t index = static_cast<size_t>(it - items.begin());
    items.erase(it);
    if (index < itemData.size()) itemData.erase(itemData.begin() + static_cast<long>(index));
}

void QRN_UIPopupList::RemoveItemByData(const ItemData& itemDatum) {
    auto it = std::find(itemData.begin(), itemData.end(), itemDatum);
    if (it == itemData.end()) return;
    size_t index = static_cast<size_t>(it - itemData.begin());
    itemData.erase(it);
    if (index < items.size()) items.erase(items.begin() + static_cast<long>(index));
}

// ---- life cycle ----

void QRN_UIPopupList::OnEnable() {
    if (!keyNavigation) keyNavigation.Reset(GetComponent<Platform::KeyNavigation>());
    _languageSubscription = Platform::Localization::OnLanguageChanged().Add(this, [this] {
        if (IsActiveAndEnabled()) OnLocalize();
    });
    if (onChange.HasListeners()) {
        eventReceiver.Reset();
        functionName.clear();
    }
    // Moves the old font field into one of the two current ones and clears it, so this happens
    // once. A dynamic font replaces the one set, while a bitmap font only fills an empty place.
    if (font) {
        if (font->dynamicFont) {
            trueTypeFont = font->dynamicFont;
            mUseDynamicFont = true;
        } else if (!bitmapFont) {
            bitmapFont = font;
            mUseDynamicFont = false;
        }
        font.reset();
    }
    // Turns an old scale into a size: default size 20 with scale 0.8 gives 16. Zeroing the scale
    // keeps the next enable from doing it again. It must precede the step below, which can drop
    // the bitmap font whose size is used here.
    if (textScale != 0.0f) {
        fontSize = bitmapFont ? static_cast<int>(std::lround(static_cast<float>(bitmapFont->defaultSize) * textScale)) : 16;
        textScale = 0.0f;
    }
    if (!trueTypeFont && bitmapFont && bitmapFont->dynamicFont) {
        trueTypeFont = bitmapFont->dynamicFont;
        bitmapFont.reset();
    }
}

void QRN_UIPopupList::OnDisable() {
    Platform::Localization::OnLanguageChanged().Remove(_languageSubscription);
    // The follow sequence clears this flag at its own end, which it never reaches if it was
    // stopped midway.
    if (!_followHighlight.IsRunning()) mTweening = false;
    Close();
}

void QRN_UIPopupList::Start() {
    // The old label becomes a listener of onChange. This comes before the first SetValue below, so
    // the label receives the initial text as well.
    if (Platform::Label* legacy = textLabel.Get()) {
        Platform::Ref<Platform::Label> shown(legacy);
        onChange.Add(this, [this, shown] {
            if (shown) shown->SetText(mSelectedItem.value_or(""));
        });
        textLabel.Reset();
    }
    // Reports the starting value: the preset text if it is not empty, otherwise the first item.
    if (mSelectedItem && !mSelectedItem->empty())
        SetValue(mSelectedItem);
    else if (!items.empty())
        SetValue(items.front());
}

// ---- notifications ----

void QRN_UIPopupList::OnClick() {
    if (openOn == OpenOn::ClickOrTap || (openOn == OpenOn::RightClick && Platform::InterfaceCamera::CurrentTouchId() == kRightMouseButton)) Show();
}

void QRN_UIPopupList::OnDoubleClick() {
    if (openOn == OpenOn::DoubleClick) Show();
}

void QRN_UIPopupList::OnSelect(bool selected) {
    if (!selected) Close();
}

void QRN_UIPopupList::OnLocalize() {
    // The value is unchanged but is reported again, so that listeners can show it in the new
    // language.
    if (isLocalized) TriggerCallbacks();
}

void QRN_UIPopupList::OnItemHover(Platform::Label* label, bool isOver) {
    if (!isOver || !label) return;
    auto it = std::find_if(mLabelList.begin(), mLabelList.end(), [label](const auto& ref) { return ref.Get() == label; });
    // The label's place in the list is its item index. Entries that cannot be selected do not draw
    // the highlight on hover.
    if (it == mLabelList.end() || !IsSelectable(static_cast<size_t>(it - mLabelList.begin()))) return;
    Highlight(label, false);
}

void QRN_UIPopupList::OnItemPress(Platform::Label* label, bool isPressed) {
    if (isPressed) Select(label, true);
}

void QRN_UIPopupList::Select(Platform::Label* label, bool instant) {
    // Close empties the label list, so a label of a drop-down that is fading out is not found and
    // selects nothing.
    auto it = std::find_if(mLabelList.begin(), mLabelList.end(), [label](const auto& ref) { return label && ref.Get() == label; });
    if (it == mLabelList.end()) return;
    size_t index = static_cast<size_t>(it - mLabelList.begin());
    if (!IsSelectable(index)) return;
    Highlight(label, instant);
    // The listener carries the raw item text from Show; the label itself may display a
    // translation, which would not match items.
    auto* listener = label->GetComponent<Platform::PointerEventListener>();
    SetValue(listener ? listener->parameter : items[index]);
    // The list picks the item itself, so it plays the widget's click sounds.
    Platform::ClickSound::PlayAttached(Object(), Platform::ClickSoundTrigger::OnClick);
}

// ---- highlight ----

glm::vec3 QRN_UIPopupList::HighlightPosition(const Platform::Label& label) const {
    const Platform::AtlasSprite* sprite = mHighlight ? mHighlight->GetAtlasSprite() : nullptr;
    auto sheet = mHighlight ? mHighlight->GetAtlas() : nullptr;
    float pixel = sheet ? sheet->pixelSize : 1.0f;
    glm::vec3 p = label.GetTransform().LocalPosition();
    // Moves the highlight out by its border, so that the border lies around the text. With borders
    // of 4 and 6 and pixel size 1, a label at (10, -5, -1) gives (6, 1, 0).
    if (sprite) p += glm::vec3(-sprite->border.x * pixel, sprite->border.w * pixel, 1.0f);
    return p;
}

void QRN_UIPopupList::Highlight(Platform::Label* label, bool instant) {
    Platform::SpriteWidget* highlight = mHighlight.Get();
    if (!highlight || !label || !highlight->GetAtlasSprite()) return;
    // Remembered so that the follow sequence can work out the target anew on each frame.
    mHighlightedLabel.Reset(label);
    glm::vec3 target = HighlightPosition(*label);
    if (instant || !isAnimated) {
        highlight->GetTransform().SetLocalPosition(target);
        return;
    }
    auto* tween = Platform::TweenPosition::Begin(highlight->ObjectPtr(), 0.1f, target);
    tween->SetMethod(Platform::TweenMethod::EaseOut);
    // The follow sequence stops when the list's page is hidden: a new one is started then.
    if (!_followHighlight.IsRunning()) {
        mTweening = true;
        _followHighlight = StartCoroutine(CoroutineUpdateTweenPosition());
    }
}

// While the drop-down opens, the labels are still moving, so a target fixed at the start would be
// out of date. The tween's end is reset from the label every frame until the tween finishes or the
// highlight or label is gone.
Platform::Routine QRN_UIPopupList::CoroutineUpdateTweenPosition() {
    while (true) {
        Platform::SpriteWidget* highlight = mHighlight.Get();
        Platform::Label* label = mHighlightedLabel.Get();
        auto* tween = highlight ? highlight->GetComponent<Platform::TweenPosition>() : nullptr;
        if (!highlight || !label || !tween || !tween->IsRunning()) break;
        tween->to = HighlightPosition(*label);
        co_await Platform::WaitNextFrame{};
    }
    mTweening = false;
}

// ---- open and close ----

void QRN_UIPopupList::FadeIn(Platform::Widget& widget, const glm::vec3& from, const glm::vec3& to) {
    // Read before it is set to 0, because it is the alpha the tween returns to.
    float alpha = widget.Alpha();
    widget.SetAlpha(0.0f);
    Platform::TweenAlpha::Begin(widget.ObjectPtr(), animSpeed, alpha)->SetMethod(Platform::TweenMethod::EaseOut);
    widget.GetTransform().SetLocalPosition(from);
    Platform::TweenPosition::Begin(widget.ObjectPtr(), animSpeed, to)->SetMethod(Platform::TweenMethod::EaseOut);
}

void QRN_UIPopupList::Show() {
    // A Show on an open list closes it, so repeated clicks on the list toggle it.
    if (!IsActiveAndEnabled() || mChild || atlas.empty() || !isValid() || items.empty()) {
        Close();
        return;
    }
    mLabelList.clear();
    if (!mPanel) mPanel.Reset(GetComponentInParent<Platform::Panel>());
    if (!mPanel) return;
    SetHandleEvents(true);

    // The drop-down is a sibling of the list, so the positions below are in the parent's space.
    Platform::SceneObject* parent = Object().Parent();
    Platform::SceneObject* child = Platform::SceneObject::Create(kDropDownName, parent);
    child->SetLayer(Object().Layer());
    mChild.Reset(child);
    if (_closeIfUnselected.IsRunning()) StopCoroutine(_closeIfUnselected);
    // The watch started below compares against this selection, so if nothing is selected the list
    // selects itself.
    if (!Platform::InterfaceCamera::SelectedObject()) Platform::InterfaceCamera::SetSelectedObject(ObjectPtr());
    mSelection.Reset(Platform::InterfaceCamera::SelectedObject());

    glm::vec3 boxMin(0.0f), boxMax(0.0f);
    // Opened by hand with another object selected, the drop-down goes to the last pointer
    // position. The box is then a single point with width 0, and the texts alone decide the width.
    if (openOn == OpenOn::Manual && mSelection.Get() != ObjectPtr()) {
        glm::vec2 screen = Platform::InterfaceCamera::LastEventPosition();
        Platform::InterfaceCamera* camera = Platform::InterfaceCamera::FindCameraForLayer(Object().Layer());
        glm::vec3 world = camera ? camera->ScreenToWorld(screen) : glm::vec3(screen, 0.0f);
        boxMin = boxMax = parent ? parent->GetTransform().InverseTransformPoint(world) : world;
    } else {
        Platform::WidgetBounds bounds =
            parent ? Platform::CalculateRelativeBounds(parent->GetTransform(), Object()) : Platform::CalculateRelativeBounds(GetTransform(), Object());
        boxMin = bounds.min;
        boxMax = bounds.max;
    }
    child->GetTransform().SetLocalPosition(boxMin);
    _closeIfUnselected = StartCoroutine(CoroutineCloseIfUnselected());
    child->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    child->GetTransform().SetLocalScale(glm::vec3(1.0f));

    // Starts above the panel's highest widget: if that has depth 7, the background gets 8, the
    // highlight 9 and the labels 10, 11 and so on.
    int depth = 0;
    for (auto* w : mPanel->Object().GetComponentsInChildren<Platform::Widget>(true)) depth = std::max(depth, w->Depth() + 1);

    auto* background = Platform::SceneObject::Create("Background", child)->AddComponent<Platform::SpriteWidget>();
    background->SetAtlas(atlas);
    background->SetSpriteName(backgroundSprite);
    background->SetRawPivot(Platform::Pivot::TopLeft);
    background->SetDepth(depth);
    background->SetColor(backgroundColor);
    mBackground.Reset(background);
    const glm::vec4 bgBorder = background->Border();
    auto sheet = background->GetAtlas();
    const float pixel = sheet ? sheet->pixelSize : 1.0f;
    const float bx = bgBorder.x * pixel, by = bgBorder.y * pixel;
    mBgBorder = by;
    background->GetTransform().SetLocalPosition({0.0f, by, 0.0f});

    auto* highlight = Platform::SceneObject::Create("Highlight", child)->AddComponent<Platform::SpriteWidget>();
    highlight->SetAtlas(atlas);
    highlight->SetSpriteName(highlightSprite);
    highlight->SetRawPivot(Platform::Pivot::TopLeft);
    highlight->SetColor(highlightColor);
    highlight->SetDepth(depth + 1);
    mHighlight.Reset(highlight);
    const Platform::AtlasSprite* hlSprite = highlight->GetAtlasSprite();
    if (!hlSprite) return;

    const float h = static_cast<float>(activeFontSize()) * activeFontScale();
    // A selected text that has left the items is dropped without a callback, and the first entry
    // is highlighted instead.
    if (mSelectedItem && std::find(items.begin(), items.end(), *mSelectedItem) == items.end()) mSelectedItem.reset();

    // Rows run downwards from here. With vertical padding 2 and text height 20, three labels sit
    // at -2, -24 and -46, and y ends at -68.
    float x = bx + padding.x;
    float y = -padding.y;
    float widest = 0.0f;
    Platform::Label* toHighlight = nullptr;
    const std::string fontName = trueTypeFont ? trueTypeFont->name : (bitmapFont ? bitmapFont->name : std::string());
    for (size_t i = 0; i < items.size(); ++i) {
        auto* label = Platform::SceneObject::Create(std::to_string(i), child)->AddComponent<Platform::Label>();
        label->SetRawPivot(Platform::Pivot::TopLeft);
        label->SetDepth(depth + 2 + static_cast<int>(i));
        label->SetFont(fontName);
        label->SetFontSize(activeFontSize());
        // Lets each label take its natural size so that the widest can be measured; the width is
        // fixed once it is known.
        label->SetOverflow(Platform::LabelOverflow::ResizeFreely);
        label->SetAlignment(alignment);
        label->SetText(isLocalized ? Platform::Localization::Get(items[i]) : items[i]);
        label->SetColor(IsSelectable(i) ? textColor : textColorNonSelectable);
        label->GetTransform().SetLocalPosition({x, y, -1.0f});
        widest = std::max(widest, label->PrintedSize().x);
        auto* listener = Platform::PointerEventListener::Get(label->ObjectPtr());
        listener->parameter = items[i];
        // The listeners hold a Ref and test it, as the label is destroyed with the drop-down.
        Platform::Ref<Platform::Label> item(label);
        listener->onHover.Add(this, [this, item](Platform::SceneObject*, bool over) {
            if (item) OnItemHover(item.Get(), over);
        });
        listener->onPress.Add(this, [this, item](Platform::SceneObject*, bool pressed) {
            if (item) OnItemPress(item.Get(), pressed);
        });
        // The press has already made the selection by the time the click arrives, so closing is
        // all that is left.
        listener->onClick.Add(this, [this](Platform::SceneObject*) { Close(); });
        if ((mSelectedItem && *mSelectedItem == items[i]) || (!mSelectedItem && i == 0)) toHighlight = label;
        mLabelList.emplace_back(label);
        y -= h + padding.y;
    }
    if (toHighlight) {
        // The selected item shows highlighted even when it cannot be chosen now.
        mHighlightedLabel.Reset(toHighlight);
        highlight->GetTransform().SetLocalPosition(HighlightPosition(*toHighlight));
    }

    const float boxWidth = boxMax.x - boxMin.x;
    // The inner width fits the longest text but keeps the background at least as wide as the list.
    // For a box of 200, scale 1, border 6 and padding 4 it is at least 180, and the background
    // adds 20 again.
    const float w = std::max(widest, boxWidth * activeFontScale() - 2.0f * (bx + padding.x));
    for (auto& ref : mLabelList) {
        auto* collider = ref->Object().AddComponent<Platform::WidgetCollider>();
        collider->SetAutoResize(false);
        collider->SetCenter({w * 0.5f, -h * 0.5f, 0.0f});
        // Taller than the text by the padding, so neighbouring rows meet without a gap. With
        // height 20 and padding 2 a row reaches from 1 above its label's top to 21 below, where
        // the next one begins.
        collider->SetSize({w, h + padding.y, 0.0f});
    }
    // The bottom edge of the background. With y at -68 and a border of 5 it is -73, and the height
    // is 5 + 73 = 78.
    const float Y = y - by;
    background->SetDimensions(static_cast<int>(RoundEven(w + 2.0f * (bx + padding.x))), static_cast<int>(RoundEven(by - Y)));
    for (auto& ref : mLabelList) {
        ref->SetOverflow(Platform::LabelOverflow::ShrinkContent);
        ref->SetWidth(static_cast<int>(RoundEven(w)));
    }
    highlight->SetDimensions(static_cast<int>(RoundEven(w + 2.0f * pixel * hlSprite->border.x)),
                             static_cast<int>(RoundEven(h + 2.0f * pixel * hlSprite->border.w)));

    // With Auto, a list in the lower half of the view opens upwards: a viewport height of 0.3
    // opens above, 0.5 or more below.
    bool placeAbove = position == Position::Above;
    if (position == Position::Auto) {
        Platform::SceneObject* focus = mSelection ? mSelection.Get() : ObjectPtr();
        if (Platform::InterfaceCamera* camera = Platform::InterfaceCamera::FindCameraForLayer(focus->Layer()))
            placeAbove = camera->WorldToViewport(GetTransform().Position()).y < 0.5f;
    }

    if (isAnimated) {
        for (auto& ref : mLabelList) {
            glm::vec3 place = ref->GetTransform().LocalPosition();
            // The rows start together at one height and spread out to their own places.
            FadeIn(*ref, {place.x, placeAbove ? Y + h : 0.0f, place.z}, place);
        }
        glm::vec3 hlPlace = highlight->GetTransform().LocalPosition();
        FadeIn(*highlight, {hlPlace.x, placeAbove ? Y + h : 0.0f, hlPlace.z}, hlPlace);
        const float bgHeight = static_cast<float>(background->Height());
        // The background starts one row tall, borders included: (20 + 2 * 5) / 78, or about 0.38,
        // and grows to full scale.
        const float startScale = bgHeight > 0 ? (h + 2.0f * mBgBorder) / bgHeight : 1.0f;
        float alpha = background->Alpha();
        background->SetAlpha(0.0f);
        Platform::TweenAlpha::Begin(background->ObjectPtr(), animSpeed, alpha)->SetMethod(Platform::TweenMethod::EaseOut);
        background->GetTransform().SetLocalScale({1.0f, startScale, 1.0f});
        Platform::TweenScale::Begin(background->ObjectPtr(), animSpeed, glm::vec3(1.0f))->SetMethod(Platform::TweenMethod::EaseOut);
        if (placeAbove) {
            glm::vec3 bgPlace = background->GetTransform().LocalPosition();
            background->GetTransform().SetLocalPosition({bgPlace.x, Y + h + 2.0f * mBgBorder - bgHeight * startScale + by, bgPlace.z});
            Platform::TweenPosition::Begin(background->ObjectPtr(), animSpeed, bgPlace)->SetMethod(Platform::TweenMethod::EaseOut);
        }
    }

    // Puts the background's bottom one border below the list's top edge. With boxMax.y 30, Y -73
    // and border 5, the object goes to 98 and the bottom to 25. Opening below overlaps by the same
    // border.
    if (placeAbove) child->GetTransform().SetLocalPosition({boxMin.x, boxMax.y - Y - by, boxMin.z});

    glm::vec3 pos = child->GetTransform().LocalPosition();
    // Runs after the final side is chosen, since the panel's correction is worked out for the
    // rectangle at its resting place. The sum is rounded to whole units.
    glm::vec2 offset = mPanel->CalculateConstrainOffset({pos.x, pos.y - static_cast<float>(background->Height())},
                                                       {pos.x + static_cast<float>(background->Width()), pos.y});
    pos.x = RoundEven(pos.x + offset.x);
    pos.y = RoundEven(pos.y + offset.y);
    child->GetTransform().SetLocalPosition(pos);
}

void QRN_UIPopupList::Close() {
    if (_closeIfUnselected.IsRunning()) StopCoroutine(_closeIfUnselected);
    _closeIfUnselected = {};
    mSelection.Reset();
    Platform::SceneObject* child = mChild.Get();
    // With no drop-down open, a Close ends here and leaves the key navigation as it is.
    if (!child) return;
    mLabelList.clear();
    SetHandleEvents(false);
    if (isAnimated) {
        for (auto* widget : child->GetComponentsInChildren<Platform::Widget>(true))
            Platform::TweenAlpha::Begin(widget->ObjectPtr(), animSpeed, 0.0f)->SetMethod(Platform::TweenMethod::EaseOut);
        // The rows stay visible during the fade, so their colliders go off at once to stop further
        // hovers and presses.
        for (auto* collider : child->GetComponentsInChildren<Platform::WidgetCollider>(true)) collider->SetEnabled(false);
        child->AddComponent<ClosingDropDown>()->RemoveAfter(animSpeed);
    } else {
        Platform::Destroy(child);
    }
    mBackground.Reset();
    mHighlight.Reset();
    // Forgotten before the fade ends, so a new Show can build the next drop-down while the old one
    // removes itself.
    mChild.Reset();
}

// Compares the interface selection with the one stored by Show, once per frame. This also catches
// a change when the selected object was not the list, for which OnSelect on the list is not
// enough.
Platform::Routine QRN_UIPopupList::CoroutineCloseIfUnselected() {
    while (true) {
        co_await Platform::WaitNextFrame{};
        if (Platform::InterfaceCamera::SelectedObject() != mSelection.Get()) {
            Close();
            co_return;
        }
    }
}

} // namespace QRN::Common
