// The catalogue of all and owned content, on a small fixture database.

#include <gtest/gtest.h>

#include "content/KX_ContentLoader.h"
#include "content/KX_UserCollectionManager.h"
#include "platform/system/PlayerPrefs.h"
#include "support/TestRuntime.h"

using namespace QRN::KX;
using Catalogue = KX_UserCollectionManager;

namespace {

// Compares the lists of all content and of owned content that the catalogue builds from a small
// database. The catalogue is used through static calls and its state outlives a test, so the
// fixture clears it both before and after. Initialize takes ownership from flags in PlayerPrefs; a
// product added later counts as owned at once, but its content follows only after a load, and a
// load without a save before it drops the change. Ids and Codes turn the pointer lists into plain
// numbers and strings, so a comparison checks the order too, and a null record shows up as -1.
template <class T>
std::vector<int> Ids(const std::vector<T*>& list) {
    std::vector<int> ids;
    for (T* r : list) ids.push_back(r ? r->Id() : -1);
    return ids;
}

// Reads each entry without a null check, unlike Ids, so it suits only product lists that hold no
// null.
std::vector<std::string> Codes(const std::vector<KX_ProductModel*>& list) {
    std::vector<std::string> codes;
    for (auto* p : list) codes.push_back(p->Code);
    return codes;
}

} // namespace

class CatalogueTest : public TestSupport::RuntimeTest {
protected:
    std::filesystem::path AssetsRoot() const override { return TestSupport::FixturePath("content/catalogue"); }

    void SetUp() override {
        RuntimeTest::SetUp();
        // Removes what an earlier test may have left in the static catalogue before this database
        // is loaded.
        Catalogue::Clear();
        std::vector<std::string> problems;
        _db = KX_ContentLoader::Load(Rt().GetResources(), "Database/Database", &problems);
        ASSERT_TRUE(_db);
        // A database can load and still have problems, so both are checked. The message is
        // evaluated only on failure, when the list has a first entry to show.
        ASSERT_TRUE(problems.empty()) << problems.front();
    }
    void TearDown() override {
        // Comes before the fixture and its database go away, since the catalogue was handed only a
        // raw pointer to it.
        Catalogue::Clear();
        RuntimeTest::TearDown();
    }
    KX_ProductModel* Product(const std::string& code) { return _db->GetProductByCode(code); }

    std::shared_ptr<KX_Database> _db;
};

TEST_F(CatalogueTest, FirstStartOwnsOnlyTheCoreSet) {
    Catalogue::Initialize(_db.get());
    // No flag was set beforehand: Initialize itself stores the core set as owned.
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("TRV01"), 1);
    EXPECT_EQ(Codes(Catalogue::GetProductCollection(true)), std::vector<std::string>{"TRV01"});
    EXPECT_EQ(Ids(Catalogue::GetHeroes(true)), std::vector<int>{1});
    EXPECT_EQ(Ids(Catalogue::GetAllies(true)), std::vector<int>{1});
    EXPECT_EQ(Ids(Catalogue::GetItems(true)), std::vector<int>{1});
    EXPECT_EQ(Ids(Catalogue::GetEnemyGroups(true)), (std::vector<int>{11, 12}));
    // Side missions, tasks and perils that need another product are not owned.
    EXPECT_EQ(Ids(Catalogue::GetSideMissions(true)), std::vector<int>{11});
    EXPECT_EQ(Ids(Catalogue::GetTasks(true)), std::vector<int>{1});
    EXPECT_EQ(Ids(Catalogue::GetPerils(true)), std::vector<int>{1});
    EXPECT_TRUE(Catalogue::GetOwnedAllyTasks().empty());
    EXPECT_EQ(Catalogue::GetProductPower(true), 100);
    // Written as a sum of one number for each of the five products, 240 in all, of which only the
    // core set's 100 is owned.
    EXPECT_EQ(Catalogue::GetProductPower(false), 100 + 10 + 60 + 60 + 10);
}

