#pragma once
// The token models of one kind (crates, doors, ...): a pool of copies and the material of each
// token colour, so one model serves every colour.

#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Reflection.h"
#include "platform/object/RefCodec.h"
#include "platform/assets/resources/AssetCodec.h"
#include "platform/render/Material.h"
#include "ui/TemplatePool.h"

namespace QRN::KX {

// The colour a token type names (KX_Token3DManager::TokenColor).
enum class TokenColor : int { White = 0, Blue = 1, Green = 2, Red = 3, Yellow = 4 };
PLATFORM_ENUM_NAMES(TokenColor, {TokenColor::White, "White"}, {TokenColor::Blue, "Blue"}, {TokenColor::Green, "Green"},
                    {TokenColor::Red, "Red"}, {TokenColor::Yellow, "Yellow"})

class KX_Token3DPool : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_Token3DPool")
public:
    Platform::Ref<Common::TemplatePool> Pool;
    std::shared_ptr<Platform::Material> WhiteMaterial;
    std::shared_ptr<Platform::Material> BlueMaterial;
    std::shared_ptr<Platform::Material> GreenMaterial;
    std::shared_ptr<Platform::Material> RedMaterial;
    std::shared_ptr<Platform::Material> YellowMaterial;
    std::shared_ptr<Platform::Material> WhiteMaterialsTrans;

    // Null for a value outside the colours.
    std::shared_ptr<Platform::Material> GetOpaqueMaterial(TokenColor color) const;
    // Only white tokens fade: null for every other colour.
    std::shared_ptr<Platform::Material> GetTransparentMaterial(TokenColor color) const;

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("Pool", &KX_Token3DPool::Pool), Field("WhiteMaterial", &KX_Token3DPool::WhiteMaterial),
                               Field("BlueMaterial", &KX_Token3DPool::BlueMaterial),
                               Field("GreenMaterial", &KX_Token3DPool::GreenMaterial),
                               Field("RedMaterial", &KX_Token3DPool::RedMaterial),
                               Field("YellowMaterial", &KX_Token3DPool::YellowMaterial),
                               Field("WhiteMaterialsTrans", &KX_Token3DPool::WhiteMaterialsTrans));
    }
};

} // namespace QRN::KX
