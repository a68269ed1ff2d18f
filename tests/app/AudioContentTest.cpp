// The bundled sounds as the booted app has them: every group a cue or the content names and every
// playlist of the scene flow resolves to clips that exist, and a cue reaches the output.

#include "app/BootedAppTest.h"
#include "content/KX_Database.h"
#include "framework/CutsceneModel.h"
#include "framework/AudioController.h"
#include "ingame/KX_AudioExtension.h"
#include "platform/audio/AudioSystem.h"

namespace AppTests {
namespace {

// The sound groups the game's cues play.
const char* const kCueGroups[] = {
    "ButtonMaster", "Dialog", "Dialog02", "SoftButton", "NewRound", "NewRound02", "TrackerBeamON", "TrackerBeamOFF", "TileRezzing",
    "InfoDrawerOpen", "InfoDrawerClose", "Slide", "DoorsOpen", "Medkit04", "Add02", "Remove02", "SelectProduct02", "SelectProduct",
    "CollectionMeter", "DefeatEnemy", "ConfirmPurchase", "Armory", "HeroWound04", "HeroDefeat05", "Retreat01", "Marching01",
    "CrateSound", "tk9q_04", "DoorInteract", "NewRound01", "Credits", "SwishSimple03", "Cell door 5130", "DropMenu", "Deselect",
    "DefeatEnemy01", "SpinningGear", "SpinningGearReverse", "SwishSimple01", "MissionComplete02", "MissionComplete03",
    "GalaxyZoomIn", "Slide2", "ReticleLoop"};
// The playlists the scene flow switches to.
const char* const kPlaylists[] = {"ThemeMusic", "KessanWarRoomMusic", "CutsceneMusic", "ArmoryMusic", "GalaxyMusic", "MissionMusic"};

class AudioContentTest : public BootedAppTest {
protected:
    Platform::AudioSystem& Audio() { return _services->Audio(); }
};

TEST_F(AudioContentTest, EveryNamedGroupAndPlaylistHasClips) {
    for (const char* name : kCueGroups) {
        const Platform::SoundGroupConfig* group = Audio().FindGroup(name);
        ASSERT_NE(group, nullptr) << name;
        ASSERT_FALSE(group->variations.empty()) << name;
        for (const auto& v : group->variations) {
            ASSERT_NE(v.clip, nullptr) << name;
            EXPECT_GT(v.clip->length, 0.0) << name;
        }
    }
    for (const char* name : kPlaylists) {
        const Platform::PlaylistConfig* playlist = Audio().FindPlaylist(name);
        ASSERT_NE(playlist, nullptr) << name;
        ASSERT_FALSE(playlist->songs.empty()) << name;
        for (const auto& song : playlist->songs) EXPECT_GT(song.clip ? song.clip->length : 0.0, 1.0) << name;
    }
    // Each cutscene's music is a song of the cutscene playlist.
    const Platform::PlaylistConfig* cutscenes = Audio().FindPlaylist("CutsceneMusic");
    ASSERT_NE(cutscenes, nullptr);
    auto db = KX_Database::Current();
    ASSERT_NE(db, nullptr);
    const std::vector<CutsceneModel*> all = db->All<CutsceneModel>("Cutscene");
    ASSERT_FALSE(all.empty());
    for (const CutsceneModel* cutscene : all) {
        const bool found = std::any_of(cutscenes->songs.begin(), cutscenes->songs.end(),
                                       [&](const Platform::PlaylistSong& s) { return s.clip && s.clip->name == cutscene->AudioClipName; });
        EXPECT_TRUE(found) << cutscene->AudioClipName;
    }
    EXPECT_TRUE(Faults().empty()) << Faults().front();
}

TEST_F(AudioContentTest, ACuePlaysItsClipThroughTheOutput) {
    Platform::RecordingAudioOutput* out = Audio().Recording();
    ASSERT_NE(out, nullptr);
    out->Clear();
    KX_AudioExtension::PlayDefeatEnemy();
    KX_AudioExtension::PlayTerminalInteract();
    Step(1);
    EXPECT_EQ(out->Plays("DefeatEnemy").size(), 1u);
    EXPECT_EQ(out->Plays("tk9q_04").size(), 1u);
    EXPECT_TRUE(Faults().empty()) << Faults().front();
}

} // namespace
} // namespace AppTests
