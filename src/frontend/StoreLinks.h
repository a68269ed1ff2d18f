#pragma once
// The other products: tiles that each promote another product of the maker; a tap opens an
// information dialog with a large picture, whose button opens that product's configured page.

#include <string>

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/widgets/Tweens.h"

namespace QRN::Common {

class StoreLinks;

class StoreItem : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.StoreItem")
public:
    enum class ItemID : int { Invalid = 0, Product1, Product2, Product3, Product4, Product5, Product6, Product7, Product8 };

    Platform::Ref<StoreLinks> MyStoreLinks;
    // The resource path of the dialog's large picture.
    std::string LargeTexture;
    int MyID = 0;

    bool IsShown() const { return true; }
    void Clicked();

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("MyStoreLinks", &StoreItem::MyStoreLinks), Field("LargeTexture", &StoreItem::LargeTexture),
                               Field("MyID", &StoreItem::MyID));
    }

protected:
    void Awake() override;
};

// Lives on an object that stays switched on beside the screen it opens.
class StoreLinks : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.StoreLinks")
public:
    Platform::Ref<Platform::TweenAlpha> MenuTween;
    Platform::Ref<Platform::SceneObject> InputBlocker;
    Platform::Ref<Platform::TextureWidget> InfoTexture;
    Platform::Ref<Platform::Button> ButtonClose, ButtonMoreInfo;
    // The screen of tiles, with the controls that open and close it.
    Platform::Ref<Platform::SceneObject> Screen;
    Platform::Ref<Platform::Button> ButtonOpenScreen, ButtonCloseScreen;

    // The configured page of each product, "" for Invalid or an id out of range.
    static const char* AddressOf(int id);

    void OpenInfoDialog(StoreItem* item);
    virtual void Show(bool tween);
    virtual void Hide(bool tween);
    virtual Platform::Routine CoroutineShow();
    virtual Platform::Routine CoroutineHide();
    void OnButtonCloseClicked() { Hide(true); }
    void OnMoreInfoClicked();
    void OpenScreen();
    void CloseScreen();
    int CurrentId() const { return _curID; }

    static auto Fields() {
        using Platform::Field;
        using C = StoreLinks;
        return std::make_tuple(Field("MenuTween", &C::MenuTween), Field("InputBlocker", &C::InputBlocker), Field("InfoTexture", &C::InfoTexture),
                               Field("ButtonClose", &C::ButtonClose), Field("ButtonMoreInfo", &C::ButtonMoreInfo), Field("Screen", &C::Screen),
                               Field("ButtonOpenScreen", &C::ButtonOpenScreen), Field("ButtonCloseScreen", &C::ButtonCloseScreen));
    }

protected:
    void Awake() override;

private:
    // The dialog is the object of MenuTween (this object without one).
    Platform::SceneObject* Dialog();
    void SetBlocker(bool on);
    int _curID = 0;
};

} // namespace QRN::Common
