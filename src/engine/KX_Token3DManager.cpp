/*
 * Sorts token types into kinds by the number ranges of the enum, and derives pool and colour from
 * the same numbers. The ranges here must change together with the enum's values.
 */
#include "engine/KX_Token3DManager.h"

namespace QRN::KX {

namespace {
// Both ends belong to the range.
bool Within(KX_Token3DManager::TokenTypes type, int first, int last) {
    const int v = static_cast<int>(type);
    return v >= first && v <= last;
}
} // namespace

KX_Token3DPool* KX_Token3DManager::GetPool(TokenTypes type) const {
    if (IsCrate(type)) return PoolCrates.Get();
    if (IsDoor(type)) return PoolDoors.Get();
    if (Within(type, 20, 24)) return PoolObjectives.Get();
    // The two faction ranges start at 31 and 41, so 30 and 40 get no pool.
    if (Within(type, 31, 34)) return PoolKessans.Get();
    if (Within(type, 41, 44)) return PoolVorrics.Get();
    if (IsTerminal(type)) return PoolTerminals.Get();
    return nullptr;
}

// The colour is the distance from the kind's base: Objective_Red is 23 - 20 = 3, and Crate_Red is
// 4 - 1 = 3 as well. A base value itself, such as 50, falls through to White.
KX_Token3DManager::TokenColor KX_Token3DManager::GetColor(TokenTypes type) {
    const int v = static_cast<int>(type);
    // Crates count their colours from 1 (white), the other kinds from one above their base.
    if (v >= 1 && v <= 5) return static_cast<TokenColor>(v - 1);
    for (int base : {20, 30, 40, 50})
        if (v > base && v <= base + 4) return static_cast<TokenColor>(v - base);
    return TokenColor::White;
}

bool KX_Token3DManager::IsCrate(TokenTypes type) { return Within(type, 1, 5); }
bool KX_Token3DManager::IsTerminal(TokenTypes type) { return Within(type, 50, 54); }
bool KX_Token3DManager::IsDoor(TokenTypes type) { return type == TokenTypes::Door_White; }
bool KX_Token3DManager::IsToken(TokenTypes type) { return Within(type, 20, 24) || Within(type, 31, 34) || Within(type, 41, 44); }

} // namespace QRN::KX
