/*
 * Tests the path of a text from a translation table to the lines a label prints. Localization
 * merges CSV tables and looks keys up in the current language, CompositeFormat fills the numbered
 * inserts, and Label strips markup and fits the result to its box. Much of it is driven by tables
 * of cases, since the rules lie mostly in edge cases such as empty translations, broken format
 * strings and stray brackets. Bad input is expected to be reported through a result or an error
 * text.
 */
#include <gtest/gtest.h>

#include "platform/widgets/CompositeFormat.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Markup.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Localization.h"
#include "WidgetTestSupport.h"

using namespace Platform;

namespace {

class LocalizationTest : public WidgetTests::WidgetTest {};

TEST_F(LocalizationTest, MergesQuotedCsvAndLaterTablesOverride) {
    // The table mixes the CSV forms that must work: a CRLF line end, doubled quotes inside a
    // quoted field, a comma and a real line break inside quotes, and a backslash followed by n
    // that is turned into a line break.
    ASSERT_TRUE(Localization::LoadCSV("KEY,English,German\r\n"
                                      "UI_OK,OK,Gut\n"
                                      "UI_QUOTE,\"Say \"\"hi\"\", then go\",\"Sag \"\"hallo\"\"\"\n"
                                      "UI_LINES,\"two\nlines\",zwei\\nZeilen\n"
                                      "UI_KEEP,kept,behalten\n"));
    // The second table has no German column, so it can replace or add English texts only. UI_KEEP
    // is absent from it and keeps its earlier value.
    ASSERT_TRUE(Localization::LoadCSV("KEY,English\nUI_OK,Okay\nUI_NEW,new\n"));
    Localization::SetLanguage("English");
    EXPECT_EQ(Localization::Get("UI_OK"), "Okay");
    EXPECT_EQ(Localization::Get("UI_QUOTE"), "Say \"hi\", then go");
    EXPECT_EQ(Localization::Get("UI_LINES"), "two\nlines");
    EXPECT_EQ(Localization::Get("UI_KEEP"), "kept");
    EXPECT_EQ(Localization::Get("UI_NEW"), "new");
    Localization::SetLanguage("German");
    EXPECT_EQ(Localization::Get("UI_OK"), "Gut") << "the override touched only its own language";
    EXPECT_EQ(Localization::Get("UI_QUOTE"), "Sag \"hallo\"");
    EXPECT_EQ(Localization::Get("UI_LINES"), "zwei\nZeilen");
    // Languages are listed in the order in which they were first loaded, and a repeated one is not
    // listed twice.
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "German"}));
}

TEST_F(LocalizationTest, MissingKeysComeBackUnchanged) {
    ASSERT_TRUE(Localization::LoadCSV("KEY,English\nUI_OK,OK\n"));
    Localization::SetLanguage("English");
    // Texts that are not keys, such as a player's name, can go through Get without harm. Exists is
    // the way to tell the two apart.
    EXPECT_EQ(Localization::Get("Sir Hero"), "Sir Hero");
    EXPECT_FALSE(Localization::Exists("Sir Hero"));
    EXPECT_TRUE(Localization::Exists("UI_OK"));
    Localization::SetLanguage("");
    EXPECT_EQ(Localization::Get("UI_OK"), "UI_OK") << "no language: the key";
}

TEST_F(LocalizationTest, UntranslatedKeysShowTheFirstLanguageMerged) {
    // As at start-up: the English tables first, the chosen language's over them.
    ASSERT_TRUE(Localization::LoadCSV("KEY,English\nUI_OK,OK\nUI_ONLY_EN,Harbour\nUI_BLANK_DE,Blank\nUI_EMPTY,\n"));
    ASSERT_TRUE(Localization::LoadCSV("KEY,German\nUI_OK,Gut\nUI_BLANK_DE,\nUI_ONLY_DE,Nur\n"));
    struct Case {
        const char* language;
        const char* key;
        const char* expected;
    };
    // A blank German text counts as untranslated and falls back to English. UI_EMPTY is blank in
    // English too, and since the key is known the result is empty, not the key. An unknown
    // language such as Italian also shows English. The fallback goes one way only: a key known
    // just in German comes back as the key in English.
    const Case cases[] = {
        {"German", "UI_OK", "Gut"},
        {"German", "UI_ONLY_EN", "Harbour"},
        {"German", "UI_BLANK_DE", "Blank"},
        {"German", "UI_ONLY_DE", "Nur"},
        {"German", "UI_EMPTY", ""},
        {"German", "Sir Hero", "Sir Hero"},
        {"Italian", "UI_OK", "OK"},
        {"English", "UI_ONLY_DE", "UI_ONLY_DE"},
        {"English", "UI_EMPTY", ""},
    };
    for (const Case& c : cases) {
        Localization::SetLanguage(c.language);
        EXPECT_EQ(Localization::Get(c.key), c.expected) << c.language << " " << c.key;
    }
}

