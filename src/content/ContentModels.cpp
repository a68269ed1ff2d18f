// The small rules that live in the content records.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "content/KX_Database.h"
#include "framework/QRNDebug.h"
#include "platform/system/JsonRecord.h"
#include "platform/widgets/Culture.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

// ---- items ----

const char* KX_InventoryItemModel::GetDeckKey() const {
    switch (Deck) {
    case ItemDeck::Level1: return "UI_DECK_LEVEL_1";
    case ItemDeck::Level2: return "UI_DECK_LEVEL_2";
    case ItemDeck::Level3: return "UI_DECK_LEVEL_3";
    case ItemDeck::Reward: return "UI_DECK_REWARD";
    case ItemDeck::Hero: return "UI_DECK_HERO";
    case ItemDeck::Raid: return "UI_DECK_RAID";
    }
    // An enum value with no case above ends here, so a caller has to test for null before using
    // the key as text.
    return nullptr;
}

// Modifications are tested before weapons, and the deck counts only for an item that is neither. A
// ranged weapon in the Reward deck is therefore kRanged, not kReward.
ItemColor KX_InventoryItemModel::GetColor() const {
    constexpr ItemColor kMelee{210, 101, 46, 255};
    constexpr ItemColor kRanged{46, 47, 210, 255};
    constexpr ItemColor kReward{153, 125, 58, 255};
    constexpr ItemColor kGrey{128, 128, 128, 255};
    if (IsModification()) {
        if (ModType == ModTraits::Melee) return kMelee;
        if (ModType == ModTraits::Ranged) return kRanged;
        return kGrey;
    }
    if (IsWeapon()) {
        if (WeaponType == WeaponTraits::Melee) return kMelee;
        if (IsRangedClass(WeaponType)) return kRanged;
        return kGrey;
    }
    return (Deck == ItemDeck::Reward || Deck == ItemDeck::Raid) ? kReward : kGrey;
}

void KX_InventoryItemModel::UnloadRuntimeAssets() {
    if (Icon.HasPath()) Icon.Unload();
}

// ---- heroes ----

bool KX_HeroModel::CanUseWeaponType(const KX_InventoryItemModel* weapon) const {
    if (!weapon) return false;
    if (WeaponType == weapon->WeaponType) return true;
    // The general Ranged type widens to every weapon that IsRangedClass accepts. It does not work
    // the other way: a hero with any other weapon type needs the exact match above.
    if (WeaponType == WeaponTraits::Ranged && weapon->IsWeapon())
        return KX_InventoryItemModel::IsRangedClass(weapon->WeaponType);
    return false;
}

// Null entries can stand in the list and are skipped. The first skill with the id wins, and null
// means the hero has none.
KX_SkillModel* KX_HeroModel::GetSkill(int skillId) const {
    for (KX_SkillModel* s : Skills)
        if (s && s->Id() == skillId) return s;
    return nullptr;
}

// A skill's Cost serves as its level. The two results come in list order: with costs 1, 1, 2, 2,
// level 2 gives the third and fourth skill. Both are cleared first, so a level with one skill
// leaves skillB null. A third match is logged and dropped.
void KX_HeroModel::GetSkillsAtLevel(int level, KX_SkillModel*& skillA, KX_SkillModel*& skillB) const {
    skillA = nullptr;
    skillB = nullptr;
    for (KX_SkillModel* s : Skills) {
        if (!s || s->Cost != level) continue;
        if (!skillA)
            skillA = s;
        else if (!skillB)
            skillB = s;
        else
            Common::QRNDebug::LogError("Too man skills at level: " + std::to_string(level));
    }
}

void KX_HeroModel::UnloadRuntimeAssets() {
    if (Icon.HasPath()) Icon.Unload();
    if (Portrait.HasPath()) Portrait.Unload();
}

// ---- enemies ----

void KX_EnemyTypeModel::UnloadRuntimeAssets() {
    if (Icon.HasPath()) Icon.Unload();
    if (ImagePlacement.HasPath()) ImagePlacement.Unload();
    if (Portrait.HasPath()) Portrait.Unload();
}

