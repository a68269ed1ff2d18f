/*
 * Turns a localization key and its inserts into finished text. ResolveArguments counts the
 * placeholders in the translated text, has ResolveInsert read each used insert's source into plain
 * compressed values, and formats the text with the strings that DecompressInsert makes from those
 * values. Because the static DecompressInsert needs only the filter, two integers and a string, an
 * insert's text can be rebuilt later from stored values. Names of heroes and allies are then
 * looked up in the current game's data.
 */
#include "ui/KX_LocalizationPacket.h"

#include <cstdint>

#include "content/KX_GameData.h"
#include "content/MasterMessageCache.h"
#include "engine/KX_Ally.h"
#include "engine/KX_EnemyGroup.h"
#include "engine/KX_EnemySpawnPoint.h"
#include "engine/KX_Player.h"
#include "framework/QRNDebug.h"
#include "ingame/KX_UI_Game.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

namespace {

// Script integers wrap in two's complement, as the scripts' own arithmetic does; computed on
// unsigned values, where wrapping is defined.
int WrappingAdd(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
// 2,000,000,000 times 2 gives -294,967,296 instead of undefined signed overflow.
int WrappingMultiply(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

// Names the field; a value outside the enum shows as its number.
std::string HeroPlaceholder(int field) { return "(Hero " + Platform::EnumName(static_cast<PlayerFieldType>(field)) + ")"; }

// The hero of a valid seat of the current game; null otherwise.
KX_Hero* HeroOfSeat(int index) {
    auto* players = KX_GameData::Players();
    // The seat has to lie within both the player count and the list, as the two are separate
    // values; an index of -1 gives null.
    if (!players || index < 0 || index >= KX_GameData::PlayerCount() || index >= static_cast<int>(players->size())) return nullptr;
    const auto& player = (*players)[static_cast<size_t>(index)];
    return player ? player->Hero.get() : nullptr;
}

} // namespace

KX_LocalizationPacket::KX_LocalizationPacket(std::string key, LocalizationFilterType defaultFilterType)
    : LocalizationPacket(std::move(key)) {
    CalculateArguments();
    // Every insert gets the filter, used or not, so one that comes into use when the text changes
    // already has it.
    for (auto& insert : Inserts) insert.Filter = defaultFilterType;
}

void KX_LocalizationPacket::CalculateArguments() {
    _argCount = 0;
    if (Key.empty() || !Platform::Localization::Exists(Key)) return;
    const std::string text = Platform::Localization::Get(Key);
    // Counts distinct placeholders from {0} to {7}: "{0} hits {1}, {0} falls" gives 2. Since the
    // first _argCount inserts are the ones resolved, the numbers in a text have to start at 0 and
    // run without gaps; "{0} {2}" also counts 2 and leaves insert 2 unused.
    for (int i = 0; i < 8; ++i)
        if (text.find("{" + std::to_string(i) + "}") != std::string::npos) ++_argCount;
}

KX_LocalizationPacket::PacketInsert* KX_LocalizationPacket::GetInsert(int index) {
    if (index < 0 || index >= MAX_INSERT_COUNT) return nullptr;
    return &Inserts[static_cast<size_t>(index)];
}

void KX_LocalizationPacket::ResolveArguments() {
    // Counted anew each time, since the key or its translated text may have changed since
    // construction.
    CalculateArguments();
    if (_argCount > MAX_INSERT_COUNT) return;
    if (_argCount == 0) {
        LocalizedValue = Platform::Localization::Get(Key);
        CompressedValue = MasterMessageCache::CompressMessage(this, -1, 0);
        return;
    }
    std::vector<std::string> args(MAX_INSERT_COUNT);
    for (int i = 0; i < MAX_INSERT_COUNT; ++i) {
        auto& insert = Inserts[static_cast<size_t>(i)];
        // Set before ResolveInsert, which returns an empty string for an unused insert. Unused
        // places in args stay empty.
        insert.IsUsed = i < _argCount;
        if (insert.IsUsed) args[static_cast<size_t>(i)] = ResolveInsert(insert);
    }
    auto result = Platform::Localization::Format(Key, args);
    if (!result.ok) {
        // On a format error the earlier LocalizedValue and CompressedValue stay.
        Common::QRNDebug::LogException("Localization packet " + Key + ": " + result.error);
        return;
    }
    LocalizedValue = result.text;
    CompressedValue = MasterMessageCache::CompressMessage(this, -1, 0);
}

bool KX_LocalizationPacket::IsValid(std::string& errorMessage) const {
    if (_argCount > MAX_INSERT_COUNT) {
        errorMessage = "Cannot have more than " + std::to_string(MAX_INSERT_COUNT) + " unique arguments!";
        return false;
    }
    // Only used inserts are checked, going by the _argCount of the last CalculateArguments call;
    // the first bad key ends the check with its own message.
    for (int i = 0; i < _argCount; ++i) {
        const auto& insert = Inserts[static_cast<size_t>(i)];
        if (insert.Filter != LocalizationFilterType::LocalizationKey) continue;
        if (!insert.LocalizationKey.IsValid(errorMessage)) return false;
    }
    return LocalizationPacket::IsValid(errorMessage);
}

std::string KX_LocalizationPacket::ResolveInsert(PacketInsert& insert) {
    if (!insert.IsUsed) return {};
    switch (insert.Filter) {
        case LocalizationFilterType::Variable_Bool:
            insert.CompressedIntData = (!insert.VariableBool.IsNone() && insert.VariableBool.Value()) ? 1 : 0;
            break;
        case LocalizationFilterType::Variable_Int:
            // Without a variable the earlier CompressedIntData stays and is shown. A value of 5
            // with a Delta of -1 gives 4.
            if (!insert.VariableInt.IsNone()) insert.CompressedIntData = WrappingAdd(insert.VariableInt.Value(), insert.Delta);
            break;
        case LocalizationFilterType::Variable_String:
            insert.CompressedStringData = insert.VariableString.IsNone() ? "(String Variable)" : insert.VariableString.Value();
            break;
        case LocalizationFilterType::RandomHero:
            // Drawn anew at each resolve; the index is kept, so rebuilding from the stored value
            // names the hero of the same seat.
            insert.CompressedIntData = KX_GameData::GetRandomPlayerIndex(true);
            break;
        case LocalizationFilterType::EnemyGroup: {
            // The group named, else the group drawn for the spawn point named.
            KX_EnemyGroup* group = insert.EnemyGroup.Get();
            if (!group)
                if (KX_EnemySpawnPoint* point = insert.EnemySpawnPoint.Get()) group = point->RandomSelectedGroup();
            insert.CompressedStringData = group ? group->GetEnemyName(insert.IsEnemyPlural, insert.ShowColor, false) : "(Enemy Group)";
            break;
        }
        case LocalizationFilterType::PlayerIndex:
            if (insert.PlayerIndex.IsNone()) return HeroPlaceholder(static_cast<int>(insert.PlayerField));
            insert.CompressedIntData = insert.PlayerIndex.Value();
            insert.CompressedExtraData = static_cast<int>(insert.PlayerField);
            break;
        case LocalizationFilterType::GoldAmount: {
            int gold = insert.GoldAmount.IsNone() ? 0 : insert.GoldAmount.Value();
            if (insert.MultiplyByPlayerCount) {
                auto* globals = KX_GameData::GlobalVariables();
                // 50 gold with 3 players gives 150; without global variables the factor is 0 and
                // so is the amount.
                gold = WrappingMultiply(gold, globals ? globals->PlayerCount() : 0);
            }
            insert.CompressedIntData = gold;
            break;
        }
        case LocalizationFilterType::LocalizationKey:
            if (!insert.LocalizationKey.Key.empty()) insert.CompressedStringData = insert.LocalizationKey.Key;
            break;
        case LocalizationFilterType::CurrentObjective:
            // The objective the log page shows; none without the interface.
            if (KX_UI_Game* hub = KX_UI_Game::Existing(); hub && hub->LogPage) insert.CompressedStringData = hub->LogPage->CurrentObjectiveText();
            else insert.CompressedStringData.clear();
            break;
        case LocalizationFilterType::RawText:
            insert.CompressedStringData = insert.RawText;
            break;
        case LocalizationFilterType::AllyIndex:
            // Reads the same VariableInt as the integer filter, but without adding Delta.
            if (!insert.VariableInt.IsNone()) insert.CompressedIntData = insert.VariableInt.Value();
            break;
        default:
            return {};
    }
    // The text is made from the compressed values rather than the sources, so it takes the same
    // path as a later rebuild from them.
    return DecompressInsert(insert);
}

std::string KX_LocalizationPacket::DecompressInsert(const PacketInsert& insert) {
    return DecompressInsert(static_cast<int>(insert.Filter), insert.CompressedIntData, insert.CompressedStringData,
                            insert.CompressedExtraData);
}

std::string KX_LocalizationPacket::DecompressInsert(int insertType, int intData, const std::string& stringData, int extraData) {
    switch (static_cast<LocalizationFilterType>(insertType)) {
        case LocalizationFilterType::Variable_Bool:
            // Any value other than 1 reads as false; ResolveInsert stores just 1 or 0.
            return intData == 1 ? "true" : "false";
        case LocalizationFilterType::Variable_Int:
        case LocalizationFilterType::GoldAmount:
            return std::to_string(intData);
        case LocalizationFilterType::Variable_String:
        case LocalizationFilterType::LocalizationKey:
            // A string variable's value is itself looked up as a localization key, unlike raw text
            // below, which is returned as it is.
            return Platform::Localization::Get(stringData);
        case LocalizationFilterType::RandomHero: {
            KX_Hero* hero = HeroOfSeat(intData);
            return hero && hero->Model() ? Platform::Localization::Get(hero->Model()->NameKey) : std::string();
        }
        case LocalizationFilterType::EnemyGroup:
        case LocalizationFilterType::CurrentObjective:
        case LocalizationFilterType::RawText:
            return stringData;
        case LocalizationFilterType::PlayerIndex: {
            if (extraData == static_cast<int>(PlayerFieldType::HeroName)) {
                KX_Hero* hero = HeroOfSeat(intData);
                if (hero && hero->Model()) return Platform::Localization::Get(hero->Model()->NameKey);
            }
            // Reached for every field other than HeroName, and for HeroName when the seat has no
            // hero or the hero has no model.
            return HeroPlaceholder(extraData);
        }
        case LocalizationFilterType::AllyIndex: {
            auto* allies = KX_GameData::AlliesInMission();
            if (!allies || intData < 0) return {};
            int nonNull = 0;
            for (const auto& ally : *allies) nonNull += ally ? 1 : 0;
            if (intData >= nonNull || intData >= static_cast<int>(allies->size())) return {};
            const auto& ally = (*allies)[static_cast<size_t>(intData)];
            return ally ? ally->Name() : std::string();
        }
    }
    // The filter arrives as an integer, so a number that matches no case ends here with empty
    // text.
    return {};
}

} // namespace QRN::KX
