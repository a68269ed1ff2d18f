// The options page on the bundled content, used by taps: each switch is stored as it changes and
// acts at once (effects muted, the screen kept awake), the page shows the stored switches when it
// opens again and after a restart; a change to German on the world map asks first and then shows
// the interface, the campaign log and the campaign's own texts in German, English comes back
// without a question, and two changes in a row apply in order.

#include <gtest/gtest.h>

#include "app/BootedAppTest.h"
#include "content/MasterMessageCache.h"
#include "engine/KX_Campaign.h"
#include "framework/AudioController.h"
#include "framework/QRNPlayerPrefs.h"
#include "frontend/KX_CampaignMapOverlays.h"
#include "frontend/KX_LocationUIOverlay.h"
#include "ingame/KX_LogPageController.h"
#include "ingame/KX_OptionsPage.h"
#include "ingame/KX_UI_Game.h"
#include "platform/system/Application.h"
#include "platform/widgets/InterfaceCamera.h"

namespace {

using namespace AppTests;
using Platform::SceneObject;
using QRN::Common::QRNPlayerPrefs;

class OptionsPageTest : public BootedAppTest {
protected:
    static KX_UI_Game* Hub() { return KX_UI_Game::Existing(); }
    static KX_MenuPageController* Menu() { return Hub()->MenuPage.Get(); }
    static KX_OptionsPage* Options() { return Menu()->OptionsPage.Get(); }
    static bool Shown(const Platform::Component* c) { return c && c->Object().ActiveInHierarchy(); }
    static bool CampaignIdle() { return KX_Campaign::IsInitialized() && !KX_Campaign::Instance()->IsProcessing() && !KX_LevelLoader::IsLoading(); }