// The group's own traits count when it overrides its type, and also when it has no type to ask.
EnemyTraitsSet1 KX_EnemyGroupModel::GroupTraits() const {
    if (OverrideTypeTraits || !EnemyType) return TraitsSet1;
    return EnemyType->TraitsSet1;
}

int KX_EnemyGroupModel::MaxUnitCount() const { return EnemyType ? EnemyType->MaxUnitCount : 0; }

float KX_EnemyGroupModel::UnitThreat() const {
    if (!EnemyType) return 0.0f;
    // Threat follows the rank alone. An elite group whose type sets UseRegularActivations still
    // has elite threat, though UsesEliteTables sends it to the regular lists.
    return IsEliteOrUnique() ? EnemyType->UnitThreatElite : EnemyType->UnitThreatReg;
}

float KX_EnemyGroupModel::GroupThreat() const {
    if (!EnemyType) return 0.0f;
    return IsEliteOrUnique() ? EnemyType->TotalGroupThreatElite : EnemyType->TotalGroupThreatReg;
}

// Compares one unit's threat with an even share of the group's. With unit threat 3, group threat 6
// and 3 units, the share is 2 and the result is true. Without a type the share is 0/0, which is
// NaN in IEEE arithmetic, and the comparison is false.
bool KX_EnemyGroupModel::IsHighTreatFactor() const {
    return UnitThreat() > GroupThreat() / static_cast<float>(MaxUnitCount());
}

// The one switch between elite and regular lists for Actions, Bonus, Targets and TargetTraits, so
// that the four stay in step.
bool KX_EnemyGroupModel::UsesEliteTables() const {
    return EnemyType && IsEliteOrUnique() && !EnemyType->UseRegularActivations;
}

namespace {
template <class T>
const std::vector<T>& EmptyList() {
    // The accessors below return references, so the empty answer must outlive the call. There is
    // one shared list for each element type.
    static const std::vector<T> empty;
    return empty;
}
} // namespace

const std::vector<KX_EnemyActionModel*>& KX_EnemyGroupModel::Actions() const {
    // This test cannot be left to UsesEliteTables: it returns false without a type, and the
    // regular branch would then read through the null pointer. Otherwise the result refers into
    // the type record and lives no longer than that does.
    if (!EnemyType) return EmptyList<KX_EnemyActionModel*>();
    return UsesEliteTables() ? EnemyType->ActionsElite : EnemyType->ActionsReg;
}
const std::vector<KX_EnemyBonusModel*>& KX_EnemyGroupModel::Bonus() const {
    if (!EnemyType) return EmptyList<KX_EnemyBonusModel*>();
    return UsesEliteTables() ? EnemyType->BonusElite : EnemyType->BonusReg;
}
const std::vector<KX_EnemyTargetModel*>& KX_EnemyGroupModel::Targets() const {
    if (!EnemyType) return EmptyList<KX_EnemyTargetModel*>();
    return UsesEliteTables() ? EnemyType->TargetsElite : EnemyType->TargetsReg;
}
const std::vector<HeroTraits>& KX_EnemyGroupModel::TargetTraits() const {
    if (!EnemyType) return EmptyList<HeroTraits>();
    return UsesEliteTables() ? EnemyType->TargetTraitsElite : EnemyType->TargetTraitsReg;
}

Platform::Color KX_EnemyGroupModel::GetDefaultColor() const {
    switch (Rank) {
    case GroupRank::Regular:
    case GroupRank::First: return ColorGray;
    case GroupRank::Second: return ColorBlack;
    case GroupRank::Elite:
    case GroupRank::Unique:
    case GroupRank::EliteOnly: return ColorRed;
    }
    // Reached only by a rank with no case above.
    return ColorMagenta;
}

