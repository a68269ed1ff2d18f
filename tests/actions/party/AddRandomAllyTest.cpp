// The random ally award in a mission with the interface scene: the weighted bag of the owned
// allies the party may still gain, the draw from the scripted source, the grant before the dialog,
// the roulette of portraits that stops on the drawn ally, the use text, and the continue tap.

#include <gtest/gtest.h>

#include <map>

#include "actions/MachineCheck.h"
#include "actions/deployment/DeploymentTestSupport.h"
#include "actions/party/AddRandomAlly.h"
#include "actions/support/ScriptMachine.h"
#include "engine/KX_Campaign.h"
#include "framework/AudioController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Texture.h"

namespace {

using namespace QRN::KX;
using ActionTests::Go;
using Platform::Json;
using Platform::StateMachineComponent;

// The starting value lets a test tell that no ally name was written.
const Json kVariables = Json::parse(R"([{"name": "Name", "type": "string", "value": "unchanged"}])");

// Gives each test a two-player game, four owned allies and a sound system that records what is
// played. Award builds the script and keeps it in _script, which Action, Name and Bag then read.
// The action itself starts only when the test passes the script to Go.
class AddRandomAllyTest : public DeploymentTests::DeploymentTest {
protected:
    void SetUp() override {
        DeploymentTest::SetUp();
        // The database has to be current before Own looks allies up by id.
        KX_Database::SetCurrent(_db);
        Platform::RegisterTextureLoaders(Rt().GetResources());
        // The recording output keeps a list of plays, which is how the roulette's ticks are
        // counted. The sound system exists before the AudioController is added.
        _audio = std::make_unique<Platform::AudioSystem>(Rt(), std::make_unique<Platform::RecordingAudioOutput>());
        _audio->CreateSoundGroup("SoftButton", Platform::AudioClip::Make("SoftButton", 0.1), "SoftButton");
        Platform::SceneObject::Create("Audio")->AddComponent<QRN::Common::AudioController>();
        NewGame(2);
        Own({1, 2, 3, 5});
    }
    void TearDown() override {
        // The sound system was made on the base fixture's runtime, so it goes before the base is
        // torn down.
        _audio.reset();
        DeploymentTest::TearDown();
    }
    static void Own(std::vector<int> ids) {
        // This is the collection's own list, so the change is seen by the action. It holds plain
        // pointers, and whoever adds a local model must take it out again.
        auto& owned = KX_UserCollectionManager::GetAllies(true);
        owned.clear();
        for (int id : ids) owned.push_back(KX_UserCollectionManager::GetAlly(id, false));
    }
    static Json Weights(double nonUnique, double withEncounter, double withoutEncounter) {
        return {{"NonUniqueWeight", nonUnique}, {"UniqueWithEncounterWeight", withEncounter}, {"UniqueWithoutEncounterWeight", withoutEncounter},
                {"ResultAllyName", {{"var", "Name"}}}, {"Message", {{"Key", "UI_RANDOM_ALLY_RECEIVE"}}}};
    }
    // One frame is stepped so the script is up before Go. Each call replaces _script, so the
    // caller must destroy the earlier script first if it should not live on.
    StateMachineComponent* Award(const Json& fields) {
        _script = ActionTests::AddScript(Json{{"type", "QRN.KX.Actions.AddRandomAlly"}, {"fields", fields}}, kVariables);
        Step();
        return _script;
    }
    Actions::AddRandomAlly* Action() const { return ActionTests::FirstAction<Actions::AddRandomAlly>(_script); }
    std::string Name() const { return _script->Machine()->Variables().FindString("Name")->Value; }
    // The bag's entries per ally id.
    std::map<int, int> Bag() const {
        std::map<int, int> counts;
        for (const KX_AllyModel* m : Action()->EligibleAllies()) ++counts[m->Id()];
        return counts;
    }
    // Needs an existing asset list: Allies() can be null before anything has been granted.
    static std::vector<int> AssetIds() {
        std::vector<int> ids;
        for (const auto& a : *KX_GameData::Allies()) ids.push_back(a->Model()->Id());
        return ids;
    }
    KX_AllyRoulette* Roulette() const { return Dialog()->AllyRoulette.Get(); }
    // Counts from the start of the test, not from the last award.
    size_t Ticks() const { return _audio->Recording()->Plays("SoftButton").size(); }
    // The players tap the dialog's continue; it takes taps only after its delay from the opening.
    void TapContinue(int frames = 30) { Tap(&Buttons()->_buttonNextRight->Object(), frames); }
    // The extra frame keeps rounding from ending the wait early: 0.6 s gives 12 + 1 frames, or
    // 0.65 s.
    void Wait(float seconds) { Step(static_cast<int>(seconds / 0.05f) + 1, 0.05f); }

