// The rules that live in the content records.

#include <algorithm>

#include <gtest/gtest.h>

#include "ContentTestUtil.h"
#include "content/KX_Database.h"
#include "platform/widgets/Localization.h"
#include "support/TestRuntime.h"

using namespace QRN::KX;

namespace {

// The raid tiers start at 5 rather than 0, so the tests below can tell whether the first entry
// acts as a lower limit. The title thresholds start at 0, which leaves negative fame below every
// entry.
KX_CampaignModel FameCampaign() {
    KX_CampaignModel c;
    c.CampaignFameThresholds = {0, 10, 20, 30, 40, 50};
    c.RaidFameTiers = {5, 10, 20, 30};
    return c;
}

} // namespace

// Each threshold belongs to the title it opens: 9 is still Insignificant and 10 is already
// Noteworthy. Values below the first entry fall back to the lowest title, and values past the last
// entry keep the highest.
TEST(CampaignFame, TitlesAtTheirBounds) {
    const KX_CampaignModel c = FameCampaign();
    const std::vector<std::pair<int, Fame>> cases = {
        {-100, Fame::Insignificant}, {-1, Fame::Insignificant}, {9, Fame::Insignificant}, {10, Fame::Noteworthy},
        {19, Fame::Noteworthy},      {20, Fame::Impressive},    {29, Fame::Impressive},   {30, Fame::Celebrated},
        {39, Fame::Celebrated},      {40, Fame::Heroic},        {49, Fame::Heroic},       {50, Fame::Legendary},
        {5000, Fame::Legendary},
    };
    // The streamed value names the failing row, because the loop gives every row the same source
    // line.
    for (auto [value, title] : cases) EXPECT_EQ(c.GetFameTitle(value), title) << value;
}

// The first threshold does not gate anything here: -1, 0 and 9 all give Bronze although the Bronze
// entry is 5. Only 10, 20 and 30 change the result.
TEST(CampaignFame, RaidTiersAtTheirBounds) {
    const KX_CampaignModel c = FameCampaign();
    const std::vector<std::pair<int, Fame>> cases = {
        {-1, Fame::Bronze}, {0, Fame::Bronze}, {9, Fame::Bronze}, {10, Fame::Silver}, {19, Fame::Silver},
        {20, Fame::Gold},   {29, Fame::Gold},  {30, Fame::Platinum}, {31, Fame::Platinum},
    };
    for (auto [value, tier] : cases) EXPECT_EQ(c.GetFameTier(value), tier) << value;
}

// This is the reverse lookup, from tier to threshold, and here the first entry does count: Bronze
// gives back 5.
TEST(CampaignFame, ThresholdOfEachRaidTier) {
    const KX_CampaignModel c = FameCampaign();
    EXPECT_EQ(c.GetFameFromRaidTier(Fame::Bronze), 5);
    EXPECT_EQ(c.GetFameFromRaidTier(Fame::Silver), 10);
    EXPECT_EQ(c.GetFameFromRaidTier(Fame::Gold), 20);
    // Whatever is not Bronze, Silver or Gold gets the last entry, 30. That includes None and the
    // campaign titles, which share the Fame enum with the raid tiers, so a wrong argument yields a
    // number and not an error.
    for (Fame other : {Fame::Platinum, Fame::None, Fame::Legendary, Fame::Insignificant})
        EXPECT_EQ(c.GetFameFromRaidTier(other), 30) << static_cast<int>(other);
}

