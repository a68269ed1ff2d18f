// Board-state records in their JSON form, and the global variables saved into one record,
// restored from it and reset to their start values.

#include <gtest/gtest.h>

#include "framework/GlobalVariablesSerializer.h"
#include "framework/SerializedScene.h"
#include "platform/fsm/FsmVariables.h"
#include "support/TestRuntime.h"

using namespace QRN::Common;
using Platform::FsmVariables;

// Compares the exact text, so field names, their order and the default values are all fixed here.
// Changing any of them changes the saved format.
TEST(SavedRecords, EmptyRecordsWriteTheirEmptyValues) {
    EXPECT_EQ(*Platform::WriteRecord(SerializedScene()),
              R"({"SceneId":-1,"TileSaveData":[],"FSMSaveData":[],"NodeSaveData":[],"AudioSourceSaveData":[]})");
    EXPECT_EQ(*Platform::WriteRecord(SavedNode()),
              R"({"SceneObjectPath":"","RendererColor":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"Visible":false,"WorldX":0.0,"WorldY":0.0,"WorldZ":0.0})");
    SavedFsm fsm;
    // An empty entry is written as a default record, {"Name":"","Value":0}, which keeps the
    // positions of its neighbours. The lists left unset are written as [].
    fsm.IntVars = std::vector<std::optional<SavedFsmInt>>{SavedFsmInt("Count", 3), std::nullopt};
    EXPECT_EQ(*Platform::WriteRecord(fsm),
              R"({"Name":"","SceneObjectPath":"","ActiveStateName":"","BoolVars":[],"IntVars":[{"Name":"Count","Value":3},{"Name":"","Value":0}],"FloatVars":[],"StringVars":[]})");
}

TEST(SavedRecords, ReadingKeepsConstructionValuesAndEngagesEmptyArrays) {
    SerializedScene scene;
    ASSERT_TRUE(Platform::ReadRecord(R"({"TileSaveData":[{"SceneObjectPath":"A","Visible":true}],"Unknown":1})", scene));
    // The text has no SceneId, so the -1 from construction survives; the unknown key is skipped
    // without failing the read.
    EXPECT_EQ(scene.SceneId, -1);
    ASSERT_EQ(scene.TileSaveData.size(), 1u);
    EXPECT_TRUE(scene.TileSaveData[0]->Visible);
    SavedFsm fsm;
    ASSERT_TRUE(Platform::ReadRecord(R"({"FloatVars":[]})", fsm));
    // Absent and empty are different states: an empty array in the text engages the optional, a
    // missing key leaves it unset. Writing turns both into [].
    ASSERT_TRUE(fsm.FloatVars.has_value());
    EXPECT_TRUE(fsm.FloatVars->empty());
    EXPECT_FALSE(fsm.IntVars.has_value());
}

TEST(SavedRecords, UpdatesChangeEveryEntryOfTheNameAndAddNone) {
    SavedFsm fsm;
    fsm.IntVars = std::vector<std::optional<SavedFsmInt>>{SavedFsmInt("Count", 1), SavedFsmInt("Other", 1), SavedFsmInt("Count", 2)};
    // Both entries named "Count" change to 3, not just the first match.
    fsm.UpdateInt("Count", 3);
    // A name that is not in the list adds no entry, so the size stays at three.
    fsm.UpdateInt("Missing", 9);
    // The name exists among the ints, but the lists are separate by type and the missing bool list
    // is not created.
    fsm.UpdateBool("Count", true);
    EXPECT_EQ((*fsm.IntVars)[0]->Value, 3);
    EXPECT_EQ((*fsm.IntVars)[1]->Value, 1);
    EXPECT_EQ((*fsm.IntVars)[2]->Value, 3);
    EXPECT_EQ(fsm.IntVars->size(), 3u);
    EXPECT_FALSE(fsm.BoolVars.has_value());
}

TEST(SavedRecords, CopyKeepsPathAndNamesAndFillsMissingEntries) {
    SavedFsm source;
    source.Name = "Quest";
    source.SceneObjectPath = "Elsewhere";
    source.ActiveStateName = "Round";
    source.IntVars = std::vector<std::optional<SavedFsmInt>>{SavedFsmInt("A", 5), SavedFsmInt("B", 6)};
    SavedFsm target;
    target.SceneObjectPath = "Mine";
    target.IntVars = std::vector<std::optional<SavedFsmInt>>{SavedFsmInt("Own", 1), std::nullopt};
    // Values are matched by position, not by name: "Own" keeps its name and takes 5 from "A". The
    // empty second slot has no name to keep and becomes a full copy of "B".
    target.Copy(&source);
    // A null source changes nothing, so the checks below still see the result of the first copy.
    target.Copy(nullptr);
    EXPECT_EQ(target.SceneObjectPath, "Mine");
    EXPECT_EQ(target.ActiveStateName, "Round");
    EXPECT_EQ((*target.IntVars)[0]->Name, "Own");
    EXPECT_EQ((*target.IntVars)[0]->Value, 5);
    EXPECT_EQ((*target.IntVars)[1]->Name, "B");
    EXPECT_FALSE(target.BoolVars.has_value());
}