TEST_F(CatalogueTest, AllListsInTheirOrder) {
    Catalogue::Initialize(_db.get());
    // EXP_Z stands before EXP_A, so the list is not sorted by code.
    EXPECT_EQ(Codes(Catalogue::GetProductCollection(false)), (std::vector<std::string>{"TRV01", "VIL", "EXP_Z", "EXP_A", "ALLYPACK"}));
    // A campaign's extra items and special allies come before the products' own.
    EXPECT_EQ(Ids(Catalogue::GetItems(false)), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(Ids(Catalogue::GetAllies(false)), (std::vector<int>{3, 1, 2}));
    // Campaign arrays go in as they stand, with their null entry.
    EXPECT_EQ(Ids(Catalogue::GetSideMissions(false)), (std::vector<int>{11, 12, -1}));
    EXPECT_EQ(Ids(Catalogue::GetStoryMissions(false)), (std::vector<int>{10, 13}));
    EXPECT_EQ(Ids(Catalogue::GetEnemyGroups(false)), (std::vector<int>{11, 12, 21}));
    EXPECT_EQ(Ids(Catalogue::GetSurvivors(true)), std::vector<int>{1});
    EXPECT_EQ(Catalogue::GetMissionRule(1)->Key, "R1");
    EXPECT_EQ(Catalogue::GetEnemyAction(1)->Key, "ACT1");
    EXPECT_EQ(Catalogue::GetEnemyBonus(1)->Key, "BON1");
    // An id that no record has gives null and not some other entry.
    EXPECT_EQ(Catalogue::GetEnemyBonus(2), nullptr);
}

TEST_F(CatalogueTest, OwnershipTable) {
    // The flags must be set before Initialize, which reads them. TRV01 is not set here and is
    // owned all the same.
    Platform::PlayerPrefs::SetInt("VIL", 1);
    Platform::PlayerPrefs::SetInt("ALLYPACK", 1);
    Catalogue::Initialize(_db.get());
    EXPECT_EQ(Codes(Catalogue::GetProductCollection(true)), (std::vector<std::string>{"TRV01", "VIL", "ALLYPACK"}));
    EXPECT_EQ(Ids(Catalogue::GetEnemyGroups(true)), (std::vector<int>{11, 12, 21}));
    EXPECT_EQ(Ids(Catalogue::GetAllies(true)), (std::vector<int>{1, 2})); // never the special ally
    EXPECT_EQ(Catalogue::GetAlly(3, false)->NameKey, "A_SPECIAL");
    EXPECT_EQ(Catalogue::GetAlly(3, true), nullptr);
    EXPECT_EQ(Catalogue::GetItem(3, true), nullptr); // nor the campaign's extra item
    EXPECT_EQ(Ids(Catalogue::GetOwnedAllyTasks()), std::vector<int>{21}); // only encounters with the Ally trait
    // A peril whose required list holds a null besides an owned product is owned.
    EXPECT_EQ(Ids(Catalogue::GetPerils(true)), (std::vector<int>{1, 2}));
    EXPECT_EQ(Catalogue::GetTask(2, false)->NameKey, "T2");
    // Task 2 exists in the full list, but the owned lookup must hide it, because no product set
    // above meets its needs.
    EXPECT_EQ(Catalogue::GetTask(2, true), nullptr);
    EXPECT_EQ(Catalogue::GetCampaigns(true).size(), 3u);
}

TEST_F(CatalogueTest, CollectionScreenChangesFollowTheSavedFlags) {
    Catalogue::Initialize(_db.get());
    Catalogue::AddToUserCollection(Product("EXP_Z"));
    // A null product is accepted and changes nothing.
    Catalogue::AddToUserCollection(nullptr);
    EXPECT_TRUE(Catalogue::IsOwned(Product("EXP_Z")));
    EXPECT_EQ(Catalogue::GetHero(2, true), nullptr); // the owned content follows only after a load
    Catalogue::LoadUserCollection();                 // not saved: dropped again
    EXPECT_FALSE(Catalogue::IsOwned(Product("EXP_Z")));

    Catalogue::AddToUserCollection(Product("EXP_Z"));
    // Even the core set can be removed: after the save and the load only EXP_Z is left, and hero 2
    // replaces hero 1.
    Catalogue::RemoveFromUserCollection(Product("TRV01"));
    Catalogue::SaveUserCollection();
    Catalogue::LoadUserCollection();
    EXPECT_EQ(Codes(Catalogue::GetProductCollection(true)), std::vector<std::string>{"EXP_Z"});
    EXPECT_EQ(Ids(Catalogue::GetHeroes(true)), std::vector<int>{2});
    EXPECT_EQ(Ids(Catalogue::GetTasks(true)), (std::vector<int>{1, 2}));
    // A removed product is stored as 0 and its flag is not deleted; the default of -1 tells the
    // two cases apart.
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("TRV01", -1), 0);

    // The next start owns the core set again.
    Catalogue::Clear();
    // EXP_Z is still owned here, so Clear empties the catalogue's memory but leaves the saved
    // flags alone.
    Catalogue::Initialize(_db.get());
    EXPECT_EQ(Codes(Catalogue::GetProductCollection(true)), (std::vector<std::string>{"TRV01", "EXP_Z"}));

    Catalogue::ResetOwnedCollection(true);
    EXPECT_TRUE(Catalogue::GetProductCollection(true).empty());
    EXPECT_TRUE(Catalogue::GetHeroes(true).empty());
    // The reset also reaches the saved flags, so the next start would not bring EXP_Z back.
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("EXP_Z", -1), 0);
    EXPECT_FALSE(Catalogue::GetStoryMissions(true).empty()); // owned story missions are never emptied
}

