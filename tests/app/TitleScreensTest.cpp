// The title screen's more tab and the screens behind it, as a player reaches them by taps: the
// collection, the hall of fame, the credits, the other products and the rules page.

#include <algorithm>
#include <string>

#include "app/BootedAppTest.h"
#include "content/KX_CampaignModel.h"
#include "content/KX_CampaignScore.h"
#include "content/KX_ContentLoader.h"
#include "content/KX_HeroModel.h"
#include "content/KX_ProductModel.h"
#include "engine/FameHelper.h"
#include "framework/QRNPlayerPrefs.h"
#include "framework/Links.h"
#include "frontend/Credits.h"
#include "frontend/KX_CollectionManager.h"
#include "frontend/StoreLinks.h"
#include "platform/system/Application.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/SpriteWidget.h"
#include "ui/UILocalize.h"
#include "content/Fame.h"
#include "ingame/ViewLooks.h"

namespace {

using namespace AppTests;

class TitleScreensTest : public BootedAppTest {
protected:
    void SetUp() override {
        BootedAppTest::SetUp();
        Platform::Application::ClearOpenedURLs();
    }
    static std::string P(const std::string& path) { return TitlePath(path); }
    static std::string Collection(const std::string& path) { return P("Collection/" + path); }
    static std::string Tile(int j, const std::string& rest = "") { return Collection("Items/Tile" + std::to_string(j) + rest); }
    static std::string Hall(const std::string& path) { return P("GameSetup/HallOfFame/" + path); }
    std::string Text(const std::string& path) {
        Platform::SceneObject* o = Rt().Find(path, true);
        auto* label = o ? o->GetComponent<Platform::Label>() : nullptr;
        return label ? label->ProcessedText() : std::string("<no label at ") + path + ">";
    }
    bool IsShown(const std::string& path) {
        Platform::SceneObject* o = Rt().Find(path);
        return o && o->ActiveInHierarchy();
    }
    // The more tab opened and one of its buttons tapped.
    void TapInMoreTab(const std::string& button) {
        ASSERT_NO_FATAL_FAILURE(ShowTitleMenu());
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/GridButtons/ButtonMore")));
        RunSeconds(0.6);
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/MoreTab/Buttons/" + button)));
    }
    void OpenCollection() {
        ASSERT_NO_FATAL_FAILURE(TapInMoreTab("ButtonCollection"));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(Collection("CollectionWarning/ButtonClose")));
        RunSeconds(0.5);
        ASSERT_FALSE(IsShown(Collection("CollectionWarning")));
    }
    static KX_CollectionManager* Screen() { return KX_CollectionManager::Instance(); }
    // The tile's name as set (its label may wrap it).
    std::string TileName(int j) {
        Platform::SceneObject* name = IsShown(Tile(j)) ? Rt().Find(Tile(j, "/Name")) : nullptr;
        return name ? name->GetComponent<Platform::Label>()->Text() : std::string("<hidden>");
    }
    std::string Product(const char* code) { return Platform::Localization::Get(KX_UserCollectionManager::GetProduct(code, false)->NameKey); }
    static std::vector<std::string> Opened() { return Platform::Application::OpenedURLs(); }
    // A high-score record as the recaps write it.
    static void StoreRecord(const std::string& key, bool raid, const std::string& party, int fame, int tier, int secondHero = 2) {
        KX_CampaignScore score(key, raid);
        score.PartyName = party;
        score.CampaignNameKey = raid ? "RAID_1_TITLE" : "CAM_1_TITLE";
        score.CampaignDifficultyKey = "UI_DIFFICULTY_NORMAL";
        score.HeroIds = {1, secondHero, -1, -1};
        score.CompletionDay = 9;
        score.CompletionMonth = 3;
        score.CompletionYear = 2026;
        score.TotalFame = fame;
        score.RaidTier = tier;
        score.RaidObjectivesBase = 4;
        score.RaidObjectivesBonus = 2;
        score.RaidEnemies = 7;
        score.RaidPenalties = 1;
        score.SetHasNewHighScore();
    }
    // Raids added to the content after the bundled ones, from a database of their own.
    void AddRaids(const std::vector<std::string>& ids) {
        std::string records, refs;
        for (const std::string& id : ids) {
            records += std::string(records.empty() ? "" : ",") + R"({"id": ")" + id + R"(", "IsRaid": true, "Title": "RAID_1_TITLE"})";
            refs += std::string(refs.empty() ? "" : ",") + "\"Campaign:" + id + "\"";
        }
        const std::string root = R"({"kind": "Database", "files": ["Database/Campaigns"], "Campaigns": [)" + refs + "]}";
        const std::string campaigns = R"({"kind": "Campaign", "records": [)" + records + "]}";
        _extraContent = KX_ContentLoader::Load([&](const std::string& path) -> std::optional<std::string> {
            if (path == "Database/Database") return root;
            if (path == "Database/Campaigns") return campaigns;
            return std::nullopt;
        }, "Database/Database");
        ASSERT_TRUE(_extraContent);
        ASSERT_EQ(_extraContent->Campaigns.size(), ids.size());
        for (KX_CampaignModel* raid : _extraContent->Campaigns) KX_UserCollectionManager::GetCampaigns(false).push_back(raid);
    }
    std::shared_ptr<KX_Database> _extraContent;
    // The frames of a finished game's end until its recap shows, the closing cutscene tapped on.
    // The mission's closing story answered and the closing cutscene continued on the way.
    bool RecapShown(const std::string& recap) {
        return StepAnswering([this, recap] {
            ContinueCutscene();
            return IsShown(recap);
        }, 9000);
    }
    // Once the recap has revealed everything, a tap on it (it lies over the closing picture) closes
    // it and the title screen comes back.
    void CloseRecap(const std::string& recap) {
        ASSERT_TRUE(Rt().StepUntil([this, recap] { return !IsShown(recap + "/InputBlocker"); }, 1200));
        ASSERT_TRUE(TapPath(recap));
        ASSERT_TRUE(Rt().StepUntil([this, recap] { return !IsShown(recap) && !KX_LevelLoader::IsLoading(); }, 3000));
        EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
    }
    // A change of language as the options page makes it: the language's table read, then every
    // localizer relabels.
    void ChangeLanguage(const std::string& code, const std::string& language) {
        auto* boot = QRN::Common::PersistentSceneObject::Instance();
        ASSERT_TRUE(boot);
        Platform::RoutineHandle load = boot->StartCoroutine(boot->CoroutineLoadMainLocalization(code, "main", "Localization_"));
        ASSERT_TRUE(Rt().StepUntil([&load] { return !load.IsRunning(); }, 600));
        Platform::Localization::SetLanguage(language);
        QRN::Common::UILocalize::LocalizeAllLabels();
        Step(2);
    }
    // A new CAM_1 game set up by taps as far as its hero page (slot 1, played before).
    void ToHeroPage() {
        ASSERT_NO_FATAL_FAILURE(ShowTitleMenu());
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/GridButtons/ButtonNewGame")));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/NewGameTab/Buttons/ButtonNewCampaign")));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/CampaignPage/ButtonContinue")));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/SavePage/Slot1/SlotButton")));
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/SavePage/FirstTimeDialog/ButtonYes")));
    }
};

