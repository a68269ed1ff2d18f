#pragma once
// Small helpers the tracker views share: a picture asset shown on a sprite widget, a tint and an
// optional object switched on or off.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/system/Color.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Localization.h"
#include "platform/widgets/SpriteWidget.h"
#include "ui/KX_LocalizationPacket.h"

namespace QRN::KX::ViewLooks {

// A sprite asset (from an atlas) on a sprite widget; none clears the picture.
inline void ShowSprite(Platform::SpriteWidget* widget, const std::shared_ptr<Platform::Sprite>& sprite) {
    if (widget) widget->ShowSprite(sprite.get());
}

inline void Tint(Platform::Widget* widget, const Platform::Color& color) {
    if (widget) widget->SetColor(color);
}

inline void SetActive(const Platform::Ref<Platform::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// The button on an object (when there is one) calls `onClick`, bound to `owner`.
template <class F>
void BindClick(Platform::SceneObject* object, const Platform::Tracked* owner, F onClick) {
    if (!object) return;
    if (auto* button = object->GetComponent<Platform::Button>()) button->onClick.Add(owner, std::move(onClick));
}

// The button calls `onClick`, bound to `owner` (nothing without a button).
template <class F>
void BindButton(const Platform::Ref<Platform::Button>& button, const Platform::Tracked* owner, F onClick) {
    if (button) button->onClick.Add(owner, std::move(onClick));
}

// The button on a widget's object calls `onClick`.
template <class W, class F>
void BindClickOn(const Platform::Ref<W>& widget, const Platform::Tracked* owner, F onClick) {
    if (widget) BindClick(widget->ObjectPtr(), owner, std::move(onClick));
}

// Switches a component's object on or off (nothing without one).
inline void ShowObject(Platform::Component* component, bool show) {
    if (component) component->Object().SetActive(show);
}

// A key's text with its inserts; a malformed table text shows unformatted rather than not at all.
inline std::string FormatKey(const std::string& key, const std::vector<std::string>& inserts) {
    Platform::FormatResult result = Platform::Localization::Format(key, inserts);
    return result.ok ? result.text : Platform::Localization::Get(key);
}

// A key's packet whose first insert is another key's text, resolved.
inline KX_LocalizationPacket PacketWithKeyInsert(const std::string& key, const std::string& insertKey) {
    KX_LocalizationPacket packet(key, LocalizationFilterType::LocalizationKey);
    KX_LocalizationPacket::PacketInsert* insert = packet.GetInsert(0);
    insert->IsUsed = true;
    insert->Filter = LocalizationFilterType::LocalizationKey;
    insert->LocalizationKey = Common::LocalizationPacket(insertKey);
    packet.CalculateArguments();
    packet.ResolveArguments();
    return packet;
}

constexpr Platform::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Platform::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

} // namespace QRN::KX::ViewLooks
