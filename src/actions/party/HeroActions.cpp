/*
 * Party heroes are read and changed by seat, a position in the player list that may hold no player
 * or a player without a hero. Actions on one seat or all share PerformOnPlayerBase::OnEnter, which
 * picks the players, passes each to the subclass's PerformAction and then finishes. Lookups by
 * model turn it into a seat with SeatOf, and SeatWithHero turns a seat back into a player whose
 * hero can be used without another null test. The random draws take their range from the script
 * variables' player count, not from the list's size.
 */
#include "actions/party/HeroActions.h"

#include "actions/ActionSupport.h"
#include "content/KX_GameData.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Hero.h"
#include "engine/KX_Player.h"
#include "ingame/KX_UI_Game.h"
#include "platform/system/Random.h"

namespace QRN::KX::Actions {

namespace {

// This number can differ from the size of the player list, so seats counted with it go through
// SeatWithHero before they are used; without the script variables it is 0.
int GlobalPlayerCount() {
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    return globals ? globals->PlayerCount() : 0;
}

// The player of a seat with a hero; null for an empty seat or one outside the list.
KX_Player* SeatWithHero(int seat) {
    KX_GameData::PlayerList* players = KX_GameData::Players();
    // Callers pass SeatOf's -1 straight in, so the range test must come before the index is cast
    // to size_t.
    if (!players || seat < 0 || seat >= static_cast<int>(players->size())) return nullptr;
    KX_Player* player = (*players)[static_cast<size_t>(seat)].get();
    return player && player->Hero ? player : nullptr;
}

// The first seat whose hero is of the model; -1 for none.
int SeatOf(const KX_HeroModel* model) {
    KX_GameData::PlayerList* players = KX_GameData::Players();
    if (!players) return -1;
    for (size_t i = 0; i < players->size(); ++i) {
        const KX_Player* player = (*players)[i].get();
        // Models are compared by address; with the same model in seats 1 and 3, the answer is 1.
        if (player && player->Hero && player->Hero->Model() == model) return static_cast<int>(i);
    }
    return -1;
}

} // namespace

// ---- one seat or all ----

void PerformOnPlayerBase::OnReset() {
    AllHeroes.SetConstant(true);
    HeroIndex.SetConstant(0);
}

void PerformOnPlayerBase::OnEnter() {
    KX_GameData::PlayerList* players = KX_GameData::Players();
    if (!players) {
        Finish();
        return;
    }
    if (AllHeroes.Value()) {
        // A copy: a defeat may end the mission and change the party's list under the walk.
        const KX_GameData::PlayerList seats = *players;
        for (const auto& player : seats)
            if (player) PerformAction(*player);
    } else if (!HeroIndex.IsNone()) {
        const int seat = HeroIndex.Value();
        if (seat >= 0 && seat < static_cast<int>(players->size())) {
            // The local shared pointer keeps the player alive through PerformAction, even if the
            // party's list drops it meanwhile.
            if (std::shared_ptr<KX_Player> player = (*players)[static_cast<size_t>(seat)]) PerformAction(*player);
        }
    }
    Finish();
}

void DefeatHero::PerformAction(KX_Player& player) {
    if (player.Hero) player.Hero->Defeat();
}

void HealHero::PerformAction(KX_Player& player) {
    if (player.Hero) player.Hero->Heal();
}

void GiveExtraActivation::OnReset() {
    PerformOnPlayerBase::OnReset();
    ExtraActivationsCount.SetConstant(1);
}

std::string GiveExtraActivation::Validate() {
    // A count set to None passes, since PerformAction then adds nothing.
    if (!ExtraActivationsCount.IsNone() && ExtraActivationsCount.Value() < 0) return kNegativeCount;
    return {};
}

void GiveExtraActivation::PerformAction(KX_Player& player) {
    KX_Hero* hero = player.Hero.get();
    if (!hero) return;
    // With None the count stays as it is, but the tracker below is still refreshed. Otherwise 1
    // remaining and 2 extra give 3.
    if (!ExtraActivationsCount.IsNone()) {
        // Wraps like the scripts' integers.
        hero->SetRemainingActivation(
            static_cast<int>(static_cast<unsigned>(hero->RemainingActivation()) + static_cast<unsigned>(ExtraActivationsCount.Value())));
    }
    KX_UI_Game* hub = KX_UI_Game::Existing();
    if (hub && hub->HeroMenu) hub->HeroMenu->SetHeroViewActivationStatus(hero, hero->HasActivated(), false);
}

void ResetHeroes::OnEnter() {
    // Without a controller nothing is reset, yet the action still finishes and the script goes on.
    if (KX_GameController* controller = KX_GameController::Existing())
        controller->ResetKessanPortraits(ResetHeroPortraits.Value(), ResetAllyPortraits.Value());
    Finish();
}

// ---- questions about the party ----

void CheckHero::OnReset() { SetIfSet(ResultIndex, -1); }

void CheckHero::OnEnter() {
    // Without a party ResultIndex keeps its old value; a hero merely absent from an existing party
    // writes -1.
    if (!KX_GameData::Players()) {
        SendEvent(HeroNotInPlayEvent);
        return;
    }
    // Null is kept away from SeatOf, where it would match a hero that has no model.
    const int seat = hero ? SeatOf(hero) : -1;
    SetIfSet(ResultIndex, seat);
    SendEvent(seat >= 0 ? HeroInPlayEvent : HeroNotInPlayEvent);
}

void CheckHeroStatus::OnReset() { SetIfSet(ResultStatus, -1); }

void CheckHeroStatus::OnEnter() {
    const int seat = hero ? SeatOf(hero) : -1;
    // A null hero and one not in the party both arrive as seat -1, which SeatWithHero rejects, so
    // this one test covers them.
    if (KX_Player* player = SeatWithHero(seat); player && !ResultStatus.IsNone()) {
        switch (player->Hero->Status()) {
            case KX_Hero::HeroStatus::Normal:
                ResultStatus.SetValue(0);
                break;
            case KX_Hero::HeroStatus::Wounded:
                ResultStatus.SetValue(1);
                break;
            case KX_Hero::HeroStatus::Incapacitated:
            case KX_Hero::HeroStatus::Withdrawn:
                ResultStatus.SetValue(2);
                break;
        }
    }
    Finish();
}

void CheckSkill::OnEnter() {
    bool learned = false;
    if (KX_GameData::PlayerList* players = KX_GameData::Players(); players && SkillModel) {
        // The flag is only ever raised, so a later player without the skill cannot undo an earlier
        // match.
        for (const auto& player : *players)
            if (player && player->IsSkillEquipped(SkillModel)) learned = true;
    }
    SendEvent(learned ? SkillIsLearnedEvent : SkillIsNotLearnedEvent);
}

// ---- seats drawn ----

void StoreRandomHero::OnReset() { PlayerIndexVariable.SetNone(); }

void StoreRandomHero::OnEnter() {
    if (!PlayerIndexVariable.IsNone()) PlayerIndexVariable.SetValue(Platform::Random::Range(0, GlobalPlayerCount()));
    Finish();
}

void StoreFilteredHero::OnReset() { PlayerIndexVariable.SetNone(); }

int StoreFilteredHero::FindSeat() const {
    const int count = GlobalPlayerCount();
    // No seats to walk: nothing to draw from.
    if (!KX_GameData::Players() || count <= 0) return -1;
    // The start must lie in 0 to count - 1: the walk below stops on returning to it, and the
    // remainder never yields count itself.
    const int start = Platform::Random::Range(0, count);
    int seat = start;
    do {
        if (KX_Player* player = SeatWithHero(seat); player && player->Hero->Model() && Filter.MeetsCriteria(*player->Hero->Model()))
            return seat;
        // With 4 seats and a start of 2 the order is 2, 3, 0, 1; the next step is 2 again, which
        // ends the walk. If only seats 0 and 1 match, starts 2, 3 and 0 all find seat 0 and only
        // start 1 finds seat 1.
        seat = (seat + 1) % count;
    } while (seat != start);
    return -1;
}

void StoreFilteredHero::OnEnter() {
    // Without a variable to store into, the search is skipped and the outcome is NoHeroFound,
    // whoever is in the party.
    const int seat = PlayerIndexVariable.IsNone() ? -1 : FindSeat();
    if (seat >= 0) {
        // Stored before the event goes out, so that whatever reacts to HeroFound can already read
        // the seat.
        PlayerIndexVariable.SetValue(seat);
        SendEvent(HeroFound);
    } else {
        SendEvent(NoHeroFound);
    }
    Finish();
}

void GetAutomaticExtraActivationIndex::OnEnter() {
    int found = -1;
    int standing = 0;
    for (int seat = 0; seat < GlobalPlayerCount(); ++seat) {
        const KX_Player* player = SeatWithHero(seat);
        if (!player) continue;
        const KX_Hero::HeroStatus status = player->Hero->Status();
        if (status == KX_Hero::HeroStatus::Normal || status == KX_Hero::HeroStatus::Wounded) {
            ++standing;
            found = seat;
        }
    }
    // The loop leaves the last standing seat in found, which is the answer only when it was the
    // sole one. Seats 0 and 2 standing give found 2 and standing 2, hence -1; seat 2 alone gives
    // 2.
    SetIfSet(ResultIndex, standing == 1 ? found : -1);
    Finish();
}

} // namespace QRN::KX::Actions
