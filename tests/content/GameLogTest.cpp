// The game logs: their lines, escaping of free text, what a broken line costs, groups and files.

#include <gtest/gtest.h>

#include "content/GameTestSupport.h"
#include "content/KX_SaveLoader.h"
#include "content/MasterMessageCache.h"
#include "platform/system/FileSystem.h"
#include "ui/KX_LocalizationPacket.h"

using namespace GameTests;

namespace {

// Follows game messages through MasterMessageCache in both directions. A key or a packet becomes
// one bracketed line, waits until a flush writes it to the open stream, and is later loaded from
// the file, rendered in the current language and filed under its group number. Tests that plant a
// file by hand create its folder first; the others leave that to OpenLogStream. Reading is
// tolerant line by line, but a file over the size cap is refused whole.
class GameLogTest : public GameTest {
protected:
    void SetUp() override {
        // Has to run first: booting clears the text table, so texts loaded before it would be
        // lost.
        GameTest::SetUp();
        UseTexts("KEY,English,German\n"
                 "UI_TODO,To do,Zu tun\n"
                 "UI_GOLD,Gain {0} credits,{0} Credits erhalten\n"
                 "UI_SAY,{0} says: {1},{0} sagt: {1}\n"
                 "UI_LITERAL,Keep {0} as is,Bleibt {0}\n"
                 "UI_SIX,{0}{1}{2}{3}{4}{5},x\n"
                 "HERO_KAEL_NAME,Kael,Kael-de\n");
        _path = (DataDir() / "logs" / "LogA.txt").string();
    }
    std::string _path;
};

} // namespace

TEST_F(GameLogTest, LinesAreWrittenAsTheFormatSays) {
    // The fields are group, key and insert count. The 9 leaves no trace in the line.
    EXPECT_EQ(MasterMessageCache::CompressKey("UI_TODO", 3, 9), "[3|UI_TODO|0]\n");
    EXPECT_EQ(MasterMessageCache::CompressKey("", 3, 0), "");
    KX_LocalizationPacket gold("UI_GOLD", LocalizationFilterType::GoldAmount);
    gold.Inserts[0].GoldAmount.SetConstant(12);
    gold.ResolveArguments();
    // The count 1 is followed by four fields for the insert: 6, the value 12, an empty field and
    // the extra 0. The packet's own copy, checked next, has -1 in place of the group.
    EXPECT_EQ(MasterMessageCache::CompressMessage(&gold, 3, 0), "[3|UI_GOLD|1|6|12||0]\n");
    EXPECT_EQ(gold.CompressedValue, "[-1|UI_GOLD|1|6|12||0]\n");
    EXPECT_EQ(MasterMessageCache::CompressMessage(nullptr, 3, 0), "");
    // The reader accepts at most 5 inserts, so the writer gives an empty line rather than one that
    // could not be loaded.
    KX_LocalizationPacket six("UI_SIX", LocalizationFilterType::RawText);
    EXPECT_EQ(MasterMessageCache::CompressMessage(&six, 3, 0), "") << "a line could not carry six inserts";
}

TEST_F(GameLogTest, FreeTextWithDelimitersAndLineBreaksReadsBackWhole) {
    // Holds the characters that have a meaning in a log line (delimiter, closing bracket,
    // backslash, line breaks), so each must be escaped on writing and restored on reading.
    const std::string party = "Red | Blue]\\ \"and\"\nfriends\r";
    KX_LocalizationPacket say("UI_SAY", LocalizationFilterType::RawText);
    say.Inserts[0].RawText = party;
    say.Inserts[1].RawText = "hi";
    say.ResolveArguments();
    MasterMessageCache log;
    ASSERT_TRUE(log.OpenLogStream(_path, false));
    log.AddMessage(say, 1, 0);
    log.AddMessage("UI_TODO", 2, 0);
    ASSERT_TRUE(log.FlushLogStream());
    log.CloseLogStream();
    auto text = Platform::FileSystem::ReadText(_path).value();
    // Two messages, two breaks. An unescaped break from the party name would make three and split
    // its message into two broken lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << "one line per message";

    ASSERT_TRUE(log.Load(_path));
    ASSERT_NE(log.GetMessages(1), nullptr);
    EXPECT_EQ(log.GetMessages(1)->at(0), party + " says: hi");
    EXPECT_EQ(log.GetMessages(2)->at(0), "To do");
}

