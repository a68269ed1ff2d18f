// The content files: reports on broken content, the bundled content, and model fields of templates.

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "ContentTestUtil.h"
#include "content/ContentCodecs.h"
#include "content/ContentRegistration.h"
#include "content/KX_GameData.h"
#include "content/KX_UserCollectionManager.h"
#include "platform/assets/resources/Resources.h"
#include "platform/system/JsonRecord.h"
#include "platform/widgets/Localization.h"
#include "support/TestRuntime.h"

using namespace QRN::KX;

namespace {

// Feeds the content loader broken fixture files, the shipped database and small JSON texts written
// in the tests, and checks both results of a load: the database and the list of problems. A faulty
// entry is reported and dropped or left at its default while the rest stays usable, so the tests
// look at what remained as well as at the messages. Other tests collect the text keys used by the
// data and the templates and look them up in the CSV tables of each language. The shipped-content
// fixture clears the static user collection after each test.
bool AnyContains(const std::vector<std::string>& lines, const std::string& a) {
    for (const auto& l : lines)
        if (l.find(a) != std::string::npos) return true;
    return false;
}

} // namespace

class BrokenContent : public TestSupport::RuntimeTest {
protected:
    std::filesystem::path AssetsRoot() const override { return TestSupport::FixturePath("content/broken"); }
};

TEST_F(BrokenContent, EveryProblemIsNamedAndTheRestLoads) {
    std::vector<std::string> p;
    auto db = KX_ContentLoader::Load(Rt().GetResources(), "Database/Database", &p);
    // Broken entries alone must not make the load give null. If it does, the last problem is
    // shown, or nothing when the list is empty.
    ASSERT_TRUE(db) << (p.empty() ? "" : p.back());
    // Each problem once, each named by its file and entry; nothing else reported.
    const std::vector<std::string> expected = {
        "Database/Database.json: unknown field \"Colour\"",
        "Database/Database.json: files: expected a resource path, found 42",
        "Database/Duplicates.json: Hero 1: duplicate id",
        "Database/Malformed.json: malformed JSON",
        "Database/Missing.json: missing file",
        "Database/Dragons.json: wrong kind \"Dragon\"",
        "Database/Heroes.json: Hero 2: Skills[0]: dangling reference \"Skill:99\"",
        "Database/Heroes.json: Hero 3: StartingItems[0]: wrong kind: \"Ally:1\" where a Item is expected",
        "Database/Heroes.json: Hero 4: WeaponType: value out of range: 3",
        "Database/Heroes.json: Hero 4: Traits: unknown flag \"Wizard\"",
        "Database/Heroes.json: Hero 5: unknown field \"Colour\"",
        "Database/Heroes.json: records[5]: Hero without an integer \"id\"",
        "Database/Products.json: Product BADPROD: Heroes[0]: dangling reference \"Hero:404\"",
        "Database/Products.json: Product BADPROD: left out",
        "Database/Rest.json: Mission 2: Location: dangling reference \"Location:NOWHERE\"",
        "Database/Rest.json: Mission 2: left out",
        "Database/Rest.json: Mission 3: ItemsAwardedOnFinish[0]: malformed reference \"Item 5\"",
        "Database/Rest.json: Mission 3: left out",
        "Database/Campaigns.json: Campaign BROKEN: left out",
        "Database/Campaigns.json: Campaign CHAIN: left out",
        "Database/Tasks.json: Task 1: RequiredProducts[0]: refers to Product:BADPROD, which was left out",
        "Database/Database.json: Database Database/Database: Products[2]: dangling reference \"Product:NEVER\"",
        "Database/Database.json: Database Database/Database: Products[1]: refers to Product:BADPROD, which was left out",
        "Database/Database.json: Database Database/Database: Campaigns[1]: refers to Campaign:BROKEN, which was left out",
        "Database/Database.json: Database Database/Database: Campaigns[2]: refers to Campaign:CHAIN, which was left out",
        "Database/Enemies.json: EnemyGroup 1: EnemyType: missing",
        "Database/Enemies.json: EnemyGroup 2: Rank: value out of range: 9",
        "Database/Enemies.json: EnemyGroup 2: EnemyType: missing",
    };
    // Three checks work together: every expected line was reported, every reported line is
    // expected, and the two counts are equal, which rules out a problem reported twice.
    for (const auto& e : expected) EXPECT_TRUE(AnyContains(p, e)) << e;
    for (const auto& line : p) {
        bool known = false;
        // Searching backwards from position 0 is a test for the beginning of the line. The
        // reported line may go on after it, as with the allowed values listed behind a wrong enum
        // value.
        for (const auto& e : expected) known = known || line.rfind(e, 0) == 0;
        EXPECT_TRUE(known) << line;
        // Each problem must also reach the log, where someone who does not read the returned list
        // can see it.
        EXPECT_TRUE(_log.Contains(line)) << line;
    }
    EXPECT_EQ(p.size(), expected.size());
    // A wrong enum value names the ones allowed.
    EXPECT_TRUE(AnyContains(p, "Hero 4: WeaponType: value out of range: 3 (one of ")) << testing::PrintToString(p);
    EXPECT_TRUE(AnyContains(p, "Hero 4: Traits: unknown flag \"Wizard\" (flags: ")) << testing::PrintToString(p);

    // What could be loaded is there, whole.
    ASSERT_EQ(db->Products.size(), 1u);
    EXPECT_EQ(db->Products[0]->Code, "GOOD");
    ASSERT_EQ(db->Campaigns.size(), 1u);
    EXPECT_EQ(db->Campaigns[0]->Id(), "OK");
    // Follows two references in a row, from campaign to mission to location, to show that they
    // were resolved to real records.
    EXPECT_EQ(db->Campaigns[0]->StartingMission->Location->NameKey, "LOC_DOCKS");
    EXPECT_EQ(db->GetProductByCode("BADPROD"), nullptr);
    // A record that is left out cannot be found at all. Task 1 further down is the milder case: it
    // stays and only loses its entry for the missing product.
    EXPECT_EQ(db->Find<KX_MissionModel>("Mission", "2"), nullptr);
    EXPECT_EQ(db->Find<KX_HeroModel>("Hero", "1")->NameKey, "HERO_ONE"); // the first of a duplicate id stays
    auto* two = db->Find<KX_HeroModel>("Hero", "2");
    ASSERT_EQ(two->Skills.size(), 2u); // the dangling entry is dropped, the null entry kept
    EXPECT_EQ(two->Skills[0]->Id(), 1);
    EXPECT_EQ(two->Skills[1], nullptr);
    // The only entry named an ally where an item belongs, so the hero stays with an empty list.
    EXPECT_TRUE(db->Find<KX_HeroModel>("Hero", "3")->StartingItems.empty());
    auto* task = db->Find<KX_CampaignTaskModel>("Task", "1");
    ASSERT_EQ(task->RequiredProducts.size(), 1u);
    EXPECT_EQ(task->RequiredProducts[0]->Code, "GOOD");
}

