// Text keys, colours and the next tier of fame titles and raid medal tiers.

#include <gtest/gtest.h>

#include "engine/FameHelper.h"

using QRN::KX::Fame;
using QRN::KX::FameHelper;

// One table drives three independent lookups. The medal tiers form a chain, Bronze to Silver to
// Gold to Platinum, that ends in None, while the fame titles have no next tier. The values cast
// from 11 and -1 must give the same answers as None.
TEST(FameHelper, KeysColoursAndNextTiers) {
    const Platform::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    struct Case {
        Fame fame;
        const char* key;
        Platform::Color color;
        Fame next;
    };
    // The bronze, silver and gold channels are whole 256ths, for example 150/256 = 0.5859375 for
    // the red of bronze; platinum is given in plain decimals.
    const Case cases[] = {
        {Fame::None, "", white, Fame::None},
        {Fame::Insignificant, "FAME_INSIGNIFICANT", white, Fame::None},
        {Fame::Noteworthy, "FAME_NOTEWORTHY", white, Fame::None},
        {Fame::Impressive, "FAME_IMPRESSIVE", white, Fame::None},
        {Fame::Celebrated, "FAME_CELEBRATED", white, Fame::None},
        {Fame::Heroic, "FAME_HEROIC", white, Fame::None},
        {Fame::Legendary, "FAME_LEGENDARY", white, Fame::None},
        {Fame::Bronze, "UI_BRONZE", {0.5859375f, 0.3515625f, 0.21875f, 1.0f}, Fame::Silver},
        {Fame::Silver, "UI_SILVER", {0.65625f, 0.65625f, 0.65625f, 1.0f}, Fame::Gold},
        {Fame::Gold, "UI_GOLD", {0.78515625f, 0.53515625f, 0.0625f, 1.0f}, Fame::Platinum},
        {Fame::Platinum, "UI_PLATINUM", {0.9f, 0.88f, 0.88f, 1.0f}, Fame::None},
        {static_cast<Fame>(11), "", white, Fame::None},
        {static_cast<Fame>(-1), "", white, Fame::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fame));
        EXPECT_EQ(FameHelper::GetKey(c.fame), c.key);
        const Platform::Color color = FameHelper::GetColor(c.fame);
        EXPECT_FLOAT_EQ(color.r, c.color.r);
        EXPECT_FLOAT_EQ(color.g, c.color.g);
        EXPECT_FLOAT_EQ(color.b, c.color.b);
        // Alpha is compared with a literal one, so the alpha in the table is not what is tested.
        EXPECT_FLOAT_EQ(color.a, 1.0f);
        EXPECT_EQ(FameHelper::GetNextFameTier(c.fame), c.next);
    }
}