TEST_F(TitleScreensTest, TheCollectionListsEveryProductCoreSetFirstAndTheOwnedShare) {
    ASSERT_NO_FATAL_FAILURE(OpenCollection());
    const char* order[] = {"TRV01", "TRV02", "TRV03", "TRV04", "TRV05", "TRV06"};
    for (int j = 0; j < 6; ++j) EXPECT_EQ(TileName(j), Product(order[j])) << "tile " << j;
    EXPECT_EQ(TileName(6), "<hidden>");
    EXPECT_EQ(TileName(7), "<hidden>");
    // Only the core set is owned on a first start: 100 of 240.
    EXPECT_EQ(Text(Collection("Meter/PowerLabel")), "42%");
    auto frame = [this](int j) { return Rt().Find(Tile(j))->GetComponent<Platform::SpriteWidget>()->SpriteName(); };
    EXPECT_EQ(frame(0), "Border_box_9");
    EXPECT_EQ(frame(1), "Border_box_9_red");
    EXPECT_FALSE(IsShown(Collection("ButtonLeft")));
    EXPECT_FALSE(IsShown(Collection("ButtonRight"))) << "six products make one page";
    EXPECT_FALSE(IsShown(Collection("NoResults")));
}

TEST_F(TitleScreensTest, ACategoryButtonFiltersAndATapOnItAgainShowsEverything) {
    ASSERT_NO_FATAL_FAILURE(OpenCollection());
    struct Case {
        const char* button;
        std::vector<const char*> shown;
    };
    const Case cases[] = {{"ButtonExpansions", {"TRV02", "TRV03"}}, {"ButtonAllyPacks", {"TRV04"}}, {"ButtonVillainPacks", {"TRV05"}},
                          {"ButtonGameMats", {"TRV06"}}};
    for (const Case& c : cases) {
        ASSERT_TRUE(TapPath(Collection(c.button))) << c.button;
        for (size_t j = 0; j < 8; ++j)
            EXPECT_EQ(TileName(static_cast<int>(j)), j < c.shown.size() ? Product(c.shown[j]) : "<hidden>") << c.button << " tile " << j;
        EXPECT_TRUE(Rt().Find(Collection(c.button))->GetComponent<KX_SortButton>()->IsPressed) << c.button;
    }
    // The pressed button again: every product, the core set included, and no button pressed.
    ASSERT_TRUE(TapPath(Collection("ButtonGameMats")));
    EXPECT_EQ(TileName(0), Product("TRV01"));
    EXPECT_EQ(TileName(5), Product("TRV06"));
    for (const char* b : {"ButtonExpansions", "ButtonAllyPacks", "ButtonVillainPacks", "ButtonGameMats"})
        EXPECT_FALSE(Rt().Find(Collection(b))->GetComponent<KX_SortButton>()->IsPressed) << b;
}