class BundledContent : public TestSupport::RuntimeTest {
protected:
    void TearDown() override {
        // The collection keeps pointers to models of a database that ends with the test, so it is
        // emptied while the runtime is still up.
        KX_UserCollectionManager::Clear();
        RuntimeTest::TearDown();
    }
};

namespace {

// A file that cannot be opened gives an empty text and no error here, so the callers have to
// notice it when they parse the text or count its keys.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A bundled JSON file's tree; a file that does not read fails the test and gives an empty tree.
Platform::Json ReadJsonFile(const std::filesystem::path& file) {
    auto json = Platform::ParseJson(ReadText(file));
    EXPECT_TRUE(json) << file;
    return json.value_or(Platform::Json());
}

// Takes the text before the first comma of each line after the header, so "UI_ENEMIES,Enemies"
// gives UI_ENEMIES. This fits tables with one entry per line and keys without quotes. Lines
// without a comma are ignored, and a missing file gives an empty set.
std::set<std::string> TableKeys(const std::filesystem::path& file) {
    std::set<std::string> keys;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        const auto comma = line.find(',');
        if (comma != std::string::npos) keys.insert(line.substr(0, comma));
    }
    return keys;
}

// Decides by field name whether a string is a text key: a name from the fixed list, a name that
// ends in "Key" such as NameKey, or one that starts with "Key". A text field with any other name
// would go unchecked until it is added to the list.
bool IsTextKeyField(const std::string& name) {
    static const std::set<std::string> plain = {"Title", "Description", "Contents", "Key", "SecondaryPriority", "A", "B",
                                                "SurgePrioritiesReg", "SurgePrioritiesElite"};
    return plain.count(name) || (name.size() > 3 && name.compare(name.size() - 3, 3, "Key") == 0) ||
           name.rfind("Key", 0) == 0;
}

// Walks the whole tree and judges a string by the nearest field name above it. Arrays pass their
// own name on, so both strings in "Contents": ["X", "Y"] are taken as Contents. Empty strings are
// not collected, as they name no text.
void CollectKeys(const Platform::Json& j, const std::string& field, std::set<std::string>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) CollectKeys(*it, it.key(), out);
    } else if (j.is_array()) {
        for (const auto& e : j) CollectKeys(e, field, out);
    } else if (j.is_string() && IsTextKeyField(field) && !j.get<std::string>().empty()) {
        out.insert(j.get<std::string>());
    }
}

// The keys of the label localizers ("Platform.Widgets.Localize") of a template.
void CollectLocalizerKeys(const Platform::Json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        auto type = j.find("type");
        auto fields = j.find("fields");
        // Only an object with exactly this type and an object of fields counts, so a "key" that
        // belongs to another component is not mistaken for a text.
        if (type != j.end() && *type == "Platform.Widgets.Localize" && fields != j.end() && fields->is_object()) {
            auto key = fields->find("key");
            if (key != fields->end() && key->is_string() && !key->get<std::string>().empty()) out.insert(key->get<std::string>());
        }
        // Goes on into the children after a match as well, because localizers can sit at any depth
        // of the template.
        for (const auto& value : j) CollectLocalizerKeys(value, out);
    } else if (j.is_array()) {
        for (const auto& e : j) CollectLocalizerKeys(e, out);
    }
}

} // namespace

