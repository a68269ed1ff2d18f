// The end screens and the pieces of the front end the engine drives: the ally roulette view, the
// cutscene player, the recaps, the world map's substitute picture and credit line, and the set-up
// pages' picture release.

#include <gtest/gtest.h>

#include "ingame/KX_InventoryItemMiniView.h"

#include "content/GameTestSupport.h"
#include "content/KX_CampaignScore.h"
#include "framework/CutsceneModel.h"
#include "frontend/FrontendRegistration.h"
#include "frontend/KX_AllyRoulette.h"
#include "frontend/KX_CampaignDifficultySelection.h"
#include "frontend/KX_CampaignRecapController.h"
#include "frontend/KX_CampaignSelectController.h"
#include "frontend/KX_CutsceneController.h"
#include "frontend/KX_GalaxyController.h"
#include "frontend/KX_GameSetupController.h"
#include "frontend/KX_RaidRecapController.h"
#include "frontend/KX_RewardDialog.h"
#include "platform/widgets/Button.h"
#include "frontend/MissionSelector.h"
#include "platform/object/Template.h"
#include "platform/render/Texture.h"
#include "platform/system/Json.h"
#include "platform/widgets/WidgetTypes.h"
#include "ui/MessagePopup.h"
#include "ui/MiniViewBase.h"
#include "ui/UiTypes.h"

using namespace GameTests;
using Platform::Label;
using Platform::SceneObject;

namespace {

class EndScreensTest : public GameTest {
protected:
    // The types are registered before any test builds its components; the template test also needs
    // this, because it names its components by type string. The table gives the tests fixed
    // English texts to compare with, and the callers fill the placeholders: UI_VICTORY with the
    // mission name The Gate gives "Victory: The Gate".
    void SetUp() override {
        GameTest::SetUp();
        RegisterUiTypes();
        RegisterFrontendTypes();
        UseTexts("KEY,English\n"
                 "UI_CURRENCY,{0} {1}\nUI_CREDIT,credit\nUI_CREDITS,credits\n"
                 "UI_NEW_HIGH_FAME_SCORE,New high score!\nUI_TIED_HIGH_FAME_SCORE,Tied high score!\n"
                 "UI_HIGH_FAME_SCORE,High score: {0}\nUI_FAME_TOTAL,Fame\nUI_TOTAL_FAME,Total fame\n"
                 "UI_RAID_TIER_RESULT,Medal: {0}\nUI_NEXT_RAID_TIER,Next: {0} at {1}\nUI_RAID_FAME,{0} fame\n"
                 "UI_SILVER,Silver\nUI_GOLD,Gold\nUI_PLATINUM,Platinum\nUI_BRONZE,Bronze\n"
                 "RAID_1_TITLE,The Raid\nCAM_1_TITLE,The Campaign\n"
                 "UI_VICTORY,Victory: {0}\nUI_DEFEAT,Defeat: {0}\nMISSION_GATE,The Gate\nUI_CREDITS_TOTAL,Credits\n"
                 "UI_PROMOTION_EARNED,{0} promoted\nUI_SUPPORT_NEXT_MISSION,{0} stays\nUI_SKILL_CARD_EARNED,{0} skill cards\n"
                 "ALLY_WREN_NAME,Wren\nALLY_ORRIN_ELITE_NAME,Orrin\n");
    }
    template <class T>
    static T* Make(const char* name, SceneObject* parent = nullptr) {
        return SceneObject::Create(name, parent)->AddComponent<T>();
    }
    // A label with a child label for its amount.
    static Label* Row(const char* name, SceneObject* parent) {
        Label* row = Make<Label>(name, parent);
        // The amount label has to be the first child, because Amount below looks it up by index 0.
        Make<Label>("Amount", &row->Object());
        return row;
    }
    // Works only for labels that have an amount label as first child, as Row and the reward
    // dialog's rows do; neither the child nor its component is checked.
    static std::string Amount(const Label* row) { return row->Object().Child(0)->GetComponent<Label>()->Text(); }
    // Gives the recaps what their CompileStats works from: a campaign and a fame total. The
    // difficulty is not set here; a test whose score key depends on it sets it on the returned
    // game.
    std::shared_ptr<SerializedGame> FinishedGame(const char* campaignId, int fame) {
        auto game = NewGame(3);
        game->Campaign = KX_UserCollectionManager::GetCampaign(campaignId, false);
        KX_GameData::GlobalVariables()->SetFame(fame);
        return game;
    }
};

} // namespace

