/*
 * Maps a Fame value to its text key, colour, following tier or tier name through stateless
 * switches. Campaign titles appear only in the key switch, while the medal tiers run through all
 * of them, so a new tier needs a case in each. Values without a case get a neutral default.
 */
#include "engine/FameHelper.h"

namespace QRN::KX {

std::string FameHelper::GetKey(Fame fame) {
    switch (fame) {
    case Fame::Insignificant: return "FAME_INSIGNIFICANT";
    case Fame::Noteworthy: return "FAME_NOTEWORTHY";
    case Fame::Impressive: return "FAME_IMPRESSIVE";
    case Fame::Celebrated: return "FAME_CELEBRATED";
    case Fame::Heroic: return "FAME_HEROIC";
    case Fame::Legendary: return "FAME_LEGENDARY";
    case Fame::Bronze: return "UI_BRONZE";
    case Fame::Silver: return "UI_SILVER";
    case Fame::Gold: return "UI_GOLD";
    case Fame::Platinum: return "UI_PLATINUM";
    default: return "";
    }
}

Platform::Color FameHelper::GetColor(Fame fame) {
    switch (fame) {
    // The first three tiers use 256ths: bronze is 150, 90 and 56 over 256.
    case Fame::Bronze: return {0.5859375f, 0.3515625f, 0.21875f, 1.0f};
    case Fame::Silver: return {0.65625f, 0.65625f, 0.65625f, 1.0f};
    case Fame::Gold: return {0.78515625f, 0.53515625f, 0.0625f, 1.0f};
    case Fame::Platinum: return {0.9f, 0.88f, 0.88f, 1.0f};
    default: return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

Fame FameHelper::GetNextFameTier(Fame fame) {
    switch (fame) {
    case Fame::Bronze: return Fame::Silver;
    case Fame::Silver: return Fame::Gold;
    case Fame::Gold: return Fame::Platinum;
    // Platinum lands here along with the campaign titles, so None alone does not tell the top tier
    // from a non-tier.
    default: return Fame::None;
    }
}

std::string FameHelper::GetTierName(Fame fame) {
    switch (fame) {
    case Fame::Bronze: return "Bronze";
    case Fame::Silver: return "Silver";
    case Fame::Gold: return "Gold";
    case Fame::Platinum: return "Platinum";
    default: return "";
    }
}

} // namespace QRN::KX