TEST(CampaignLanguage, CodesAgainstTheFlags) {
    // With no flag set, English must still be reported as supported, because it does not depend on
    // a flag.
    KX_CampaignModel none;
    KX_CampaignModel some;
    some.SupportedLanguage.German = true;
    some.SupportedLanguage.Czech = true;
    some.SupportedLanguage.Portuguese = true;
    struct Case {
        const char* code;
        bool none;
        bool some;
    };
    // The member function ignores case, so "DE" passes with the German flag. It matches whole
    // codes only: "pt-br" fails although "pt" passes, and "en-gb" fails although "en" always
    // passes. Czech answers to "cz" and not to "cs".
    const std::vector<Case> cases = {
        {"en", true, true},  {"EN", true, true},    {"En", true, true},   {"de", false, true},  {"DE", false, true},
        {"cz", false, true}, {"cs", false, false},  {"pt", false, true},  {"pt-br", false, false},
        {"en-gb", false, false}, {"", false, false}, {"fr", false, false}, {"xx", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(none.IsLanguageTextSupported(c.code), c.none) << c.code;
        EXPECT_EQ(some.IsLanguageTextSupported(c.code), c.some) << c.code;
    }
    // The static form compares the code as given.
    EXPECT_FALSE(KX_CampaignModel::IsLanguageSupported(some.SupportedLanguage, "DE"));
    EXPECT_TRUE(KX_CampaignModel::IsLanguageSupported(some.SupportedLanguage, "de"));
    // A null code is a plain "no", so callers of the static form may pass one.
    EXPECT_FALSE(KX_CampaignModel::IsLanguageSupported(some.SupportedLanguage, nullptr));
}

TEST(CampaignLookups, CutsceneOrderAndPerils) {
    // References are written as "Table:id" and resolved during loading. The null entries in
    // CutsceneExtras and Perils are deliberate: they must load without a reported problem, and the
    // lookups below must step over them.
    auto loaded = ContentTest::LoadInline(
        {{"Cutscene", R"([{"id": 1, "TextKey": "VICTORY"}, {"id": 2, "TextKey": "DEFEAT"}, {"id": 3, "TextKey": "EXTRA"}])"},
         {"Peril", R"([{"id": 1}, {"id": 2}])"},
         {"Campaign", R"([{"id": "C", "CutsceneVictory": "Cutscene:1", "CutsceneDefeat": "Cutscene:2",
                           "CutsceneExtras": [null, "Cutscene:3", "Cutscene:1"], "Perils": ["Peril:1", null]}])"}});
    // The message is evaluated only when the assertion fails, so front() is never called on an
    // empty list.
    ASSERT_TRUE(loaded.problems.empty()) << loaded.problems.front();
    KX_CampaignModel* c = loaded.db->Find<KX_CampaignModel>("Campaign", "C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetCutscene(1)->TextKey, "VICTORY"); // the victory cutscene wins over the extra with its id
    EXPECT_EQ(c->GetCutscene(2)->TextKey, "DEFEAT");
    // The extra sits behind a null entry, so the search has to skip the null and continue. The
    // argument is a record id, not a position in the list.
    EXPECT_EQ(c->GetCutscene(3)->TextKey, "EXTRA");
    EXPECT_EQ(c->GetCutscene(4), nullptr);
    EXPECT_TRUE(c->Contains(loaded.db->Find<KX_PerilModel>("Peril", "1")));
    // Peril 2 exists in the database but the campaign does not refer to it, so membership is
    // decided by the campaign's own list.
    EXPECT_FALSE(c->Contains(loaded.db->Find<KX_PerilModel>("Peril", "2")));
    // The Perils list was written with a null in it, yet asking for null must not count as a
    // match.
    EXPECT_FALSE(c->Contains(nullptr));
    EXPECT_FALSE(c->IsQuestLauncher());
}

TEST(ProductModel, OrderCategoryAndPower) {
    // Names come from the localization table; their keys sort the other way round.
    Platform::Localization::Clear();
    // The two escaped bytes are the UTF-8 form of an accented capital E. The escape ends before
    // "ther" because t is not a hexadecimal digit; a following letter from a to f would be
    // swallowed by it.
    ASSERT_TRUE(Platform::Localization::LoadCSV("KEY,English\nNAME_Z,Zephyr\nNAME_A,Amber\nNAME_E,\xC3\x89ther\n"));
    // The language name must match a column heading of the table loaded above, since that column
    // supplies the names being sorted.
    Platform::Localization::SetLanguage("English");
    KX_ProductModel core, villain, zephyr, amber, ether, otherCore;
    core.Type = ExpansionType::CoreSet;
    core.NameKey = "NAME_Z"; // a core set comes first whatever its name
    otherCore.Type = ExpansionType::CoreSet;
    villain.Type = ExpansionType::VillainPack;
    // The villain pack gets the alphabetically first name and must still end up last, which shows
    // that type is compared before name.
    villain.NameKey = "NAME_A";
    zephyr.Type = amber.Type = ether.Type = ExpansionType::BigExpansion;
    zephyr.NameKey = "NAME_Z";
    amber.NameKey = "NAME_A";
    ether.NameKey = "NAME_E"; // an accented initial sorts with its letter
    std::vector<KX_ProductModel*> list = {&villain, &zephyr, &ether, &core, &amber};
    // The sort needs a strict ordering, so only a negative result counts as "before"; treating
    // equal items as smaller would break std::sort.
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->CompareTo(b) < 0; });
    // The three big expansions come out as Amber, Éther, Zephyr. A plain byte comparison would put
    // the accented name after Zephyr, because its first byte is larger than any ASCII letter.
    EXPECT_EQ(list, (std::vector<KX_ProductModel*>{&core, &amber, &ether, &zephyr, &villain}));
    // One core set has a name key and the other has none, yet they compare as equal: names are not
    // consulted between core sets.
    EXPECT_EQ(core.CompareTo(&otherCore), 0);
    // The localization table is shared static state, so it is emptied again to keep these names
    // out of later tests.
    Platform::Localization::Clear();

    using P = ProductType;
    // Power follows the type and not the category. Types 20 and 30 are both Expansions but give 60
    // and 40, and types 10 and 70 are both Other but give 100 and 0.
    const std::vector<std::tuple<int, P, int>> table = {
        {10, P::Other, 100}, {20, P::Expansions, 60}, {30, P::Expansions, 40}, {40, P::Ally, 10},
        {50, P::Villain, 10}, {60, P::GameMat, 20},  {70, P::Other, 0},
    };
    for (auto [type, mask, power] : table) {
        KX_ProductModel p;
        p.Type = static_cast<ExpansionType>(type);
        EXPECT_EQ(p.ProductMask(), mask) << type;
        EXPECT_EQ(p.PowerMeterValue(), power) << type;
    }
}