    std::unique_ptr<Platform::AudioSystem> _audio;
    StateMachineComponent* _script = nullptr;
};

} // namespace

TEST_F(AddRandomAllyTest, TheBagHoldsEachAllyAsOftenAsItsWeightSays) {
    // Militia (1) is not unique, Orrin (3) has an encounter, Wren (2) and Tam (5) have none.
    struct Case {
        Json weights;
        std::map<int, int> bag;
    };
    // Each weight becomes a whole number of entries from 0 to 100. Halves go to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4. -10 and 0.4 give none, and 250 is cut to 100.
    const Case cases[] = {
        {Weights(0, 100, 100), {{2, 100}, {3, 100}, {5, 100}}},
        {Weights(50, 50, 50), {{1, 50}, {2, 50}, {3, 50}, {5, 50}}},
        {Weights(2.5, 3.5, -10), {{1, 2}, {3, 4}}},
        {Weights(250, 0, 0.4), {{1, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weights.dump());
        // An ally already in the assets is no candidate, so without a new game the previous case's
        // grant would shrink the bag.
        NewGame(2);
        TestSupport::ScriptedRandom random({0});
        EXPECT_EQ(Go(Award(c.weights)), "Act");
        EXPECT_EQ(Bag(), c.bag);
        int entries = 0;
        for (const auto& [id, count] : c.bag) entries += count;
        ASSERT_FALSE(random.Calls().empty());
        // Only the first call is the draw, for example [0,300) for three allies at 100 each. The
        // calls after it belong to the roulette's shuffle.
        EXPECT_EQ(Draws(random).front(), "[0," + std::to_string(entries) + ")=0") << "one draw over the whole bag";
        // Destroy takes effect with the following frames, so two are stepped before the next case.
        Platform::Destroy(&_script->Object());
        Step(2);
    }
}

TEST_F(AddRandomAllyTest, AlliesTheyHaveThatCannotBeGainedOrThatTheCampaignRestrictsAreNeverDrawn) {
    // Two models of one ally: the restricted id is not a candidate, so its name is.
    DeploymentTests::WithId<KX_AllyModel> earlier(901), later(902);
    for (auto* m : {&earlier, &later}) {
        m->NameKey = "ALLY_TAM_NAME";
        m->IsUnique = true;
    }
    // The model 901 is out on its own account. What the test needs from it is its name: 902 can be
    // gained and is not restricted by id, yet shares the name of a restricted ally.
    earlier.CanBeGained = false;
    auto& owned = KX_UserCollectionManager::GetAllies(true);
    Own({1, 2, 3, 4});
    // Own refilled the same list that this reference points to, so both models join the four
    // allies.
    owned.push_back(&earlier);
    owned.push_back(&later);
    auto* campaign = Platform::SceneObject::Create("Campaign")->AddComponent<KX_Campaign>();
    ASSERT_TRUE(KX_Campaign::IsInitialized());
    Step(); // the campaign starts empty at the end of its first frame
    // Set only after the campaign's first frame, whose start would otherwise clear it.
    campaign->RestrictedAllyIds = {901, 3};
    KX_GameData::AddAllyToAssets(std::make_shared<KX_Ally>(KX_UserCollectionManager::GetAlly(2, false), -1, -1, true));

    TestSupport::ScriptedRandom random({0});
    Go(Award(Weights(100, 100, 100)));
    EXPECT_EQ(Bag(), (std::map<int, int>{{1, 100}})) << "Wren is in the assets, the elite Orrin cannot be gained, Orrin and the second Tam are restricted";
    // Both models live on this test's stack while the collection outlasts it, so their pointers
    // must leave the list before the test returns.
    std::erase_if(owned, [&](KX_AllyModel* m) { return m == &earlier || m == &later; });
}

TEST_F(AddRandomAllyTest, TheAllyIsGrantedAtOnceAndTheRouletteStopsOnItAfterTwelveTicks) {
    // Bag: Wren x1, Orrin x1, Tam x1 (bag order 2, 3, 5); the draw takes Tam.
    TestSupport::ScriptedRandom random({2, 0, 0, 0});
    auto* script = Award(Weights(0, 1, 1));
    EXPECT_EQ(Go(script), "Act");
    EXPECT_EQ(AssetIds(), std::vector<int>{5}) << "granted before the players see it";
    EXPECT_EQ(Name(), "Old Tam the Ferryman");
    EXPECT_TRUE(hub->IsSpawnRandomAnimating);
    EXPECT_TRUE(hub->IsShowingMessage());
    EXPECT_EQ(Draws(random), (std::vector<std::string>{"[0,3)=2", "[0,3)=0", "[0,3)=0", "[0,3)=0"})) << "the draw, then the shuffle";
    ASSERT_NE(Roulette(), nullptr);
    ASSERT_TRUE(Roulette()->_spriteAlly);

    // The portraits flip until the twelfth tick, which shows the drawn ally.
    const std::string tam = KX_UserCollectionManager::GetAlly(5, false)->Icon.Asset()->name;
    // A portrait is added only when it differs from the last one seen, so equal neighbours count
    // once.
    std::vector<std::string> shown{Roulette()->_spriteAlly->SpriteName()};
    // The limit of 200 frames, 4 s in all, keeps a roulette that never stops from hanging the
    // test.
    for (int frame = 0; frame < 200 && hub->IsSpawnRandomAnimating; ++frame) {
        Step(1, 0.02f);
        if (Roulette()->_spriteAlly->SpriteName() != shown.back()) shown.push_back(Roulette()->_spriteAlly->SpriteName());
    }
    EXPECT_EQ(Ticks(), 12u);
    EXPECT_EQ(shown.back(), tam);
    // A tick that shows the same sprite again adds no entry, so this is a lower bound and not an
    // exact count.
    EXPECT_GE(shown.size(), 11u);
    EXPECT_FALSE(hub->IsSpawnRandomAnimating) << "taps are taken again";
    EXPECT_EQ(Roulette()->_labelAllyName->Text(), "Old Tam the Ferryman");
    EXPECT_TRUE(Action()->EligibleAllies().empty()) << "the bag goes with the roulette";
    EXPECT_EQ(Roulette()->_spriteBorder->GetColor(), QRN::Common::MiniViewBase<>::MildGrey);

    ASSERT_TRUE(WaitForDialog());
    EXPECT_EQ(DialogText(), "A new ally answers your call!");
    // The end of the roulette does not finish the action. It stays in Act until the continue tap
    // closes the dialog.
    EXPECT_EQ(script->Machine()->ActiveStateName(), "Act");
    Wait(QRN::Common::MessageButtonController::kAllyRouletteDelay);
    TapContinue();
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(script->Machine()->ActiveStateName(), "Done");
    EXPECT_EQ(AssetIds(), std::vector<int>{5}) << "the tap only closed the dialog";
}

TEST_F(AddRandomAllyTest, OneAllyInTheBagShowsNoSwapsAndTheContinueComesSooner) {
    TestSupport::ScriptedRandom random;
    Own({3});
    auto* script = Award(Weights(0, 1, 0));
    Go(script);
    // With one entry the result is certain, so the random source is not asked for it.
    EXPECT_EQ(random.Calls().size(), 1u) << "no draw for one entry; one for the shuffle of one";
    EXPECT_EQ(AssetIds(), std::vector<int>{3});
    // The one-entry dialog refuses a tap before its shorter delay and takes one after it, well
    // before the roulette's delay would have passed.
    using QRN::Common::MessageButtonController;
    // Stops half a second short of the delay, so the next tap comes too early and must be ignored.
    Wait(MessageButtonController::kAllyDelay - 0.5f);
    EXPECT_EQ(Ticks(), 0u);
    TapContinue(1);
    EXPECT_TRUE(DialogOpen());
    EXPECT_EQ(script->Machine()->ActiveStateName(), "Act");
    // Brings the time to roughly 0.1 to 0.2 s past the shorter delay.
    Wait(0.6f);
    // The tap below proves the shorter delay only if the longer one has not run out yet, so the
    // test stops here if the two are ever set too close.
    ASSERT_LT(MessageButtonController::kAllyDelay + 0.2f, MessageButtonController::kAllyRouletteDelay);
    EXPECT_FALSE(hub->IsSpawnRandomAnimating);
    EXPECT_EQ(Roulette()->_labelAllyName->Text(), "Captain Orrin Vale") << "the one ally, named";
    TapContinue();
    EXPECT_EQ(script->Machine()->ActiveStateName(), "Done");
}

TEST_F(AddRandomAllyTest, TheUseTextCountsTheUsesWithItsPluralAndIsEmptyForUnlimitedUse) {
    Own({2});
    struct Case {
        Json uses;
        std::string text;
    };
    const Case cases[] = {
        {{{"InfiniteUse", true}}, "A new ally answers your call!"},
        {{{"InfiniteUse", false}, {"UseCount", 1}}, "A new ally answers your call! They will answer 1 call."},
        {{{"InfiniteUse", false}, {"UseCount", 3}}, "A new ally answers your call! They will answer 3 calls."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uses.dump());
        // The same ally is granted in each case, and it must not already be in the assets.
        NewGame(2);
        Json fields = Weights(0, 0, 1);
        fields.update(c.uses);
        // Replaces the plain message from Weights with one that has an insert. The insert's text
        // appears only for limited use, and its plural follows the count.
        fields["Message"] = {{"Key", "UI_RANDOM_ALLY_RECEIVE"},
                             {"Inserts", {{{"IsUsed", true}, {"Filter", 8}, {"LocalizationKey", {{"Key", "UI_RANDOM_ALLY_RECEIVE_2"}}}}}}};
        Go(Award(fields));
        ASSERT_TRUE(WaitForDialog());
        EXPECT_EQ(DialogText(), c.text);
        const int uses = c.uses.value("UseCount", -1);
        // Unlimited use is stored as a count of -1.
        EXPECT_EQ(KX_GameData::Allies()->back()->UseCount(), c.uses["InfiniteUse"].get<bool>() ? -1 : uses);
        Wait(QRN::Common::MessageButtonController::kAllyDelay);
        TapContinue();
        EXPECT_EQ(_script->Machine()->ActiveStateName(), "Done");
    }
}

TEST_F(AddRandomAllyTest, AnEmptyBagFinishesWithoutADialogAndAMissionGrantJoinsTheTracker) {
    // With all weights at zero the bag has no entries. The action then finishes at once, with no
    // grant and no name written.
    Go(Award(Weights(0, 0, 0)));
    EXPECT_EQ(_script->Machine()->ActiveStateName(), "Done");
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(Name(), "unchanged");
    EXPECT_TRUE(KX_GameData::Allies() == nullptr || KX_GameData::Allies()->empty());

    // No new game is needed here, because the empty bag granted nothing.
    Own({2});
    Json fields = Weights(0, 0, 1);
    fields["AddToAssets"] = false;
    fields["AddToMission"] = true;
    fields["InfiniteUse"] = false;
    fields["UseCount"] = 2;
    Go(Award(fields));
    // The size is checked before front() is read, which needs an entry.
    ASSERT_EQ(KX_GameData::AlliesInMission()->size(), 1u);
    const auto& ally = KX_GameData::AlliesInMission()->front();
    EXPECT_EQ(ally->UseCount(), 2);
    // The remaining activations are a separate number from the use count: 2 uses, but 1 activation
    // left.
    EXPECT_EQ(ally->RemainingActivation(), 1);
    auto* view = dynamic_cast<KX_AllyMiniView*>((*hub->AllyMenu->Items)[0].Get());
    ASSERT_NE(view, nullptr);
    // Compares addresses, so the tracker must show the granted ally itself and not another one
    // with the same model.
    EXPECT_EQ(view->Model(), ally.get()) << "the tracker shows it";
}

// While the flag is set the hub takes no taps, so a script that goes away in the middle of the
// roulette must still clear it or the players would be stuck.
TEST_F(AddRandomAllyTest, TheRouletteFlagIsClearedWhenTheScriptGoesMidway) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        NewGame(2);
        Go(Award(Weights(1, 1, 1)));
        // After 0.2 s the roulette is still turning. The assertion below makes sure there is a
        // flag to clear.
        Step(10, 0.02f);
        ASSERT_TRUE(hub->IsSpawnRandomAnimating);
        if (destroy)
            Platform::Destroy(&_script->Object());
        else
            _script->Object().SetActive(false);
        Step(2, 0.02f);
        EXPECT_FALSE(hub->IsSpawnRandomAnimating);
        // A script that was only switched off still exists, and is removed before the next pass.
        if (!destroy) Platform::DestroyImmediate(&_script->Object());
        // The dialog outlives the script that opened it, so it is closed by hand.
        Dialog()->Hide(false, nullptr);
    }
}

