/*
 * Checks the global variables that all machines share: declaring them from JSON, changing them,
 * resetting them and reporting faulty declarations. LoadText writes the text to a temporary
 * directory and loads it as a resource. The live values and the start values are two separate
 * sets, and a reset copies from the second into the first. The sets are static, so they outlast a
 * test unless they are cleared.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "FsmTestSupport.h"
#include "platform/assets/resources/Resources.h"
#include "platform/fsm/FsmGlobals.h"

using namespace Platform;

namespace {

class FsmGlobalsTest : public FsmTest::FsmRuntimeTest {
protected:
    void TearDown() override {
        // Without this the next test would begin with this one's globals, and its check that
        // nothing is declared yet would fail.
        FsmGlobals::Clear();
        FsmRuntimeTest::TearDown();
    }
    bool LoadText(const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load reads it.
        std::ofstream(_dir.Path() / "Globals.json") << text;
        Resources resources(_dir.Path());
        return FsmGlobals::Load(resources, "Globals");
    }
    TestSupport::TempDir _dir;
};

TEST_F(FsmGlobalsTest, TheDeclarationMakesTheSetWithItsStartValues) {
    EXPECT_FALSE(FsmGlobals::IsDeclared());
    ASSERT_TRUE(LoadText(R"({"globals": [{"name": "Round", "type": "int", "value": 1},
        {"name": "PartyName", "type": "string", "value": "Crew"}, {"name": "Threat", "type": "float", "value": 2.5},
        {"name": "IsTutorial", "type": "bool"}, {"name": "Marks", "type": "array", "elementType": "int", "value": [4]}]})"));
    EXPECT_TRUE(FsmGlobals::IsDeclared());
    FsmVariables& g = FsmGlobals::Variables();
    EXPECT_EQ(&g, &FsmVariables::Globals());
    ASSERT_EQ(g.Count(), 5u);
    EXPECT_EQ(g.All()[0]->Name(), "Round"); // declaration order
    EXPECT_EQ(g.FindInt("Round")->Value, 1);
    EXPECT_EQ(g.FindString("PartyName")->Value, "Crew");
    EXPECT_FLOAT_EQ(g.FindFloat("Threat")->Value, 2.5f);
    EXPECT_FALSE(g.FindBool("IsTutorial")->Value);

    // Start values stay what was declared while the live values change, and a reset brings them
    // back into the same variables.
    FsmVarInt* round = g.FindInt("Round");
    round->Value = 7;
    g.FindString("PartyName")->Value = "Others";
    // Emptying the live array must not touch the declared one, so the start values need their own
    // copy of the elements.
    g.FindArray("Marks")->Values.clear();
    ASSERT_NE(FsmGlobals::StartValueAs<FsmVarInt>("Round"), nullptr);
    EXPECT_EQ(FsmGlobals::StartValueAs<FsmVarInt>("Round")->Value, 1);
    EXPECT_EQ(FsmGlobals::StartValueAs<FsmVarBool>("Round"), nullptr); // other kind
    EXPECT_EQ(FsmGlobals::StartValue("Nope"), nullptr);
    EXPECT_EQ(FsmGlobals::StartValues().Count(), 5u);
    FsmGlobals::ResetToStartValues();
    EXPECT_EQ(g.FindInt("Round"), round);
    EXPECT_EQ(round->Value, 1);
    EXPECT_EQ(g.FindString("PartyName")->Value, "Crew");
    EXPECT_EQ(g.FindArray("Marks")->Values.size(), 1u);
}

TEST_F(FsmGlobalsTest, FaultyDeclarationsAreReported) {
    struct Case {
        const char* text;
        const char* expected;
        size_t declared; // globals made from the good entries
    };
    // Loading goes on past a bad entry. A duplicate keeps the first "Round", an unknown type skips
    // only that entry so "Fame" is still made, and a bad value still leaves the variable declared;
    // each gives a count of 1.
    const Case cases[] = {
        {R"({"globals": [{"name": "Round", "type": "int"}, {"name": "Round", "type": "int"}]})", R"(Globals variable "Round": defined twice)", 1},
        {R"({"globals": [{"name": "Round", "type": "number"}, {"name": "Fame", "type": "int"}]})", R"(variable "Round": unknown variable type "number")", 1},
        {R"({"globals": [{"name": "Round", "type": "int", "value": "x"}]})", R"(variable "Round": expected an integer)", 1},
        {R"({"globals": [{"type": "int"}]})", R"(a variable needs a "name" and a "type")", 0},
        {R"({"variables": []})", R"(Globals: no "globals" list)", 0},
        {R"([])", "the global variables declaration must be a JSON object", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing per case keeps the count and the log from carrying over.
        FsmGlobals::Clear();
        _log.Clear();
        // The result is false even when some globals were made, so a caller cannot take it to mean
        // that the set is empty.
        EXPECT_FALSE(LoadText(c.text));
        EXPECT_TRUE(_log.Contains(c.expected)) << (_log.Errors().empty() ? "" : _log.Errors()[0]);
        EXPECT_EQ(FsmGlobals::Variables().Count(), c.declared);
    }
    _log.Clear();
    Resources none(_dir.Path() / "none");
    EXPECT_FALSE(FsmGlobals::Load(none, "Globals"));
    EXPECT_TRUE(_log.Contains("the global variables declaration is missing: Globals"));
    // Neither the rejected "[]" of the last case nor the missing file marks the set as declared.
    EXPECT_FALSE(FsmGlobals::IsDeclared());
}

} // namespace