TEST_F(BundledContent, LoadsWithoutProblemsAndCoversEveryValue) {
    std::vector<std::string> p;
    auto db = KX_ContentLoader::Load(Rt().GetResources(), KX_ContentLoader::kDatabasePath, &p);
    ASSERT_TRUE(db);
    // The message is built only when the check fails, so the first entry is not read from an empty
    // list.
    EXPECT_TRUE(p.empty()) << p.front();

    ASSERT_EQ(db->Products.size(), 6u);
    std::set<ExpansionType> types;
    for (auto* product : db->Products) types.insert(product->Type);
    // Six products with six different types means that each type occurs exactly once.
    EXPECT_EQ(types.size(), 6u);
    ASSERT_NE(db->GetProductByCode("TRV01"), nullptr);
    EXPECT_EQ(db->GetProductByCode("TRV01")->Type, ExpansionType::CoreSet);

    auto heroes = db->All<KX_HeroModel>("Hero");
    EXPECT_GE(heroes.size(), 6u);
    std::set<WeaponTraits> classes;
    for (auto* h : heroes) {
        classes.insert(h->WeaponType);
        for (int level = 1; level <= 4; ++level) {
            // Reset for every level, so a skill missing at level 3 cannot be hidden by the one
            // found at level 2.
            KX_SkillModel *a = nullptr, *b = nullptr;
            h->GetSkillsAtLevel(level, a, b);
            EXPECT_TRUE(a && b) << h->NameKey << " level " << level;
        }
    }
    EXPECT_EQ(classes.size(), 5u);

    std::set<GroupRank> ranks;
    int traits = 0, sizes = 0;
    for (auto* g : db->All<KX_EnemyGroupModel>("EnemyGroup")) {
        ranks.insert(g->Rank);
        // The flags of all groups are combined bit by bit. The total of 31 is 1 + 2 + 4 + 8 + 16,
        // so each of five flags must occur in at least one group; the sizes work the same way with
        // 15, which is 1 + 2 + 4 + 8.
        traits |= static_cast<int>(g->GroupTraits());
        // Has to stop the test on null, because the next line reads the size through this pointer.
        ASSERT_NE(g->EnemyType, nullptr);
        sizes |= static_cast<int>(g->EnemyType->Size);
        // Joined by "or", so a group fails as soon as one of its four lists is empty.
        EXPECT_FALSE(g->Actions().empty() || g->Bonus().empty() || g->Targets().empty() || g->TargetTraits().empty()) << g->Id();
    }
    EXPECT_EQ(ranks.size(), 6u);
    EXPECT_EQ(traits, 31);
    EXPECT_EQ(sizes, 15);

    std::set<std::pair<ItemType, ItemDeck>> seen;
    std::set<ItemType> itemTypes;
    std::set<ItemDeck> decks;
    for (auto* i : db->All<KX_InventoryItemModel>("Item")) itemTypes.insert(i->Type), decks.insert(i->Deck);
    EXPECT_EQ(itemTypes.size(), 6u);
    EXPECT_EQ(decks.size(), 6u);

    std::set<PerilLevel> levels;
    for (auto* peril : db->All<KX_PerilModel>("Peril")) levels.insert(peril->Level);
    EXPECT_EQ(levels.size(), 3u);

    KX_CampaignModel* cam = db->GetCampaign("CAM_1");
    ASSERT_NE(cam, nullptr);
    EXPECT_FALSE(cam->StoryQuests.empty() || cam->SideQuests.empty() || cam->Tasks.empty() || cam->Perils.empty());
    EXPECT_TRUE(cam->StartingMission && cam->CutscenePrologue && cam->CutsceneVictory && cam->CutsceneDefeat);
    // Passes the threshold itself, which shows that the limit is inclusive: reaching the number is
    // enough for the title.
    EXPECT_EQ(cam->GetFameTitle(cam->CampaignFameThresholds.Legendary), Fame::Legendary);
    bool finale = false;
    for (auto* m : cam->StoryQuests) finale = finale || m->IsFinale;
    EXPECT_TRUE(finale);
    std::vector<KX_CampaignModel*> raids;
    for (auto* c : db->Campaigns)
        if (c->IsRaid) raids.push_back(c);
    ASSERT_EQ(raids.size(), 1u);
    EXPECT_EQ(raids[0]->GetFameTier(raids[0]->RaidFameTiers.Silver), Fame::Silver);
    // Strictly less, since equal limits would leave no score at which the lower tier is the
    // result.
    EXPECT_LT(raids[0]->RaidFameTiers.Silver, raids[0]->RaidFameTiers.Gold);

    KX_UserCollectionManager::Initialize(db.get());
    // Only one product is owned at the start, so the ally tasks that come with other products must
    // not be available yet.
    EXPECT_EQ(KX_UserCollectionManager::GetProductCollection(true).size(), 1u);
    EXPECT_FALSE(KX_UserCollectionManager::GetOwnedAllyTasks().size() > 0);
}

// Saved games find a hero's starting items among all items, so the hero's product must bring them.
TEST_F(BundledContent, StartingItemsComeWithTheirHeroesProduct) {
    auto db = KX_ContentLoader::Load(Rt().GetResources(), KX_ContentLoader::kDatabasePath);
    ASSERT_TRUE(db);
    KX_UserCollectionManager::Initialize(db.get());
    for (auto* product : db->Products) {
        for (auto* hero : product->Heroes) {
            ASSERT_FALSE(hero->StartingItems.empty()) << hero->NameKey;
            for (auto* item : hero->StartingItems) {
                ASSERT_NE(item, nullptr) << hero->NameKey;
                EXPECT_TRUE(item->IsStartingItem && item->Deck == ItemDeck::Hero) << item->Id();
                // Only weapons have to suit the hero's class; any other item passes whatever the
                // class.
                EXPECT_TRUE(hero->CanUseWeaponType(item) || !item->IsWeapon()) << hero->NameKey << " " << item->Id();
                // Searches the product's own list for the same record, not for an equal id, so an
                // item that another product brings does not count.
                EXPECT_NE(std::find(product->Items.begin(), product->Items.end(), item), product->Items.end())
                    << product->Code << " lacks item " << item->Id() << " of " << hero->NameKey;
                // Asks the full list and not the owned one, so the item must be found even while
                // the hero's product is not owned.
                EXPECT_EQ(KX_UserCollectionManager::GetItem(item->Id(), false), item) << item->Id();
            }
        }
    }
}