TEST_F(AddRandomAllyTest, ValidationNamesTheGrantsProblemBeforeTheMessages) {
    struct Case {
        Json fields;
        std::string text;
    };
    // The first case has two faults, no destination and a negative count, but only the destination
    // is reported. A count of 0 is refused for an ally that goes to the assets alone.
    const Case cases[] = {
        {{{"AddToAssets", false}, {"InfiniteUse", false}, {"UseCount", -1}}, "Ally must be added to the party assets, the mission or both"},
        {{{"InfiniteUse", false}, {"UseCount", -1}}, "Use Count must be equal or higher to 0."},
        {{{"InfiniteUse", false}, {"UseCount", 0}}, "If you set the use count to 0, you should also add it to the mission"},
        {{{"InfiniteUse", true}, {"Message", {{"Key", "UI_RANDOM_ALLY_RECEIVE"}}}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        Json def = Json::parse(R"({"name": "Quest", "states": [{"name": "S", "actions": [{}]}]})");
        def["states"][0]["actions"][0] = {{"type", "QRN.KX.Actions.AddRandomAlly"}, {"fields", c.fields}};
        Actions::MachineCheckResult result = Actions::CheckMachine(def, "Fsm/Ally");
        // Errors mean the definition could not be built, while validation holds texts about its
        // field values. The streamed entry is read only on failure, so an empty list does no harm.
        ASSERT_TRUE(result.Ok()) << result.errors[0];
        if (c.text.empty()) {
            EXPECT_TRUE(result.validation.empty()) << result.validation[0];
        } else {
            ASSERT_EQ(result.validation.size(), 1u);
            // Searches within the entry, so other text around the message does not matter.
            EXPECT_NE(result.validation[0].find(c.text), std::string::npos) << result.validation[0];
        }
    }
}
