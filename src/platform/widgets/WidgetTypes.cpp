#include "platform/widgets/WidgetTypes.h"

#include <tuple>

#include "platform/assets/resources/AssetCodec.h"
#include "platform/object/Reflection.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ClickSound.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/InterfaceCamera.h"
#include "platform/widgets/InterfaceRoot.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/PointerEvents.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"
#include "platform/widgets/Widget.h"
#include "platform/widgets/WidgetCollider.h"

namespace Platform {

namespace {

template <class T, class... Tuples>
void Register(Tuples... tuples) {
    std::apply([](auto... specs) { RegisterType<T>(std::move(specs)...); }, std::tuple_cat(std::move(tuples)...));
}

} // namespace

void RegisterWidgetTypes() {
    auto widget = std::make_tuple(
        Field("color", &Widget::_color), Field("width", &Widget::_width), Field("height", &Widget::_height),
        Field("depth", &Widget::_depth), Field("pivot", &Widget::_pivot), Field("material", &Widget::_material),
        Field("leftAnchor", &Widget::_leftAnchor), Field("rightAnchor", &Widget::_rightAnchor),
        Field("bottomAnchor", &Widget::_bottomAnchor), Field("topAnchor", &Widget::_topAnchor),
        Field("updateAnchors", &Widget::_updateAnchors));
    Register<Widget>(widget);
    Register<Label>(widget, std::make_tuple(
        Field("text", &Label::_text), Field("font", &Label::_font), Field("fontSize", &Label::_fontSize),
        Field("overflowMethod", &Label::_overflowMethod), Field("alignment", &Label::_alignment),
        Field("supportEncoding", &Label::_supportEncoding), Field("maxLineCount", &Label::_maxLineCount),
        Field("spacingX", &Label::_spacingX), Field("spacingY", &Label::_spacingY)));
    Register<SpriteWidget>(widget, std::make_tuple(
        Field("atlas", &SpriteWidget::_atlas), Field("spriteName", &SpriteWidget::_spriteName),
        Field("type", &SpriteWidget::_type), Field("fillAmount", &SpriteWidget::_fillAmount),
        Field("applyGradient", &SpriteWidget::_applyGradient), Field("gradientTop", &SpriteWidget::_gradientTop),
        Field("gradientBottom", &SpriteWidget::_gradientBottom)));
    Register<TextureWidget>(widget, std::make_tuple(Field("texture", &TextureWidget::_texture), Field("uvRect", &TextureWidget::_uvRect)));

    Register<Panel>(std::make_tuple(
        Field("alpha", &Panel::_alpha), Field("depth", &Panel::_depth), Field("sortingOrder", &Panel::_sortingOrder),
        Field("clipping", &Panel::_clipping), Field("baseClipRegion", &Panel::_baseClipRegion),
        Field("clipOffset", &Panel::_clipOffset), Field("clipSoftness", &Panel::_clipSoftness)));
    Register<InterfaceRoot>(std::make_tuple(Field("scalingStyle", &InterfaceRoot::_scalingStyle), Field("manualHeight", &InterfaceRoot::_manualHeight)));
    Register<InterfaceCamera>(std::make_tuple(
        Field("orthographicSize", &InterfaceCamera::_orthographicSize), Field("depth", &InterfaceCamera::_depth),
        Field("eventReceiverMask", &InterfaceCamera::_eventReceiverMask), Field("useTouch", &InterfaceCamera::_useTouch),
        Field("useMouse", &InterfaceCamera::_useMouse), Field("mouseClickThreshold", &InterfaceCamera::_mouseClickThreshold),
        Field("touchClickThreshold", &InterfaceCamera::_touchClickThreshold),
        Field("mouseDragThreshold", &InterfaceCamera::_mouseDragThreshold),
        Field("touchDragThreshold", &InterfaceCamera::_touchDragThreshold),
        Field("doubleClickTime", &InterfaceCamera::_doubleClickTime)));
    Register<WidgetCollider>(std::make_tuple(Field("center", &WidgetCollider::_center), Field("size", &WidgetCollider::_size),
                                             Field("autoResize", &WidgetCollider::_autoResize)));
    Register<InputBlocker>(std::make_tuple(Field("depth", &InputBlocker::_depth)));
    Register<PointerEventListener>(std::make_tuple(Field("parameter", &PointerEventListener::parameter)));

    Register<Button>(std::make_tuple(
        Field("tweenTarget", &Button::_tweenTarget), Field("hover", &Button::_hover), Field("pressed", &Button::_pressed),
        Field("disabledColor", &Button::_disabledColor), Field("normalSprite", &Button::_normalSprite),
        Field("hoverSprite", &Button::_hoverSprite), Field("pressedSprite", &Button::_pressedSprite),
        Field("disabledSprite", &Button::_disabledSprite), Field("dragHighlight", &Button::_dragHighlight)));
    Register<Toggle>(std::make_tuple(Field("startsActive", &Toggle::_startsActive), Field("group", &Toggle::_group),
                                     Field("optionCanBeNone", &Toggle::_optionCanBeNone), Field("activeSprite", &Toggle::_activeSprite)));
    Register<PopupList>(std::make_tuple(Field("items", &PopupList::items), Field("itemData", &PopupList::itemData),
                                        Field("value", &PopupList::_value), Field("label", &PopupList::_label),
                                        Field("itemHeight", &PopupList::_itemHeight), Field("fontSize", &PopupList::_fontSize)));
    Register<TextInput>(std::make_tuple(Field("label", &TextInput::_label), Field("defaultText", &TextInput::_defaultText),
                                        Field("value", &TextInput::_value), Field("characterLimit", &TextInput::_characterLimit)));
    Register<Localize>(std::make_tuple(Field("key", &Localize::_key)));
    Register<KeyNavigation>();
    Register<ClickSound>(std::make_tuple(Field("clip", &ClickSound::clip), Field("trigger", &ClickSound::trigger),
                                         Field("volume", &ClickSound::volume), Field("pitch", &ClickSound::pitch)));

    auto layout = std::make_tuple(Field("repositionNow", &LayoutGroup::repositionNow), Field("sorting", &LayoutGroup::_sorting),
                                  Field("pivot", &LayoutGroup::_pivot), Field("hideInactive", &LayoutGroup::_hideInactive));
    Register<Grid>(layout, std::make_tuple(Field("arrangement", &Grid::_arrangement), Field("cellWidth", &Grid::_cellWidth),
                                           Field("cellHeight", &Grid::_cellHeight), Field("maxPerLine", &Grid::_maxPerLine)));
    Register<Table>(layout, std::make_tuple(Field("columns", &Table::_columns), Field("direction", &Table::_direction),
                                            Field("padding", &Table::_padding)));

    Register<ScrollView>(std::make_tuple(
        Field("movement", &ScrollView::_movement), Field("dragEffect", &ScrollView::_dragEffect),
        Field("restrictWithinPanel", &ScrollView::_restrictWithinPanel), Field("disableDragIfFits", &ScrollView::_disableDragIfFits),
        Field("smoothDragStart", &ScrollView::_smoothDragStart), Field("momentumAmount", &ScrollView::_momentumAmount),
        Field("scrollWheelFactor", &ScrollView::_scrollWheelFactor)));
    Register<DragScrollView>(std::make_tuple(Field("scrollView", &DragScrollView::_scrollView)));
    Register<SpringPanel>(std::make_tuple(Field("target", &SpringPanel::target), Field("strength", &SpringPanel::strength)));
    Register<CenterOnChild>(std::make_tuple(Field("springStrength", &CenterOnChild::_springStrength)));

    auto tween = Tween::ConfiguredFields();
    Register<TweenAlpha>(tween, std::make_tuple(Field("from", &TweenAlpha::from), Field("to", &TweenAlpha::to)));
    Register<TweenColor>(tween, std::make_tuple(Field("from", &TweenColor::from), Field("to", &TweenColor::to)));
    Register<TweenPosition>(tween, std::make_tuple(Field("from", &TweenPosition::from), Field("to", &TweenPosition::to),
                                                   Field("worldSpace", &TweenPosition::worldSpace)));
    Register<TweenRotation>(tween, std::make_tuple(Field("from", &TweenRotation::from), Field("to", &TweenRotation::to)));
    Register<TweenScale>(tween, std::make_tuple(Field("from", &TweenScale::from), Field("to", &TweenScale::to),
                                                Field("updateTable", &TweenScale::updateTable)));
    Register<TweenWidth>(tween, std::make_tuple(Field("from", &TweenWidth::from), Field("to", &TweenWidth::to),
                                                Field("updateTable", &TweenWidth::updateTable)));
    Register<TweenHeight>(tween, std::make_tuple(Field("from", &TweenHeight::from), Field("to", &TweenHeight::to),
                                                 Field("updateTable", &TweenHeight::updateTable)));
    Register<TweenTransform>(tween, std::make_tuple(Field("from", &TweenTransform::from), Field("to", &TweenTransform::to),
                                                    Field("includeScale", &TweenTransform::includeScale)));
    Register<TweenCustom>(tween, std::make_tuple(Field("from", &TweenCustom::from), Field("to", &TweenCustom::to)));
}

} // namespace Platform
