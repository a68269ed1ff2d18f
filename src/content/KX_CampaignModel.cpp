// A campaign's perils, fame scales, cutscenes and languages.

#include <algorithm>
#include <cctype>
#include <string>

#include "content/KX_CampaignModel.h"

namespace QRN::KX {

bool KX_CampaignModel::Contains(const KX_PerilModel* peril) const {
    // A null peril is refused before the search, so a null entry in the list can never count as a
    // match.
    if (!peril) return false;
    // The search compares addresses, not ids, so a second object with the same id is not found.
    return std::find(Perils.begin(), Perils.end(), peril) != Perils.end();
}

Fame KX_CampaignModel::GetFameTitle(int fameValue) const {
    const FameThresholds& t = CampaignFameThresholds;
    // The steps are tested from the bottom up, so the thresholds must rise in order. Reaching a
    // threshold earns its title: with Noteworthy 10 and Impressive 20, fame 9 is Insignificant, 10
    // is Noteworthy and 20 is Impressive. The Insignificant threshold is not read.
    if (fameValue < t.Noteworthy) return Fame::Insignificant;
    if (fameValue < t.Impressive) return Fame::Noteworthy;
    if (fameValue < t.Celebrated) return Fame::Impressive;
    if (fameValue < t.Heroic) return Fame::Celebrated;
    if (fameValue < t.Legendary) return Fame::Heroic;
    return Fame::Legendary;
}

Fame KX_CampaignModel::GetFameTier(int fameValue) const {
    const FameTiers& t = RaidFameTiers;
    if (fameValue < t.Silver) return Fame::Bronze;
    if (fameValue < t.Gold) return Fame::Silver;
    if (fameValue < t.Platinum) return Fame::Gold;
    return Fame::Platinum;
}

int KX_CampaignModel::GetFameFromRaidTier(Fame tier) const {
    switch (tier) {
    case Fame::Bronze: return RaidFameTiers.Bronze;
    case Fame::Silver: return RaidFameTiers.Silver;
    case Fame::Gold: return RaidFameTiers.Gold;
    // Platinum lands here, and so does any title from the campaign scale, such as Heroic.
    default: return RaidFameTiers.Platinum;
    }
}

CutsceneModel* KX_CampaignModel::GetCutscene(int id) const {
    // Victory is tried first, then defeat, then the extras, and the first match wins. Null
    // cutscenes are skipped.
    if (CutsceneVictory && CutsceneVictory->Id() == id) return CutsceneVictory;
    if (CutsceneDefeat && CutsceneDefeat->Id() == id) return CutsceneDefeat;
    for (CutsceneModel* c : CutsceneExtras)
        if (c && c->Id() == id) return c;
    return nullptr;
}

bool KX_CampaignModel::IsLanguageTextSupported(const std::string& languageCode) const {
    std::string lower = languageCode;
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return IsLanguageSupported(SupportedLanguage, lower.c_str());
}

bool KX_CampaignModel::IsLanguageSupported(const LanguageSupport& s, const char* code) {
    if (!code) return false;
    const std::string c = code;
    // English has no flag and is supported by every campaign. The other codes must match exactly
    // in lower case, so "fr-fr" gives false.
    if (c == "en") return true;
    if (c == "es") return s.Spanish;
    if (c == "fr") return s.French;
    if (c == "de") return s.German;
    if (c == "it") return s.Italian;
    if (c == "pt") return s.Portuguese;
    if (c == "pl") return s.Polish;
    if (c == "ja") return s.Japanese;
    if (c == "zh") return s.Chinese;
    if (c == "cz") return s.Czech;
    return false;
}

} // namespace QRN::KX
