/*
 * Defines the token types and the manager that holds one pool for each kind of model. The number
 * of a type carries its meaning: the range gives the kind, and the position within it gives the
 * colour. GetPool turns a type into one of the pool references, while GetColor and the Is
 * functions are static and need no manager. A node uses the pool to borrow a model and the colour
 * to choose its material.
 */
#pragma once
// The 3D token models of the board, one pool per kind, and what a token type means: its kind,
// its colour and the pool it comes from.

#include "engine/KX_Token3DPool.h"
#include "platform/system/EnumNames.h"

namespace QRN::KX {

class KX_Token3DManager : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_Token3DManager")
public:
    // Code tests these values as ranges, so they cannot be renumbered freely. Apart from crates
    // and the door, a kind starts at a multiple of ten and adds 1 to 4 for blue, green, red and
    // yellow.
    enum class TokenTypes : int {
        None = 0,
        // Crates have no entry at a base of their own: white is already 1, so their colours sit
        // one higher than in the other kinds.
        Crate_White = 1,
        Crate_Blue = 2,
        Crate_Green = 3,
        Crate_Red = 4,
        Crate_Yellow = 5,
        // Doors come in white only, and IsDoor compares with this single value.
        Door_White = 10,
        Objective_White = 20,
        Objective_Blue = 21,
        Objective_Green = 22,
        Objective_Red = 23,
        Objective_Yellow = 24,
        // This faction has no white token, so 30 is left out.
        Kessans_Blue = 31,
        Kessans_Green = 32,
        Kessans_Red = 33,
        Kessans_Yellow = 34,
        // Listed and named, but outside the range that GetPool and IsToken accept for this
        // faction.
        Vorrics_White = 40,
        Vorrics_Blue = 41,
        Vorrics_Green = 42,
        Vorrics_Red = 43,
        Vorrics_Yellow = 44,
        Terminal_White = 50,
        Terminal_Blue = 51,
        Terminal_Green = 52,
        Terminal_Red = 53,
        Terminal_Yellow = 54,
    };
    using TokenColor = KX::TokenColor;

    // These references may be empty; GetPool then returns null, just as it does for a type without
    // models.
    Platform::Ref<KX_Token3DPool> PoolCrates;
    Platform::Ref<KX_Token3DPool> PoolDoors;
    Platform::Ref<KX_Token3DPool> PoolObjectives;
    Platform::Ref<KX_Token3DPool> PoolKessans;
    Platform::Ref<KX_Token3DPool> PoolVorrics;
    Platform::Ref<KX_Token3DPool> PoolTerminals;

    // Null for a type without models (None, Vorrics_White and values not listed).
    KX_Token3DPool* GetPool(TokenTypes type) const;
    // White for every value that names no colour.
    static TokenColor GetColor(TokenTypes type);
    // The kind tests do not overlap, so a type passes at most one of them, and the order in which
    // callers ask does not matter.
    static bool IsCrate(TokenTypes type);
    static bool IsTerminal(TokenTypes type);
    static bool IsDoor(TokenTypes type);
    // Objectives and the two factions' tokens; the white Vorric token is none of them.
    static bool IsToken(TokenTypes type);

    // Pairs each pool with the name it is known by in reflection; a new pool needs an entry here
    // as well as a branch in GetPool.
    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("PoolCrates", &KX_Token3DManager::PoolCrates), Field("PoolDoors", &KX_Token3DManager::PoolDoors),
                               Field("PoolObjectives", &KX_Token3DManager::PoolObjectives),
                               Field("PoolKessans", &KX_Token3DManager::PoolKessans),
                               Field("PoolVorrics", &KX_Token3DManager::PoolVorrics),
                               Field("PoolTerminals", &KX_Token3DManager::PoolTerminals));
    }
};

// Each enumerator is listed with its own name, so a type added to the enum needs a line here too.
PLATFORM_ENUM_NAMES(KX_Token3DManager::TokenTypes, {KX_Token3DManager::TokenTypes::None, "None"},
                    {KX_Token3DManager::TokenTypes::Crate_White, "Crate_White"},
                    {KX_Token3DManager::TokenTypes::Crate_Blue, "Crate_Blue"},
                    {KX_Token3DManager::TokenTypes::Crate_Green, "Crate_Green"},
                    {KX_Token3DManager::TokenTypes::Crate_Red, "Crate_Red"},
                    {KX_Token3DManager::TokenTypes::Crate_Yellow, "Crate_Yellow"},
                    {KX_Token3DManager::TokenTypes::Door_White, "Door_White"},
                    {KX_Token3DManager::TokenTypes::Objective_White, "Objective_White"},
                    {KX_Token3DManager::TokenTypes::Objective_Blue, "Objective_Blue"},
                    {KX_Token3DManager::TokenTypes::Objective_Green, "Objective_Green"},
                    {KX_Token3DManager::TokenTypes::Objective_Red, "Objective_Red"},
                    {KX_Token3DManager::TokenTypes::Objective_Yellow, "Objective_Yellow"},
                    {KX_Token3DManager::TokenTypes::Kessans_Blue, "Kessans_Blue"},
                    {KX_Token3DManager::TokenTypes::Kessans_Green, "Kessans_Green"},
                    {KX_Token3DManager::TokenTypes::Kessans_Red, "Kessans_Red"},
                    {KX_Token3DManager::TokenTypes::Kessans_Yellow, "Kessans_Yellow"},
                    {KX_Token3DManager::TokenTypes::Vorrics_White, "Vorrics_White"},
                    {KX_Token3DManager::TokenTypes::Vorrics_Blue, "Vorrics_Blue"},
                    {KX_Token3DManager::TokenTypes::Vorrics_Green, "Vorrics_Green"},
                    {KX_Token3DManager::TokenTypes::Vorrics_Red, "Vorrics_Red"},
                    {KX_Token3DManager::TokenTypes::Vorrics_Yellow, "Vorrics_Yellow"},
                    {KX_Token3DManager::TokenTypes::Terminal_White, "Terminal_White"},
                    {KX_Token3DManager::TokenTypes::Terminal_Blue, "Terminal_Blue"},
                    {KX_Token3DManager::TokenTypes::Terminal_Green, "Terminal_Green"},
                    {KX_Token3DManager::TokenTypes::Terminal_Red, "Terminal_Red"},
                    {KX_Token3DManager::TokenTypes::Terminal_Yellow, "Terminal_Yellow"})

} // namespace QRN::KX