TEST_F(GameLogTest, ABrokenLineIsSkippedAndTheRestIsRead) {
    // Each entry breaks one rule of the format. The count runs from 0 to 5, the extra from 0 to
    // 255, and an insert needs all four fields: `[3|UI_GOLD|1|6|12]` stops after two.
    const std::vector<std::pair<const char*, std::string>> broken = {
        {"empty line", ""},
        {"no opening bracket", "3|UI_TODO|0]"},
        {"no closing bracket", "[3|UI_TODO|0"},
        {"missing delimiter", "[3|UI_TODO]"},
        {"group not a number", "[x|UI_TODO|0]"},
        {"count not a number", "[3|UI_TODO|one]"},
        {"count above 5", "[3|UI_TODO|6]"},
        {"negative count", "[3|UI_TODO|-1]"},
        {"insert missing", "[3|UI_GOLD|1|6|12]"},
        {"insert value not a number", "[3|UI_GOLD|1|6|twelve||0]"},
        {"extra above 255", "[3|UI_GOLD|1|6|12||256]"},
        {"extra negative", "[3|UI_GOLD|1|6|12||-1]"},
    };
    // A good line before and another after the broken ones, so the count of 2 below proves that
    // reading goes on past every skip.
    std::string file = "[1|UI_TODO|0]\n";
    for (const auto& [name, line] : broken) {
        std::string error;
        EXPECT_FALSE(MasterMessageCache::DecompressMessage(line, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        file += line + "\n";
    }
    file += "[5|UI_GOLD|1|6|12||0]trailing text is ignored\n";
    std::filesystem::create_directories(std::filesystem::path(_path).parent_path());
    ASSERT_TRUE(Platform::FileSystem::WriteText(_path, file));
    MasterMessageCache log;
    _log.Clear();
    // False here means that something was skipped, not that nothing was loaded: both good lines
    // are in the cache. Each broken line, the empty one included, costs exactly one error.
    EXPECT_FALSE(log.Load(_path)) << "the skips are reported";
    EXPECT_EQ(_log.Errors().size(), broken.size());
    EXPECT_EQ(log.GetAllMessageCount(), 2);
    EXPECT_EQ(log.GetMessages(5)->at(0), "Gain 12 credits");
}

TEST_F(GameLogTest, ALogBeyondTheCapIsRefusedBeforeItIsRead) {
    std::filesystem::create_directories(std::filesystem::path(_path).parent_path());
    ASSERT_TRUE(Platform::FileSystem::WriteText(_path, "[1|UI_TODO|0]\n"));
    // Sparse: the size is what the reader looks at first, so nothing of it is read.
    std::filesystem::resize_file(_path, MasterMessageCache::kMaxLogFileBytes + 1);
    MasterMessageCache log;
    _log.Clear();
    EXPECT_FALSE(log.Load(_path));
    // Zero although the file begins with a valid line: unlike a broken line, the size check
    // rejects everything.
    EXPECT_EQ(log.GetAllMessageCount(), 0);
    EXPECT_TRUE(_log.Contains("larger than " + std::to_string(MasterMessageCache::kMaxLogFileBytes) + " bytes"));
    EXPECT_TRUE(_log.Contains("Game log " + _path)) << "the message names the file";

    // `[1|UI_TODO|0]` is 13 characters and its line break makes 14. The same cache then loads it,
    // so a refusal leaves no lasting state.
    std::filesystem::resize_file(_path, 14); // back to its one line
    EXPECT_TRUE(log.Load(_path));
    EXPECT_EQ(log.GetAllMessageCount(), 1);
}

TEST_F(GameLogTest, ReloadRendersTheFileInTheNewLanguage) {
    KX_GameData::GlobalVariables()->ResetAll(2);
    NewGame(2);
    KX_LocalizationPacket hero("UI_SAY", LocalizationFilterType::PlayerIndex);
    // Stored as a seat number, not as a name, so a reload can look the hero up again and show
    // Kael-de.
    hero.Inserts[0].PlayerIndex.SetConstant(0);
    hero.Inserts[1].Filter = LocalizationFilterType::EnemyGroup; // rendered once, in English
    hero.ResolveArguments();
    MasterMessageCache log;
    ASSERT_TRUE(log.OpenLogStream(_path, false));
    log.AddMessage(hero, 2, 0);
    // Added after a message of group 2, so the order of arrival differs from the sorted order
    // checked below.
    log.AddMessage("UI_TODO", 1, 0);
    log.AddMessage("UI_LITERAL", 2, 0);
    EXPECT_EQ(log.GetMessages(2)->at(0), "Kael says: (Enemy Group)");
    Platform::Localization::SetLanguage("German");
    // No flush comes before this, so Reload itself must get the waiting lines into the file before
    // reading it, and it leaves the stream open for further messages.
    ASSERT_TRUE(log.Reload(_path));
    EXPECT_TRUE(log.IsStreamOpen());
    ASSERT_EQ(log.GetAllMessages().begin()->first, 1) << "groups stay sorted";
    EXPECT_EQ(log.GetMessages(1)->at(0), "Zu tun");
    EXPECT_EQ(log.GetMessages(2)->at(0), "Kael-de sagt: (Enemy Group)");
    EXPECT_EQ(log.GetMessages(2)->at(1), "Bleibt {0}") << "a key-only message is not formatted";
}

TEST_F(GameLogTest, GroupsCountsAndClearing) {
    MasterMessageCache log;
    for (int index : {2, 1, 2, 3, 4, 6}) log.AddMessage("UI_TODO", index, 0);
    EXPECT_EQ(log.GetMessageCount(2), 2);
    // Both ends are included: two messages in group 2 and one each in 3 and 4 make 4.
    EXPECT_EQ(log.GetMessageCount(2, 4), 4);
    EXPECT_EQ(log.GetAllMessageCount(), 6);
    // Clears group 3 and the groups above it. Of six messages, the one in group 1 and the two in
    // group 2 remain. Group 3 itself stays as an empty list, not as null.
    log.Clear(3);
    ASSERT_NE(log.GetMessages(3), nullptr);
    EXPECT_TRUE(log.GetMessages(3)->empty());
    EXPECT_EQ(log.GetAllMessageCount(), 3);
    // No stream is open here. Either return value is accepted, as long as success is not claimed
    // with lines still waiting.
    EXPECT_FALSE(log.FlushLogStream() && log.PendingLineCount() != 0);
    EXPECT_EQ(log.PendingLineCount(), 0u) << "lines flushed without a file are lost";
}

TEST_F(GameLogTest, OpeningTruncatesOrAppends) {
    MasterMessageCache log;
    ASSERT_TRUE(log.OpenLogStream(_path, false));
    log.AddMessage("UI_TODO", 1, 0);
    log.FlushLogStream();
    _log.Clear();
    // Refused while the first stream is open, so a caller must close before opening again, even
    // for the same path.
    EXPECT_FALSE(log.OpenLogStream(_path, true));
    EXPECT_TRUE(_log.Contains("Cannot open stream while another stream is currently open"));
    log.CloseLogStream();
    ASSERT_TRUE(log.OpenLogStream(_path, true));
    log.AddMessage("UI_TODO", 2, 0);
    log.FlushLogStream();
    log.CloseLogStream();
    EXPECT_EQ(Platform::FileSystem::ReadText(_path).value(), "[1|UI_TODO|0]\n[2|UI_TODO|0]\n");
    // Opening without append empties the file at once, before any message is added.
    ASSERT_TRUE(log.OpenLogStream(_path, false));
    log.CloseLogStream();
    EXPECT_EQ(Platform::FileSystem::ReadText(_path).value(), "");
}

TEST_F(GameLogTest, ALogWhoseLastLineWasCutGetsItsLineBreakBeforeTheNextLine) {
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"[1|UI_TODO|0]\n[2|UI_TO", "[1|UI_TODO|0]\n[2|UI_TO\n[3|UI_TODO|0]\n"}, // cut mid-line
        {"[1|UI_TODO|0]\n", "[1|UI_TODO|0]\n[3|UI_TODO|0]\n"},                  // whole: nothing added
        {"", "[3|UI_TODO|0]\n"},                                                // empty
    };
    std::filesystem::create_directories(std::filesystem::path(_path).parent_path());
    for (const Case& c : cases) {
        ASSERT_TRUE(Platform::FileSystem::WriteText(_path, c.before));
        MasterMessageCache log;
        // Appending first completes a last line that lacks its break. Otherwise the file would
        // hold `[2|UI_TO[3|UI_TODO|0]` as one line, and the new message would be lost together
        // with the cut one.
        ASSERT_TRUE(log.OpenLogStream(_path, true));
        log.AddMessage("UI_TODO", 3, 0);
        ASSERT_TRUE(log.FlushLogStream());
        log.CloseLogStream();
        EXPECT_EQ(Platform::FileSystem::ReadText(_path).value(), c.after) << c.before;
        // The result is not checked because it varies by case: false when the cut line is skipped,
        // true for the others.
        log.Load(_path); // the cut line itself is skipped with a message
        ASSERT_NE(log.GetMessages(3), nullptr) << c.before << ": the new line reads back on its own";
    }
}
