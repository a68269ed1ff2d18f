// The title screen's more tab and the screens behind it, as a player reaches them by taps: the
// collection, the hall of fame, the credits, the other products and the rules page.

#include <string>

#include "app/BootedAppTest.h"
#include "content/KX_CampaignScore.h"
#include "content/KX_ProductModel.h"
#include "framework/QRNPlayerPrefs.h"
#include "framework/WebLinks.h"
#include "frontend/Credits.h"
#include "frontend/KX_CollectionManager.h"
#include "frontend/StoreLinks.h"
#include "platform/system/Application.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/SpriteWidget.h"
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
    ASSERT_NO_FATAL_FAILURE(ShowTitleMenu());
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/GridButtons/ButtonNewGame")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("StartUpMenu/MenuButtons/NewGameTab/Buttons/ButtonNewCampaign")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/CampaignPage/ButtonContinue")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/SavePage/Slot1/SlotButton")));
    ASSERT_NO_FATAL_FAILURE(TapWhenShown(P("GameSetup/SavePage/FirstTimeDialog/ButtonYes")));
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
    auto store = [](const std::string& key, bool raid, const std::string& party, int fame, int tier) {
        KX_CampaignScore score(key, raid);
        score.PartyName = party;
        score.CampaignNameKey = raid ? "RAID_1_TITLE" : "CAM_1_TITLE";
        score.CampaignDifficultyKey = "UI_DIFFICULTY_NORMAL";
        score.HeroIds = {1, 2, -1, -1};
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
    };
    // The record's seats are those of the finished game: two heroes.
    NewCampaignGame(2, 0, "RAID_1");
    store("RAID_1_Hard", true, "Second [b]Lamp[/b]", 12, static_cast<int>(Fame::Silver));
    store("RAID_1_Normal", true, "[ff0000]Red[-] Lamps", 31, static_cast<int>(Fame::Gold));
    store("CAM_1_Normal", false, "Tutorial Crew", 50, 0);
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
    EXPECT_FALSE(IsShown(Hall("ScrollView/RaidGrid/Entry2")));

    ASSERT_NO_FATAL_FAILURE(TapWhenShown(Hall("ButtonBack")));
    ASSERT_TRUE(WaitUntilSettled());
    ASSERT_NO_FATAL_FAILURE(ShowTitleMenu());
    EXPECT_TRUE(WaitForPath(P("StartUpMenu/MenuButtons/GridButtons/ButtonLoad")));
    EXPECT_FALSE(IsShown(Hall("Title")));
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
    EXPECT_EQ(Opened(), std::vector<std::string>{QRN::Common::WebLinks::kPrivacyUrl});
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
    EXPECT_EQ(Opened(), std::vector<std::string>{QRN::Common::WebLinks::kRulesUrl});
}

} // namespace
