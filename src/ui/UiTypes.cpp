#include "ui/UiTypes.h"

#include "platform/object/Reflection.h"
#include "platform/widgets/WidgetTypes.h"
#include "ui/GameViewButton.h"
#include "ui/GameViewHighlight.h"
#include "ui/GameViewManager.h"
#include "ui/InfiniteListPopulator.h"
#include "ui/KX_AssetLoader.h"
#include "ui/MessageButtonController.h"
#include "ui/MessagePopup.h"
#include "ui/MultipleChoicePopup.h"
#include "ui/PageIndicator.h"
#include "ui/QRN_UIPopupList.h"
#include "ui/QRN_UIScrollView.h"
#include "ui/SmallWidgets.h"
#include "ui/TemplatePool.h"
#include "ui/UIDialogs.h"
#include "ui/UIDragScrollViewInfinite.h"
#include "ui/UILocalizationPacket.h"
#include "ui/UILocalize.h"
#include "ui/UITweenShowHide.h"

namespace QRN::KX {

namespace {

// A game widget derived from a toolkit one is configured with the toolkit's fields too.
template <class Derived, class Base>
void InheritFields() {
    Platform::TypeRegistry::Instance().AppendFields(Derived::StaticTypeName(), Base::StaticTypeName());
}

} // namespace

void RegisterUiTypes() {
    Platform::RegisterWidgetTypes();
    Platform::RegisterType<KX_AssetLoader>();
    Common::UITweenShowHide::Register();
    Common::UICancelConfirmDialog::Register();
    Common::UIErrorDialog::Register();
    Common::GameViewButton::RegisterComponentType();
    Common::GameViewManager::RegisterComponentType();
    Common::TemplatePool::Register();
    Common::GameViewHighlight::Register();
    Common::GameViewHighlightManager::Register();
    Common::PageIndicator::Register();
    Common::QRN_UIScrollView::Register();
    InheritFields<Common::QRN_UIScrollView, Platform::ScrollView>();
    Common::QRN_UILabel::Register();
    InheritFields<Common::QRN_UILabel, Platform::Label>();
    Common::QRN_UIButton::Register();
    InheritFields<Common::QRN_UIButton, Platform::Button>();
    Common::LabelClampHeight::Register();
    Common::UIVersion::Register();
    Common::MessageButtonController::RegisterComponentType();
    Common::MessagePopup::RegisterComponentType();
    Common::MultipleChoicePopup::RegisterComponentType();
    Common::UILocalize::Register();
    Common::UILocalizationPacket::Register();
    Common::QRN_UIPopupList::RegisterComponentType();
    Common::InfiniteItemBehavior::Register();
    Common::InfiniteListPopulator::Register();
    Platform::RegisterType<Common::UIDragScrollViewInfinite>();
    InheritFields<Common::UIDragScrollViewInfinite, Platform::DragScrollView>();
}

} // namespace QRN::KX