// The task engine draws from the campaign's task list and keeps an ally task only while its product is owned.
TEST_F(BundledContent, AllyEncountersAreCampaignTasksOfTheirProduct) {
    auto db = KX_ContentLoader::Load(Rt().GetResources(), KX_ContentLoader::kDatabasePath);
    ASSERT_TRUE(db);
    // Each task is kept with the product that brings it, because the later loops need both: the
    // product to add it and the task to look it up.
    std::vector<std::pair<KX_ProductModel*, KX_CampaignTaskModel*>> encounters;
    for (auto* product : db->Products)
        for (auto* task : product->AllyEncounters) encounters.emplace_back(product, task);
    ASSERT_FALSE(encounters.empty());
    for (auto [product, task] : encounters) {
        ASSERT_NE(task, nullptr) << product->Code;
        EXPECT_TRUE(task->IsAnAllyEncounter()) << task->Id();
        EXPECT_FALSE(task->AssociatedAllies.empty()) << task->Id();
        // The task must require the very product that lists it, or it would be offered to players
        // without that product.
        EXPECT_NE(std::find(task->RequiredProducts.begin(), task->RequiredProducts.end(), product), task->RequiredProducts.end())
            << task->Id();
        bool inACampaign = false;
        // One campaign with the task is enough; the flag stays true once it has been found.
        for (auto* c : db->Campaigns) inACampaign = inACampaign || std::find(c->Tasks.begin(), c->Tasks.end(), task) != c->Tasks.end();
        EXPECT_TRUE(inACampaign) << task->Id();
    }

    KX_UserCollectionManager::Initialize(db.get());
    // Checked before anything is added, so that the success further down is clearly due to the
    // added products.
    for (auto [product, task] : encounters) EXPECT_EQ(KX_UserCollectionManager::GetTask(task->Id(), true), nullptr) << task->Id();
    for (auto [product, task] : encounters) KX_UserCollectionManager::AddToUserCollection(product);
    // The order matters: adding only marks the products, saving stores the marks, and loading
    // rebuilds the owned content from what was stored. A load without the save would drop the
    // products again.
    KX_UserCollectionManager::SaveUserCollection();
    KX_UserCollectionManager::LoadUserCollection();
    const auto& allyTasks = KX_UserCollectionManager::GetOwnedAllyTasks();
    // The task has to be in both places: the owned tasks found by id and the separate list of ally
    // tasks.
    for (auto [product, task] : encounters) {
        EXPECT_EQ(KX_UserCollectionManager::GetTask(task->Id(), true), task) << task->Id();
        EXPECT_NE(std::find(allyTasks.begin(), allyTasks.end(), task), allyTasks.end()) << task->Id();
    }
}

TEST_F(BundledContent, EveryTextKeyHasItsEnglishText) {
    const auto root = TestSupport::SourceDir() / "assets";
    std::set<std::string> english;
    // The four tables are merged, so in this test a key may stand in any of them.
    for (const char* table : {"Localization_en", "Tasks_en", "CAM_1_en", "RAID_1_en"}) {
        auto keys = TableKeys(root / "Packages/localization" / (std::string(table) + ".csv"));
        EXPECT_FALSE(keys.empty()) << table;
        english.insert(keys.begin(), keys.end());
    }
    std::set<std::string> used;
    for (const auto& entry : std::filesystem::directory_iterator(root / "Resources/Database")) {
        CollectKeys(ReadJsonFile(entry.path()), "", used);
    }
    // Keys the interface's templates name (a label's localizer), in the scenes and object templates.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "Resources")) {
        // The database files were read above with the rule for field names. In the remaining
        // templates only the localizers are looked at, since a field such as "Title" there need
        // not be a text key.
        if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "Database") continue;
        CollectLocalizerKeys(ReadJsonFile(entry.path()), used);
    }
    // Keys the interface and the flows show.
    for (const char* key : {"UI_ROUND_X", "UI_DEFAULT_OBJECTIVE", "UI_FAME_GAINED", "UI_CREDITS_GAINED", "UI_MEDPACK_GAINED",
                            "UI_HERO_END_TURN_FORMATTED", "UI_ENEMY_DEFEAT_CONFIRMATION_FORMATTED", "UI_ENEMY_CANNOT_BE_DEFEATED",
                            "UI_LAUNCH_MISSION", "UI_ENDING", "UI_DIFFICULTY_NORMAL", "UI_DIFFICULTY_HARD", "UI_DIFFICULTY_HEROIC",
                            "UI_DIFFICULTY_LEGENDARY", "UI_CREDITS_TOTAL", "UI_FAME_TOTAL", "UI_MISSIONS_WON", "UI_MISSIONS_LOST",
                            "UI_OBJECTIVES_BASE", "UI_OBJECTIVES_BONUS", "UI_ENEMIES", "UI_PENALTIES", "UI_TOTAL_FAME", "UI_RAID_FAME",
                            "UI_RAID_TIER_RESULT", "UI_NEXT_RAID_TIER", "UI_HIGH_FAME_SCORE", "UI_NEW_HIGH_FAME_SCORE",
                            "UI_TIED_HIGH_FAME_SCORE", "UI_UPDATE_VERSION"})
        used.insert(key);
    // Keys the models themselves answer with.
    for (const char* key : {"UI_DECK_LEVEL_1", "UI_DECK_LEVEL_2", "UI_DECK_LEVEL_3", "UI_DECK_REWARD", "UI_DECK_HERO", "UI_DECK_RAID",
                            "FAME_INSIGNIFICANT", "FAME_LEGENDARY", "UI_BRONZE", "UI_PLATINUM", "UI_GREY", "UI_BLACK", "UI_PURPLE",
                            "UI_BLUE", "UI_REGULAR", "UI_ELITE", "UI_A_WORD", "UI_AN_WORD"})
        used.insert(key);
    // A lower bound for the collecting itself: with an empty set the loop below would pass without
    // checking anything.
    EXPECT_GT(used.size(), 150u);
    for (const auto& key : used) EXPECT_TRUE(english.count(key)) << key;
    for (const char* code : {"de", "es", "fr", "it"}) {
        auto keys = TableKeys(root / "Packages/localization" / ("Localization_" + std::string(code) + ".csv"));
        // This is one direction only: a key may be missing in a translation here, but a
        // translation must not have a key of its own. The reverse direction is checked further
        // down.
        for (const auto& key : keys) EXPECT_TRUE(english.count(key)) << code << " " << key; // no key English lacks
    }
}