TEST_F(LocalizationTest, MalformedTablesAreRefusedWhole) {
    // In order: no content at all, a first column not called KEY, a header without a language, and
    // a quote that is never closed.
    for (const char* bad : {"", "NAME,English\nA,b\n", "KEY\nA\n", "KEY,English\nA,\"open\n"}) {
        std::string error;
        EXPECT_FALSE(Localization::LoadCSV(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    // Three of the refused tables hold a row for "A", yet none of it was merged before the error
    // was found.
    EXPECT_FALSE(Localization::Exists("A"));
}

TEST_F(LocalizationTest, LanguageChangeRelocalizesLabels) {
    ASSERT_TRUE(Localization::LoadCSV("KEY,English,French\nUI_YES,Yes,Oui\n"));
    Localization::SetLanguage("English");
    SceneObject* o = SceneObject::Create("Title", root);
    auto* label = o->AddComponent<Label>();
    auto* loc = o->AddComponent<Localize>();
    // Setting the key fills the label at once, without a step.
    loc->SetKey("UI_YES");
    EXPECT_EQ(label->Text(), "Yes");
    int notified = 0;
    // The event is shared by the whole program and the callback refers to a local counter, so the
    // callback has to be removed before the test returns.
    DelegateId id = Localization::OnLanguageChanged().Add([&] { ++notified; });
    Localization::SetLanguage("French");
    EXPECT_EQ(label->Text(), "Oui");
    Localization::SetLanguage("French");
    EXPECT_EQ(notified, 1) << "setting the same language again is no change";
    Localization::OnLanguageChanged().Remove(id);
}

// For a refused format the expected text is left empty and not compared; only the presence of an
// error message is checked.
struct FormatCase {
    const char* format;
    bool ok;
    const char* expected;
};
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << "format \"" << c.format << "\" " << (c.ok ? "gives \"" + std::string(c.expected) + "\"" : std::string("is refused"));
}

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, FormatsOrReportsTheError) {
    const FormatCase& c = GetParam();
    // There are five arguments, so valid indexes run from 0 to 4. Index 2 is empty on purpose, to
    // show that an empty insert is no error.
    FormatResult r = CompositeFormat(c.format, {"a", "bb", "", "d", "e"});
    EXPECT_EQ(r.ok, c.ok) << c.format;
    if (c.ok) EXPECT_EQ(r.text, c.expected);
    else EXPECT_FALSE(r.error.empty());
}

// A positive width pads on the left and a negative one on the right: "bb" in {1,4} becomes two
// spaces and "bb". Doubled braces print one brace, and a format such as P0 has no effect on text.
// Spaces are allowed after the index but not before it, so "{1 ,3}{0 }" gives " bb" and then "a",
// while "{ 0}" is refused.
INSTANTIATE_TEST_SUITE_P(Cases, FormatTest,
                         ::testing::Values(FormatCase{"{0}-{1}-{4}", true, "a-bb-e"}, FormatCase{"{2}|", true, "|"},
                                           FormatCase{"{{0}} {0}", true, "{0} a"}, FormatCase{"[{1,4}][{1,-4}]", true, "[  bb][bb  ]"},
                                           FormatCase{"{0:P0}", true, "a"}, FormatCase{"plain", true, "plain"},
                                           FormatCase{"{5}", false, ""}, FormatCase{"{0", false, ""}, FormatCase{"0}", false, ""},
                                           FormatCase{"{}", false, ""}, FormatCase{"{x}", false, ""}, FormatCase{"{-1}", false, ""},
                                           FormatCase{"{0,}", false, ""}, FormatCase{"{99999999}", false, ""},
                                           FormatCase{"{0:{1}}", false, ""}, FormatCase{"end {", false, ""},
                                           FormatCase{"{ 0}", false, ""}, FormatCase{"{1 ,3}{0 }", true, " bba"}));

// A small table must not be able to ask for gigabytes.
TEST(FormatLimits, AlignmentAndOutputAreCapped) {
    // One copy of this argument fits within the output limit and two copies, 80000 characters, do
    // not. That tests the limit through the arguments' length instead of through padding.
    const std::string big(40000, 'x');
    struct Case {
        std::string format;
        bool ok;
        size_t size;
    };
    // Both limits are inclusive. A width of 1000 passes in either direction and 1001 fails; a text
    // of exactly kMaxFormatOutput characters passes, and one more character from {0} fails.
    const Case cases[] = {
        {"{0,1000}", true, 1000},
        {"{0,-1000}", true, 1000},
        {"{0,1001}", false, 0},
        {"{0,999999}{0,999999}{0,999999}", false, 0},
        {"{1}", true, 40000},
        {"{1}{1}", false, 0},
        {std::string(kMaxFormatOutput, 'y'), true, kMaxFormatOutput},
        {std::string(kMaxFormatOutput, 'y') + "{0}", false, 0},
    };
    for (const auto& c : cases) {
        FormatResult r = CompositeFormat(c.format, {"a", big});
        // Only the start of the format is printed, as some of these run to tens of thousands of
        // characters.
        EXPECT_EQ(r.ok, c.ok) << c.format.substr(0, 30);
        if (c.ok) EXPECT_EQ(r.text.size(), c.size) << c.format.substr(0, 30);
        else EXPECT_NE(r.error.find("beyond"), std::string::npos) << r.error;
    }
}

TEST_F(LocalizationTest, FormatOfAKeyUsesItsText) {
    ASSERT_TRUE(Localization::LoadCSV("KEY,English\nUI_ROUND_X,Round {0} of {1}\nUI_BAD,Broken {3}\n"));
    Localization::SetLanguage("English");
    FormatResult ok = Localization::Format("UI_ROUND_X", {"2", "5"});
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.text, "Round 2 of 5");
    // The text asks for argument 3 and only one is given, so the failure of the formatting is
    // passed on to the caller.
    EXPECT_FALSE(Localization::Format("UI_BAD", {"x"}).ok);
}