// Leaving Type out of the record must not make it look like a core set: both report the category
// Other, so the power of 0 against 100 is what separates them.
TEST(ProductModel, ARecordWithoutATypeIsInNoCategory) {
    auto loaded = ContentTest::LoadInline({{"Product", R"([{"code": "PLAIN"}, {"code": "CORE", "Type": "CoreSet"}])"}});
    ASSERT_TRUE(loaded.problems.empty()) << loaded.problems.front();
    const KX_ProductModel* plain = loaded.db->Find<KX_ProductModel>("Product", "PLAIN");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->ProductMask(), ProductType::Other);
    EXPECT_EQ(plain->PowerMeterValue(), 0);
    EXPECT_EQ(loaded.db->Find<KX_ProductModel>("Product", "CORE")->PowerMeterValue(), 100);
}

TEST(MissionModel, ThreatRangeBoundsAreInclusive) {
    KX_MissionModel m;
    // Floor and ceiling are equal, so the range is the single value 5 and passing at 5.0 proves
    // both ends inclusive.
    m.RandomGroupThreatFloor = 5;
    m.RandomGroupThreatCeiling = 5;
    EXPECT_TRUE(m.IsWithinThreatRange(5.0f, false));
    EXPECT_FALSE(m.IsWithinThreatRange(4.5f, false));
    // The second argument lifts the floor only: 4.5 now passes, while 5.5 below is still over the
    // ceiling.
    EXPECT_TRUE(m.IsWithinThreatRange(4.5f, true));
    EXPECT_FALSE(m.IsWithinThreatRange(5.5f, false));
    EXPECT_FALSE(m.IsWithinThreatRange(5.5f, true));
}

