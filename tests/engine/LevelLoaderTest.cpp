// The scene flow's ways out: to the title screen (a second transition asked for meanwhile is
// ignored), the end of a campaign that returns the slot to its backup, and the return from a
// mission whose pending task never appears.

#include <gtest/gtest.h>

#include <filesystem>

#include "content/KX_SaveLoader.h"
#include "engine/EngineRegistration.h"
#include "engine/KX_LevelLoader.h"
#include "frontend/WorldMapRig.h"
#include "platform/system/FileSystem.h"

using namespace WorldMapTests;

namespace {

// Starts a scene transition through the loader's static calls, steps the runtime until the loader
// is idle or a given condition holds, then reads the current scene, the log and the save files on
// disk. SetUp registers the engine types and creates the loader object before any test runs, so
// the static calls have a component to run their sequences on.
class LevelLoaderTest : public WorldMapTest {
protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        RegisterEngineTypes();
        Platform::SceneObject::Create("Loader")->AddComponent<KX_LevelLoader>();
        BuildMap(2);
    }
    bool RunTransition() { return Rt().StepUntil([] { return !KX_LevelLoader::IsLoading(); }, 3000); }
    // A file that cannot be read gives "<missing>" instead of throwing, so comparing it with a
    // real save shows a difference.
    static std::string Read(const std::string& path) { return Platform::FileSystem::ReadText(path).value_or("<missing>"); }
};

} // namespace

TEST_F(LevelLoaderTest, WorldMapToTitleScreenSavesAndASecondTransitionMeanwhileIsIgnored) {
    KX_LevelLoader::WorldmapToTitlescreen();
    EXPECT_TRUE(KX_LevelLoader::IsLoading());
    // Emptied here so that the message looked for below can come from the second call alone.
    _log.Clear();
    KX_LevelLoader::WorldMapToGame(Mission(3001));
    EXPECT_TRUE(_log.Contains("A scene transition is running; WorldMapToGame is ignored"));
    ASSERT_TRUE(RunTransition());
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen);
    EXPECT_TRUE(QRN::Common::LevelLoader::IsSceneLoaded(KX_LevelLoader::kTitlescreenScene));
    EXPECT_FALSE(QRN::Common::LevelLoader::IsSceneLoaded(KX_LevelLoader::kEmptyScene)) << "the ignored move placed nothing";
    EXPECT_TRUE(KX_SaveLoader::SaveExists(0, false)) << "the world map was saved before it was left";
}

TEST_F(LevelLoaderTest, TheEndOfACampaignReturnsTheSlotToItsBackupEvenWhenACopyFails) {
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    ASSERT_TRUE(KX_GameData::Save(true, true, true));
    // Changed after the backup was written, so a save made on the way out differs from it; equal
    // files at the end show that the backup was copied back.
    KX_GameData::GlobalVariables()->SetPartyGold(999);
    // One file that its backup cannot be copied over: a folder with a file in its place.
    const std::filesystem::path blocked = KX_SaveLoader::GetLogFilePath(0, false, false);
    std::filesystem::remove(blocked);
    // The file had to go first, since a folder cannot be created over it; the file put inside next
    // keeps the folder from being removed as an empty one.
    std::filesystem::create_directories(blocked);
    ASSERT_TRUE(Platform::FileSystem::WriteText((blocked / "keep").string(), "x"));

    KX_LevelLoader::GameToTitlescreenGameOver(_game->Campaign, true, -1);
    ASSERT_TRUE(RunTransition());
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::Titlescreen) << "the flow reaches the title screen";
    EXPECT_EQ(Read(KX_SaveLoader::GetFilePath(0, false)), Read(KX_SaveLoader::GetFilePath(0, true)))
        << "the mid-game save of the way out is overwritten by the backup";
    EXPECT_EQ(Read(KX_SaveLoader::GetLogFilePath(0, true, false)), Read(KX_SaveLoader::GetLogFilePath(0, true, true)));
    EXPECT_TRUE(_log.Contains("Unable to restore " + KX_SaveLoader::GetLogFilePath(0, false, false)));
}

TEST_F(LevelLoaderTest, AReturnWhosePendingTaskNeverAppearsGivesUpFinishesTheMissionAndSavesTheBackup) {
    KX_LevelLoader::SetCurrentScene(Scene::Game);
    // The task list is emptied below, so a search for this id finds nothing.
    _game->CampaignData->PendingTaskId = 4002;
    _game->CampaignData->Tasks = std::vector<SerializedTask>{};
    _tasks->TaskCurrentlySpawning = 1; // a spawn that never ends
    KX_LevelLoader::GameToWorldmap(Mission(3001), true);
    const double start = Platform::Time::TimeSinceStart();
    // The scene counts as the world map before the return is over, so waiting for IsLoading to end
    // would skip the stretch checked next.
    ASSERT_TRUE(Rt().StepUntil([] { return KX_LevelLoader::CurrentScene() == Scene::WorldMap; }, 3000));
    Step(60);
    EXPECT_FALSE(KX_SaveLoader::SaveExists(0, true)) << "still waiting for the spawn";
    EXPECT_TRUE(KX_LevelLoader::IsLoading()) << "and no other transition may begin meanwhile";
    ASSERT_TRUE(Rt().StepUntil([] { return KX_SaveLoader::SaveExists(0, true); }, 1500));
    // The clock started before the scene change, so this is a lower bound that includes the way to
    // the map.
    EXPECT_GE(Platform::Time::TimeSinceStart() - start, KX_LevelLoader::kPendingTaskWaitSeconds);
    EXPECT_FALSE(KX_LevelLoader::IsLoading()) << "the return ends with its backup";
    EXPECT_TRUE(_log.Contains("The pending task 4002 is not on the world map"));
    EXPECT_EQ(KX_LevelLoader::CurrentScene(), Scene::WorldMap);
    EXPECT_EQ(_campaign->CompletedMissionIds, (std::vector<int>{3001}));
}