// An insert that comes out empty leaves no doubled or trailing space behind; elsewhere the
// text's spaces stay as written.
TEST_F(LocalizationTest, AnEmptyInsertLeavesNoDoubledSpace) {
    // UI_PLACE has an insert in the middle and one at the end. UI_EDGE starts with an insert and
    // has a doubled space of its own.
    ASSERT_TRUE(Localization::LoadCSV("KEY,English\nUI_PLACE,Place {0} {1} here. {2}\nUI_EDGE,{0} {1}  x\n"));
    Localization::SetLanguage("English");
    struct Case {
        const char* key;
        std::vector<std::string> args;
        const char* text;
    };
    // Only one space goes with each empty insert. "Place {0} {1}" with an empty first argument
    // would have two spaces before "hounds" and keeps one. In the last case three spaces would
    // meet after "a"; one goes and the text's own two remain.
    const Case cases[] = {
        {"UI_PLACE", {"a", "hound", "Pick."}, "Place a hound here. Pick."},
        {"UI_PLACE", {"", "hounds", "Pick."}, "Place hounds here. Pick."},
        {"UI_PLACE", {"a", "hound", ""}, "Place a hound here."},
        {"UI_PLACE", {"", "", ""}, "Place here."},
        // At the start an empty insert keeps the space after it; a doubled space of the text stays.
        {"UI_EDGE", {"", "b"}, " b  x"},
        {"UI_EDGE", {"a", ""}, "a  x"},
    };
    for (const Case& c : cases) {
        FormatResult r = Localization::Format(c.key, c.args);
        ASSERT_TRUE(r.ok) << c.key;
        EXPECT_EQ(r.text, c.text) << c.key;
    }
}

class LabelTest : public WidgetTests::WidgetTest {
protected:
    Label* MakeLabel(int width, int height, LabelOverflow overflow) {
        auto* l = SceneObject::Create("Label", root)->AddComponent<Label>();
        // The sizes expected in the label tests all rest on these measures, so changing the font
        // size here changes the wrapping too.
        l->SetFontSize(20); // 10 pixels a character, 20 a line
        l->SetDimensions(width, height);
        l->SetOverflow(overflow);
        return l;
    }
};

struct MarkupCase {
    const char* text;
    const char* plain;
    size_t runs;
};
void PrintTo(const MarkupCase& c, std::ostream* os) { *os << "\"" << c.text << "\" prints \"" << c.plain << "\" in " << c.runs << " runs"; }

class MarkupTest : public LabelTest, public ::testing::WithParamInterface<MarkupCase> {};

TEST_P(MarkupTest, MarkupIsStrippedIntoColouredRuns) {
    // The box is wide enough for each case to stay on one line, so the runs of the first line are
    // the runs of the whole text.
    Label* l = MakeLabel(2000, 40, LabelOverflow::ClampContent);
    l->SetText(GetParam().text);
    EXPECT_EQ(l->ProcessedText(), GetParam().plain);
    ASSERT_EQ(l->Lines().size(), 1u);
    EXPECT_EQ(l->Lines()[0].runs.size(), GetParam().runs);
}