TEST(TraitRules, TaskFilter) {
    auto T = [](int bits) { return static_cast<TaskTraits>(bits); };
    KX_CampaignTaskModel task;
    // The traits add up to 17. Every row below is judged against these two bits.
    task.Traits = T(1 | 16); // Tier1, Hero
    struct Case {
        int any, all, exclude;
        bool pass;
    };
    // A zero mask sets no condition. "Any" needs one shared bit, so 2|16 passes through 16; "all"
    // needs every bit, so 1|2 fails for lack of 2. Exclude overrides both: in {1, 1, 16} any and
    // all are met, but bit 16 still rejects the task.
    const std::vector<Case> cases = {
        {0, 0, 0, true},    {1, 0, 0, true},  {2, 0, 0, false},  {2 | 16, 0, 0, true}, {0, 1 | 16, 0, true},
        {0, 1 | 2, 0, false}, {0, 0, 32, true}, {0, 0, 16, false}, {1, 1, 16, false},    {1, 1 | 16, 2, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(task.MeetsCriteria(T(c.any), T(c.all), T(c.exclude)), c.pass) << c.any << "/" << c.all << "/" << c.exclude;
        // The filter record takes its masks in the order any, all, exclude and must agree with the
        // direct call on every row.
        KX_CampaignTaskFilter filter{T(c.any), T(c.all), T(c.exclude)};
        EXPECT_EQ(filter.MeetsCriteria(task), c.pass);
    }
    // A task without traits passes three zero masks, so an empty "any" mask has to be treated as
    // no condition and not as a test that nothing can satisfy.
    KX_CampaignTaskModel empty;
    EXPECT_TRUE(empty.MeetsCriteria(T(0), T(0), T(0)));
    EXPECT_FALSE(task.IsAnAllyEncounter());
    task.Traits = T(32);
    EXPECT_TRUE(task.IsAnAllyEncounter());
}

// The bare mask tests differ from the filters on zero: HasAll of nothing is true, while HasAny of
// nothing is false. A filter built on HasAny therefore has to handle a zero mask separately, or it
// would reject everything.
TEST(TraitRules, ZeroMasksOnEveryRecord) {
    KX_HeroModel hero;
    hero.Traits = HeroTraits::Leader;
    KX_AllyModel ally;
    ally.Traits = HeroTraits::Ally;
    KX_SkillModel skill;
    skill.Exceptions = KX_SkillModel::SkillExceptions::IsArmor;
    KX_CampaignTaskModel task;
    task.Traits = TaskTraits::Tier2;
    KX_EnemyTypeModel type;
    type.TraitsSet1 = EnemyTraitsSet1::Hunter;
    EXPECT_TRUE(hero.HasAll(HeroTraits{}) && ally.HasAll(HeroTraits{}) && skill.HasAll(KX_SkillModel::SkillExceptions{}) &&
                task.HasAll(TaskTraits{}) && type.HasAllTraits(EnemyTraitsSet1{}));
    EXPECT_FALSE(hero.HasAny(HeroTraits{}) || ally.HasAny(HeroTraits{}) || skill.HasAny(KX_SkillModel::SkillExceptions{}) ||
                 task.HasAny(TaskTraits{}) || type.HasAnyTraits(EnemyTraitsSet1{}));
    // The mask 9 holds one trait the hero has and one it lacks, so "any" and "all" must give
    // different answers.
    EXPECT_TRUE(hero.HasAny(static_cast<HeroTraits>(8 | 1)));
    EXPECT_FALSE(hero.HasAll(static_cast<HeroTraits>(8 | 1)));
    KX_HeroFilter filter{HeroTraits{}, HeroTraits{}, HeroTraits::Leader};
    EXPECT_FALSE(filter.MeetsCriteria(hero));
}

TEST(TraitRules, EnemyGroupFilter) {
    KX_EnemyTypeModel type;
    type.Size = EnemySize::MEDIUM_1x2;
    type.TraitsSet1 = static_cast<EnemyTraitsSet1>(1 | 8); // Mercenary, Creature
    KX_EnemyGroupModel regular, elite, own;
    regular.EnemyType = elite.EnemyType = own.EnemyType = &type;
    elite.Rank = GroupRank::Unique;
    // The override makes the group's own traits replace those of its type rather than add to them:
    // excluding 8 rejects the other two groups but not this one. The size still comes from the
    // type.
    own.OverrideTypeTraits = true;
    own.TraitsSet1 = EnemyTraitsSet1::Villain;
    using E = KX_EnemyGroupFilter::EliteOptions;
    auto F = [](int any, int all, int exclude, E elites, int size) {
        return KX_EnemyGroupFilter{static_cast<EnemyTraitsSet1>(any), static_cast<EnemyTraitsSet1>(all),
                                   static_cast<EnemyTraitsSet1>(exclude), elites, static_cast<EnemySize>(size)};
    };
    struct Case {
        KX_EnemyGroupFilter filter;
        bool regular, elite, own;
    };
    // Size is a bit mask as well, with 0 meaning any size. The type matches 2|4 but not 4|8, so
    // bit 2 is the one in common. The elite option looks at the group's rank, which is why only
    // the Unique group changes sides in those rows.
    const std::vector<Case> cases = {
        {F(0, 0, 0, E::IncludeElites, 0), true, true, true},
        {F(0, 0, 0, E::IncludeElites, 4 | 8), false, false, false}, // no size in common
        {F(0, 0, 0, E::IncludeElites, 2 | 4), true, true, true},
        {F(0, 0, 0, E::NoElites, 0), true, false, true},
        {F(0, 0, 0, E::OnlyElites, 0), false, true, false},
        {F(0, 0, 8, E::IncludeElites, 0), false, false, true},       // exclude wins
        {F(8, 1 | 8, 8, E::IncludeElites, 0), false, false, false},  // exclude over any and all
        {F(0, 1 | 8, 0, E::IncludeElites, 0), true, true, false},
        {F(0, 1 | 2, 0, E::IncludeElites, 0), false, false, false},
        {F(2 | 16, 0, 0, E::IncludeElites, 0), false, false, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].filter.MeetsCriteria(&regular), cases[i].regular) << i;
        EXPECT_EQ(cases[i].filter.MeetsCriteria(&elite), cases[i].elite) << i;
        EXPECT_EQ(cases[i].filter.MeetsCriteria(&own), cases[i].own) << i;
    }
    // The first filter accepts every real group, so a rejection here can only come from the null
    // check.
    EXPECT_FALSE(cases[0].filter.MeetsCriteria(nullptr));
}