// A zero mask sets no condition, and all conditions that are set must hold.
bool KX_EnemyGroupFilter::MeetsCriteria(const KX_EnemyGroupModel* model) const {
    if (!model) return false;
    // A group without a type has size 0, which shares no bit with a size mask, so it fails every
    // filter that sets one.
    const int typeSize = model->EnemyType ? static_cast<int>(model->EnemyType->Size) : 0;
    // One shared bit is enough: a mask of 6 accepts size 4 (6 & 4 = 4) and rejects size 1 (6 & 1 =
    // 0).
    if (static_cast<int>(Size) != 0 && (static_cast<int>(Size) & typeSize) == 0) return false;
    const EnemyTraitsSet1 traits = model->GroupTraits();
    // Despite the name, HasAny decides here: a single listed trait rules the group out. The traits
    // come from GroupTraits, so a group's override counts.
    if (static_cast<int>(ExcludeAllFromSet1) != 0 && TraitBits::HasAny(traits, ExcludeAllFromSet1)) return false;
    const bool elite = model->IsEliteOrUnique();
    if (Elites == EliteOptions::OnlyElites && !elite) return false;
    if (Elites == EliteOptions::NoElites && elite) return false;
    if (static_cast<int>(MustHaveAllFromSet1) != 0 && !TraitBits::HasAll(traits, MustHaveAllFromSet1)) return false;
    return static_cast<int>(MustHaveAnyFromSet1) == 0 || TraitBits::HasAny(traits, MustHaveAnyFromSet1);
}

// ---- missions, tasks, locations ----

void KX_CampaignLocationModel::UnloadRuntimeAssets() {
    if (Image.HasPath()) Image.Unload();
    if (Glow.HasPath()) Glow.Unload();
}

void KX_MissionModel::UnloadRuntimeAssets() {
    if (Image.HasPath()) Image.Unload();
    // The location is a record of its own, so another mission or task that points to it loses its
    // loaded images too.
    if (Location) Location->UnloadRuntimeAssets();
}

void KX_CampaignTaskModel::UnloadRuntimeAssets() {
    if (Image.HasPath()) Image.Unload();
    if (Location) Location->UnloadRuntimeAssets();
}

// Both ends are inclusive. With floor 4 and ceiling 8, threats 4 and 8 pass, while 3.5 passes only
// with ceilOnly.
bool KX_MissionModel::IsWithinThreatRange(float threat, bool ceilOnly) const {
    if (!ceilOnly && threat < static_cast<float>(RandomGroupThreatFloor)) return false;
    return threat <= static_cast<float>(RandomGroupThreatCeiling);
}

std::string ContentText::Get(const std::string& key) { return Platform::Localization::Get(key); }

// ---- products ----

int KX_ProductModel::CompareTo(const KX_ProductModel* other) const {
    // A null product sorts after any real one.
    if (!other) return -1;
    const bool core = Type == ExpansionType::CoreSet;
    const bool otherCore = other->Type == ExpansionType::CoreSet;
    // Core sets come first whatever their enum value, and two core sets are equal without a look
    // at their names.
    if (core || otherCore) return core == otherCore ? 0 : (core ? -1 : 1);
    if (Type != other->Type) return static_cast<int>(Type) < static_cast<int>(other->Type) ? -1 : 1;
    // Within one type the looked-up texts are compared, not their keys, so the order can change
    // with the language.
    return Platform::Culture::Compare(ContentText::Get(NameKey), ContentText::Get(other->NameKey));
}

KX_CollectionManager::ProductType KX_ProductModel::ProductMask() const {
    using P = KX_CollectionManager::ProductType;
    switch (Type) {
    case ExpansionType::BigExpansion:
    case ExpansionType::SmallExpansion: return P::Expansions;
    case ExpansionType::AllyPack: return P::Ally;
    case ExpansionType::VillainPack: return P::Villain;
    case ExpansionType::GameMat: return P::GameMat;
    // CoreSet has no case of its own and lands here.
    default: return P::Other;
    }
}

int KX_ProductModel::PowerMeterValue() const {
    switch (Type) {
    case ExpansionType::CoreSet: return 100;
    case ExpansionType::BigExpansion: return 60;
    case ExpansionType::SmallExpansion: return 40;
    case ExpansionType::AllyPack: return 10;
    case ExpansionType::VillainPack: return 10;
    case ExpansionType::GameMat: return 20;
    }
    return 0;
}

// ---- campaigns ----

bool KX_CampaignModel::Contains(const KX_PerilModel* peril) const {
    // Without this test a null argument would match a null entry of the list.
    if (!peril) return false;
    return std::find(Perils.begin(), Perils.end(), peril) != Perils.end();
}