// A task's story is told in the interface's five languages: every text its machine shows is in
// each language's tables, not left to the English fallback.
TEST_F(BundledContent, EveryTaskStoryTextIsInEveryLanguage) {
    const auto root = TestSupport::SourceDir() / "assets";
    std::set<std::string> used;
    for (const auto& entry : std::filesystem::directory_iterator(root / "Resources/Tasks")) {
        // The walk starts with an empty field name, so a string counts only once it stands below a
        // named field.
        CollectKeys(ReadJsonFile(entry.path()), "", used);
    }
    EXPECT_GT(used.size(), 30u) << "each task shows its story, question, answers and outcomes";
    for (const char* code : {"en", "de", "es", "fr", "it"}) {
        std::set<std::string> texts;
        for (const char* table : {"Localization_", "Tasks_"}) {
            // The name is put together from table and language, for example "Tasks_" and "de" to
            // Tasks_de.csv. Only two tables are merged, so a story text that stands only in a
            // campaign's table counts as missing.
            auto keys = TableKeys(root / "Packages/localization" / (table + std::string(code) + ".csv"));
            texts.insert(keys.begin(), keys.end());
        }
        for (const auto& key : used) EXPECT_TRUE(texts.count(key)) << code << " " << key;
    }
}

// A campaign is offered in a language only when every text it shows is in that language: the
// campaigns, their missions, tasks, perils, cutscenes, locations and survivors, the enemy cards its
// missions draw (enemies, actions, bonuses, targets, surge priorities), the products its page
// names, and the machines of the campaigns, missions, tasks, perils and mini-quests, in the tables
// of each of the five languages; and both campaigns are flagged for all four of the other
// languages, in the campaigns and in the language-support records shipped beside the tables.
TEST_F(BundledContent, EveryCampaignTextIsInEveryLanguageAndTheCampaignsAreFlaggedSo) {
    const auto root = TestSupport::SourceDir() / "assets";
    std::set<std::string> used;
    for (const char* kind : {"Campaigns", "Missions", "Tasks", "Perils", "Cutscenes", "Locations", "Survivors", "MiniQuests", "EnemyTypes",
                             "EnemyGroups", "EnemyActions", "EnemyBonuses", "EnemyTargets", "EnemySurgePriorities", "Products"})
        CollectKeys(ReadJsonFile(root / "Resources/Database" / (std::string(kind) + ".json")), "", used);
    for (const char* folder : {"Campaigns", "Missions", "Tasks", "Perils", "MiniQuests"}) {
        // Not every kind needs a folder of machines. The check comes first because iterating over
        // a folder that does not exist throws an exception.
        if (!std::filesystem::is_directory(root / "Resources" / folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(root / "Resources" / folder))
            if (entry.path().extension() == ".json") CollectKeys(ReadJsonFile(entry.path()), "", used);
    }
    EXPECT_GT(used.size(), 150u);
    for (const char* code : {"en", "de", "es", "fr", "it"}) {
        std::set<std::string> texts;
        for (const char* table : {"Localization_", "Tasks_", "CAM_1_", "RAID_1_"}) {
            auto keys = TableKeys(root / "Packages/localization" / (table + std::string(code) + ".csv"));
            // Names the table that is missing or empty; otherwise only a long row of missing keys
            // would show.
            EXPECT_FALSE(keys.empty()) << table << code;
            texts.insert(keys.begin(), keys.end());
        }
        for (const auto& key : used) EXPECT_TRUE(texts.count(key)) << code << " " << key;
    }
    const Platform::Json campaigns = ReadJsonFile(root / "Resources/Database/Campaigns.json");
    for (const char* id : {"CAM_1", "RAID_1"}) {
        const Platform::Json support = ReadJsonFile(root / "Packages/localization" / (std::string(id) + "_SUPPORT.json"));
        // Points into the campaigns tree above, which stays alive and unchanged until the test
        // ends.
        const Platform::Json* record = nullptr;
        for (const auto& r : campaigns["records"])
            if (r.value("id", "") == id) record = &r;
        // Stops the test when the campaign has no record, before the pointer is used in the loop
        // below.
        ASSERT_TRUE(record) << id;
        for (const char* language : {"German", "Spanish", "French", "Italian"}) {
            // A language that is not listed counts as false, so leaving a flag out fails just like
            // switching it off. The campaign record and the support file are asked separately,
            // because each could be changed without the other.
            EXPECT_EQ((*record)["SupportedLanguage"].value(language, false), true) << id << " " << language;
            EXPECT_EQ(support["TextLanguagesSupported"].value(language, false), true) << id << " " << language;
        }
    }
}

// Every text of every English table is in the same table of the four other languages (names
// too, so no screen mixes languages), read as the app reads the tables.
TEST_F(BundledContent, EveryEnglishTextIsInEachLanguagesOwnTable) {
    const auto folder = TestSupport::SourceDir() / "assets/Packages/localization";
    // Reports an unreadable table and goes on with an empty list. It uses EXPECT because ASSERT
    // returns without a value and cannot be used in a function that returns one.
    auto keysOf = [](const std::filesystem::path& path) {
        std::string error;
        auto keys = Platform::Localization::KeysOfCSV(ReadText(path), &error);
        EXPECT_TRUE(keys) << path << ": " << error;
        return keys.value_or(std::vector<std::string>());
    };
    int tables = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const std::string suffix = "_en.csv";
        // Keeps only names that end in "_en.csv" with something before it. "Tasks_en.csv" has 12
        // characters and the suffix 7, so the first 5, "Tasks", become the stem. The length test
        // comes first, as the subtraction would wrap around for shorter names.
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        ++tables;
        const std::string stem = name.substr(0, name.size() - suffix.size());
        const auto english = keysOf(entry.path());
        EXPECT_FALSE(english.empty()) << name;
        for (const char* code : {"de", "es", "fr", "it"}) {
            const auto other = folder / (stem + "_" + code + ".csv");
            // Without the file there is nothing to compare, so the test stops here and names the
            // path.
            ASSERT_TRUE(std::filesystem::exists(other)) << other;
            const auto list = keysOf(other);
            const std::set<std::string> keys(list.begin(), list.end());
            // Every missing key is listed, not just the first, so one run shows all that is left
            // to translate.
            for (const auto& key : english) EXPECT_TRUE(keys.count(key)) << stem << "_" << code << " lacks " << key;
        }
    }
    // Makes sure the loop matched files at all; if the tables were renamed or moved, it would
    // otherwise pass without a single comparison.
    EXPECT_GE(tables, 4) << "the interface, task and campaign tables";
}

