#pragma once
// The party-assets page: the party's items and allies.

#include <vector>

#include "ingame/KX_PageControllerBase.h"
#include "platform/widgets/SpriteWidget.h"

namespace QRN::KX {

class KX_PartyAssetsPageController : public KX_PageControllerBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_PartyAssetsPageController")
public:
    // Opened for a script to pick an item (the hub sets it before the page opens); the pick is
    // read from ItemSelectionId after the page has closed.
    bool IsItemSelectionMode = false;
    int ItemSelectionId = -1;
    // The pictures of the page's item and ally views.
    std::vector<Platform::Ref<Platform::TextureWidget>> ItemTextures;
    std::vector<Platform::Ref<Platform::TextureWidget>> AllyTextures;

    // Releases the pictures when the world map's pictures go.
    void UnloadTextures() {
        for (auto* list : {&ItemTextures, &AllyTextures})
            for (auto& texture : *list)
                if (texture) texture->SetTexture(nullptr);
    }

    static auto Fields() {
        using P = KX_PartyAssetsPageController;
        using Platform::Field;
        return std::tuple_cat(KX_PageControllerBase::Fields(),
                              std::make_tuple(Field("ItemTextures", &P::ItemTextures), Field("AllyTextures", &P::AllyTextures)));
    }

protected:
    bool RecordsTutorialClose() const override { return true; }
};

} // namespace QRN::KX