TEST_F(EndScreensTest, TheAllyRouletteResetShowsNothingAndSkipsMissingPieces) {
    auto* roulette = Make<KX_AllyRoulette>("Roulette");
    roulette->Reset();  // nothing to reset: no failure

    auto* portrait = Make<Platform::SpriteWidget>("Portrait", &roulette->Object());
    portrait->SetSpriteName("Ally_Ros");
    auto* border = Make<Platform::SpriteWidget>("Border", &roulette->Object());
    auto* name = Make<Label>("Name", &roulette->Object());
    name->SetText("Ros");
    auto* slide = Make<Platform::TweenPosition>("NameBackground", &roulette->Object());
    slide->from = glm::vec3(-200.0f, 0.0f, 0.0f);
    slide->to = glm::vec3(0.0f);
    slide->SetDuration(0.5f);
    // Run for ten steps so that the reset further down meets a slide that is already under way.
    slide->PlayForward();
    Step(10);
    // Connected only now, so the first Reset ran with all four pieces unset.
    roulette->_spriteAlly = portrait;
    roulette->_spriteBorder = border;
    roulette->_labelAllyName = name;
    roulette->_tweenAllyNameBg = slide;

    // The message popup clears its view when the roulette opens.
    auto* popup = Make<QRN::Common::MessagePopup>("Popup");
    popup->AllyRoulette = roulette;
    // Hidden first, so that the active check below proves the popup itself opens the roulette.
    roulette->Object().SetActive(false);
    popup->ShowAllyRouletteMessage(QRN::Common::LocalizationPacket("UI_ALLY"), QRN::Common::PopupOptions::Top, true, nullptr);

    EXPECT_TRUE(roulette->Object().ActiveSelf());
    EXPECT_EQ(name->Text(), "");
    EXPECT_EQ(portrait->SpriteName(), "");
    EXPECT_FALSE(portrait->Object().ActiveSelf());
    EXPECT_FALSE(border->Object().ActiveSelf());
    EXPECT_FALSE(slide->Object().ActiveSelf());
    // The factor and the position are checked apart: a tween can be rewound without its object
    // having been moved back.
    EXPECT_EQ(slide->Factor(), 0.0f);
    EXPECT_EQ(slide->Object().GetTransform().LocalPosition(), slide->from) << "back at its start";
    // Reset hid the object, which would also hide a tween that is merely paused. Showing it again
    // and stepping proves the slide was really stopped.
    slide->Object().SetActive(true);
    Step(10);
    EXPECT_EQ(slide->Object().GetTransform().LocalPosition(), slide->from) << "the interrupted slide does not go on by itself";
}

TEST_F(EndScreensTest, TheAllyRouletteFramesEliteAndNormalAlliesApartAndSlidesTheNameInFromItsStartEachTime) {
    auto* roulette = Make<KX_AllyRoulette>("Roulette");
    auto* portrait = Make<Platform::SpriteWidget>("Portrait", &roulette->Object());
    auto* border = Make<Platform::SpriteWidget>("Border", &roulette->Object());
    auto* name = Make<Label>("Name", &roulette->Object());
    auto* slide = Make<Platform::TweenPosition>("NameBackground", &roulette->Object());
    slide->from = glm::vec3(-200.0f, 0.0f, 0.0f);
    // The end point differs from the origin, so an object that was never moved cannot pass for one
    // that has arrived.
    slide->to = glm::vec3(40.0f, 0.0f, 0.0f);
    slide->SetDuration(0.5f);
    // Switched off so that the slide does not start by itself before the coroutine runs it.
    slide->SetEnabled(false);
    roulette->_spriteAlly = portrait;
    roulette->_spriteBorder = border;
    roulette->_labelAllyName = name;
    roulette->_tweenAllyNameBg = slide;
    roulette->Reset();

    KX_AllyModel* normal = KX_UserCollectionManager::GetAlly(2, false);
    KX_AllyModel* elite = KX_UserCollectionManager::GetAlly(4, false);
    // The test rests on ally 2 being a normal one and ally 4 an elite one; stop here if the
    // content says otherwise.
    ASSERT_TRUE(normal && elite && elite->IsElite && !normal->IsElite);
    // Registered before the icons are fetched, because the sprite names expected below are taken
    // from the loaded icon assets.
    Platform::RegisterTextureLoaders(Rt().GetResources());
    ASSERT_TRUE(elite->Icon.Asset() && normal->Icon.Asset());
    roulette->SetAllyPortrait(elite);
    EXPECT_TRUE(portrait->Object().ActiveSelf());
    EXPECT_TRUE(border->Object().ActiveSelf());
    EXPECT_EQ(portrait->SpriteName(), elite->Icon.Asset()->name);
    EXPECT_EQ(border->GetColor(), QRN::Common::MiniViewBase<>::EnemyRed);
    roulette->SetAllyPortrait(normal);
    EXPECT_EQ(portrait->SpriteName(), normal->Icon.Asset()->name);
    EXPECT_EQ(border->GetColor(), QRN::Common::MiniViewBase<>::MildGrey);
    // Were the two colours equal, the border checks above could not tell an elite ally from a
    // normal one.
    EXPECT_NE(QRN::Common::MiniViewBase<>::EnemyRed, QRN::Common::MiniViewBase<>::MildGrey);

    // The second round catches a tween that keeps its finished state: it has to start from the
    // left again after Reset, not stay at its end.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Platform::RoutineHandle animation = roulette->StartCoroutine(roulette->CoroutineAnimateNameBackground());
        EXPECT_TRUE(slide->Object().ActiveSelf());
        Step(3);
        // The slide runs from x = -200 to x = 40, so a value below zero after three steps means it
        // began at the start and has not arrived.
        EXPECT_LT(slide->Object().GetTransform().LocalPosition().x, 0.0f) << "on its way in from the start";
        EXPECT_TRUE(animation.IsRunning());
        Step(40);
        EXPECT_FALSE(animation.IsRunning()) << "ends when the background is in place";
        EXPECT_EQ(slide->Object().GetTransform().LocalPosition(), slide->to);
        roulette->Reset();
        EXPECT_FALSE(slide->Object().ActiveSelf());
        EXPECT_EQ(slide->Object().GetTransform().LocalPosition(), slide->from);
    }

    // The name fades in over half a second; the call itself returns at once.
    roulette->FadeInAllyName("Wren");
    EXPECT_EQ(name->Text(), "Wren");
    // Six steps fall inside the half second, so the alpha lies strictly between 0 and 1; thirty
    // more take it past the end.
    Step(6);
    EXPECT_GT(name->Alpha(), 0.0f);
    EXPECT_LT(name->Alpha(), 1.0f);
    Step(30);
    EXPECT_EQ(name->Alpha(), 1.0f);
    roulette->SetAllyName("Orrin");
    EXPECT_EQ(name->Text(), "Orrin");

    // Without its pieces every call does nothing and the slide ends at once.
    auto* bare = Make<KX_AllyRoulette>("Bare");
    bare->SetAllyPortrait(elite);
    bare->FadeInAllyName("Wren");
    EXPECT_FALSE(bare->StartCoroutine(bare->CoroutineAnimateNameBackground()).IsRunning());
}

