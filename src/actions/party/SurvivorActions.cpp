/*
 * Carries out the survivor actions of the scripts by working on positions in the game's survivor
 * list. The two drawing actions turn their paired fields into a Criteria, collect the matching
 * indices with Matching and pick from that pool at random. The other two go the opposite way, from
 * an index to a survivor through SurvivorAt. A missing list, a bad index or an empty pool does not
 * stop the script, since each OnEnter still reaches Finish.
 */
#include "actions/party/SurvivorActions.h"

#include <algorithm>
#include <optional>

#include "actions/ActionSupport.h"
#include "content/KX_GameData.h"
#include "engine/KX_Survivor.h"
#include "framework/QRNTools.h"

namespace QRN::KX::Actions {

namespace {

// A criterion that applies, with the value it asks for; no value when it does not apply.
struct Criteria {
    // An empty optional means "do not test", which differs from a stored false: false demands a
    // survivor that is not available.
    std::optional<bool> availability;
    std::optional<bool> heroAssociated;

    bool Matches(const KX_Survivor* survivor) const {
        // A null entry fails even when no criterion applies, so Matching never returns the index
        // of an empty list slot.
        if (!survivor) return false;
        if (availability && survivor->Available() != *availability) return false;
        if (heroAssociated && survivor->HasHeroAssociated() != *heroAssociated) return false;
        return true;
    }
};

std::optional<bool> If(bool applies, const Platform::FsmBool& value) { return applies ? std::optional<bool>(value.Value()) : std::nullopt; }

// The indices of the survivors that match, in list order.
std::vector<int> Matching(const KX_GameData::SurvivorList& survivors, const Criteria& criteria) {
    std::vector<int> out;
    for (size_t i = 0; i < survivors.size(); ++i)
        if (criteria.Matches(survivors[i].get())) out.push_back(static_cast<int>(i));
    return out;
}

// Returns null for a missing list, an unset index, an index out of range or an empty slot, so
// callers need a single null test. The list keeps ownership of the survivor.
KX_Survivor* SurvivorAt(const Platform::FsmInt& index) {
    KX_GameData::SurvivorList* survivors = KX_GameData::Survivors();
    if (!survivors || index.IsNone()) return nullptr;
    const int i = index.Value();
    if (i < 0 || i >= static_cast<int>(survivors->size())) return nullptr;
    return (*survivors)[static_cast<size_t>(i)].get();
}

} // namespace

void GetRandomSurvivor::OnEnter() {
    if (KX_GameData::SurvivorList* survivors = KX_GameData::Survivors()) {
        const Criteria criteria{If(AvailabilityMatters.Value(), Availability), If(HeroAssociatedMatters.Value(), HeroAssociated)};
        const std::vector<int> matching = Matching(*survivors, criteria);
        // An empty pool must be caught before the draw, because there is no element to pick; -1
        // then tells the script that nobody matched.
        SetIfSet(SurvivorIndex, matching.empty() ? -1 : Common::QRNTools::GetRandomElement(matching));
    }
    Finish();
}

// Works in two passes. With three slots and only survivors 2 and 5 matching everything, the first
// pass may give 5, 2, -1. The second pass then tries to replace the -1 with a survivor who meets
// just the required criteria.
void GetMultipleSurvivors::OnEnter() {
    const KX_GameData::SurvivorList empty;
    const KX_GameData::SurvivorList* list = KX_GameData::Survivors();
    const KX_GameData::SurvivorList& survivors = list ? *list : empty;

    const Criteria all{If(AvailabilityMatters.Value(), Availability), If(HeroAssociatedMatters.Value(), HeroAssociated)};
    std::vector<int> pool = Matching(survivors, all);
    // Taken before the loop, because each draw shrinks the pool.
    const size_t matched = pool.size();
    std::vector<int> chosen;
    for (Platform::FsmInt& slot : SurvivorIndexes) {
        const int index = pool.empty() ? -1 : Common::QRNTools::GetRandomElementAndRemove(pool);
        slot.SetValue(index);
        chosen.push_back(index);
    }
    if (matched >= SurvivorIndexes.size()) {
        Finish();
        return;
    }

    // A required flag counts only when its criterion matters at all; otherwise it is ignored.
    const bool availabilityRequired = AvailabilityMatters.Value() && AvailabilityRequired.Value();
    const bool heroRequired = HeroAssociatedMatters.Value() && HeroAssociatedRequired.Value();
    // With both criteria required the second pass would search with the same conditions as the
    // first, so the empty slots keep their -1.
    if (availabilityRequired && heroRequired) {
        Finish();
        return;
    }
    // Only the required criterion still counts; a survivor already chosen is not drawn again.
    const Criteria required{If(availabilityRequired, Availability), If(heroRequired, HeroAssociated)};
    pool = Matching(survivors, required);
    std::erase_if(pool, [&chosen](int index) { return std::find(chosen.begin(), chosen.end(), index) != chosen.end(); });
    for (size_t i = 0; i < SurvivorIndexes.size(); ++i) {
        // Slots filled in the first pass keep their survivor; chosen runs parallel to
        // SurvivorIndexes, so position i means the same slot in both.
        if (chosen[i] != -1) continue;
        SurvivorIndexes[i].SetValue(pool.empty() ? -1 : Common::QRNTools::GetRandomElementAndRemove(pool));
    }
    Finish();
}

void SetSurvivorAvailability::OnEnter() {
    if (KX_Survivor* survivor = SurvivorAt(SurvivorIndex)) survivor->SetAvailable(Availability.Value());
    Finish();
}

// Rejects only a set, negative index. An unset index or one beyond the list passes here and is
// caught by SurvivorAt on entering.
std::string SetSurvivorAvailability::Validate() {
    if (!SurvivorIndex.IsNone() && SurvivorIndex.Value() < 0) return kInvalidIndex;
    return {};
}

void GetSurvivorDialogue::OnEnter() {
    const KX_Survivor* survivor = SurvivorAt(SurvivorIndex);
    // An unset index becomes -1, so the range test below turns it away together with negative
    // values.
    const int entry = DialogueIndex.IsNone() ? -1 : DialogueIndex.Value();
    if (survivor && survivor->Model() && entry >= 0 && entry < static_cast<int>(survivor->Model()->Entries.size()))
        SetIfSet(DialogueResultKey, survivor->GetDialogueKey(entry));
    Finish();
}

} // namespace QRN::KX::Actions