// [-] returns to the colour before it: in the third case C is black again and D has no colour,
// which makes four runs. Only six or eight digits form a colour, so [zz] and [ff00] print as they
// are. A [-] with nothing to end vanishes without starting a run. [[] prints one bracket and does
// not split the run it stands in.
INSTANTIATE_TEST_SUITE_P(Cases, MarkupTest,
                         ::testing::Values(MarkupCase{"plain", "plain", 1}, MarkupCase{"[ff0000]red[-] rest", "red rest", 2},
                                           MarkupCase{"[000000FF]A[808080FF]B[-]C[-]D", "ABCD", 4},
                                           MarkupCase{"[b]bold[/b]", "bold", 1}, MarkupCase{"[zz]x", "[zz]x", 1},
                                           MarkupCase{"[ff00]x", "[ff00]x", 1}, MarkupCase{"a[-]b", "ab", 1},
                                           MarkupCase{"[[]ff0000]x", "[ff0000]x", 1}, MarkupCase{"[00ff00]a[[]b[-]", "a[b", 1},
                                           MarkupCase{"[[][[]]", "[[]", 1}));

// Escaped text prints exactly as it was given, whatever brackets it holds.
TEST_F(LabelTest, EscapedTextPrintsAsGiven) {
    Label* l = MakeLabel(4000, 40, LabelOverflow::ClampContent);
    // The samples include text that looks like valid markup, text that is already escaped and lone
    // brackets. Each must survive both the label and StripMarkup.
    for (const char* typed : {"[ff0000]Red[-]", "[b]x[/b]", "[[]", "a [ b ] c", "[-][-]", "[url=http://x]y[/url]", "plain", "", "[", "]["}) {
        l->SetText(EscapeMarkup(typed));
        EXPECT_EQ(l->ProcessedText(), typed) << typed;
        EXPECT_EQ(Label::StripMarkup(EscapeMarkup(typed)), typed) << typed;
    }
}

TEST_F(LabelTest, RunColoursAreTheMarkupColours) {
    Label* l = MakeLabel(2000, 40, LabelOverflow::ClampContent);
    l->SetText("[ff000080]r[-]w");
    const auto& runs = l->Lines()[0].runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].marked);
    // The last two digits are the alpha: hexadecimal 80 is 128, so it is 128 / 255, or about 0.5.
    EXPECT_EQ(runs[0].color, Color(1, 0, 0, 128.0f / 255.0f));
    // Text outside the markup is not marked, which sets it apart from text given a colour.
    EXPECT_FALSE(runs[1].marked);
}

TEST_F(LabelTest, OverflowModes) {
    Label* grow = MakeLabel(100, 20, LabelOverflow::ResizeFreely);
    grow->SetText("abcdefghijkl");
    // Twelve characters at 10 pixels need 120, so the width grows past the given 100 and the text
    // is not wrapped.
    EXPECT_EQ(grow->Width(), 120);
    EXPECT_EQ(grow->Height(), 20);

    Label* tall = MakeLabel(80, 20, LabelOverflow::ResizeHeight);
    tall->SetText("aaaa bbbb cccc");
    // The line holds 80 / 10 = 8 characters and "aaaa bbbb" has 9, so each word gets its own line.
    // The space at the break is dropped, and the height grows to 3 * 20 = 60.
    EXPECT_EQ(tall->ProcessedText(), "aaaa\nbbbb\ncccc");
    EXPECT_EQ(tall->Height(), 60);

    Label* clamp = MakeLabel(80, 40, LabelOverflow::ClampContent);
    clamp->SetText("aaaa bbbb cccc");
    // The box has room for 40 / 20 = 2 lines, so the third word is cut.
    EXPECT_EQ(clamp->ProcessedText(), "aaaa\nbbbb");

    Label* shrink = MakeLabel(80, 40, LabelOverflow::ShrinkContent);
    shrink->SetText("aaaa bbbb cccc");
    // Two lines are possible once "aaaa bbbb" fits in 80 pixels. At size 17 its 9 characters take
    // 9 * 8.5 = 76.5, and at 18 they would take 81.
    EXPECT_EQ(shrink->FinalFontSize(), 17) << "the largest size at which two lines fit";
    EXPECT_LE(shrink->PrintedSize().y, 40.0f);
    // Shrinking leaves the configured size alone; only the final size differs.
    EXPECT_EQ(shrink->FontSize(), 20);

    Label* word = MakeLabel(50, 200, LabelOverflow::ResizeHeight);
    word->SetText("abcdefghij");
    EXPECT_EQ(word->ProcessedText(), "abcde\nfghij") << "a word wider than the line breaks";
}

TEST_F(LabelTest, EmptyTextKeepsTheMinimumWidthAndOneLine) {
    Label* l = MakeLabel(100, 60, LabelOverflow::ResizeFreely);
    // A text is set first, so the empty one has to shrink a label that already had content.
    l->SetText("x");
    l->SetText("");
    EXPECT_EQ(l->Width(), l->MinWidth());
    // An empty text still counts as one line, so the height falls from 60 to 20 and not to 0.
    EXPECT_EQ(l->Height(), 20);
}

} // namespace
