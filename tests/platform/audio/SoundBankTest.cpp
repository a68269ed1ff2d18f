/*
 * Loads and reads the bank Banks/Mixed from the runtime's resources and checks what gets
 * registered with the audio system, what is just listed, and what is logged. Loading leaves out a
 * missing clip, and a group or playlist that ends up with none, while reading lists the declared
 * names, unusable ones included, and registers nothing. A bank that is missing or malformed makes
 * both calls return false with the same error text.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/SoundBank.h"

using namespace Platform;

namespace {

class SoundBankTest : public AudioTest {};

TEST_F(SoundBankTest, GroupsAndPlaylistsKeepTheClipsThatLoad) {
    auto& log = _log;
    std::string error;
    ASSERT_TRUE(LoadSoundBank(Audio(), Rt().GetResources(), "Banks/Mixed", error)) << error;

    const SoundGroupConfig* tap = Audio().FindGroup("Tap");
    // The pointer is used right below, so a null has to end the test here; EXPECT would carry on
    // and dereference it.
    ASSERT_NE(tap, nullptr);
    ASSERT_EQ(tap->variations.size(), 1u) << "the missing clip is left out";
    EXPECT_EQ(tap->variations[0].name, "Click");
    EXPECT_FLOAT_EQ(tap->volume, 0.5f);
    EXPECT_FALSE(tap->variations[0].loop);
    ASSERT_NE(Audio().FindGroup("Hum"), nullptr);
    EXPECT_TRUE(Audio().FindGroup("Hum")->variations[0].loop);
    EXPECT_FALSE(Audio().HasSoundGroup("Ghost")) << "a group without a clip is not added";

    const PlaylistConfig* theme = Audio().FindPlaylist("Theme");
    ASSERT_NE(theme, nullptr);
    ASSERT_EQ(theme->songs.size(), 1u);
    EXPECT_TRUE(theme->songs[0].loop);
    EXPECT_FALSE(Audio().HasPlaylist("Empty"));

    EXPECT_TRUE(log.Contains("Sounds/NotThere"));
    EXPECT_TRUE(log.Contains("Sound group Ghost of Banks/Mixed has no clip"));
    EXPECT_TRUE(log.Contains("Playlist Empty of Banks/Mixed has no song"));

    // What the bank declared plays through the output.
    ASSERT_TRUE(Audio().PlaySound("Tap"));
    Step(1);
    EXPECT_EQ(Out().Plays("Click").size(), 1u);
}

TEST_F(SoundBankTest, ReadingListsNamesWithoutLoading) {
    SoundBankEntries entries;
    std::string error;
    ASSERT_TRUE(ReadSoundBank(Rt().GetResources(), "Banks/Mixed", entries, error)) << error;
    EXPECT_EQ(entries.groups, (std::vector<std::string>{"Tap", "Hum", "Ghost"}));
    EXPECT_EQ(entries.playlists, (std::vector<std::string>{"Theme", "Empty"}));
    // Tap and Hum both load with a clip, yet this list names one path that exists, so a path used
    // by several entries is listed once.
    EXPECT_EQ(entries.clips, (std::vector<std::string>{"Sounds/Click", "Sounds/NotThere"}));
    EXPECT_FALSE(Audio().HasSoundGroup("Tap"));
}

TEST_F(SoundBankTest, ABankThatIsMissingOrMalformedIsRefused) {
    struct Case {
        const char* path;
        const char* error;
    } cases[] = {
        {"Banks/Nowhere", "sound bank is missing: Banks/Nowhere"},
        {"Banks/NotAList", "sound bank Banks/NotAList: \"groups\" is not a list"},
    };
    for (const Case& c : cases) {
        std::string error;
        SoundBankEntries entries;
        // Loading and reading get the same path in turn, so neither may accept a bank the other
        // refuses.
        EXPECT_FALSE(LoadSoundBank(Audio(), Rt().GetResources(), c.path, error)) << c.path;
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(ReadSoundBank(Rt().GetResources(), c.path, entries, error)) << c.path;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
