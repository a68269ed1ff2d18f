/*
 * Checks spelling suggestions: NearestName picks the listed name closest to a mistyped one, or an
 * empty string when none is close enough, and DidYouMean wraps that pick in text to append to a
 * message.
 */
#include "platform/system/NearestName.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

TEST(NearestNameTest, SuggestsOnlyANameCloseEnoughToBeASlip) {
    const std::vector<std::string> names{"Waiting", "Reveal", "Platform.Actions.Wait", "QRN.KX.Actions.SpawnRandomGroups", "Count"};
    struct Case {
        const char* name;
        const char* nearest; // "" for none
    };
    // "Wating" lacks a letter, "Revael" swaps two and "waiting" differs in case only; a differing
    // or absent namespace does not hide a matching last part.
    const Case cases[] = {
        {"Wating", "Waiting"},
        {"waiting", "Waiting"},
        {"Revael", "Reveal"},
        {"QRN.KX.Actions.SpawnRandomGroup", "QRN.KX.Actions.SpawnRandomGroups"},
        {"QRN.KX.Actions.Wait", "Platform.Actions.Wait"}, // another namespace
        {"Wait", "Platform.Actions.Wait"},                // none at all
        {"Cout", "Count"},
        {"Victory", ""},
        {"X", ""},
        {"Count", ""}, // itself is no suggestion
    };
    for (const Case& c : cases) EXPECT_EQ(NearestName(c.name, names), c.nearest) << c.name;
    EXPECT_EQ(DidYouMean("Wating", names), " (did you mean \"Waiting\"?)");
    EXPECT_EQ(DidYouMean("Victory", names), "");
    EXPECT_EQ(NearestName("A", {}), "");
}

} // namespace
} // namespace Platform