// The global variables and the serializer's stored defaults are static and outlive a test. Both
// are therefore cleared before and after each one, and a fixed set of variables is added in
// between.
class GlobalVariablesSerializerTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        GlobalVariablesSerializer::ResetForTests();
        auto& g = FsmVariables::Globals();
        g.Clear();
        g.Add<Platform::FsmVarInt>("Round", 1);
        // Second among the ints, which is why the tests find it at index 1 of the saved list.
        g.Add<Platform::FsmVarInt>("Gold", 100);
        g.Add<Platform::FsmVarBool>("Tutorial", true);
        g.Add<Platform::FsmVarFloat>("Threat", 2.5f);
        g.Add<Platform::FsmVarString>("Party", "Start");
    }
    void TearDown() override {
        GlobalVariablesSerializer::ResetForTests();
        FsmVariables::Globals().Clear();
        RuntimeTest::TearDown();
    }
    FsmVariables& G() { return FsmVariables::Globals(); }
};

TEST_F(GlobalVariablesSerializerTest, SaveReturnsTheSameRecordUpdated) {
    GlobalVariablesSerializer serializer;
    auto first = serializer.Save();
    G().FindInt("Gold")->Value = 7;
    auto second = serializer.Save();
    // Save refills one cached record and returns the same pointer, so the record taken earlier
    // shows the new value too. A caller who needs a snapshot has to copy it.
    EXPECT_EQ(first, second);
    ASSERT_EQ(second->IntVars->size(), 2u);
    EXPECT_EQ((*second->IntVars)[1]->Value, 7);
    EXPECT_EQ((*second->StringVars)[0]->Value, "Start");
    EXPECT_EQ(second->Name, "");
}

TEST_F(GlobalVariablesSerializerTest, LoadSetsKnownVariablesAndLogsEachUnknownOne) {
    SavedFsm saved;
    saved.IntVars = std::vector<std::optional<SavedFsmInt>>{SavedFsmInt("Gold", 42), SavedFsmInt("Gone", 1)};
    saved.FloatVars = std::vector<std::optional<SavedFsmFloat>>{SavedFsmFloat("Threat", 9.0f)};
    GlobalVariablesSerializer serializer;
    _log.Clear();
    // "Gone" has no global variable and costs one error, yet the remaining values are still
    // applied.
    serializer.Load(std::make_shared<SavedFsm>(saved));
    EXPECT_EQ(G().FindInt("Gold")->Value, 42);
    EXPECT_EQ(G().FindFloat("Threat")->Value, 9.0f);
    EXPECT_EQ(_log.Errors(), std::vector<std::string>{"Globals Load Error: Unable to find global int variable: Gone"});
    EXPECT_EQ((*serializer.Save()->IntVars)[1]->Value, 42) << "the cached record follows the load";
    // A null record has to be accepted without a crash; nothing else is expected of it.
    serializer.Load(nullptr);
}

TEST_F(GlobalVariablesSerializerTest, DefaultsAreTheFirstValuesAndFloatsAreNotReset) {
    _log.Clear();
    // Nothing has been stored yet, so this logs one error instead of resetting.
    GlobalVariablesSerializer::RestoreGlobalDefaults();
    EXPECT_EQ(_log.Errors().size(), 1u);
    GlobalVariablesSerializer::StoreGlobalDefaults();
    G().FindInt("Round")->Value = 5;
    // A second store does not replace the first: Round was 1 then and is 5 now, and the restore
    // below brings back 1.
    GlobalVariablesSerializer::StoreGlobalDefaults();
    G().FindBool("Tutorial")->Value = false;
    G().FindString("Party")->Value = "Changed";
    G().FindFloat("Threat")->Value = 8.0f;
    GlobalVariablesSerializer::RestoreGlobalDefaults();
    EXPECT_EQ(G().FindInt("Round")->Value, 1);
    EXPECT_TRUE(G().FindBool("Tutorial")->Value);
    EXPECT_EQ(G().FindString("Party")->Value, "Start");
    // Floats are left out of the reset, so the changed 8 stays and the starting 2.5 does not
    // return.
    EXPECT_EQ(G().FindFloat("Threat")->Value, 8.0f);
}