TEST(EnemyGroupModel, SideTablesThreatAndColours) {
    KX_EnemyTypeModel type;
    type.MaxUnitCount = 3;
    type.UnitThreatReg = 2;
    type.TotalGroupThreatReg = 6;
    type.UnitThreatElite = 4;
    type.TotalGroupThreatElite = 9;
    // The two actions are told apart by address alone, so they need no contents.
    KX_EnemyActionModel reg, eliteAction;
    type.ActionsReg = {&reg};
    type.ActionsElite = {&eliteAction};
    KX_EnemyGroupModel g;
    g.EnemyType = &type;
    // The flag says which side of the type's data a rank reads. Rank 9 has no entry of its own: it
    // uses the regular side and is marked by the fallback colour magenta.
    const std::vector<std::tuple<GroupRank, bool, Platform::Color>> ranks = {
        {GroupRank::Regular, false, KX_EnemyGroupModel::ColorGray}, {GroupRank::First, false, KX_EnemyGroupModel::ColorGray},
        {GroupRank::Second, false, KX_EnemyGroupModel::ColorBlack}, {GroupRank::Elite, true, KX_EnemyGroupModel::ColorRed},
        {GroupRank::Unique, true, KX_EnemyGroupModel::ColorRed},    {GroupRank::EliteOnly, true, KX_EnemyGroupModel::ColorRed},
        {static_cast<GroupRank>(9), false, KX_EnemyGroupModel::ColorMagenta},
    };
    for (auto [rank, eliteSide, colour] : ranks) {
        g.Rank = rank;
        EXPECT_EQ(g.IsEliteOrUnique(), eliteSide);
        EXPECT_EQ(g.UnitThreat(), eliteSide ? 4.0f : 2.0f);
        EXPECT_EQ(g.GroupThreat(), eliteSide ? 9.0f : 6.0f);
        EXPECT_EQ(g.GetDefaultColor(), colour);
        // The group reads its type through a pointer, so changing the flag here takes effect at
        // once. When set, it forces the regular actions even on elite ranks, while the threat
        // values stay on the elite side.
        type.UseRegularActivations = true;
        EXPECT_EQ(g.Actions().front(), &reg);
        type.UseRegularActivations = false;
        EXPECT_EQ(g.Actions().front(), eliteSide ? &eliteAction : &reg);
    }
    g.Rank = GroupRank::Elite;
    // The comparison is strict and uses the side chosen by rank: one unit must outweigh an even
    // share of the group's threat. An elite unit has 4 against a share of 3; a regular one has 2
    // against 2 and does not count.
    EXPECT_TRUE(g.IsHighTreatFactor()); // 4 > 9 / 3
    g.Rank = GroupRank::First;
    EXPECT_FALSE(g.IsHighTreatFactor()); // 2 == 6 / 3
    EXPECT_EQ(g.MaxUnitCount(), 3);
}