// Owning an expansion on the collection screen: the meter follows, and once the screen is left the
// ownership is saved and its heroes are offered on the set-up's hero page; it holds after a restart.
TEST_F(TitleScreensTest, ATileToggleOwnsTheProductAndItsHeroesAreOfferedAfterLeaving) {
    ASSERT_FALSE(KX_UserCollectionManager::GetHero(5, true)) << "hero 5 comes with the expansion";
    ASSERT_NO_FATAL_FAILURE(OpenCollection());
    ASSERT_TRUE(TapPath(Tile(1)));
    EXPECT_TRUE(Screen()->IsPowerMeterAnimating());
    // A toggle while the meter moves is dropped.
    ASSERT_TRUE(TapPath(Tile(2)));
    RunSeconds(2.5);
    EXPECT_FALSE(Screen()->IsPowerMeterAnimating());
    EXPECT_EQ(Text(Collection("Meter/PowerLabel")), "67%");
    EXPECT_EQ(Rt().Find(Tile(1))->GetComponent<Platform::SpriteWidget>()->SpriteName(), "Border_box_9");
    EXPECT_FALSE(KX_UserCollectionManager::IsOwned(KX_UserCollectionManager::GetProduct("TRV03", false)));
    EXPECT_FALSE(QRN::Common::QRNPlayerPrefs::GetBool("TRV02", false)) << "nothing is written before the screen is left";

    ASSERT_NO_FATAL_FAILURE(TapWhenShown(Collection("ButtonBack")));
    ASSERT_TRUE(WaitUntilSettled());
    RunSeconds(1.0);
    EXPECT_TRUE(QRN::Common::QRNPlayerPrefs::GetBool("TRV02", false));
    EXPECT_TRUE(KX_UserCollectionManager::GetHero(5, true));
    EXPECT_FALSE(IsShown(Collection("")));
    ASSERT_NO_FATAL_FAILURE(ToHeroPage());
    EXPECT_TRUE(WaitForPath(P("GameSetup/HeroPage/HeroScroll/HeroGrid/Hero_5"))) << "the expansion's hero is offered";

    RestartApp();
    EXPECT_TRUE(KX_UserCollectionManager::GetHero(5, true)) << "the ownership was saved";
}

TEST_F(TitleScreensTest, TheDetailPageNamesTheProductAndKeepsTheOwnedCoreSet) {
    ASSERT_NO_FATAL_FAILURE(OpenCollection());
    const std::string view = Collection("ProductView/");
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(Tile(0, "/ButtonInfo")));
    ASSERT_TRUE(WaitForPath(Collection("ProductView")));
    RunSeconds(0.5);
    EXPECT_EQ(Text(view + "Title"), Product("TRV01"));
    EXPECT_EQ(Text(view + "AddRemoveButton/Caption"), Platform::Localization::Get("UI_COLLECTION_REMOVE"));
    Platform::Button* addRemove = Rt().Find(view + "AddRemoveButton")->GetComponent<Platform::Button>();
    EXPECT_FALSE(addRemove->IsButtonEnabled()) << "the owned core set cannot be removed here";
    ASSERT_TRUE(TapPath(view + "ButtonWebstore"));
    EXPECT_EQ(Opened(), std::vector<std::string>{KX_ProductModel::s_defaultUrl});
    ASSERT_TRUE(TapPath(view + "ButtonClose"));
    RunSeconds(0.5);
    EXPECT_FALSE(IsShown(Collection("ProductView")));

    // An expansion's page adds it, and its tile follows.
    ASSERT_TRUE(TapPath(Tile(1, "/ButtonInfo")));
    RunSeconds(0.5);
    EXPECT_EQ(Text(view + "AddRemoveButton/Caption"), Platform::Localization::Get("UI_COLLECTION_ADD"));
    ASSERT_TRUE(TapPath(view + "AddRemoveButton"));
    EXPECT_EQ(Text(view + "AddRemoveButton/Caption"), Platform::Localization::Get("UI_COLLECTION_REMOVE"));
    EXPECT_TRUE(KX_UserCollectionManager::IsOwned(KX_UserCollectionManager::GetProduct("TRV02", false)));
    EXPECT_EQ(Rt().Find(Tile(1))->GetComponent<Platform::SpriteWidget>()->SpriteName(), "Border_box_9");
}