// Each threshold is the lowest value of its title, and the tests rely on thresholds that rise. If
// Noteworthy is 10, a value of 9 is Insignificant and 10 is Noteworthy.
Fame KX_CampaignModel::GetFameTitle(int fameValue) const {
    const FameThresholds& t = CampaignFameThresholds;
    if (fameValue < t.Noteworthy) return Fame::Insignificant;
    if (fameValue < t.Impressive) return Fame::Noteworthy;
    if (fameValue < t.Celebrated) return Fame::Impressive;
    if (fameValue < t.Heroic) return Fame::Celebrated;
    if (fameValue < t.Legendary) return Fame::Heroic;
    return Fame::Legendary;
}

Fame KX_CampaignModel::GetFameTier(int fameValue) const {
    const FameTiers& t = RaidFameTiers;
    // RaidFameTiers.Bronze is not consulted: everything below Silver is Bronze, including zero and
    // negative values.
    if (fameValue < t.Silver) return Fame::Bronze;
    if (fameValue < t.Gold) return Fame::Silver;
    if (fameValue < t.Platinum) return Fame::Gold;
    return Fame::Platinum;
}

// Goes back from a tier to its stored value. With rising tiers, GetFameTier returns the same tier
// for that value.
int KX_CampaignModel::GetFameFromRaidTier(Fame tier) const {
    switch (tier) {
    case Fame::Bronze: return RaidFameTiers.Bronze;
    case Fame::Silver: return RaidFameTiers.Silver;
    case Fame::Gold: return RaidFameTiers.Gold;
    // Covers Platinum and also the campaign titles, which share the enum.
    default: return RaidFameTiers.Platinum;
    }
}

// The victory and defeat scenes are asked before the extras, so they win over an extra with the
// same id.
CutsceneModel* KX_CampaignModel::GetCutscene(int id) const {
    if (CutsceneVictory && CutsceneVictory->Id() == id) return CutsceneVictory;
    if (CutsceneDefeat && CutsceneDefeat->Id() == id) return CutsceneDefeat;
    for (CutsceneModel* c : CutsceneExtras)
        if (c && c->Id() == id) return c;
    return nullptr;
}

bool KX_CampaignModel::IsLanguageTextSupported(const std::string& languageCode) const {
    std::string lower = languageCode;
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return IsLanguageSupported(SupportedLanguage, lower.c_str());
}

// Codes are compared whole and in lower case, so "DE" must come through IsLanguageTextSupported,
// and "pt-br" is not taken for "pt". English needs no flag.
bool KX_CampaignModel::IsLanguageSupported(const LanguageSupport& s, const char* code) {
    if (!code) return false;
    // Copied into a string so that == compares the text and not two pointers.
    const std::string c = code;
    if (c == "en") return true;
    if (c == "es") return s.Spanish;
    if (c == "fr") return s.French;
    if (c == "de") return s.German;
    if (c == "it") return s.Italian;
    if (c == "pt") return s.Portuguese;
    if (c == "pl") return s.Polish;
    if (c == "ja") return s.Japanese;
    if (c == "zh") return s.Chinese;
    if (c == "cz") return s.Czech;
    return false;
}

// ---- database ----

KX_CampaignModel* KX_Database::GetCampaign(const std::string& id) const {
    for (KX_CampaignModel* c : Campaigns)
        if (c && c->Id() == id) return c;
    return nullptr;
}

// The code must match exactly, including case. The first match wins, and null means that no
// product has it.
KX_ProductModel* KX_Database::GetProductByCode(const std::string& code) const {
    for (KX_ProductModel* p : Products)
        if (p && p->Code == code) return p;
    return nullptr;
}

} // namespace QRN::KX

namespace QRN::KX {

bool KX_CampaignLanguageSupport::FromJson(const Platform::Json& json, std::string& error) {
    // The comma expression stores the message and then returns false.
    if (!json.is_object()) return error = "expected an object", false;
    return Platform::ReadRecordFrom(json, *this, &error);
}

} // namespace QRN::KX
