/*
 * Draws an ally from a weighted bag, grants it, and plays a roulette that ends on its portrait.
 * PerformAction draws first and then shows the message, starts the roulette and makes the grant,
 * so the animation reveals a result that is already fixed. The message and the roulette share
 * _eligibleAllies, the bag filled by the draw, and the roulette empties it when it is done.
 */
#include "actions/party/AddRandomAlly.h"

#include <algorithm>

#include "actions/ActionSupport.h"
#include "actions/RouletteFlag.h"
#include "actions/party/AllyActions.h"
#include "content/KX_GameData.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_Campaign.h"
#include "framework/QRNTools.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_UI_Game.h"
#include "ingame/ViewLooks.h"
#include "platform/time/Time.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX::Actions {

namespace {

// A script weight as a count of bag entries: 0 to 100, rounded halves to even.
int BagCount(const Platform::FsmFloat& weight) { return RoundHalfEven(std::clamp(weight.Value(), 0.0f, 100.0f)); }

// Erases one match at most and does nothing when the model is absent.
void RemoveFirst(std::vector<KX_AllyModel*>& list, KX_AllyModel* model) {
    if (auto at = std::find(list.begin(), list.end(), model); at != list.end()) list.erase(at);
}

} // namespace

void AddRandomAlly::OnReset() { _eligibleAllies.clear(); }

std::string AddRandomAlly::Validate() {
    // A grant error is reported first; the message is checked once the grant settings are in
    // order.
    std::string grant = ValidateAllyGrant(AddToAssets, AddToMission, InfiniteUse.Value(), UseCount.Value());
    return grant.empty() ? DisplayMessageBase::Validate() : grant;
}

KX_AllyModel* AddRandomAlly::GetRandomAllyModel() {
    std::vector<KX_AllyModel*> candidates = KX_UserCollectionManager::GetAllies(true);
    if (const KX_GameData::AllyList* assets = KX_GameData::Allies())
        for (const auto& ally : *assets)
            if (ally) RemoveFirst(candidates, ally->Model());
    // Walks from the back, so an erase does not shift entries still to be visited. It also removes
    // null models, which the searches below would dereference.
    for (size_t i = candidates.size(); i-- > 0;)
        if (!candidates[i] || !candidates[i]->CanBeGained) candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    if (KX_Campaign::IsInitialized()) {
        for (int id : KX_Campaign::Instance()->RestrictedAllyIds) {
            const KX_AllyModel* restricted = KX_UserCollectionManager::GetAlly(id, true);
            if (!restricted) continue;
            // Tries the exact id first, and one restricted id removes at most one candidate.
            auto at = std::find_if(candidates.begin(), candidates.end(), [restricted](const KX_AllyModel* c) { return c->Id() == restricted->Id(); });
            // Another model of the same ally (an elite one, say) is the same person.
            if (at == candidates.end())
                at = std::find_if(candidates.begin(), candidates.end(), [restricted](const KX_AllyModel* c) { return c->NameKey == restricted->NameKey; });
            if (at != candidates.end()) candidates.erase(at);
        }
    }
    const int nonUnique = BagCount(NonUniqueWeight);
    const int withEncounter = BagCount(UniqueWithEncounterWeight);
    const int withoutEncounter = BagCount(UniqueWithoutEncounterWeight);
    _eligibleAllies.clear();
    for (KX_AllyModel* model : candidates) {
        // The weight becomes a number of copies in the bag. With weights of 2 for non-unique and 1
        // for unique allies, two non-unique and one unique model fill 5 entries, 2 for each
        // non-unique. A weight of 0 or 0.5 rounds to no copies and shuts that kind out.
        const int count = !model->IsUnique ? nonUnique : model->HasEncounter ? withEncounter : withoutEncounter;
        _eligibleAllies.insert(_eligibleAllies.end(), static_cast<size_t>(count), model);
    }
    return Common::QRNTools::GetRandomElement(_eligibleAllies);
}

void AddRandomAlly::PerformAction() {
    KX_AllyModel* drawn = GetRandomAllyModel();
    if (!drawn) {
        Finish();
        return;
    }
    const bool infinite = InfiniteUse.Value();
    std::shared_ptr<KX_Ally> ally = MakeGrantedAlly(drawn, AddToMission, infinite, UseCount.Value());
    // Must come before the roulette: it reads the size of _eligibleAllies, which the routine
    // clears when there is no roulette to show.
    ShowMessage();
    StartCoroutine(CoroutineRoulette(drawn));
    SetIfSet(ResultAllyName, ally->Name());
    // The grant does not wait for the players: their tap only closes the dialog.
    GrantAlly(ally, AddToAssets, AddToMission);
}