TEST_F(EndScreensTest, TheCutscenePlayerLoadsWaitsForContinueAndForgetsAMissingCutscene) {
    auto* player = Make<KX_CutsceneController>("Cutscene");
    auto* text = Make<QRN::Common::UILocalize>("Text", &player->Object());
    auto* button = Make<QRN::Common::UILocalize>("ButtonText", &player->Object());
    auto* panelText = Make<Platform::Panel>("PanelText", &player->Object());
    player->CutsceneText = text;
    player->ContinueButtonText = button;
    player->PanelText = panelText;

    QRN::Common::CutsceneModel prologue;
    prologue.TextKey = "CUTSCENE_PROLOGUE";
    prologue.AudioClipName = "Prologue";
    struct Case {
        bool isNewGame;
        const char* buttonKey;
    };
    // The same cutscene is loaded twice with only the flag changed, so the button text must come
    // from the flag and the second load must replace what the first one set.
    for (const Case c : {Case{true, "UI_LAUNCH_MISSION"}, Case{false, "UI_ENDING"}}) {
        auto load = player->StartCoroutine(player->CoroutineLoadCutscene(&prologue, c.isNewGame));
        Step(2);
        EXPECT_FALSE(load.IsRunning());
        EXPECT_TRUE(player->IsLoaded());
        EXPECT_EQ(button->key, c.buttonKey);
        EXPECT_EQ(text->key, "CUTSCENE_PROLOGUE");
        // Loading makes the text panel transparent; showing it is left to the fade, which this
        // test does not run.
        EXPECT_EQ(panelText->Alpha(), 0.0f) << "the text waits hidden for its fade";
    }

    auto play = player->StartCoroutine(player->CoroutinePlayCutscene());
    Step(5);
    EXPECT_TRUE(play.IsRunning());
    EXPECT_TRUE(player->IsPlaying);
    // The play has no end of its own in these five steps; this click lets it finish on the next
    // one. The player then lets go of the cutscene, so another play needs a new load.
    player->OnContinueButtonClicked();
    Step(1);
    EXPECT_FALSE(play.IsRunning());
    EXPECT_FALSE(player->IsLoaded());

    _log.Clear();
    auto missing = player->StartCoroutine(player->CoroutineLoadCutscene(nullptr, true));
    // No step is needed before this check: StartCoroutine runs the routine up to its first wait,
    // and a null cutscene is reported before that.
    EXPECT_TRUE(_log.Contains("Cutscene is null"));
    EXPECT_FALSE(player->IsLoaded());
    auto nothing = player->StartCoroutine(player->CoroutinePlayCutscene());
    EXPECT_FALSE(nothing.IsRunning()) << "nothing loaded: the play ends at once";
    EXPECT_FALSE(player->IsPlaying);
}

