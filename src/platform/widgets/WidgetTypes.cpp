/*
 * Registers the toolkit's component types with the reflection registry through a single
 * RegisterTypes call, guarded so that repeated calls do nothing.
 */
#include "platform/widgets/WidgetTypes.h"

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

void RegisterWidgetTypes() {
    // Modules that build on the widgets register them too: the tables are built once a process.
    static const bool registered = [] {
        // The list is kept by hand, so a component type left out of it is not registered by this
        // function.
        RegisterTypes<Widget, Label, SpriteWidget, TextureWidget, Panel, InterfaceRoot, InterfaceCamera, WidgetCollider,
                      InputBlocker, PointerEventListener, Button, Toggle, PopupList, TextInput, Localize, KeyNavigation, ClickSound,
                      Grid, Table, ScrollView, DragScrollView, SpringPanel, CenterOnChild, TweenAlpha, TweenColor, TweenPosition,
                      TweenRotation, TweenScale, TweenWidth, TweenHeight, TweenTransform, TweenCustom>();
        return true;
    }();
    (void)registered;
}

} // namespace Platform