TEST(HeroModel, WeaponClasses) {
    auto Item = [](ItemType t, WeaponTraits w) {
        KX_InventoryItemModel i;
        i.Type = t;
        i.WeaponType = w;
        return i;
    };
    using W = WeaponTraits;
    struct Case {
        W hero;
        ItemType type;
        W item;
        bool usable;
    };
    // A hero with the general Ranged class can use pistols and long weapons, but a hero with a
    // specific class cannot use a plain Ranged weapon. The widening applies to weapons only: the
    // same pistol class on a modification is refused. Armor without a weapon class is usable even
    // by a hero without one.
    const std::vector<Case> cases = {
        {W::Ranged, ItemType::Weapon, W::Ranged_Pistol, true},
        {W::Ranged, ItemType::Modification, W::Ranged_Pistol, false},
        {W::Ranged, ItemType::Weapon, W::Ranged_Long, true},
        {W::Ranged, ItemType::Weapon, W::Melee, false},
        {W::Ranged_Pistol, ItemType::Weapon, W::Ranged, false},
        {W::Ranged_Long, ItemType::Weapon, W::Ranged, false},
        {W::None, ItemType::Armor, W::None, true},
        {W::Melee, ItemType::Weapon, W::Melee, true},
        {W::Melee, ItemType::Modification, W::Melee, true},
        {W::Melee, ItemType::Weapon, W::Ranged, false},
    };
    for (const Case& c : cases) {
        KX_HeroModel hero;
        hero.WeaponType = c.hero;
        const KX_InventoryItemModel item = Item(c.type, c.item);
        EXPECT_EQ(hero.CanUseWeaponType(&item), c.usable) << static_cast<int>(c.hero) << " " << static_cast<int>(c.item);
    }
}

// The fixture supplies the _log that the test reads to check reported errors.
class HeroSkills : public TestSupport::RuntimeTest {};

TEST_F(HeroSkills, TwoPerLevelAndTheThirdIsAnError) {
    // Skills are grouped by Cost, which serves as the level. Skills 1, 3 and 4 share cost 2, one
    // more than the two output slots can hold, and the null entry checks that gaps in the list are
    // skipped.
    auto loaded = ContentTest::LoadInline(
        {{"Skill", R"([{"id": 1, "Cost": 2}, {"id": 2, "Cost": 1}, {"id": 3, "Cost": 2}, {"id": 4, "Cost": 2}])"},
         {"Hero", R"([{"id": 7, "Skills": ["Skill:1", null, "Skill:2", "Skill:3", "Skill:4"]}])"}});
    ASSERT_TRUE(loaded.problems.empty());
    KX_HeroModel* hero = loaded.db->Find<KX_HeroModel>("Hero", "7");
    KX_SkillModel *a = nullptr, *b = nullptr;
    // Clearing after the load keeps messages from loading out of the exact comparison below.
    _log.Clear();
    hero->GetSkillsAtLevel(2, a, b);
    // The slots are filled in list order, so the third match, skill 4, is reported and left out.
    EXPECT_EQ(a->Id(), 1);
    EXPECT_EQ(b->Id(), 3);
    EXPECT_EQ(_log.Errors(), std::vector<std::string>{"Too man skills at level: 2"});
    // Both pointers still hold skills from the previous call. A level without skills must reset
    // them to null, or the caller would go on using old results.
    hero->GetSkillsAtLevel(4, a, b);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(hero->GetSkill(4)->Id(), 4);
    EXPECT_EQ(hero->GetSkill(9), nullptr);
}

