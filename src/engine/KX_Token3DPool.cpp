/*
 * Maps a token colour to one of the pool's materials. The opaque lookup covers all five named
 * colours, the transparent one only white, and callers must be ready for null.
 */
#include "engine/KX_Token3DPool.h"

namespace QRN::KX {

std::shared_ptr<Platform::Material> KX_Token3DPool::GetOpaqueMaterial(TokenColor color) const {
    switch (color) {
    case TokenColor::White: return WhiteMaterial;
    case TokenColor::Blue: return BlueMaterial;
    case TokenColor::Green: return GreenMaterial;
    case TokenColor::Red: return RedMaterial;
    case TokenColor::Yellow: return YellowMaterial;
    }
    return nullptr;
}

std::shared_ptr<Platform::Material> KX_Token3DPool::GetTransparentMaterial(TokenColor color) const {
    return color == TokenColor::White ? WhiteMaterialsTrans : nullptr;
}

} // namespace QRN::KX