void AddRandomAlly::ShowMessage() {
    if (Message.Key == kReceiveKey) {
        // The uses insert is turned into finished text before ResolveArguments runs. Unlimited use
        // leaves it blank.
        KX_LocalizationPacket::PacketInsert* uses = Message.GetInsert(0);
        if (uses && uses->Filter == LocalizationFilterType::LocalizationKey && uses->LocalizationKey.Key == kUsesKey) {
            uses->Filter = LocalizationFilterType::RawText;
            if (InfiniteUse.Value()) {
                uses->RawText.clear();
            } else {
                const int count = UseCount.Value();
                // A count of 3 supplies "3" and "s", a count of 1 supplies "1" and an empty
                // suffix.
                uses->RawText = ViewLooks::FormatKey(kUsesKey, {std::to_string(count), count > 1 ? "s" : ""});
            }
        }
    }
    Message.ResolveArguments();
    Common::MessagePopup* popup = _popup.Get();
    if (!popup) return;
    const Common::PopupOptions top(false, Common::PopupOptions::PopupCenterOn::Top, glm::vec3(0.0f), nullptr);
    popup->ShowAllyRouletteMessage(Message, top, _eligibleAllies.size() < 2, WhileAlive([this] {
                                       LogMessage();
                                       HideThen([this] { OnHideFinished(); });
                                   }));
}

Platform::Routine AddRandomAlly::CoroutineRoulette(KX_AllyModel* drawn) {
    RouletteFlag flag(KX_UI_Game::Existing());
    Common::MessagePopup* popup = _popup.Get();
    Platform::Ref<KX_AllyRoulette> roulette = popup ? popup->AllyRoulette : Platform::Ref<KX_AllyRoulette>();
    if (!roulette) {
        _eligibleAllies.clear();
        co_return;
    }
    // The bag repeats models by weight; the roulette shows each one once per round. It cannot be
    // empty here, as the routine starts only after a successful draw, and front() below relies on
    // that.
    std::vector<KX_AllyModel*> distinct;
    for (KX_AllyModel* model : _eligibleAllies)
        if (std::find(distinct.begin(), distinct.end(), model) == distinct.end()) distinct.push_back(model);
    Common::QRNTools::Randomize(distinct);
    roulette->SetAllyPortrait(distinct.front());
    co_await Platform::WaitSeconds{kFirstPortraitSeconds, roulette};
    // The roulette may be destroyed during a wait, so the reference is tested again after each one
    // before it is used.
    if (!roulette) co_return;

    if (distinct.size() > 1) {
        float elapsed = 0.0f;
        size_t next = 0;
        for (int swap = 1; swap <= kSwaps;) {
            elapsed += Platform::Time::DeltaTime();
            if (elapsed >= kSwapInterval) {
                // Restarts from zero and drops any surplus time, so a long frame causes one swap
                // and not several.
                elapsed = 0.0f;
                // The last swap shows the drawn ally whatever the position in the list. Before
                // that, three models are shown in the order 0, 1, 2, 0.
                roulette->SetAllyPortrait(swap == kSwaps ? drawn : distinct[next]);
                next = (next + 1) % distinct.size();
                KX_AudioExtension::PlayRouletteSound();
                ++swap;
            }
            // Leaves at once after the last swap instead of waiting one more frame.
            if (swap > kSwaps) break;
            co_await Platform::WaitNextFrame{};
            if (!roulette) co_return;
        }
    } else {
        roulette->SetAllyPortrait(drawn);
    }
    co_await Platform::WaitSeconds{kDrawnPortraitSeconds, roulette};
    if (!roulette) co_return;

    co_await roulette->CoroutineAnimateNameBackground();
    if (!roulette) co_return;
    co_await Platform::WaitSeconds{kBeforeNameSeconds, roulette};
    if (!roulette) co_return;
    // The name appears only after the portrait has settled, so it does not give the result away
    // early.
    roulette->FadeInAllyName(Platform::Localization::Get(drawn->NameKey));
    flag.Clear();
    _eligibleAllies.clear();
}

} // namespace QRN::KX::Actions