TEST(ItemModel, ColoursAndDeckKeys) {
    auto Item = [](ItemType t, WeaponTraits w, int mod, ItemDeck d) {
        KX_InventoryItemModel i;
        i.Type = t;
        i.WeaponType = w;
        i.ModType = static_cast<ModTraits>(mod);
        i.Deck = d;
        return i;
    };
    const ItemColor melee{210, 101, 46, 255}, ranged{46, 47, 210, 255}, reward{153, 125, 58, 255}, grey{128, 128, 128, 255};
    struct Case {
        KX_InventoryItemModel item;
        ItemColor colour;
    };
    // Armor, accessories and other items take their colour from the deck, with Reward and Raid
    // sharing one. Weapons use their weapon class and ignore the deck, so a classless weapon from
    // Reward is grey. Modifications use ModType instead: a Melee weapon class with mod 2 still
    // gives the ranged colour.
    const std::vector<Case> cases = {
        {Item(ItemType::Armor, WeaponTraits::None, 0, ItemDeck::Reward), reward},
        {Item(ItemType::Accessory, WeaponTraits::None, 0, ItemDeck::Level1), grey},
        {Item(ItemType::Other, WeaponTraits::None, 0, ItemDeck::Raid), reward},
        {Item(ItemType::Weapon, WeaponTraits::None, 0, ItemDeck::Reward), grey},
        {Item(ItemType::Weapon, WeaponTraits::Melee, 0, ItemDeck::Level1), melee},
        {Item(ItemType::Weapon, WeaponTraits::Ranged_Long, 0, ItemDeck::Level1), ranged},
        {Item(ItemType::Modification, WeaponTraits::Melee, 2, ItemDeck::Level1), ranged},
        {Item(ItemType::Modification, WeaponTraits::None, 1, ItemDeck::Level1), melee},
        {Item(ItemType::Modification, WeaponTraits::None, 0, ItemDeck::Reward), grey},
    };
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].item.GetColor(), cases[i].colour) << i;

    const std::vector<std::pair<int, const char*>> decks = {{0, "UI_DECK_LEVEL_1"}, {1, "UI_DECK_LEVEL_2"}, {2, "UI_DECK_LEVEL_3"},
                                                            {3, "UI_DECK_REWARD"},  {4, "UI_DECK_HERO"},    {5, "UI_DECK_RAID"}};
    for (auto [deck, key] : decks) {
        KX_InventoryItemModel i;
        i.Deck = static_cast<ItemDeck>(deck);
        EXPECT_STREQ(i.GetDeckKey(), key);
    }
    KX_InventoryItemModel odd;
    // Six is one past the last deck. The result is a null pointer and not an empty string, so
    // callers must check it before using it as text.
    odd.Deck = static_cast<ItemDeck>(6);
    EXPECT_EQ(odd.GetDeckKey(), nullptr);
    KX_InventoryItemModel pistol = Item(ItemType::Weapon, WeaponTraits::Ranged_Pistol, 0, ItemDeck::Level1);
    // A pistol counts as ranged without being long range, so the two checks are not
    // interchangeable.
    EXPECT_TRUE(pistol.IsPistol() && pistol.IsWeaponRanged() && !pistol.IsLongRange() && !pistol.IsWeaponMelee());
}