TEST_F(EndScreensTest, TheTextAndButtonFadeInAndOut) {
    auto* player = Make<KX_CutsceneController>("Cutscene");
    auto* panelText = Make<Platform::Panel>("PanelText", &player->Object());
    auto* panelButton = Make<Platform::Panel>("PanelButton", &player->Object());
    player->PanelText = panelText;
    player->PanelButton = panelButton;
    auto in = player->StartCoroutine(player->CoroutineFadeTextAndButton(true));
    Step(40);  // past the half second
    EXPECT_FALSE(in.IsRunning());
    EXPECT_FLOAT_EQ(panelText->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(panelButton->Alpha(), 1.0f);
    auto out = player->StartCoroutine(player->CoroutineFadeTextAndButton(false));
    Step(40);
    EXPECT_FALSE(out.IsRunning());
    // After fading out the panels are inactive as well, not just transparent.
    EXPECT_FALSE(panelText->Object().ActiveSelf());
    EXPECT_FALSE(panelButton->Object().ActiveSelf());
}

TEST_F(EndScreensTest, TheCampaignRecapRecordsNewTiedAndLowerScores) {
    auto* recap = Make<KX_CampaignRecapController>("CampaignRecap");
    auto* line = Make<Label>("HighScore", &recap->Object());
    recap->LabelNewHighscore = line;
    recap->LabelTotalFame = Row("Fame", &recap->Object());
    auto* name = Make<Label>("Name", &recap->Object());
    recap->LabelCampaignName = name;
    auto game = FinishedGame("CAM_1", 30);
    // The difficulty becomes part of the key the score is stored under, here CAM_1_Normal.
    game->CampaignDifficulty = static_cast<int>(CampaignDifficulty::Normal);

    struct Case {
        int fame;
        bool isNew;
        bool isEqual;
        const char* line;
        int stored;
    };
    // The cases build on each other through the stored score, so their order matters. 30 is new
    // and stored; a second 30 counts as both new and equal, and the line says it is tied; 29
    // leaves the stored 30 alone and the line empty; 31 replaces it.
    const Case cases[] = {{30, true, false, "New high score!", 30}, {30, true, true, "Tied high score!", 30},
                          {29, false, false, "", 30}, {31, true, false, "New high score!", 31}};
    for (const Case& c : cases) {
        KX_GameData::GlobalVariables()->SetFame(c.fame);
        // Compares the fame with the stored score, sets the two flags and stores a better result,
        // all before Show; the flags and the store are therefore checked first and the labels
        // after it.
        recap->CompileStats();
        EXPECT_EQ(recap->IsNewHighscore(), c.isNew) << c.fame;
        EXPECT_EQ(recap->IsEqualHighscore(), c.isEqual) << c.fame;
        // A fresh score object reads the value back from the store, so this does not depend on
        // anything the recap remembers.
        EXPECT_EQ(KX_CampaignScore("CAM_1_Normal", false).GetHighScore(), c.stored) << "the key is the campaign and its difficulty";
        recap->Show();
        EXPECT_EQ(line->Text(), c.line) << c.fame;
        EXPECT_EQ(Amount(recap->LabelTotalFame.Get()), std::to_string(c.fame));
        EXPECT_EQ(name->Text(), "The Campaign");
    }
}

TEST_F(EndScreensTest, TheRaidRecapNamesItsMedalTheNextOneAndTheStoredScore) {
    auto* recap = Make<KX_RaidRecapController>("RaidRecap");
    auto* line = Make<Label>("HighScore", &recap->Object());
    auto* tier = Make<Label>("Tier", &recap->Object());
    auto* next = Make<Label>("Next", &recap->Object());
    auto* sprite = Make<Platform::SpriteWidget>("TierSprite", &recap->Object());
    recap->LabelNewHighscore = line;
    recap->LabelRaidTier = tier;
    recap->LabelNextRaidTier = next;
    recap->SpriteRaidTier = sprite;
    // 160 fame reaches Platinum, the highest medal, which is why the label for the next one is
    // hidden rather than filled.
    auto game = FinishedGame("RAID_1", 160);
    game->CampaignDifficulty = static_cast<int>(CampaignDifficulty::Hard);

    recap->CompileStats();
    recap->Show();
    EXPECT_EQ(sprite->SpriteName(), "Platinum");
    EXPECT_EQ(tier->Text(), "Medal: Platinum");
    EXPECT_FALSE(next->Object().ActiveSelf()) << "nothing beyond Platinum";
    // The raid's score is looked up with the flag set to true, where the campaign test passes
    // false, and the medal is stored beside it.
    EXPECT_EQ(KX_CampaignScore("RAID_1_Hard", true).RaidTier, static_cast<int>(Fame::Platinum));

    // 20 fame earns Bronze, and the next medal, Silver, starts at 50. The label hidden by the
    // first Show must come back, and the stored 160 is named because the new result is lower. A
    // campaign recap leaves that line empty in the same case.
    KX_GameData::GlobalVariables()->SetFame(20);
    recap->CompileStats();
    recap->Show();
    EXPECT_EQ(sprite->SpriteName(), "Bronze");
    EXPECT_TRUE(next->Object().ActiveSelf());
    EXPECT_EQ(next->Text(), "Next: Silver at 50");
    EXPECT_EQ(line->Text(), "High score: 160") << "a lower raid score names the stored one";
}

TEST_F(EndScreensTest, TheRecapWaitsUntilItsDialogIsTapped) {
    auto* recap = Make<KX_CampaignRecapController>("CampaignRecap");
    auto* fade = recap->Object().AddComponent<Platform::TweenAlpha>();
    fade->SetDuration(0.25f);
    recap->MenuAlpha = fade;
    // Starts hidden, so the active check below shows that the coroutine opens the window itself.
    recap->Object().SetActive(false);
    FinishedGame("CAM_1", 10);
    recap->CompileStats();
    auto* host = Make<KX_PlanetSubstitutor>("Flow");  // any component can host the scene flow's wait
    auto show = host->StartCoroutine(recap->CoroutineShowRecap());
    EXPECT_TRUE(recap->Object().ActiveSelf());
    Step(30);
    EXPECT_TRUE(show.IsRunning());
    // The tap starts the fade of a quarter second. Five steps later the coroutine is still waiting
    // for it; twenty more take it past the end, and the window is then closed and its object
    // inactive.
    recap->OnDialogClicked();
    Step(5);
    EXPECT_TRUE(show.IsRunning()) << "the dialog fades out first";
    Step(20);
    EXPECT_FALSE(show.IsRunning());
    EXPECT_FALSE(recap->IsWindowOpen());
    EXPECT_FALSE(recap->Object().ActiveSelf());
}

TEST_F(EndScreensTest, TheSubstitutePictureIsKeptHiddenAndGoesBackToItsParent) {
    auto* galaxy = Make<KX_GalaxyController>("Galaxy");
    EXPECT_TRUE(galaxy->CanZoom());
    SceneObject* panel = SceneObject::Create("LocationPanel");
    SceneObject* elsewhere = SceneObject::Create("TitleBar");
    // Starts under another object than its default parent, so that the move back can be seen.
    auto* substitute = Make<KX_PlanetSubstitutor>("Substitute", elsewhere);
    substitute->LocationImageParent = panel;
    galaxy->SetPlanetSubstitutor(substitute);
    EXPECT_EQ(galaxy->LocationSubstitutor.Get(), substitute);
    EXPECT_FALSE(substitute->Object().ActiveSelf());
    // Setting the substitutor has already hidden it; it is shown again here so that the check
    // below tests the hiding done by SetDefaultParent.
    substitute->Object().SetActive(true);
    substitute->SetDefaultParent();
    EXPECT_EQ(substitute->Object().Parent(), panel);
    EXPECT_FALSE(substitute->Object().ActiveSelf());
    galaxy->SetLocationDefaultPosition(glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(galaxy->_locationDefaultPosition, glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(EndScreensTest, TheCreditLineNamesTheUnitByTheAmount) {
    auto* selector = Make<MissionSelector>("MissionSelector");
    selector->UpdateCredits();  // no label: nothing
    // The label is connected only after the first call, which had to cope without it.
    selector->LabelCurrency = Make<Label>("Currency", &selector->Object());
    NewGame(2);
    struct Case {
        int gold;
        const char* text;
    };
    for (const Case c : {Case{-5, "-5 credit"}, Case{0, "0 credit"}, Case{1, "1 credits"}, Case{250, "250 credits"}}) {
        KX_GameData::GlobalVariables()->SetPartyGold(c.gold);
        selector->UpdateCredits();
        EXPECT_EQ(selector->LabelCurrency->Text(), c.text);
    }
}

TEST_F(EndScreensTest, LeavingTheTitleScreenClearsTheSetUpPictures) {
    // One texture shared by all the pictures below. Unloading clears a widget's own reference, so
    // a widget that was passed over still shows this texture.
    auto picture = std::make_shared<Platform::Texture>();
    // The scene flow reaches both pages through the set-up coordinator, as a template names them.
    auto setupTemplate = Platform::ParseJson(R"({"name": "GameSetup",
        "components": [{"type": "QRN.KX.KX_GameSetupController",
                        "fields": {"DifficultyController": {"path": "Difficulty"}, "CampaignSelectController": {"path": "Campaigns"}}}],
        "children": [{"name": "Difficulty", "components": [{"type": "QRN.KX.KX_CampaignDifficultySelection"}]},
                     {"name": "Campaigns", "components": [{"type": "QRN.KX.KX_CampaignSelectController"}]}]})");
    ASSERT_TRUE(setupTemplate);
    // The path fields name child objects. Instantiate turns them into references to the components
    // on those children, and the assertion below stops the test if either one was not connected.
    SceneObject* setupObject = Platform::Templates::Instantiate(*setupTemplate, {});
    ASSERT_TRUE(setupObject);
    auto* setup = setupObject->GetComponent<KX_GameSetupController>();
    ASSERT_TRUE(setup && setup->DifficultyController && setup->CampaignSelectController);
    auto* difficulty = setup->DifficultyController.Get();
    difficulty->_textureDifficultyNormal = Make<Platform::TextureWidget>("Normal", &difficulty->Object());
    difficulty->_textureDifficultyNormal->SetTexture(picture);
    difficulty->UnloadDifficultyTextures();  // the hard picture is missing: skipped
    EXPECT_FALSE(difficulty->_textureDifficultyNormal->MainTexture());

    auto* page = setup->CampaignSelectController.Get();
    page->TextureCampaignArt = Make<Platform::TextureWidget>("Art", &page->Object());
    page->TextureCampaignArt->SetTexture(picture);
    auto* tile = Make<KX_CampaignSelection>("Tile", &page->Object());
    tile->CampaignImage = Make<Platform::TextureWidget>("Image", &tile->Object());
    tile->CampaignImage->SetTexture(picture);
    auto* raidTile = Make<KX_CampaignSelection>("RaidTile", &page->Object());
    raidTile->CampaignImage = Make<Platform::TextureWidget>("Image", &raidTile->Object());
    raidTile->CampaignImage->SetTexture(picture);
    // The raid tile is left out of this list on purpose, so the unload does not reach it although
    // it sits under the same page. The null entries here and in the campaign list have to be
    // skipped.
    page->CampaignSelections = {tile, nullptr};
    page->AllCampaigns = {KX_UserCollectionManager::GetCampaign("CAM_1", false), nullptr};
    page->UnloadCampaignTextures();
    EXPECT_FALSE(page->TextureCampaignArt->MainTexture());
    EXPECT_FALSE(tile->CampaignImage->MainTexture());
    EXPECT_TRUE(raidTile->CampaignImage->MainTexture()) << "raid tiles keep their pictures";
}

namespace {

// A reward dialog with every row, four item slots and the two amount colours.
struct RewardRig {
    // Plain pointers into the scene: the rig owns nothing, and they are dead once the dialog's
    // object is destroyed.
    KX_RewardDialog* dialog;
    std::vector<KX_InventoryItemMiniView*> slots;
    // The parent of the skill label; the dialog shows and hides this whole line, so the tests
    // check it and not the label.
    SceneObject* skillLine;
    SceneObject* blocker;
};

} // namespace

// `withButton`: the dialog's object carries the toolkit button that takes its tap.
static RewardRig MakeRewardDialog(bool withButton = false) {
    RewardRig rig{};
    SceneObject* root = SceneObject::Create("RewardDialog");
    // Added before the dialog component, so the button is already on the object when the dialog is
    // created.
    if (withButton) root->AddComponent<Platform::Button>();
    rig.dialog = root->AddComponent<KX_RewardDialog>();
    KX_RewardDialog* d = rig.dialog;
    // Same shape as the fixture's Row, with the amount label as first child, so the fixture's
    // Amount can read these rows too.
    auto row = [root](const char* name) {
        Label* label = SceneObject::Create(name, root)->AddComponent<Label>();
        SceneObject::Create("Amount", &label->Object())->AddComponent<Label>();
        return label;
    };
    d->_labelResult = SceneObject::Create("Result", root)->AddComponent<Label>();
    d->_labelCreditsFound = row("CreditsFound");
    d->_labelCreditsReward = row("CreditsReward");
    d->_labelCreditsVictory = row("CreditsVictory");
    d->_labelCreditsTotal = row("CreditsTotal");
    d->_labelFameEarned = row("FameEarned");
    d->_labelFameRoundBonus = row("FameRound");
    d->_labelFameSurvivalBonus = row("FameSurvival");
    d->_labelFameTotal = row("FameTotal");
    d->_labelAllyPromotion = SceneObject::Create("Allies", root)->AddComponent<Label>();
    rig.skillLine = SceneObject::Create("SkillLine", root);
    d->_labelXPReceived = SceneObject::Create("Skills", rig.skillLine)->AddComponent<Label>();
    d->_spriteDarkening = SceneObject::Create("Darkening", root)->AddComponent<Platform::SpriteWidget>();
    rig.blocker = SceneObject::Create("Blocker", root);
    d->InputBlocker = rig.blocker;
    // Index 0 colours an ordinary amount, index 1 an amount of zero.
    d->TextColors = {Platform::Color(1, 1, 1, 1), Platform::Color(0.5f, 0.5f, 0.5f, 1)};
    // Four slots against the two items the tests pass at most, so there are always unused slots
    // that must stay hidden.
    for (int i = 0; i < 4; ++i) {
        SceneObject* slot = SceneObject::Create("Item" + std::to_string(i), root);
        auto* view = slot->AddComponent<KX_InventoryItemMiniView>();
        view->Image = SceneObject::Create("Icon", slot)->AddComponent<Platform::SpriteWidget>();
        rig.slots.push_back(view);
        d->ItemRewards.emplace_back(view);
    }
    return rig;
}

TEST_F(EndScreensTest, TheRewardDialogListsTheResultRowsAlliesSkillsAndItems) {
    RewardRig rig = MakeRewardDialog();
    KX_RewardDialog* d = rig.dialog;
    std::vector<KX_InventoryItemModel*> items{KX_UserCollectionManager::GetItem(1, false), KX_UserCollectionManager::GetItem(2, false)};
    // The credits are 40 + 100 + 60 = 200 and the fame is 5 + 2 + 0 = 7; the 3 is the number of
    // skill cards. The null between the two allies must be skipped without leaving an empty line
    // in the ally text.
    d->Show(true, "MISSION_GATE", 40, 100, 60, 5, 2, 0, 3, items,
            {KX_UserCollectionManager::GetAlly(2, false), nullptr, KX_UserCollectionManager::GetAlly(4, false)});
    EXPECT_EQ(d->_labelResult->Text(), "Victory: The Gate");
    EXPECT_EQ(Amount(d->_labelCreditsTotal.Get()), "200");
    EXPECT_EQ(d->_labelCreditsTotal->Text(), "Credits");
    EXPECT_EQ(Amount(d->_labelFameTotal.Get()), "7");
    // The survival bonus was passed as 0 and the earned fame as 5, so the two rows must differ in
    // colour.
    const Label* survival = d->_labelFameSurvivalBonus->Object().Child(0)->GetComponent<Label>();
    EXPECT_EQ(survival->GetColor(), d->TextColors[1]) << "a zero amount in the zero colour";
    EXPECT_EQ(d->_labelFameEarned->Object().Child(0)->GetComponent<Label>()->GetColor(), d->TextColors[0]);
    EXPECT_TRUE(d->_labelAllyPromotion->Object().ActiveSelf());
    EXPECT_EQ(d->_labelAllyPromotion->Text(), "Wren stays\nOrrin promoted") << "one line per listed ally; the elite one is promoted";
    EXPECT_TRUE(rig.skillLine->ActiveSelf());
    EXPECT_EQ(d->_labelXPReceived->Text(), "3 skill cards");
    EXPECT_TRUE(rig.slots[0]->Object().ActiveSelf());
    EXPECT_TRUE(rig.slots[1]->Object().ActiveSelf());
    EXPECT_FALSE(rig.slots[2]->Object().ActiveSelf());
    EXPECT_FALSE(rig.slots[3]->Object().ActiveSelf());
    EXPECT_EQ(rig.slots[0]->Model(), items[0]) << "each used view shows its item";
    EXPECT_EQ(rig.slots[1]->Model(), items[1]);
    EXPECT_TRUE(d->WasVictory());

    // The same dialog is shown again with no allies, skill cards or items. Everything the first
    // call switched on has to be switched off, or the old rewards would stay on view.
    d->Show(false, "MISSION_GATE", 10, 100, 0, 1, 0, 0, 0, {}, {});
    EXPECT_EQ(d->_labelResult->Text(), "Defeat: The Gate");
    EXPECT_FALSE(d->_labelAllyPromotion->Object().ActiveSelf());
    EXPECT_FALSE(rig.skillLine->ActiveSelf());
    EXPECT_FALSE(rig.slots[0]->Object().ActiveSelf());
    EXPECT_FALSE(d->WasVictory());
}

TEST_F(EndScreensTest, TheRewardRevealTakesASecondThenAFifthPerRow) {
    RewardRig rig = MakeRewardDialog();
    std::vector<KX_InventoryItemModel*> items{KX_UserCollectionManager::GetItem(1, false), KX_UserCollectionManager::GetItem(2, false)};
    // The background, eight amount rows, the ally line, the skill line and two items: 13 elements.
    rig.dialog->Show(true, "MISSION_GATE", 1, 1, 1, 1, 1, 1, 2, items, {KX_UserCollectionManager::GetAlly(2, false)});
    EXPECT_TRUE(rig.blocker->ActiveSelf());
    // The rig adds no tween to the darkening sprite, so one found here was added by the dialog.
    auto* darkening = rig.dialog->_spriteDarkening->Object().GetComponent<Platform::TweenAlpha>();
    ASSERT_TRUE(darkening) << "each element gets its own fade";
    EXPECT_EQ(darkening->Factor(), 0.0f);
    // The reveal lasts one second plus a fifth for each element: 1 + 13 × 0.2 = 3.6 s. These 207
    // frames stop at 3.45 s, just short of it, and the next 15 go just past it to 3.7 s.
    Step(207, 1.0f / 60.0f);  // 3.45 s
    EXPECT_TRUE(rig.dialog->IsRevealing());
    EXPECT_TRUE(rig.blocker->ActiveSelf());
    Step(15, 1.0f / 60.0f);  // 3.7 s
    EXPECT_FALSE(rig.dialog->IsRevealing());
    EXPECT_FALSE(rig.blocker->ActiveSelf());
    // The reveal counts as over once the last element has started its fade, not when that fade is
    // complete, so the factor need only be above zero.
    EXPECT_GT(rig.slots[1]->Object().GetComponent<Platform::TweenAlpha>()->Factor(), 0.0f) << "the last item is fading in";
    EXPECT_EQ(darkening->Factor(), 1.0f) << "the first element has long faded in";
}

TEST_F(EndScreensTest, TheRecapsRevealTheirRowsOneAfterAnother) {
    struct Case {
        bool raid;
        int frames;  // 1/100 s each: 0.9 s plus the pause after each element
    };
    // The campaign recap has 7 elements with 0.3 s after each, 90 + 210 = 300 frames or 3 s. The
    // raid recap has 3 with 0.25 s after each, 90 + 75 = 165 frames or 1.65 s. Adding a row to
    // either changes its count here.
    for (const Case c : {Case{false, 90 + 7 * 30}, Case{true, 90 + 3 * 25}}) {
        SCOPED_TRACE(c.raid ? "raid" : "campaign");
        SceneObject* root = SceneObject::Create("Recap");
        // Both controllers share this base, so the steps after the branch are written once for the
        // two kinds.
        KX_RecapController* recap = nullptr;
        if (c.raid) {
            auto* raid = root->AddComponent<KX_RaidRecapController>();
            raid->LabelRaidTier = Make<Label>("Tier", root);  // with the darkening and the high-score line: 3
            recap = raid;
        } else {
            auto* campaign = root->AddComponent<KX_CampaignRecapController>();
            campaign->LabelCampaignName = Make<Label>("Name", root);
            // A row with its amount label counts as one element, not two: the name, four rows, the
            // darkening and the high-score line make 7.
            campaign->LabelTotalCredits = Row("Credits", root);
            campaign->LabelMissionsWon = Row("Won", root);
            campaign->LabelMissionsLost = Row("Lost", root);
            campaign->LabelTotalFame = Row("Fame", root);
            recap = campaign;  // with the darkening and the high-score line: 7
        }
        recap->LabelNewHighscore = Make<Label>("HighScore", root);
        recap->SpriteDarkening = Make<Platform::SpriteWidget>("Darkening", root);
        SceneObject* blocker = SceneObject::Create("Blocker", root);
        recap->InputBlocker = blocker;
        FinishedGame(c.raid ? "RAID_1" : "CAM_1", 10);
        recap->CompileStats();
        recap->Show();
        EXPECT_TRUE(blocker->ActiveSelf());
        // Stops five frames short of the computed end, where taps must still be blocked; the next
        // call goes to fifteen frames past it.
        Step(c.frames - 5, 0.01f);
        EXPECT_TRUE(blocker->ActiveSelf());
        Step(20, 0.01f);  // each wait may end on the frame after its time
        EXPECT_FALSE(blocker->ActiveSelf()) << "taps are taken once the last element is in";
        EXPECT_TRUE(recap->LabelNewHighscore->Object().GetComponent<Platform::TweenAlpha>()) << "each element has its own fade";
        // Removes this recap at once, so the next case does not run beside its objects.
        Platform::DestroyImmediate(root);
    }
}

TEST_F(EndScreensTest, ATapOnTheRewardDialogFadesItOut) {
    // Called by its handler, and clicked through the button on the dialog's object.
    for (bool throughButton : {false, true}) {
        SCOPED_TRACE(throughButton);
        RewardRig rig = MakeRewardDialog(throughButton);
        auto* fade = rig.dialog->Object().AddComponent<Platform::TweenAlpha>();
        fade->SetDuration(0.25f);
        // The tween that fades the whole dialog, set by hand here because the rig does not provide
        // one.
        rig.dialog->MenuAlpha = fade;
        rig.dialog->Show(true, "MISSION_GATE", 1, 1, 1, 1, 1, 1, 0, {}, {});
        // Run to the end first, since the blocker is up during the reveal; the assertion below
        // makes sure the tap comes after it.
        Step(240);  // the reveal is over
        ASSERT_FALSE(rig.dialog->IsRevealing());
        // Without the scene flow there is no transition to start.
        if (throughButton)
            rig.dialog->Object().GetComponent<Platform::Button>()->OnClick();
        else
            rig.dialog->OnDialogClicked();
        EXPECT_TRUE(rig.dialog->Object().ActiveSelf()) << "it fades first";
        // Well past the quarter second of the fade, after which the dialog switches its own object
        // off.
        Step(30);
        EXPECT_FALSE(rig.dialog->Object().ActiveSelf());
        // The next round builds a new dialog, so this one is removed at once rather than at a
        // later step.
        Platform::DestroyImmediate(rig.dialog->ObjectPtr());
    }
}