TEST_F(CatalogueTest, ProductLookupsAndRequirements) {
    Catalogue::Initialize(_db.get());
    EXPECT_EQ(Catalogue::GetProduct("", false), nullptr);
    // Product codes are compared with their case, so the lower-case spelling finds nothing.
    EXPECT_EQ(Catalogue::GetProduct("trv01", false), nullptr);
    EXPECT_EQ(Catalogue::GetProduct("TRV01", true), Product("TRV01"));
    EXPECT_FALSE(Catalogue::IsOwned(nullptr));
    KX_ProductModel twin; // another record with an owned code counts as owned
    twin.Code = "TRV01";
    EXPECT_TRUE(Catalogue::IsOwned(&twin));

    std::vector<KX_ProductModel*> owned = {Product("TRV01")};
    std::vector<KX_ProductModel*> none;
    std::vector<KX_ProductModel*> nulls = {nullptr, nullptr};
    std::vector<KX_ProductModel*> needsVillain = {Product("VIL")};
    std::vector<KX_ProductModel*> needsTwin = {&twin};
    // With an owned list given, missing, empty or all-null requirements count as met. Without an
    // owned list the answer is false, even when nothing is required.
    EXPECT_TRUE(Catalogue::HasProductRequirements(&owned, nullptr));
    EXPECT_TRUE(Catalogue::HasProductRequirements(&owned, &none));
    EXPECT_FALSE(Catalogue::HasProductRequirements(nullptr, &none));
    EXPECT_TRUE(Catalogue::HasProductRequirements(&owned, &nulls));
    EXPECT_FALSE(Catalogue::HasProductRequirements(&owned, &needsVillain));
    EXPECT_FALSE(Catalogue::HasProductRequirements(&owned, &needsTwin)); // the same record, not the same code
}

TEST_F(CatalogueTest, CampaignsAndRaids) {
    Catalogue::Initialize(_db.get());
    auto& first = Catalogue::GetCampaigns(false);
    // Both calls must return a reference to the same stored list and not a fresh copy.
    EXPECT_EQ(&first, &Catalogue::GetCampaigns(false));
    // Without excluding raids the answer is the list object itself; excluding them, a new one.
    EXPECT_EQ(&*Catalogue::GetCampaigns(false, false), &first);
    EXPECT_EQ(&*Catalogue::GetCampaigns(true, false), &Catalogue::GetCampaigns(true));
    auto noRaids = Catalogue::GetCampaigns(false, true);
    EXPECT_NE(&*noRaids, &first);
    ASSERT_EQ(noRaids->size(), 2u);
    EXPECT_EQ((*noRaids)[0]->Id(), "C1");
    EXPECT_EQ((*noRaids)[1]->Id(), "C2");
    auto raids = Catalogue::GetRaids(true);
    ASSERT_EQ(raids.size(), 1u);
    EXPECT_EQ(raids[0]->Id(), "R1");
    EXPECT_EQ(Catalogue::GetCampaign("C1", true), _db->GetCampaign("C1"));
    EXPECT_EQ(Catalogue::GetCampaign("c1", false), nullptr);
}

