#pragma once
// A localization key with up to five typed inserts filling its "{0}".."{4}" with live game values.
// Resolving it gives the display text and, per insert, a compact language-independent value from
// which the game log renders the same text again later, in whatever language is current then.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/fsm/FsmFields.h"
#include "platform/object/Reflection.h"
#include "platform/base/Ref.h"
#include "platform/system/EnumNames.h"
#include "ui/LocalizationPacket.h"

namespace QRN::KX {

class KX_EnemyGroup;
class KX_EnemySpawnPoint;

// There is no member 7.
enum class LocalizationFilterType : int {
    Variable_Bool = 0, Variable_Int = 1, Variable_String = 2, RandomHero = 3, EnemyGroup = 4, PlayerIndex = 5,
    GoldAmount = 6, LocalizationKey = 8, CurrentObjective = 9, RawText = 10, AllyIndex = 11
};

enum class PlayerFieldType : int { HeroName = 0, Class = 1 };

PLATFORM_ENUM_NAMES(LocalizationFilterType, {LocalizationFilterType::Variable_Bool, "Variable_Bool"},
                    {LocalizationFilterType::Variable_Int, "Variable_Int"}, {LocalizationFilterType::Variable_String, "Variable_String"},
                    {LocalizationFilterType::RandomHero, "RandomHero"}, {LocalizationFilterType::EnemyGroup, "EnemyGroup"},
                    {LocalizationFilterType::PlayerIndex, "PlayerIndex"}, {LocalizationFilterType::GoldAmount, "GoldAmount"},
                    {LocalizationFilterType::LocalizationKey, "LocalizationKey"},
                    {LocalizationFilterType::CurrentObjective, "CurrentObjective"}, {LocalizationFilterType::RawText, "RawText"},
                    {LocalizationFilterType::AllyIndex, "AllyIndex"})
PLATFORM_ENUM_NAMES(PlayerFieldType, {PlayerFieldType::HeroName, "HeroName"}, {PlayerFieldType::Class, "Class"})

class KX_LocalizationPacket : public Common::LocalizationPacket {
public:
    static constexpr int MAX_INSERT_COUNT = 5;

    struct WeightedKey {
        float Weight = 0.0f;
        std::string Key;
    };

    struct PacketInsert {
        bool IsUsed = false;
        LocalizationFilterType Filter = LocalizationFilterType::LocalizationKey;
        Platform::Ref<KX_EnemySpawnPoint> EnemySpawnPoint;
        Platform::Ref<KX_EnemyGroup> EnemyGroup;
        bool IsEnemyPlural = false;
        bool ShowColor = true;
        bool MultiplyByPlayerCount = false;
        Platform::FsmInt VariableInt;
        Platform::FsmBool VariableBool;
        Platform::FsmString VariableString;
        Platform::FsmInt PlayerIndex;
        PlayerFieldType PlayerField = PlayerFieldType::HeroName;
        Platform::FsmInt GoldAmount;
        int Delta = 0;
        // An empty key counts as no packet.
        Common::LocalizationPacket LocalizationKey;
        std::string RawText;
        std::array<WeightedKey, 4> LocalizationOptions{};
        int CompressedIntData = 0;
        std::string CompressedStringData;
        // Written and read in the log as one byte.
        int CompressedExtraData = 0;
    };

    // Where the objective insert takes its text. The log page installs it; without it the insert
    // shows its placeholder.

    KX_LocalizationPacket() : KX_LocalizationPacket(std::string(), LocalizationFilterType::LocalizationKey) {}
    KX_LocalizationPacket(std::string key, LocalizationFilterType defaultFilterType);

    std::array<PacketInsert, MAX_INSERT_COUNT> Inserts{};
    std::string LocalizedValue;
    std::string CompressedValue;

    // Counts the distinct placeholders "{0}".."{7}" of the key's text.
    void CalculateArguments();
    int UniqueArgCount() const { return _argCount; }
    // Null outside 0 to 4.
    PacketInsert* GetInsert(int index);
    // Renders the used inserts into LocalizedValue and CompressedValue; more than five
    // placeholders or a format error leave both as they were (the error is logged).
    void ResolveArguments();
    bool IsValid(std::string& errorMessage) const override;

    static std::string ResolveInsert(PacketInsert& insert);
    static std::string DecompressInsert(const PacketInsert& insert);
    // The renderer the game log uses: the text of one insert from its compact values.
    static std::string DecompressInsert(int insertType, int intData, const std::string& stringData, int extraData);

private:
    int _argCount = 0;
};

// Script actions configure packets in content. The board references (EnemySpawnPoint,
// EnemyGroup) are set from code until their types can be named here.
PLATFORM_JSON_RECORD(KX_LocalizationPacket::WeightedKey, Weight, Key)
PLATFORM_JSON_RECORD(KX_LocalizationPacket::PacketInsert, IsUsed, Filter, IsEnemyPlural, ShowColor, MultiplyByPlayerCount,
                     VariableInt, VariableBool, VariableString, PlayerIndex, PlayerField, GoldAmount, Delta, LocalizationKey,
                     RawText, LocalizationOptions, CompressedIntData, CompressedStringData, CompressedExtraData)
PLATFORM_JSON_RECORD_DERIVED(KX_LocalizationPacket, Common::LocalizationPacket, Inserts)

} // namespace QRN::KX

namespace Platform {

// A fixed number of entries: a list in content fills them from the first; the rest keep their values.
template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static std::string Kind() { return "array<" + FieldCodec<T>::Kind() + ">"; }
    static bool Read(const Json& j, std::array<T, N>& v, FieldContext& ctx) {
        if (j.is_null()) return true;
        if (!j.is_array()) return ctx.Error("expected a list"), false;
        if (j.size() > N) return ctx.Error("a list of at most " + std::to_string(N) + " entries"), false;
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) ok = FieldCodec<T>::Read(j[i], v[i], ctx) && ok;
        return ok;
    }
    static Json Write(const std::array<T, N>& v, FieldContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }
};

} // namespace Platform