// Records as the recaps write them; the hall lists the raid's by difficulty and never a campaign
// with a tutorial; a party name with brackets shows as typed.
TEST_F(TitleScreensTest, TheHallOfFameListsTheStoredRecordsBySection) {
    // The record's seats are those of the finished game: two heroes.
    NewCampaignGame(2, 0, "RAID_1");
    // Its second hero is no longer in the content.
    StoreRecord("RAID_1_Hard", true, "Second [b]Lamp[/b]", 12, static_cast<int>(Fame::Silver), 99);
    StoreRecord("RAID_1_Normal", true, "[ff0000]Red[-] Lamps", 31, static_cast<int>(Fame::Gold));
    StoreRecord("CAM_1_Normal", false, "Tutorial Crew", 50, 0);
    ASSERT_NO_FATAL_FAILURE(TapInMoreTab("ButtonHallOfFame"));
    ASSERT_TRUE(WaitForPath(Hall("Title")));
    ASSERT_TRUE(WaitUntilSettled());
    RunSeconds(0.5);
    EXPECT_EQ(Text(Hall("Title")), Platform::Localization::Get("UI_CAMPAIGNS"));
    EXPECT_FALSE(IsShown(Hall("ScrollView/CampaignGrid/Entry0"))) << "a campaign with a tutorial is never listed";
    EXPECT_FALSE(IsShown(Hall("LeftArrow")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(Hall("RightArrow")));
    EXPECT_EQ(Text(Hall("Title")), Platform::Localization::Get("UI_RAIDS"));
    EXPECT_FALSE(IsShown(Hall("RightArrow")));
    const std::string first = Hall("ScrollView/RaidGrid/Entry0/");
    EXPECT_EQ(Text(first + "PartyName"), "[ff0000]Red[-] Lamps") << "Normal comes first, the name as typed";
    EXPECT_EQ(Text(first + "CompletionDate"), "3/9/2026");
    EXPECT_EQ(Text(first + "RaidDetails/Objectives"), ViewLooks::FormatKey("UI_RAID_OBJECTIVES_SCORE", {"6"}));
    EXPECT_EQ(Text(first + "TotalFame"), Platform::Localization::Get("UI_FAME_TOTAL") + " 31");
    EXPECT_EQ(Rt().Find(first + "Tier")->GetComponent<Platform::SpriteWidget>()->SpriteName(), "GoldSmall");
    EXPECT_FALSE(IsShown(first + "WinLoss"));
    EXPECT_TRUE(IsShown(first + "Heroes/Seat1/Image"));
    EXPECT_FALSE(IsShown(first + "Heroes/Seat2")) << "an empty seat hides its picture";
    EXPECT_EQ(Text(Hall("ScrollView/RaidGrid/Entry1/PartyName")), "Second [b]Lamp[/b]");
    EXPECT_TRUE(IsShown(Hall("ScrollView/RaidGrid/Entry1/Heroes/Seat1")));
    EXPECT_FALSE(IsShown(Hall("ScrollView/RaidGrid/Entry1/Heroes/Seat1/Image"))) << "an unknown hero shows no picture";
    EXPECT_FALSE(IsShown(Hall("ScrollView/RaidGrid/Entry2")));

    ASSERT_NO_FATAL_FAILURE(TapWhenShown(Hall("ButtonBack")));
    ASSERT_TRUE(WaitUntilSettled());
    ASSERT_NO_FATAL_FAILURE(ShowTitleMenu());
    EXPECT_TRUE(WaitForPath(P("StartUpMenu/MenuButtons/GridButtons/ButtonLoad")));
    EXPECT_FALSE(IsShown(Hall("Title")));
}

// More records than the screen shows at once: each gets its entry, in the content's order, and a
// drag scrolls the list down to the last; the other section starts at its top again.
TEST_F(TitleScreensTest, TheHallOfFameListsEveryRecordAndScrollsToTheLast) {
    ASSERT_NO_FATAL_FAILURE(AddRaids({"RAID_2", "RAID_3", "RAID_4", "RAID_5"}));
    NewCampaignGame(2, 0, "RAID_1");
    std::vector<std::string> parties;
    for (const char* raid : {"RAID_1", "RAID_2", "RAID_3", "RAID_4", "RAID_5"})
        for (const char* difficulty : {"Normal", "Hard"}) {
            const std::string key = std::string(raid) + "_" + difficulty;
            StoreRecord(key, true, "Party of " + key, 10, static_cast<int>(Fame::Bronze));
            parties.push_back("Party of " + key);
        }
    ASSERT_NO_FATAL_FAILURE(TapInMoreTab("ButtonHallOfFame"));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(Hall("RightArrow")));
    ASSERT_TRUE(WaitUntilSettled());
    const std::string grid = Hall("ScrollView/RaidGrid/Entry");
    for (size_t i = 0; i < parties.size(); ++i) EXPECT_EQ(Text(grid + std::to_string(i) + "/PartyName"), parties[i]) << i;
    EXPECT_FALSE(IsShown(grid + std::to_string(parties.size())));
    auto reachable = [this](const std::string& path) {
        const Platform::SceneObject* entry = Rt().Find(path);
        return entry && ReachesInterface(*entry);
    };
    const std::string first = grid + "0", last = grid + std::to_string(parties.size() - 1);
    ASSERT_TRUE(reachable(first));
    EXPECT_FALSE(reachable(last)) << "below the part the screen shows";

    // Drags from the third entry towards the top of the screen.
    glm::vec2 from, top;
    ASSERT_TRUE(Platform::InterfaceCamera::ScreenPointOf(*Rt().Find(grid + "2"), from));
    ASSERT_TRUE(Platform::InterfaceCamera::ScreenPointOf(*Rt().Find(first), top));
    const glm::vec2 up = (top - from) * 1.5f;
    for (int drag = 0; drag < 4 && !reachable(last); ++drag) {
        Platform::Input::Drag(from, from + up, 20);
        RunSeconds(1.0);
    }
    EXPECT_TRUE(reachable(last)) << "a drag brings the last entry into view";
    EXPECT_FALSE(reachable(first));

    ASSERT_NO_FATAL_FAILURE(TapWhenShown(Hall("LeftArrow")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(Hall("RightArrow")));
    RunSeconds(0.5);
    EXPECT_TRUE(reachable(first)) << "a section opens at its top";
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(TitleScreensTest, TheCreditsPageThroughTheirSectionsAndLinkThePrivacyPage) {
    ASSERT_NO_FATAL_FAILURE(TapInMoreTab("ButtonCredits"));
    const std::string screen = P("Credits/Screen/");
    ASSERT_TRUE(WaitForPath(P("Credits/Screen")));
    RunSeconds(0.5);
    struct Section {
        const char* title;
        bool left, right;
    };
    const Section sections[] = {{"APP_TITLE", false, true}, {"CAMPAIGN_2_TITLE", true, true}, {"CAMPAIGN_3_TITLE", true, true}, {"UI_RAIDS", true, false}};
    for (size_t s = 0; s < std::size(sections); ++s) {
        if (s > 0) ASSERT_TRUE(TapPath(screen + "RightArrow")) << s;
        EXPECT_EQ(Text(screen + "SectionHeader"), Platform::Localization::Get(sections[s].title)) << s;
        EXPECT_EQ(IsShown(screen + "LeftArrow"), sections[s].left) << s;
        EXPECT_EQ(IsShown(screen + "RightArrow"), sections[s].right) << s;
        EXPECT_TRUE(IsShown(screen + "Clip/Section" + std::to_string(s))) << s;
        if (s > 0) EXPECT_FALSE(IsShown(screen + "Clip/Section" + std::to_string(s - 1))) << s;
    }
    // The text moves up by itself, also while the game's time is slowed down.
    auto* clip = Rt().Find(screen + "Clip")->GetComponent<Platform::Panel>();
    const float before = clip->ClipOffset().y;
    RunSeconds(0.5);
    EXPECT_LT(clip->ClipOffset().y, before);
    ASSERT_TRUE(TapPath(screen + "ButtonPrivacy"));
    EXPECT_EQ(Opened(), std::vector<std::string>{QRN::Common::Links::kPrivacyPage});
    ASSERT_TRUE(TapPath(screen + "ButtonClose"));
    EXPECT_TRUE(TapPath(screen + "ButtonClose")) << "a second tap while it fades does nothing";
    RunSeconds(1.0);
    EXPECT_FALSE(IsShown(P("Credits/Screen")));
    // Opened again: the first section.
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/MoreTab/Buttons/ButtonCredits")));
    RunSeconds(0.5);
    EXPECT_EQ(Text(screen + "SectionHeader"), Platform::Localization::Get("APP_TITLE"));
}

TEST_F(TitleScreensTest, AnOtherProductOpensItsConfiguredPageAndTheRulesTheirs) {
    ASSERT_NO_FATAL_FAILURE(TapInMoreTab("ButtonOtherProducts"));
    ASSERT_TRUE(WaitForPath(P("OtherProducts/Screen")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("OtherProducts/Screen/Product5")));
    ASSERT_TRUE(WaitForPath(P("OtherProducts/InfoDialog")));
    RunSeconds(0.5);
    ASSERT_TRUE(TapPath(P("OtherProducts/InfoDialog/ButtonMoreInfo")));
    EXPECT_EQ(Opened(), std::vector<std::string>{QRN::Common::StoreLinks::AddressOf(5)});
    ASSERT_TRUE(TapPath(P("OtherProducts/InfoDialog/ButtonClose")));
    RunSeconds(0.5);
    EXPECT_FALSE(IsShown(P("OtherProducts/InfoDialog")));
    ASSERT_TRUE(TapPath(P("OtherProducts/Screen/ButtonClose")));
    EXPECT_FALSE(IsShown(P("OtherProducts/Screen")));

    Platform::Application::ClearOpenedURLs();
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/MoreTab/Buttons/ButtonRules")));
    EXPECT_EQ(Opened(), std::vector<std::string>{QRN::Common::Links::kRulesPage});
}


// A raid brought to its end: its recap shows the result and, once tapped away, the title screen's
// hall of fame lists the record with the party's typed name.
TEST_F(TitleScreensTest, AFinishedRaidIsRecappedAndThenListedInTheHallOfFame) {
    NewGameByTaps raid;
    raid.campaignId = "RAID_1";
    raid.heroIds = {1, 2};
    raid.partyName = "Lamp [Bearers]";
    ASSERT_NO_FATAL_FAILURE(StartNewGameByTaps(raid));
    ASSERT_NO_FATAL_FAILURE(BeginMissionFromMapByTaps(41));
    KX_GameData::GlobalVariables()->SetFame(31);
    // The raid's only mission is its finale: won, it ends the raid.
    ASSERT_TRUE(KX_GameController::Existing());
    KX_GameController::Existing()->EndGame(true);
    const std::string recap = "UI Root/Recaps/RaidRecap";
    ASSERT_TRUE(RecapShown(recap)) << "the recap comes up";
    EXPECT_EQ(Text(recap + "/HighScore"), Platform::Localization::Get("UI_NEW_HIGH_FAME_SCORE"));
    EXPECT_EQ(Text(recap + "/MissionName"), Platform::Localization::Get("RAID_1_TITLE") + " - Normal");
    // 31 and the won finale's round and survival bonuses: Silver, Gold next at 100.
    EXPECT_EQ(Text(recap + "/RaidFame"), ViewLooks::FormatKey("UI_RAID_FAME", {"61"}));
    EXPECT_EQ(Text(recap + "/Tier"), ViewLooks::FormatKey("UI_RAID_TIER_RESULT", {Platform::Localization::Get(FameHelper::GetKey(Fame::Silver))}));
    EXPECT_EQ(Text(recap + "/NextTier"), ViewLooks::FormatKey("UI_NEXT_RAID_TIER", {Platform::Localization::Get(FameHelper::GetKey(Fame::Gold)), "100"}));
    EXPECT_TRUE(IsShown(recap + "/Heroes/Hero1"));
    EXPECT_FALSE(IsShown(recap + "/Heroes/Hero2")) << "two heroes, two cells";
    // Taps wait for the reveal; then a tap closes the recap and the title screen comes back.
    EXPECT_TRUE(IsShown(recap + "/InputBlocker"));
    ASSERT_TRUE(TapPath(recap));
    RunSeconds(0.5);
    EXPECT_TRUE(IsShown(recap)) << "a tap during the reveal is absorbed";
    ASSERT_NO_FATAL_FAILURE(CloseRecap(recap));

    ASSERT_NO_FATAL_FAILURE(TapInMoreTab("ButtonHallOfFame"));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(Hall("RightArrow")));
    EXPECT_EQ(Text(Hall("ScrollView/RaidGrid/Entry0/PartyName")), "Lamp [Bearers]");
    EXPECT_EQ(Text(Hall("ScrollView/RaidGrid/Entry0/TotalFame")), Platform::Localization::Get("UI_FAME_TOTAL") + " 61");
}

// A campaign whose last mission is won: the closing cutscene, then the recap over it with the
// campaign's results and the party's three heroes; a tap once it has revealed everything closes it.
TEST_F(TitleScreensTest, AFinishedCampaignEndsInItsRecap) {
    NewGameByTaps game;
    game.heroIds = {1, 2, 3};
    ASSERT_NO_FATAL_FAILURE(StartNewGameByTaps(game));
    KX_GameController* controller = KX_GameController::Existing();
    ASSERT_TRUE(controller && controller->CurrentMission() && controller->CurrentMission()->Model);
    // This mission stands in for the campaign's finale.
    controller->CurrentMission()->Model->IsFinale = true;
    controller->EndGame(true);
    const std::string recap = "UI Root/Recaps/CampaignRecap";
    ASSERT_TRUE(RecapShown(recap)) << "the recap comes up";
    EXPECT_EQ(Text(recap + "/CampaignName"), Platform::Localization::Get("CAM_1_TITLE"));
    EXPECT_EQ(Text(recap + "/MissionsWon"), Platform::Localization::Get("UI_MISSIONS_WON"));
    EXPECT_EQ(Text(recap + "/MissionsWon/Amount"), "1");
    EXPECT_EQ(Text(recap + "/MissionsLost/Amount"), "0");
    EXPECT_EQ(Text(recap + "/HighScore"), Platform::Localization::Get("UI_NEW_HIGH_FAME_SCORE"));
    for (int cell = 0; cell < 4; ++cell) EXPECT_EQ(IsShown(recap + "/Heroes/Hero" + std::to_string(cell)), cell < 3) << cell;
    EXPECT_TRUE(QRN::Common::QRNPlayerPrefs::HasKey("CAM_1_Normal")) << "the high score is recorded";
    ASSERT_NO_FATAL_FAILURE(CloseRecap(recap));
}

// Fewer owned heroes than the hero page centres on (a collection trimmed to one hero or none): the
// page offers what is owned, reads past no end and never continues with fewer than two.
TEST_F(TitleScreensTest, TheHeroPageOffersOnlyTheOwnedFewHeroes) {
    for (const std::vector<int>& kept : {std::vector<int>{3}, std::vector<int>{}}) {
        SCOPED_TRACE(kept.size());
        auto& owned = KX_UserCollectionManager::GetHeroes(true);
        owned.erase(std::remove_if(owned.begin(), owned.end(),
                                   [&kept](KX_HeroModel* h) { return std::find(kept.begin(), kept.end(), h->Id()) == kept.end(); }),
                    owned.end());
        ASSERT_EQ(owned.size(), kept.size());
        ASSERT_NO_FATAL_FAILURE(ToHeroPage());
        ASSERT_TRUE(WaitForPath(P("GameSetup/HeroPage/ButtonContinue")));
        ASSERT_TRUE(WaitUntilSettled());
        RunSeconds(1.0);
        for (int id = 1; id <= 4; ++id) {
            const bool offered = std::find(kept.begin(), kept.end(), id) != kept.end();
            EXPECT_EQ(IsShown(P("GameSetup/HeroPage/HeroScroll/HeroGrid/Hero_" + std::to_string(id))), offered) << id;
        }
        for (int id : kept) ASSERT_TRUE(TapPath(P("GameSetup/HeroPage/HeroScroll/HeroGrid/Hero_" + std::to_string(id))));
        EXPECT_FALSE(Rt().Find(P("GameSetup/HeroPage/ButtonContinue"))->GetComponent<Platform::Button>()->IsButtonEnabled());
        EXPECT_EQ(Faults(), std::vector<std::string>{});
        RestartApp();
    }
}

// Raids taken out of the content: the raid page selects nothing and its Continue does nothing.
TEST_F(TitleScreensTest, AKindWithoutEntriesSelectsNothingAndCannotContinue) {
    auto& all = KX_UserCollectionManager::GetCampaigns(false);
    all.erase(std::remove_if(all.begin(), all.end(), [](KX_CampaignModel* c) { return c && c->IsRaid; }), all.end());
    ASSERT_NO_FATAL_FAILURE(ShowTitleMenu());
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/GridButtons/ButtonNewGame")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/NewGameTab/Buttons/ButtonNewRaid")));
    ASSERT_TRUE(WaitForPath(P("GameSetup/CampaignPage/ButtonContinue")));
    ASSERT_TRUE(WaitUntilSettled());
    RunSeconds(1.0);
    EXPECT_FALSE(IsShown(P("GameSetup/CampaignPage/CampaignScroll/RaidGrid/Campaign_RAID_1")));
    EXPECT_FALSE(Rt().Find(P("GameSetup/CampaignPage/ButtonContinue"))->GetComponent<Platform::Button>()->IsButtonEnabled());
    ASSERT_TRUE(TapPath(P("GameSetup/CampaignPage/ButtonContinue")));
    RunSeconds(2.0);
    EXPECT_FALSE(IsShown(P("GameSetup/DifficultyPage"))) << "nothing to continue with";
    EXPECT_TRUE(IsShown(P("GameSetup/CampaignPage")));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// A campaign's product requirements as its page shows them: the single product and the list of two,