TEST_F(CatalogueTest, SecondInitializeAddsNothingTwice) {
    Catalogue::Initialize(_db.get());
    // These are copies, not references, so the second Initialize cannot change the values it is
    // compared with.
    const auto heroes = Catalogue::GetHeroes(false);
    const auto groups = Catalogue::GetEnemyGroups(false);
    const auto side = Catalogue::GetSideMissions(false);
    const auto story = Catalogue::GetStoryMissions(false);
    const auto items = Catalogue::GetItems(false);
    const size_t products = Catalogue::GetProductCollection(false).size();
    Catalogue::Initialize(_db.get());
    EXPECT_EQ(Catalogue::GetHeroes(false), heroes);
    EXPECT_EQ(Catalogue::GetEnemyGroups(false), groups);
    EXPECT_EQ(Catalogue::GetSideMissions(false), side);
    EXPECT_EQ(Catalogue::GetStoryMissions(false), story);
    EXPECT_EQ(Catalogue::GetItems(false), items);
    EXPECT_EQ(Catalogue::GetProductCollection(false).size(), products);
    EXPECT_EQ(Catalogue::GetMissionRules().size(), 1u);
}

TEST_F(CatalogueTest, MissionLookupPrefersTheSideMissionOfACollidingId) {
    std::vector<std::string> problems;
    auto other = KX_ContentLoader::Load(Rt().GetResources(), "Database2/Database", &problems);
    ASSERT_TRUE(other && problems.empty());
    Catalogue::Initialize(_db.get());
    // The second database is added to the first and does not replace it, which is why both
    // missions numbered 10 can be found afterwards.
    Catalogue::Initialize(other.get()); // its side mission 10 collides with the story mission 10
    // The side missions are searched first and the story missions second: 10 gives the side
    // mission, 13 exists only as a story mission, and 99 is in neither.
    EXPECT_EQ(Catalogue::GetMission(10, false)->NameKey, "OTHER_SIDE_10");
    EXPECT_EQ(Catalogue::GetStoryMission(10, false)->NameKey, "M10");
    EXPECT_EQ(Catalogue::GetMission(13, false)->NameKey, "M13");
    EXPECT_EQ(Catalogue::GetMission(99, false), nullptr);

    std::map<int, KX_MissionModel*> byId;
    std::vector<KX_MissionModel*> generic = {nullptr, other->Find<KX_MissionModel>("Mission", "10")};
    std::vector<KX_CampaignModel*> campaigns = {_db->GetCampaign("C1"), nullptr};
    Catalogue::AddSideQuests(byId, &generic, &campaigns);
    // Null missions and null campaigns are passed over. The three entries are id 10 from the
    // generic list and two side missions of C1.
    EXPECT_EQ(byId.size(), 3u);
    EXPECT_EQ(byId[10]->NameKey, "OTHER_SIDE_10"); // the first record for an id is kept
    // Null lists are allowed too and leave the map as it was.
    Catalogue::AddSideQuests(byId, nullptr, nullptr);
    EXPECT_EQ(byId.size(), 3u);
}

TEST_F(CatalogueTest, NullGroupOfAnEnemyTypeIsReported) {
    KX_EnemyGroupModel group;
    std::vector<KX_EnemyGroupModel*> groups = {nullptr, &group};
    std::vector<KX_EnemyGroupModel*> list;
    _log.Clear();
    Catalogue::AddEnemies(list, &groups);
    Catalogue::AddEnemies(list, nullptr);
    // Two calls leave one entry and one message: the null group is not listed, and a null list
    // adds neither. The gap of two spaces in the message is where a name would stand.
    EXPECT_EQ(list, std::vector<KX_EnemyGroupModel*>{&group});
    EXPECT_EQ(_log.Errors(), std::vector<std::string>{"Enemy Group:  has no EnemyModel"});
}