TEST_F(BundledContent, ResourceLoadMakesTheDatabaseCurrentAndFieldsNameModels) {
    RegisterContentTypes(&Rt().GetResources());
    // The second call is deliberate: registering again on the same resource system must do no
    // harm.
    RegisterContentTypes(&Rt().GetResources());
    auto db = Rt().GetResources().Load<KX_Database>(KX_ContentLoader::kDatabasePath);
    ASSERT_TRUE(db);
    EXPECT_EQ(KX_Database::Current(), db);
    // The second load must return the same object, because models refer to each other by pointer
    // and a second copy would not match them.
    EXPECT_EQ(Rt().GetResources().Load<KX_Database>(KX_ContentLoader::kDatabasePath), db); // cached

    std::vector<std::string> errors;
    Platform::FieldContext ctx;
    ctx.errors = &errors;
    KX_EnemyGroupModel* group = nullptr;
    using GroupCodec = Platform::FieldCodec<KX_EnemyGroupModel*>;
    // A model field can be given as "EnemyGroup:101", as the bare id 102, or as null for no model.
    // Writing uses the long form with the kind in front, and null stays null.
    ASSERT_TRUE(GroupCodec::Read(Platform::Json("EnemyGroup:101"), group, ctx));
    EXPECT_EQ(group->Id(), 101);
    EXPECT_EQ(GroupCodec::Write(group, ctx), Platform::Json("EnemyGroup:101"));
    ASSERT_TRUE(GroupCodec::Read(Platform::Json(102), group, ctx));
    EXPECT_EQ(group->Id(), 102);
    ASSERT_TRUE(GroupCodec::Read(Platform::Json(nullptr), group, ctx));
    EXPECT_EQ(group, nullptr);
    EXPECT_EQ(GroupCodec::Write(group, ctx), Platform::Json(nullptr));

    KX_ProductModel* product = nullptr;
    ASSERT_TRUE(Platform::FieldCodec<KX_ProductModel*>::Read(Platform::Json("TRV01"), product, ctx));
    // Read from the bare code and written with its kind: "TRV01" becomes "Product:TRV01".
    EXPECT_EQ(Platform::FieldCodec<KX_ProductModel*>::Write(product, ctx), Platform::Json("Product:TRV01"));
    KX_CampaignModel* campaign = nullptr;
    ASSERT_TRUE(Platform::FieldCodec<KX_CampaignModel*>::Read(Platform::Json("Campaign:CAM_1"), campaign, ctx));
    EXPECT_EQ(campaign->Id(), "CAM_1");
    EXPECT_TRUE(errors.empty());

    // A reference of another kind, an id that no group has and a value of the wrong type are all
    // refused. Each adds one message, and the list was empty before, hence the count of 3.
    EXPECT_FALSE(GroupCodec::Read(Platform::Json("Hero:1"), group, ctx));
    EXPECT_FALSE(GroupCodec::Read(Platform::Json(99999), group, ctx));
    EXPECT_FALSE(GroupCodec::Read(Platform::Json(true), group, ctx));
    EXPECT_EQ(errors.size(), 3u);
}

TEST(ContentRegistration, AResourceSystemMadeWhereAnEarlierOneWasFreedGetsTheDatabaseLoader) {
    const std::filesystem::path root = TestSupport::SourceDir() / "assets" / "Resources";
    // Raw memory with the right size and alignment, so that two resource systems can be built one
    // after the other at exactly the same address.
    alignas(Platform::Resources) unsigned char place[sizeof(Platform::Resources)];
    auto* first = new (place) Platform::Resources(root);
    RegisterContentTypes(first);
    EXPECT_TRUE(first->Load<KX_Database>(KX_ContentLoader::kDatabasePath));
    // The destructor is called by hand, because an object placed in existing memory is not
    // destroyed by itself. The place can be used again only after that.
    first->~Resources();
    auto* second = new (place) Platform::Resources(root);  // the same address, as a new run may get
    // If the registration remembered only addresses, it would take this new object for the old one
    // and leave it without a loader.
    RegisterContentTypes(second);
    EXPECT_TRUE(second->Load<KX_Database>(KX_ContentLoader::kDatabasePath)) << "the new one has the loader too";
    second->~Resources();
    // The current database is global and was set by the loads above, so it is taken away again for
    // the tests that follow.
    KX_Database::SetCurrent(nullptr);
}

TEST_F(BundledContent, GameDataIsARegisteredSingleton) {
    RegisterContentTypes();
    // Registering the types twice must be harmless, and the type must still be found by its name
    // afterwards.
    RegisterContentTypes();
    const auto* type = Platform::TypeRegistry::Instance().Find(KX_GameData::StaticTypeName());
    ASSERT_NE(type, nullptr);
    auto* boot = Platform::SceneObject::Create("Boot", nullptr);
    auto* first = boot->AddComponent<KX_GameData>();
    Step();
    EXPECT_EQ(KX_GameData::Instance(), first);
}

// Loads a database whose root is "Db" from texts by resource path.
static std::shared_ptr<KX_Database> LoadFiles(const std::map<std::string, std::string>& files, std::vector<std::string>& problems) {
    // Uses the loader's form that takes a reading function, so no files are needed. A path that is
    // not in the map gives no text, which stands for a missing file. Paths have no extension here,
    // though the messages name them with ".json".
    return KX_ContentLoader::Load(
        [&files](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
        },
        "Db", &problems);
}