// each with its pictures, tinted by ownership; Continue only when they are met.
TEST_F(TitleScreensTest, TheCampaignPageTellsWhichProductsItNeeds) {
    KX_CampaignModel* campaign = KX_UserCollectionManager::GetCampaign("CAM_1", false);
    ASSERT_TRUE(campaign);
    auto product = [](const char* code) { return KX_UserCollectionManager::GetProduct(code, false); };
    struct Case {
        const char* single; // "" for none
        std::vector<const char*> list;
        std::vector<const char*> owned; // besides the core set
        bool canContinue;
    };
    const Case cases[] = {
        {"TRV02", {}, {}, false},
        {"TRV02", {"TRV03", "TRV04"}, {"TRV03", "TRV04"}, true},
        {"TRV02", {"TRV03", "TRV04"}, {"TRV03"}, false},
        {"", {"TRV03", "TRV04"}, {"TRV03"}, true},
        {"TRV01", {"TRV03", "TRV04"}, {"TRV03"}, true},
    };
    const std::string warnings = P("GameSetup/CampaignPage/Warnings/");
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.single) + " + " + std::to_string(c.list.size()) + " owning " + std::to_string(c.owned.size()));
        campaign->RequiredProduct = *c.single ? product(c.single) : nullptr;
        campaign->MultipleProductsRequired.clear();
        for (const char* code : c.list) campaign->MultipleProductsRequired.push_back(product(code));
        for (const char* code : {"TRV02", "TRV03", "TRV04"}) KX_UserCollectionManager::RemoveFromUserCollection(product(code));
        for (const char* code : c.owned) KX_UserCollectionManager::AddToUserCollection(product(code));
        if (first) {
            ASSERT_NO_FATAL_FAILURE(ShowTitleMenu());
            ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/GridButtons/ButtonNewGame")));
            ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/NewGameTab/Buttons/ButtonNewCampaign")));
            first = false;
        }
        // A tap on the campaign's tile shows it afresh.
        ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/CampaignPage/CampaignScroll/CampaignGrid/Campaign_CAM_1")));
        EXPECT_EQ(IsShown(warnings + "ProductRequired"), *c.single != '\0');
        EXPECT_EQ(IsShown(warnings + "TwoProductsRequired"), !c.list.empty());
        if (!c.list.empty()) {
            EXPECT_EQ(Text(warnings + "TwoProductsRequired/Text"),
                      "Needs " + Platform::Localization::Get(product(c.list[0])->NameKey) + " and " + Platform::Localization::Get(product(c.list[1])->NameKey));
            EXPECT_TRUE(Rt().Find(warnings + "TwoProductsRequired/Picture2")->GetComponent<Platform::TextureWidget>()->MainTexture());
        }
        EXPECT_EQ(Rt().Find(P("GameSetup/CampaignPage/ButtonContinue"))->GetComponent<Platform::Button>()->IsButtonEnabled(), c.canContinue);
    }

    // Both lines follow a change of language with the names still in them.
    auto names = [&product](const char* joiner) {
        return Platform::Localization::Get(product("TRV03")->NameKey) + joiner + Platform::Localization::Get(product("TRV04")->NameKey);
    };
    auto single = [&product] { return Platform::Localization::Get(product("TRV01")->NameKey); };
    ASSERT_NO_FATAL_FAILURE(ChangeLanguage("de", "German"));
    EXPECT_EQ(Text(warnings + "TwoProductsRequired/Text"), "Braucht " + names(" und "));
    EXPECT_EQ(Text(warnings + "ProductRequired/Text"), "Braucht " + single());
    ASSERT_NO_FATAL_FAILURE(ChangeLanguage("en", "English"));
    EXPECT_EQ(Text(warnings + "TwoProductsRequired/Text"), "Needs " + names(" and "));
    EXPECT_EQ(Text(warnings + "ProductRequired/Text"), "Needs " + single());
}

} // namespace
