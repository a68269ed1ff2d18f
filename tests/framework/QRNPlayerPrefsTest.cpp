/*
 * Checks the preference wrapper against the platform's own store. The fixture empties that store
 * before each test, so no value carries over from one to the next. Some tests write through one
 * side and read through the other, which shows what is really stored.
 */
#include <gtest/gtest.h>

#include "framework/QRNPlayerPrefs.h"
#include "platform/system/PlayerPrefs.h"
#include "support/TestRuntime.h"

using QRN::Common::QRNPlayerPrefs;

namespace {
class QRNPlayerPrefsTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Platform::PlayerPrefs::DeleteAll();
    }
};
} // namespace

// An empty key is refused with one logged error. The getters are given the defaults 7, d and true,
// which differ from the refusal values 0, empty text and false, so a getter that merely fell back
// on its default would fail.
TEST_F(QRNPlayerPrefsTest, EmptyKeyIsRefusedByEveryWriterAndReader) {
    struct Case {
        const char* name;
        std::function<bool()> refusedAnswer; // true when the operation answered its refusal value
    };
    const Case cases[] = {
        {"SetInt", [] { return !QRNPlayerPrefs::SetInt("", 4); }},
        {"GetInt", [] { return QRNPlayerPrefs::GetInt("", 7) == 0; }},
        {"SetString", [] { return !QRNPlayerPrefs::SetString("", "x"); }},
        {"GetString", [] { return QRNPlayerPrefs::GetString("", "d").empty(); }},
        {"SetBool", [] { return !QRNPlayerPrefs::SetBool("", true); }},
        {"GetBool", [] { return !QRNPlayerPrefs::GetBool("", true); }},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the count of one error belongs to that case alone.
        _log.Clear();
        EXPECT_TRUE(c.refusedAnswer()) << c.name;
        ASSERT_EQ(_log.Errors().size(), 1u) << c.name;
        EXPECT_EQ(_log.Errors()[0], "Key cannot be null/empty") << c.name;
    }
    // Asked of the platform store directly: none of the three setters above may have left an entry
    // behind.
    EXPECT_FALSE(Platform::PlayerPrefs::HasKey(""));
}

TEST_F(QRNPlayerPrefsTest, HasKeyAndDeleteKeyIgnoreEmptyKeysSilently) {
    _log.Clear();
    EXPECT_FALSE(QRNPlayerPrefs::HasKey(""));
    QRNPlayerPrefs::DeleteKey("");
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(QRNPlayerPrefsTest, ValuesRoundTripAndBoolsAreOneOrZero) {
    EXPECT_TRUE(QRNPlayerPrefs::SetInt("PREF_A", 5));
    EXPECT_EQ(QRNPlayerPrefs::GetInt("PREF_A", 0), 5);
    EXPECT_TRUE(QRNPlayerPrefs::SetString("PREF_LANGUAGE", "de"));
    EXPECT_EQ(QRNPlayerPrefs::GetString("PREF_LANGUAGE", "en"), "de");
    EXPECT_EQ(QRNPlayerPrefs::GetString("PREF_MISSING", "en"), "en");
    EXPECT_TRUE(QRNPlayerPrefs::SetBool("PREF_MUSIC", false));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("PREF_MUSIC", -1), 0);
    EXPECT_FALSE(QRNPlayerPrefs::GetBool("PREF_MUSIC", true));
    QRNPlayerPrefs::SetBool("PREF_SOUNDFX", true);
    EXPECT_EQ(Platform::PlayerPrefs::GetInt("PREF_SOUNDFX", -1), 1);
    EXPECT_TRUE(QRNPlayerPrefs::HasKey("PREF_SOUNDFX"));
    QRNPlayerPrefs::DeleteKey("PREF_SOUNDFX");
    EXPECT_FALSE(QRNPlayerPrefs::HasKey("PREF_SOUNDFX"));
}

TEST_F(QRNPlayerPrefsTest, GetBoolIsTrueOnlyForOne) {
    // SetBool stores only 1 or 0, so the 2 goes straight into the platform store. A stored 2 reads
    // as false although the default is true; the default counts only for a key that is absent.
    Platform::PlayerPrefs::SetInt("PREF_TWO", 2);
    EXPECT_FALSE(QRNPlayerPrefs::GetBool("PREF_TWO", true));
    EXPECT_TRUE(QRNPlayerPrefs::GetBool("PREF_ABSENT", true));
    EXPECT_FALSE(QRNPlayerPrefs::GetBool("PREF_ABSENT", false));
}