// Numbers are checked on their wide value, never narrowed first; nesting beyond the bound is refused.
TEST(ContentNumbers, OutOfRangeValuesAreProblemsNotOtherValues) {
    struct Case {
        const char* record;
        const char* problem;  // empty: loads
    };
    // Each case is one record of an enemy group. The large numbers would turn into valid small
    // ones if they were cut to 32 bits: 4294967298 is 2^32 + 2 and would become 2.
    const Case cases[] = {
        {R"({"id": 1, "Rank": 4294967297})", "Rank: value out of range: 4294967297"},       // 2^32 + 1, not First
        {R"({"id": 1, "Rank": 18446744073709551615})", "Rank: value out of range"},        // not -1
        {R"({"id": 1, "TraitsSet1": 4294967298})", "TraitsSet1: value out of range"},
        {R"({"id": 1, "Rank": 1})", ""},
        {R"({"id": 4294967297})", "without an integer \"id\""},
        {R"({"id": 1, "IsSharingMiniature": 1})", "IsSharingMiniature: expected true or false"},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> files = {
            {"Db", R"({"kind": "Database", "files": ["Groups"]})"},
            {"Groups", std::string(R"({"kind": "EnemyGroup", "records": [)") + c.record + "]}"},
        };
        std::vector<std::string> problems;
        auto db = LoadFiles(files, problems);
        ASSERT_TRUE(db) << c.record;
        // Looks at the first character only: an empty text marks a case that has to load.
        if (!*c.problem) {
            // Checks only for range messages and not for an empty list, as a record this short may
            // have other problems, such as its missing enemy type.
            EXPECT_FALSE(AnyContains(problems, "out of range")) << c.record;
            continue;
        }
        EXPECT_TRUE(AnyContains(problems, c.problem)) << c.record << " → " << (problems.empty() ? "" : problems.front());
        // A refused value must leave the rank at its default. Where the id itself is refused there
        // is no group, and the loop has nothing to check.
        for (auto* g : db->All<KX_EnemyGroupModel>("EnemyGroup")) EXPECT_EQ(g->Rank, GroupRank::Regular) << c.record;
    }
}

TEST(ContentReach, RecordsNothingReachesAreWarnedAbout) {
    // The product lists hero 1 (with skill 1) and enemy type 1, whose group 1 comes with it; hero 2,
    // skill 2 and group 2 of the unlisted type 2 are loaded but nothing leads to them.
    std::map<std::string, std::string> files = {
        {"Db", R"({"kind": "Database", "files": ["Products", "Heroes", "Skills", "Types", "Groups"], "Products": ["Product:P1"]})"},
        {"Products", R"({"kind": "Product", "records": [{"code": "P1", "Heroes": ["Hero:1"], "EnemyTypes": ["EnemyType:1"]}]})"},
        {"Heroes", R"({"kind": "Hero", "records": [{"id": 1, "Skills": ["Skill:1"]}, {"id": 2, "Skills": ["Skill:2"]}]})"},
        {"Skills", R"({"kind": "Skill", "records": [{"id": 1}, {"id": 2}]})"},
        {"Types", R"({"kind": "EnemyType", "records": [{"id": 1}, {"id": 2}]})"},
        {"Groups", R"({"kind": "EnemyGroup", "records": [{"id": 1, "EnemyType": "EnemyType:1"}, {"id": 2, "EnemyType": "EnemyType:2"}]})"},
    };
    std::vector<std::string> problems;
    auto db = LoadFiles(files, problems);
    ASSERT_TRUE(db);
    // Unreached records are warnings and not problems: the database is valid, it only carries
    // content that nobody can get to.
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    std::vector<std::string> unreached;
    // Cuts each message before its reason, so "Heroes.json: Hero 2: nothing reaches it" is
    // compared as "Heroes.json: Hero 2".
    for (const auto& w : db->Warnings)
        if (w.find("nothing reaches it") != std::string::npos) unreached.push_back(w.substr(0, w.find(": nothing")));
    // Skill 2 is used by hero 2 and is still listed, since the search starts from the database's
    // own products and a reference from an unreached record does not count. The warnings must come
    // in the order of the file list.
    EXPECT_EQ(unreached, (std::vector<std::string>{"Heroes.json: Hero 2", "Skills.json: Skill 2", "Types.json: EnemyType 2", "Groups.json: EnemyGroup 2"}))
        << testing::PrintToString(db->Warnings);
}

TEST(ContentReach, RecordsBehindAnErrorAreNotWarnedAboutAsUnreached) {
    // Product P1 is left out for its dangling hero 9; hero 1 and its skill are reached through it
    // and must not add a warning each to that one error. Hero 2 is unreached either way.
    std::map<std::string, std::string> files = {
        {"Db", R"({"kind": "Database", "files": ["Products", "Heroes", "Skills"], "Products": ["Product:P1"]})"},
        {"Products", R"({"kind": "Product", "records": [{"code": "P1", "Heroes": ["Hero:1", "Hero:9"]}]})"},
        {"Heroes", R"({"kind": "Hero", "records": [{"id": 1, "Skills": ["Skill:1"]}, {"id": 2}]})"},
        {"Skills", R"({"kind": "Skill", "records": [{"id": 1}]})"},
    };
    std::vector<std::string> problems;
    auto db = LoadFiles(files, problems);
    ASSERT_TRUE(db);
    EXPECT_TRUE(AnyContains(problems, "Product P1: left out")) << testing::PrintToString(problems);
    std::vector<std::string> unreached;
    for (const auto& w : db->Warnings)
        if (w.find("nothing reaches it") != std::string::npos) unreached.push_back(w.substr(0, w.find(": nothing")));
    // Hero 1 and skill 1 are missing from the list although their product was left out, so the
    // reader sees the one real error and not the warnings that follow from it.
    EXPECT_EQ(unreached, (std::vector<std::string>{"Heroes.json: Hero 2"})) << testing::PrintToString(db->Warnings);

    // A products file that cannot be read could lead to any record: none is warned about.
    files["Products"] = "{ broken";
    // The list is used again, so it is emptied first; otherwise the messages of the first load
    // would still be in it.
    problems.clear();
    db = LoadFiles(files, problems);
    ASSERT_TRUE(db);
    EXPECT_TRUE(AnyContains(problems, "Products.json: malformed JSON")) << testing::PrintToString(problems);
    for (const auto& w : db->Warnings) EXPECT_EQ(w.find("nothing reaches it"), std::string::npos) << w;
}

