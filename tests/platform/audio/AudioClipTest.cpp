/*
 * Checks what is learned about a sound file without playing it: length, channels and sample rate.
 * WAV variants are built in memory from one good file, then passed both to ParseWavHeader as bytes
 * and to the clip loader as files, and the two must agree. The remaining tests load a fixture clip
 * and refuse a false Ogg file.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/assets/resources/Resources.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/system/FileSystem.h"

using namespace Platform;

namespace {

std::vector<uint8_t> WithChunkBeforeData(std::vector<uint8_t> wav, const std::string& id, size_t size) {
    // Inserts a chunk right after "WAVE" + fmt (36 bytes in), padded to an even size.
    std::vector<uint8_t> chunk(id.begin(), id.end());
    // The size is written lowest byte first, as RIFF wants: 5 becomes 05 00 00 00. It is the size
    // without padding, so a reader must skip the extra byte on its own.
    for (int i = 0; i < 4; ++i) chunk.push_back(static_cast<uint8_t>(size >> (8 * i)));
    // An odd size gets one more byte: 5 takes up 6. A parser that skips just 5 would look for the
    // data chunk one byte too early.
    chunk.resize(chunk.size() + size + (size & 1), 0);
    // 36 is the 12-byte RIFF header plus a 24-byte format chunk, so the new chunk falls between
    // format and data.
    wav.insert(wav.begin() + 36, chunk.begin(), chunk.end());
    return wav;
}

TEST(WavHeaderTest, LengthsAndMalformedFiles) {
    std::vector<uint8_t> good = MakeSilentWav(8000, 2, 4000); // 0.5 s
    // The format chunk's content runs from byte 20 to 36, so a cut at 30 lands inside it.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 30);
    // Keeps the 44 header bytes and 3200 bytes of samples. At 4 bytes per stereo frame that is 800
    // frames, or 0.1 s at 8000 Hz, although the header still announces 0.5 s.
    std::vector<uint8_t> cutData(good.begin(), good.begin() + 44 + 3200);
    std::vector<uint8_t> notRiff = good;
    notRiff[0] = 'X';
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
        double length;
        std::string error;
    } cases[] = {
        {"plain", good, true, 0.5, ""},
        {"an odd-sized chunk before the data", WithChunkBeforeData(good, "LIST", 5), true, 0.5, ""},
        {"data cut short counts what is there", cutData, true, 0.1, ""},
        {"not RIFF", notRiff, false, 0, "not a RIFF/WAVE file"},
        {"truncated format", truncated, false, 0, "truncated format chunk"},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12), false, 0, "no format chunk"},
        {"empty", {}, false, 0, "not a RIFF/WAVE file"},
    };
    // The same answers from the bytes and from a clip file of them, whose samples the loader never reads.
    TestSupport::TempDir dir;
    Resources resources(dir.Path());
    RegisterAudioClipLoader(resources);
    TestSupport::LogCapture log;
    int index = 0;
    for (const auto& c : cases) {
        WavInfo info;
        std::string error;
        EXPECT_EQ(ParseWavHeader(c.bytes, info, error), c.ok) << c.what;
        // A name of its own per case, since Resources caches by path. It also tells the messages
        // apart in a log that is not cleared between cases.
        const std::string name = "clip" + std::to_string(index++);
        ASSERT_TRUE(FileSystem::WriteBytes(dir.Path() / (name + ".wav"), c.bytes));
        auto clip = resources.Load<AudioClip>(name);
        EXPECT_EQ(clip != nullptr, c.ok) << c.what << " (file)";
        if (c.ok) {
            EXPECT_NEAR(info.length, c.length, 1e-9) << c.what;
            EXPECT_EQ(info.channels, 2) << c.what;
            EXPECT_EQ(info.sampleRate, 8000) << c.what;
            // A null clip has already been reported above; going on would dereference it.
            if (!clip) continue;
            EXPECT_NEAR(clip->length, c.length, 1e-9) << c.what << " (file)";
            EXPECT_EQ(clip->channels, 2) << c.what << " (file)";
            EXPECT_EQ(clip->sampleRate, 8000) << c.what << " (file)";
        } else {
            EXPECT_EQ(error, c.error) << c.what;
            EXPECT_TRUE(log.Contains(name + " (" + c.error + ")")) << c.what << " (file)";
        }
    }
}

TEST_F(AudioTest, ClipsLoadFromResourcesWithTheirLength) {
    auto clip = Rt().GetResources().Load<AudioClip>("Sounds/Click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Click");
    EXPECT_NEAR(clip->length, 0.25, 1e-9);
    EXPECT_EQ(clip->sampleRate, 8000);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_FALSE(clip->file.empty());
}

TEST_F(AudioTest, UnreadableOggIsReportedNotLoaded) {
    TestSupport::TempDir dir;
    auto file = dir.Path() / "Broken.ogg";
    // Begins with the Ogg page mark but has no valid stream after it, so the mark alone must not
    // be enough to accept the file.
    ASSERT_TRUE(FileSystem::WriteText(file, "OggS but not really"));
    Resources resources(dir.Path());
    RegisterAudioClipLoader(resources);
    _log.Clear();
    EXPECT_EQ(resources.Load<AudioClip>("Broken"), nullptr);
    EXPECT_TRUE(_log.Contains("not a readable Ogg Vorbis file"));
}

} // namespace