    // The world map of a new CAM_1 game, its campaign log holding one line.
    void EnterWorldMap() {
        std::shared_ptr<SerializedGame> game = NewCampaignGame(2);
        KX_LevelLoader::TitlescreenToWorldmap(game, true, false);
        ASSERT_TRUE(RunTransition());
        ASSERT_TRUE(Rt().StepUntil(CampaignIdle, 1200));
        KX_GameData::Instance()->MessageCacheCampaign->AddMessage("UI_FAME_TOTAL", 1, 0);
        ASSERT_TRUE(KX_GameData::Save(true, false, true));
    }
    // The HUD's menu, then its options button.
    void OpenOptions() {
        ASSERT_TRUE(Rt().StepUntil([] { return ReachesInterface(*Hub()->ButtonMenu); }, 1200)) << "the menu button stays covered";
        Tap(Hub()->ButtonMenu.Get());
        RunSeconds(0.5);
        ASSERT_TRUE(Menu()->IsVisible());
        Tap(Menu()->ButtonOptions.Get());
        RunSeconds(0.5);
        ASSERT_TRUE(Options()->IsVisible());
    }
    void CloseOptions() {
        Tap(Options()->ButtonBack.Get());
        RunSeconds(0.5);
        ASSERT_FALSE(Options()->Object().ActiveSelf());
    }
    // Opens the language list and taps the item with the label.
    void ChooseLanguage(const std::string& label) {
        Tap(Options()->PopupLanguage.Get());
        const auto& items = Options()->PopupLanguage->Labels();
        auto item = std::find_if(items.begin(), items.end(), [&label](const auto& l) { return l && l->Text() == label; });
        ASSERT_NE(item, items.end()) << label << " is not listed";
        Tap(item->Get());
    }
    void WaitForLanguage() { ASSERT_TRUE(Rt().StepUntil([] { return !Options()->IsChangingLanguage(); }, 1200)); }
    static KX_LocationUIOverlay* ShownOverlay() {
        for (const auto& overlay : KX_CampaignMapOverlays::Instance()->Overlays)
            if (overlay && overlay->Node && overlay->Node->Model) return overlay.Get();
        return nullptr;
    }
};

TEST_F(OptionsPageTest, EachSwitchIsStoredAsItChangesActsAtOnceAndIsShownAgainAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(EnterWorldMap());
    ASSERT_NO_FATAL_FAILURE(OpenOptions());
    EXPECT_TRUE(Options()->ToggleSoundFX->Value()) << "effects are on by default";
    EXPECT_TRUE(Options()->ToggleMusic->Value());
    EXPECT_FALSE(Options()->ToggleScreenSleep->Value());
    EXPECT_FALSE(Options()->OptionsStandaloneParent->ActiveSelf()) << "options this build never shows";
    EXPECT_FALSE(Options()->ToggleDebug->Object().ActiveSelf());

    Tap(Options()->ToggleSoundFX.Get());
    EXPECT_FALSE(QRNPlayerPrefs::GetBool("PREF_SOUNDFX", true)) << "stored at once";
    EXPECT_FALSE(QRN::Common::AudioController::Instance()->IsFXON()) << "effects muted at once";
    Tap(Options()->ToggleScreenSleep.Get());
    EXPECT_TRUE(QRNPlayerPrefs::GetBool("PREF_SCREEN_SLEEP", false));
    EXPECT_EQ(Platform::Device::SleepTimeout(), Platform::Device::kNeverSleep);
    EXPECT_TRUE(QRN::Common::PersistentSceneObject::Instance()->IsPreventingScreenSleep);
    Tap(Options()->ToggleMusic.Get());
    EXPECT_FALSE(QRN::Common::AudioController::Instance()->IsMusicON());
    Tap(Options()->ToggleMusic.Get());
    EXPECT_TRUE(QRN::Common::AudioController::Instance()->IsMusicON());
    EXPECT_TRUE(QRNPlayerPrefs::GetBool("PREF_MUSIC", false));
    ASSERT_NO_FATAL_FAILURE(CloseOptions());

    // Opened again, the page shows what is stored.
    ASSERT_NO_FATAL_FAILURE(OpenOptions());
    EXPECT_FALSE(Options()->ToggleSoundFX->Value());
    EXPECT_TRUE(Options()->ToggleScreenSleep->Value());
    // Keep-awake off gives the system its own setting back.
    Tap(Options()->ToggleScreenSleep.Get());
    EXPECT_EQ(Platform::Device::SleepTimeout(), Platform::Device::kSystemSetting);
    Tap(Options()->ToggleScreenSleep.Get());
    ASSERT_NO_FATAL_FAILURE(CloseOptions());

    // A new run starts muted and awake, as stored.
    Platform::Device::SetSleepTimeout(Platform::Device::kSystemSetting);
    RestartApp();
    EXPECT_FALSE(QRN::Common::AudioController::Instance()->IsFXON());
    EXPECT_EQ(Platform::Device::SleepTimeout(), Platform::Device::kNeverSleep);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(OptionsPageTest, GermanOnTheWorldMapAsksThenShowsTheInterfaceTheLogAndTheCampaignInGerman) {
    ASSERT_NO_FATAL_FAILURE(EnterWorldMap());
    KX_LocationUIOverlay* overlay = ShownOverlay();
    ASSERT_TRUE(overlay);
    const std::string locationKey = overlay->Node->Model->NameKey;
    ASSERT_NO_FATAL_FAILURE(OpenOptions());
    EXPECT_EQ(Options()->LabelSelectedLanguage->Text(), "English");
    EXPECT_FALSE(Shown(Options()->LabelLanguageWarning.Get()));

    // The language already in use: nothing happens.
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage("English"));
    EXPECT_FALSE(Options()->DialogLanguageConfirm->ActiveSelf());
    EXPECT_FALSE(Options()->IsChangingLanguage());

    // German asks first; every bundled campaign has its German texts, so nothing is warned of.
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage("Deutsch"));
    ASSERT_TRUE(Options()->DialogLanguageConfirm->ActiveInHierarchy());
    EXPECT_FALSE(Shown(Options()->LabelLanguageWarning.Get()));
    Tap(Options()->ButtonLanguageCancel.Get());
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage("English"));
    // A campaign without German texts is warned of; cancelling keeps English.
    KX_CampaignModel* raid = KX_UserCollectionManager::GetCampaign("RAID_1", false);
    ASSERT_TRUE(raid);
    raid->SupportedLanguage.German = false;
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage("Deutsch"));
    ASSERT_TRUE(Options()->DialogLanguageConfirm->ActiveInHierarchy());
    EXPECT_TRUE(Shown(Options()->LabelLanguageWarning.Get()));
    Tap(Options()->ButtonLanguageCancel.Get());
    raid->SupportedLanguage.German = true;
    EXPECT_FALSE(Options()->DialogLanguageConfirm->ActiveSelf());
    EXPECT_EQ(Platform::Localization::Language(), "English");
    EXPECT_EQ(QRNPlayerPrefs::GetString("PREF_LANGUAGE", "en"), "en");

    ASSERT_NO_FATAL_FAILURE(ChooseLanguage("Deutsch"));
    Tap(Options()->ButtonLanguageConfirm.Get());
    ASSERT_NO_FATAL_FAILURE(WaitForLanguage());
    RunSeconds(0.2);
    EXPECT_EQ(Platform::Localization::Language(), "German");
    EXPECT_EQ(QRNPlayerPrefs::GetString("PREF_LANGUAGE", "en"), "de");
    EXPECT_EQ(Options()->LabelSelectedLanguage->Text(), "Deutsch");
    EXPECT_FALSE(Options()->DialogLanguageConfirm->ActiveSelf());
    // The page's own labels, the campaign's table and the texts set from it.
    const Platform::Label* back = Options()->ButtonBack->Object().GetComponentInChildren<Platform::Label>(true);
    EXPECT_EQ(back->Text(), "Zurück");
    EXPECT_EQ(overlay->PacketName->Text(), Platform::Localization::Get(locationKey));
    EXPECT_NE(overlay->PacketName->Text(), locationKey);
    EXPECT_EQ(Platform::Localization::Get("CAM_1_LOC_SALTMARSH"), "Salzmarschen") << "the campaign's own table in German";
    EXPECT_EQ(Hub()->LabelCampaignName->Text(), "Die Glutküste");
    ASSERT_NO_FATAL_FAILURE(CloseOptions());

    // The campaign log in German.
    KX_LogPageController* log = Hub()->LogPage.Get();
    Tap(Hub()->ButtonLog.Get());
    RunSeconds(1);
    ASSERT_TRUE(log->IsVisible());
    const auto& lines = log->MessageScrollList->dataList;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.find("Ruhm gesamt") != std::string::npos; }))
        << testing::PrintToString(lines);
    Tap(log->ButtonClose.Get());
    RunSeconds(1);

    // Two changes in a row apply in order: French, then English (without a question), ends English.
    ASSERT_NO_FATAL_FAILURE(OpenOptions());
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage("Français"));
    Tap(Options()->ButtonLanguageConfirm.Get(), 0);
    ASSERT_NO_FATAL_FAILURE(ChooseLanguage("English"));
    ASSERT_NO_FATAL_FAILURE(WaitForLanguage());
    EXPECT_EQ(Platform::Localization::Language(), "English");
    EXPECT_EQ(QRNPlayerPrefs::GetString("PREF_LANGUAGE", "en"), "en");
    EXPECT_EQ(Options()->LabelSelectedLanguage->Text(), "English");
    EXPECT_EQ(overlay->PacketName->Text(), Platform::Localization::Get(locationKey));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

} // namespace
