// A whole mission played by script twice from the same seed: the same draws, the same enemy cards,
// the same mission log.

#include <gtest/gtest.h>

#include "content/KX_SaveLoader.h"
#include "engine/MissionScript.h"
#include "engine/MissionTestSupport.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Random.h"
#include "support/ScriptedRandom.h"

using namespace MissionTests;

namespace {

// Plays a ten-round mission through PlayMission and keeps its result, the random draws and the
// mission log as one Run, so that whole runs can be compared. Between runs the runtime is
// restarted, which leaves nothing of the earlier mission to lean on. The same seed must give equal
// runs, a different seed different draws.
class MissionReplayTest : public MissionTest {
protected:
    struct Run {
        MissionScripts::PlayResult result;
        std::vector<std::string> draws;
        std::string log;
    };

    Run PlayOnce(uint32_t seed) {
        Place(3);
        _minor.Level = KX_PerilModel::PerilLevel::MINOR;
        _major.Level = KX_PerilModel::PerilLevel::MAJOR;
        _deadly.Level = KX_PerilModel::PerilLevel::DEADLY;
        OwnPerils({&_minor, &_major, &_deadly});
        const MissionScripts::EnemySide side = MissionScripts::AddEnemySide(_mission);
        // Seeded after the board, perils and enemies are in place, so draws made while placing
        // them neither shift the sequence nor enter the recording, which starts on the next line.
        Platform::Random::InitState(seed);
        TestSupport::RecordingRandom recording;
        Run run;
        run.result = MissionScripts::PlayMission(Rt(), _controller, _mission, side, 10);
        for (const auto& call : recording.Calls()) run.draws.push_back(call.ToString());
        run.log = Platform::FileSystem::ReadText(KX_SaveLoader::GetLogFilePath(0, true, false)).value_or("");
        return run;
    }

    // Members rather than locals of PlayOnce, because OwnPerils takes their addresses and the
    // mission works with them while it is played.
    TestPeril _minor{9201}, _major{9202}, _deadly{9203};
};

TEST_F(MissionReplayTest, ASeededMissionReplaysDrawForDraw) {
    const Run first = PlayOnce(20261227);
    ASSERT_TRUE(first.result.finished) << "stopped after " << first.result.frames << " frames in round " << Globals().Round();
    EXPECT_EQ(first.result.roundsPlayed, 10);
    EXPECT_EQ(first.result.heroActivations, 10 * 4) << "three heroes, one of them with the extra activation each round";
    // Six groups with one card a round make 60 cards in ten rounds.
    EXPECT_EQ(first.result.cards.size(), 10u * 6u) << "every group activates once a round";
    EXPECT_GE(first.result.peril, 20) << "peril grew every round";
    EXPECT_EQ(first.result.perilLevelsTriggered, 3) << "a minor, a major and a deadly peril";
    EXPECT_FALSE(_log.Contains("peril")) << "no peril failed to start";
    // A line such as "[1|1|0]" has seven characters and a line break, so 16 characters cover the
    // first two lines.
    EXPECT_EQ(first.log.substr(0, 16), "[1|1|0]\n[2|2|0]\n");
    auto saved = KX_GameData::ReadFromDisk(0, false);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->IsMidGameSave, 1) << "saved at the end of every round";

    RestartAndBoot();
    KX_Database::SetCurrent(_db);
    // Place destroys the mission and controller it still finds set; after the restart these
    // pointers are stale, so they must be cleared before the next PlayOnce.
    _mission = nullptr;
    _controller = nullptr;
    const Run second = PlayOnce(20261227);
    ASSERT_TRUE(second.result.finished);
    EXPECT_EQ(second.draws, first.draws);
    EXPECT_EQ(second.result.cards, first.result.cards);
    EXPECT_EQ(second.log, first.log);
    EXPECT_EQ(second.result.peril, first.result.peril);

    RestartAndBoot();
    KX_Database::SetCurrent(_db);
    _mission = nullptr;
    _controller = nullptr;
    const Run other = PlayOnce(7);
    EXPECT_NE(other.draws, first.draws) << "another seed plays another mission";
}

} // namespace
