#pragma once
// One screen overlay of the world map: the picture, glow and name of the location it is attached
// to and up to three activity icons. Overlays come from the pool of KX_CampaignMapOverlays.

#include <vector>

#include "content/ICampaignActivity.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SpriteWidget.h"
#include "platform/object/RefCodec.h"
#include "platform/object/Reflection.h"
#include "ui/UITweenShowHide.h"

namespace QRN::KX {

class KX_CampaignLocation;

class KX_LocationUIOverlay : public Common::UITweenShowHide {
    PLATFORM_TYPE_NAME("QRN.KX.KX_LocationUIOverlay")
public:
    static constexpr int kIcons = 3;

    // The location shown; empty while the overlay is free.
    Platform::Ref<KX_CampaignLocation> Node;
    Platform::Ref<Platform::SpriteWidget> SpriteImage;
    Platform::Ref<Platform::SpriteWidget> SpriteGlow;
    Platform::Ref<Platform::Label> PacketName;
    // Lays the shown icons out side by side.
    Platform::Ref<Platform::Table> TableIcons;
    // Three, filled by the scene.
    std::vector<Platform::Ref<Platform::SpriteWidget>> SpriteIcons = std::vector<Platform::Ref<Platform::SpriteWidget>>(kIcons);

    // Attaches the location: its pictures and name.
    void LoadModel(KX_CampaignLocation* node);
    // Shows icon `index` with the sprite of a mission or a task.
    void SetActivity(int index, const ICampaignActivity* model);
    void ClearIndex(int index);
    // Every icon hidden, showing the story-mission sprite.
    void Reset();
    // Removes the picture and the glow.
    void Clear();
    // Bound to the overlay's button: zooms onto its location when the gate and the map allow.
    void OnClicked();

    static auto Fields() {
        using Platform::Field;
        using O = KX_LocationUIOverlay;
        return std::make_tuple(Field("SpriteImage", &O::SpriteImage), Field("SpriteGlow", &O::SpriteGlow), Field("PacketName", &O::PacketName),
                               Field("TableIcons", &O::TableIcons), Field("SpriteIcons", &O::SpriteIcons));
    }

protected:
    void Awake() override;

private:
    Platform::SpriteWidget* Icon(int index) const;
};

} // namespace QRN::KX
