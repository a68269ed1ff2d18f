/*
 * Runs the product screen, its tiles and the information dialog. A tile passes itself to
 * OpenInfoDialog, which remembers the tile's id and loads its picture; the more-info button later
 * turns that remembered id into an address. Tweened showing and hiding run as coroutines that keep
 * the input blocker on while the tween plays.
 */
#include "frontend/StoreLinks.h"

#include "framework/QRNTools.h"
#include "framework/WebLinks.h"
#include "frontend/SetupPages.h"
#include "ingame/KX_AudioExtension.h"
#include "platform/assets/resources/Resources.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Texture.h"

namespace QRN::Common {

namespace {
// Ids 1 to 4 are the products' pages in the app store, 5 to 8 their web pages.
constexpr const char* kAddresses[] = {
    "",
    "https://example.org/travellers/store/app-1",
    "https://example.org/travellers/store/app-2",
    "https://example.org/travellers/store/app-3",
    "https://example.org/travellers/store/app-4",
    "https://example.org/travellers/products/5",
    "https://example.org/travellers/products/6",
    "https://example.org/travellers/products/7",
    "https://example.org/travellers/products/8",
};
} // namespace

// ---- tile ----

void StoreItem::Awake() {
    Object().SetActive(true);
    if (auto* button = GetComponent<Platform::Button>()) button->onClick.AddOnce(this, [this] { Clicked(); });
}

void StoreItem::Clicked() {
    if (StoreLinks* links = MyStoreLinks.Get()) links->OpenInfoDialog(this);
}

// ---- dialog ----

const char* StoreLinks::AddressOf(int id) {
    constexpr int count = static_cast<int>(sizeof(kAddresses) / sizeof(kAddresses[0]));
    // Entry 0 stands for the invalid id. With nine entries, ids 1 to 8 give an address, while 0, 9
    // or a negative id give the empty string, so the result is never null.
    return id > 0 && id < count ? kAddresses[id] : "";
}

void StoreLinks::Awake() {
    KX::SetupPages::Bind(ButtonClose, this, [this] { OnButtonCloseClicked(); });
    KX::SetupPages::Bind(ButtonMoreInfo, this, [this] { OnMoreInfoClicked(); });
    KX::SetupPages::Bind(ButtonOpenScreen, this, [this] { OpenScreen(); });
    KX::SetupPages::Bind(ButtonCloseScreen, this, [this] { CloseScreen(); });
}

void StoreLinks::OpenScreen() {
    KX::KX_AudioExtension::PlayDefaultClickSound();
    if (Screen) Screen->SetActive(true);
}

void StoreLinks::CloseScreen() {
    KX::KX_AudioExtension::PlayDefaultButtonSound(false);
    // Closes the dialog without a tween before its screen goes, so it is not still open when the
    // screen is opened again.
    Hide(false);
    if (Screen) Screen->SetActive(false);
}

void StoreLinks::OpenInfoDialog(StoreItem* item) {
    if (!item) return;
    _curID = item->MyID;
    if (InfoTexture) {
        Platform::Resources* resources = Platform::Resources::Current();
        // An empty path or absent resources sets a null texture, so the picture of the previously
        // opened tile does not linger.
        InfoTexture->SetTexture(resources && !item->LargeTexture.empty() ? resources->Load<Platform::Texture>(item->LargeTexture) : nullptr);
    }
    Show(true);
}

Platform::SceneObject* StoreLinks::Dialog() { return MenuTween ? MenuTween->ObjectPtr() : ObjectPtr(); }

void StoreLinks::Show(bool tween) {
    Dialog()->SetActive(true);
    if (tween) StartCoroutine(CoroutineShow());
}

void StoreLinks::Hide(bool tween) {
    // The tween is used only while both the screen and this object, which runs the coroutine, are
    // active in the hierarchy. Otherwise the dialog is switched off at once.
    if (tween && Screen && Screen->ActiveInHierarchy() && Object().ActiveInHierarchy()) {
        StartCoroutine(CoroutineHide());
        return;
    }
    Dialog()->SetActive(false);
}

void StoreLinks::SetBlocker(bool on) {
    if (InputBlocker) InputBlocker->SetActive(on);
}

Platform::Routine StoreLinks::CoroutineShow() {
    SetBlocker(true);
    if (MenuTween) co_await QRNTools::CoroutinePlayForward(Platform::Ref<Platform::Tween>(MenuTween.Get()));
    SetBlocker(false);
}

Platform::Routine StoreLinks::CoroutineHide() {
    SetBlocker(true);
    if (MenuTween) co_await QRNTools::CoroutinePlayReverse(Platform::Ref<Platform::Tween>(MenuTween.Get()));
    // Switched off after the reverse tween, since an inactive dialog could not be seen fading. The
    // blocker is released last.
    Dialog()->SetActive(false);
    SetBlocker(false);
}

void StoreLinks::OnMoreInfoClicked() {
    const char* address = AddressOf(_curID);
    // An empty address, as for id 0 before a tile has been opened, opens nothing.
    if (*address) WebLinks::Open(address);
}

} // namespace QRN::Common
