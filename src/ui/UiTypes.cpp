/*
 * Makes the interface components known to the platform's type registry in one call, after the
 * platform's own widget types.
 */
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

void RegisterUiTypes() {
    Platform::RegisterWidgetTypes();
    using namespace Common;
    // A component class added to the interface needs an entry here to be registered by this call.
    // Base classes such as UITweenShowHide and UILocalize are listed beside the classes derived
    // from them, since each is a component type of its own.
    Platform::RegisterTypes<KX_AssetLoader, UITweenShowHide, UICancelConfirmDialog, UIErrorDialog, GameViewButton, GameViewManager,
                            TemplatePool, GameViewHighlight, GameViewHighlightManager, PageIndicator, QRN_UIScrollView, QRN_UILabel,
                            QRN_UIButton, LabelClampHeight, UIVersion, MessageButtonController, MessagePopup, MultipleChoicePopup,
                            UILocalize, UILocalizationPacket, QRN_UIPopupList, InfiniteItemBehavior, InfiniteListPopulator,
                            UIDragScrollViewInfinite>();
}

} // namespace QRN::KX