// A record's key field is read when it is made, and so is a campaign's "new" mark: neither is an
// unknown field. Any other key that no field reads is one, also beside them.
TEST(ContentKeys, KeyFieldsAndTheCampaignsNewMarkAreNotUnknownFields) {
    struct Case {
        const char* kind;
        const char* record;
        const char* unknown; // the field reported, or none
        bool isNew;
    };
    // Only a campaign may carry "IsNew"; in a product or a hero the same field is reported as
    // unknown. The third case puts the id last, so the order of the fields in a record must not
    // matter.
    const Case cases[] = {
        {"Campaign", R"({"id": "C1", "IsNew": true})", nullptr, true},
        {"Campaign", R"({"id": "C1"})", nullptr, false},
        {"Campaign", R"({"IsNew": true, "Colour": 1, "id": "C1"})", "Campaign C1: unknown field \"Colour\"", true},
        {"Product", R"({"code": "P1", "IsNew": true})", "Product P1: unknown field \"IsNew\"", false},
        {"Hero", R"({"IsNew": true, "id": 1})", "Hero 1: unknown field \"IsNew\"", false},
        {"Location", R"({"name": "L1"})", nullptr, false},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> files = {
            {"Db", R"({"kind": "Database", "files": ["Records"]})"},
            {"Records", std::string(R"({"kind": ")") + c.kind + R"(", "records": [)" + c.record + "]}"},
        };
        std::vector<std::string> problems;
        auto db = LoadFiles(files, problems);
        ASSERT_TRUE(db) << c.record;
        const std::vector<std::string> expected =
            c.unknown ? std::vector<std::string>{std::string("Records.json: ") + c.unknown} : std::vector<std::string>{};
        // Compares the whole list, so a case without an expected message also fails on any other
        // problem.
        EXPECT_EQ(problems, expected) << c.kind << " " << c.record;
        // The view compares the characters; comparing the two plain pointers would only compare
        // addresses.
        if (std::string_view(c.kind) == "Campaign") {
            auto* campaign = db->Find<KX_CampaignModel>("Campaign", "C1");
            ASSERT_TRUE(campaign) << c.record;
            EXPECT_EQ(campaign->IsNew(), c.isNew) << c.record;
        }
    }
}

TEST(ContentNumbers, FloatsBeyondTheFloatRangeAndDeepFilesAreRefused) {
    // The number 1e39 is valid JSON and fits a double, but the largest float is about 3.4e38. The
    // other file nests 100000 arrays, which must be refused with a message instead of using up the
    // stack.
    std::map<std::string, std::string> files = {
        {"Db", R"({"kind": "Database", "files": ["Allies", "Deep"]})"},
        {"Allies", R"({"kind": "Ally", "records": [{"id": 1, "ThreatCost": 1e39}, {"id": 2, "ThreatCost": 2.5}]})"},
        {"Deep", R"({"kind": "Ally", "records": )" + std::string(100000, '[') + std::string(100000, ']') + "}"},
    };
    std::vector<std::string> problems;
    // Reads from the map with a lookup that throws for an unknown path, which is fine here because
    // all three paths exist.
    auto db = KX_ContentLoader::Load(
        [&](const std::string& path) -> std::optional<std::string> { return files.at(path); }, "Db", &problems);
    ASSERT_TRUE(db);
    EXPECT_TRUE(AnyContains(problems, "Ally 1: ThreatCost: expected a number in the float range"));
    EXPECT_TRUE(AnyContains(problems, "Deep.json: malformed JSON: JSON: nesting deeper than"));
    auto* two = db->Find<KX_AllyModel>("Ally", "2");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->ThreatCost, 2.5f);
    // Ally 1 is kept although its value was refused, and the field has the same value as in a
    // newly made model.
    EXPECT_EQ(db->Find<KX_AllyModel>("Ally", "1")->ThreatCost, KX_AllyModel{}.ThreatCost);
}

TEST(LanguageSupportRecord, ReadsTheFlagsAndRefusesWrongTypes) {
    KX_CampaignLanguageSupport record;
    std::string error;
    // "Later" is not a field of the record and must not make the reading fail. Spanish is not
    // mentioned and so has to stay false.
    auto json = Platform::ParseJson(R"({"CampaignId": "CAM_1", "TextLanguagesSupported": {"German": true, "Czech": true}, "Later": 1})");
    ASSERT_TRUE(json);
    ASSERT_TRUE(record.FromJson(*json, error)) << error;
    EXPECT_EQ(record.CampaignId, "CAM_1");
    EXPECT_TRUE(record.TextLanguagesSupported.German && record.TextLanguagesSupported.Czech);
    EXPECT_FALSE(record.TextLanguagesSupported.Spanish);
    EXPECT_EQ(KX_CampaignLanguageSupport::RecordName("CAM_1"), "CAM_1_SUPPORT");
    // The three bad texts are a flag that is a string, an id that is a number, and a list where an
    // object belongs.
    for (const char* bad : {R"({"TextLanguagesSupported": {"German": "yes"}})", R"({"CampaignId": 3})", "[]"}) {
        // Emptied each time, so that every refusal has to give its own message.
        error.clear();
        EXPECT_FALSE(record.FromJson(*Platform::ParseJson(bad), error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        // The same record is used for all the texts, so the id from the good one must still be
        // there after each refusal.
        EXPECT_EQ(record.CampaignId, "CAM_1") << bad;
    }
}
