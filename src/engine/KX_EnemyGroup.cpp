/*
 * Keeps the state of one enemy group during a mission: its threat, whether it has activated, its
 * surge priority, its colour and name, its figures, and its defeat. Estimated threat, surge
 * priority and colour start out unset and are fixed at the first request, so the order of calls
 * can matter. Reveal enters the group in the mission's list of groups in play and in the tracker;
 * the defeat routine takes it out of both, awards fame and lets the group's state machine react.
 * Mission, tracker and hub are looked up at each use, and their steps are skipped when they are
 * missing.
 */
#include "engine/KX_EnemyGroup.h"

#include <cmath>
#include <limits>

#include "content/GameFsmVariables.h"
#include "engine/KX_EnemySpawnPoint.h"
#include "engine/KX_GameController.h"
#include "engine/KX_Mission.h"
#include "engine/KX_NodeEnemy.h"
#include "framework/AudioController.h"
#include "framework/CameraController.h"
#include "framework/QRNFsmExtensions.h"
#include "framework/QRNTools.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_EnemyMenu.h"
#include "ingame/KX_UI_Game.h"
#include "platform/audio/AudioClip.h"
#include "platform/fsm/Fsm.h"
#include "platform/fsm/StateMachineComponent.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

namespace {

// Opaque white stands for "no colour chosen yet", so a group that is given exactly this colour
// counts as unset.
constexpr Platform::Color kUnsetColor{1.0f, 1.0f, 1.0f, 1.0f};

// Halves go to the even neighbour; values beyond int are held at its ends.
int RoundHalfEven(float value) {
    // Tested first because NaN fails both comparisons below and converting it to int is undefined.
    if (std::isnan(value)) return 0;
    const float rounded = std::nearbyint(value);
    // As a float the largest int becomes 2147483648, one more than int can hold, so equality must
    // be caught here as well.
    if (rounded >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

// A lower bound wins over an upper bound below it, as the content's clamp always did.
float Clamp(float value, float lo, float hi) {
    // The lower bound is tested first, which matters only when the bounds are crossed: with lo 3
    // and hi 1, a value of 2 gives 3, while 4 gives 1.
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

KX_Mission* CurrentMission() {
    KX_GameController* controller = KX_GameController::Existing();
    return controller ? controller->CurrentMission() : nullptr;
}

// The enemy tracker of the interface; null without one.
KX_EnemyMenu* Tracker() {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    return hub ? hub->EnemyMenu.Get() : nullptr;
}

// Fame counters are script integers: they wrap rather than overflow.
void AddToGlobal(const char* name, int amount) {
    // The sum is taken unsigned because signed overflow is undefined. A variable that does not
    // exist is skipped.
    if (auto var = GameFsmVariables::FindFsmInt(name))
        var->Value = static_cast<int>(static_cast<uint32_t>(var->Value) + static_cast<uint32_t>(amount));
}

} // namespace

// ---- queries ----

bool KX_EnemyGroup::IsOpenGroup() const { return WasGenerated || SpawnPoint.Get(); }

bool KX_EnemyGroup::IsUnique() const { return Model && Model->Rank == GroupRank::Unique; }

bool KX_EnemyGroup::IsEliteOrUnique() const { return Model && Model->IsEliteOrUnique(); }

bool KX_EnemyGroup::HasNamedEnemy() const {
    KX_EnemySpawnPoint* point = SpawnPoint.Get();
    return point && point->HasNamedEnemy;
}

// Only these two ranks are told apart by colour; GetColorKey names the colour for the same two.
bool KX_EnemyGroup::CanColorBeChanged() const {
    return Model && (Model->Rank == GroupRank::First || Model->Rank == GroupRank::Second);
}

std::shared_ptr<Platform::Sprite> KX_EnemyGroup::Icon() const {
    if (!Model || !Model->EnemyType) return nullptr;
    return Model->EnemyType->Icon.Asset();
}

// A spawn point's machine takes the place of the group's own. If the point has no machine the
// result is null, without falling back to the group, so callers must test it.
Platform::StateMachineComponent* KX_EnemyGroup::GroupFSM() const {
    if (KX_EnemySpawnPoint* point = SpawnPoint.Get()) return point->GetComponent<Platform::StateMachineComponent>();
    return GetComponent<Platform::StateMachineComponent>();
}

// Counts as idle when there is no machine, when it has finished, or when it has no active
// transitions. The defeat routine relies on this to stop waiting for a script that has come to
// rest without finishing.
bool KX_EnemyGroup::IsRunning(const Platform::StateMachineComponent* machine) {
    const Platform::Fsm* fsm = machine ? machine->Machine() : nullptr;
    return fsm && !fsm->Finished() && fsm->ActiveTransitionCount() > 0;
}

int KX_EnemyGroup::GroupFame() const {
    const KX_EnemyTypeModel* type = Model ? Model->EnemyType : nullptr;
    if (!type) return 0;
    const bool elite = Model->IsEliteOrUnique();
    const float fame = elite ? type->GroupFameElite : type->GroupFameReg;
    // A fame value of zero or less means none was set, and the total group threat for the same
    // rank is used. With fame 0 and a total threat of 7.5 the group is worth 8.
    return RoundHalfEven(fame > 0.0f ? fame : (elite ? type->TotalGroupThreatElite : type->TotalGroupThreatReg));
}

// ---- threat ----

float KX_EnemyGroup::UnitThreat() const { return Model ? Model->UnitThreat() : 0.0f; }

float KX_EnemyGroup::GroupThreat() const { return Model ? Model->GroupThreat() : 0.0f; }

// The first request copies the full group threat; from then on the estimate changes only through
// SetEstimatedThreat.
float KX_EnemyGroup::EstimatedThreat() {
    if (_estimatedThreat == kUnsetThreat) _estimatedThreat = GroupThreat();
    return _estimatedThreat;
}

// The estimate stays between the threat of one unit and that of the full group, so attrition alone
// never brings a group to zero unless its unit threat is zero.
void KX_EnemyGroup::SetEstimatedThreat(float value) { _estimatedThreat = Clamp(value, UnitThreat(), GroupThreat()); }

// A unique group ignores the estimate and counts as its one unit. The extra threat is added after
// the clamp and may lift the result above the group's full threat: an estimate of 6 with 2 extra
// gives 8.
int KX_EnemyGroup::CurrentThreat() {
    const float base = IsUnique() ? UnitThreat() : EstimatedThreat();
    return RoundHalfEven(base + static_cast<float>(_extraThreat));
}

// Comparing floats exactly works here because the clamp returns the unit threat itself once the
// estimate has dropped to it or below.
bool KX_EnemyGroup::CanBeReinforced() { return EstimatedThreat() == UnitThreat(); }

void KX_EnemyGroup::UpdateEstimatedThreat(int delta) { SetEstimatedThreat(EstimatedThreat() + static_cast<float>(delta)); }

// With a unit threat of 4, a group threat of 12 and an attrition of 10, the estimate goes from 12
// to 2 and is held at 4. A missing variable counts as no attrition.
void KX_EnemyGroup::ApplyAttrition() {
    auto attrition = GameFsmVariables::FindFsmFloat(KX_Globals::FsmGlobalVariableAttrition);
    SetEstimatedThreat(EstimatedThreat() - (attrition ? attrition->Value : 0.0f));
}

// ---- activation ----

void KX_EnemyGroup::SetActivated(bool value) {
    // An unchanged value does not reach the tracker.
    if (_hasActivated == value) return;
    _hasActivated = value;
    if (KX_EnemyMenu* tracker = Tracker()) tracker->SetEnemyViewActivationStatus(this, value);
}

// Tells the tracker even when the flag is already clear, which SetActivated(false) would not do.
void KX_EnemyGroup::Refresh() {
    _hasActivated = false;
    if (KX_EnemyMenu* tracker = Tracker()) tracker->SetEnemyViewActivationStatus(this, false);
}

// ---- surge priority ----

const std::string& KX_EnemyGroup::SurgePriorityKey() {
    // An empty key means not drawn yet. A group without an enemy type stays empty and tries again
    // at each request.
    if (_surgePriorityKey.empty()) AssignRandomSurgePriority();
    return _surgePriorityKey;
}

// Replaces a key that is already there, so calling it directly draws anew.
void KX_EnemyGroup::AssignRandomSurgePriority() {
    const KX_EnemyTypeModel* type = Model ? Model->EnemyType : nullptr;
    if (!type) return;
    // The elite list is used only if at least one of its keys is filled; a list of blanks falls
    // back to the regular one. Blank entries are not filtered out of the list that is drawn from.
    bool eliteKeys = false;
    if (Model->IsEliteOrUnique())
        for (const std::string& key : type->SurgePrioritiesElite) eliteKeys = eliteKeys || !key.empty();
    _surgePriorityKey = Common::QRNTools::GetRandomElement(eliteKeys ? type->SurgePrioritiesElite : type->SurgePrioritiesReg);
}

// ---- colour and name ----

std::vector<Platform::Color> KX_EnemyGroup::AvailableColors() {
    std::vector<Platform::Color> colors{KX_EnemyGroupModel::ColorGray, KX_EnemyGroupModel::ColorBlack, KX_EnemyGroupModel::ColorPurple,
                                        KX_EnemyGroupModel::ColorBlue};
    KX_Mission* mission = CurrentMission();
    if (!mission) return colors;
    const KX_EnemyTypeModel* type = Model ? Model->EnemyType : nullptr;
    // A copy: reading a colour never changes the list, but the walk stays safe whatever it calls.
    const std::vector<Platform::Ref<KX_EnemyGroup>> inPlay = mission->EnemiesInPlay;
    for (const auto& entry : inPlay) {
        KX_EnemyGroup* other = entry.Get();
        if (!other || other == this || !other->Model || other->Model->EnemyType != type) continue;
        // Asking for the colour also fixes the other group's default if it had none, so that
        // colour counts as taken.
        auto it = std::find(colors.begin(), colors.end(), other->GroupColor());
        if (it != colors.end()) colors.erase(it);
    }
    return colors;
}

// Not a plain read: the default becomes the group's colour, and GetColorKey no longer sees it as
// unset. ShowColorOnFigures works the default out separately for that reason.
Platform::Color KX_EnemyGroup::GroupColor() {
    if (_groupColor == kUnsetColor && Model) _groupColor = Model->GetDefaultColor();
    return _groupColor;
}

void KX_EnemyGroup::SetGroupColor(const Platform::Color& color) {
    _groupColor = color;
    ShowColorOnFigures();
}

void KX_EnemyGroup::ShowColorOnFigures() {
    // The colour the group would take, without fixing an unset one (its name tells an unset colour).
    const Platform::Color color = _groupColor == kUnsetColor && Model ? Model->GetDefaultColor() : _groupColor;
    for (const auto& figure : Enemies)
        if (KX_NodeEnemy* node = figure.Get()) node->ShowGroupColor(color);
}

std::string KX_EnemyGroup::GetColorKey() const {
    if (!Model) return "";
    const GroupRank rank = Model->Rank;
    // With a chosen colour these two ranks are named by it, and a colour outside the four gives an
    // empty key. While unset they fall through to the rank names below, as "UI_REGULAR".
    if ((rank == GroupRank::First || rank == GroupRank::Second) && _groupColor != kUnsetColor) {
        if (_groupColor == KX_EnemyGroupModel::ColorGray) return "UI_GREY";
        if (_groupColor == KX_EnemyGroupModel::ColorBlack) return "UI_BLACK";
        if (_groupColor == KX_EnemyGroupModel::ColorPurple) return "UI_PURPLE";
        if (_groupColor == KX_EnemyGroupModel::ColorBlue) return "UI_BLUE";
        return "";
    }
    switch (rank) {
    case GroupRank::Regular:
    case GroupRank::First:
    case GroupRank::Second: return "UI_REGULAR";
    case GroupRank::Elite: return "UI_ELITE";
    default: return "";
    }
}

// Goes by rank alone, not by the chosen colour: a First group set to blue is still written in the
// gray code.
std::string KX_EnemyGroup::GetColorCode() const {
    if (Model && Model->Rank == GroupRank::Second) return "000000FF";
    if (Model && Model->Rank == GroupRank::First) return "808080FF";
    return "FF0000FF";
}

std::string KX_EnemyGroup::GetEnemyName(std::optional<bool> isPlural, bool showColor, bool colored) const {
    if (!Model) return "";
    const KX_EnemyTypeModel* type = Model->EnemyType;
    // Without a wish from the caller, the plural is used for groups that can have more than one
    // unit, whatever number is left.
    const bool plural = isPlural.value_or(Model->MaxUnitCount() > 1);
    // A unique name wins over type, number and colour, and is returned without a suffix.
    if (!_uniqueNameKey.empty()) return Platform::Localization::Get(_uniqueNameKey);
    const std::string name = type ? Platform::Localization::Get(plural ? type->KeyPlural : type->KeySingular) : std::string();
    if (!showColor || Model->Rank == GroupRank::EliteOnly || IsUnique()) return name;
    const std::string colorWord = Common::QRNTools::ToCapital(Platform::Localization::Get(GetColorKey()));
    // The code in brackets opens the label's colour markup and "[-]" closes it, so text that
    // follows keeps its own colour. The activation card asks for the plain form.
    if (colored) return "[" + GetColorCode() + "]" + name + " (" + colorWord + ")[-]";
    return name + " (" + colorWord + ")";
}

// ---- board ----

void KX_EnemyGroup::Reveal(bool notify, bool tween, bool highlight) {
    const EnemySize size = Model && Model->EnemyType ? Model->EnemyType->Size : EnemySize::SMALL_1x1;
    const bool isSquare = size == EnemySize::SMALL_1x1 || size == EnemySize::LARGE_2x2;
    // A snapshot: a figure's reveal runs its script, which may change the list.
    const std::vector<Platform::Ref<KX_NodeEnemy>> figures = Enemies;
    // The colour is put on before the figures appear, so they are not revealed in an old one.
    ShowColorOnFigures();
    for (const auto& figure : figures) {
        KX_NodeEnemy* node = figure.Get();
        // Figures not in use stay hidden.
        if (!node || !node->IsUsed()) continue;
        Platform::Transform& t = node->GetTransform();
        t.SetEulerAngles(Common::CameraController::TokenFaceCamera(&t, isSquare));
        node->Reveal(notify, tween, highlight);
    }
    AddToTracker(false);
}

// Adds without looking for an existing entry, so it must run once for each time the group enters
// play; Reveal already calls it.
void KX_EnemyGroup::AddToTracker(bool invisible) {
    if (KX_Mission* mission = CurrentMission()) mission->EnemiesInPlay.emplace_back(this);
    if (KX_EnemyMenu* tracker = Tracker()) tracker->CreateEnemyView(this, invisible);
}

void KX_EnemyGroup::Hide(bool tween) {
    // A copy for the same reason as in Reveal: the walk does not depend on the list staying
    // unchanged.
    const std::vector<Platform::Ref<KX_NodeEnemy>> figures = Enemies;
    for (const auto& figure : figures)
        if (KX_NodeEnemy* node = figure.Get()) node->Hide(tween);
}

void KX_EnemyGroup::ClearHighlights() {
    for (auto& figure : Enemies)
        if (KX_NodeEnemy* node = figure.Get()) node->ClearHighlight();
}

std::shared_ptr<Platform::AudioClip> KX_EnemyGroup::GetRandomSound() const {
    KX_EnemyTypeModel* type = Model ? Model->EnemyType : nullptr;
    if (!type || type->RevealSounds.empty()) return nullptr;
    // Picked by address so the pick draws exactly as a pick of the clips would.
    std::vector<Common::RuntimeAudioClip*> clips;
    clips.reserve(type->RevealSounds.size());
    for (auto& clip : type->RevealSounds) clips.push_back(&clip);
    Common::RuntimeAudioClip* picked = Common::QRNTools::GetRandomElement(clips);
    return picked ? picked->Asset() : nullptr;
}

// The type's own sound if it has one that yields a clip, else the general march sound.
void KX_EnemyGroup::PlayRevealSound() const {
    std::shared_ptr<Platform::AudioClip> clip = GetRandomSound();
    if (!clip) {
        KX_AudioExtension::PlayMarchSound();
        return;
    }
    if (Common::AudioController::IsInitialized()) Common::AudioController::Instance()->PlayFx(clip, clip->name, 1.0f);
}

// ---- defeat ----

void KX_EnemyGroup::DefeatGroup(bool forceDelete) {
    if (KX_Mission* mission = CurrentMission()) {
        auto& restricted = mission->RestrictedEnemyGroups;
        auto it = std::find(restricted.begin(), restricted.end(), Model);
        // A defeat lifts the group's restriction in the mission, except for models on the
        // mission's blacklist, which stay restricted. This happens before the group's script is
        // asked, even if that script then takes the defeat over.
        const bool blacklisted =
            mission->Model && std::find(mission->Model->BlacklistedEnemyGroups.begin(), mission->Model->BlacklistedEnemyGroups.end(), Model) !=
                                  mission->Model->BlacklistedEnemyGroups.end();
        if (it != restricted.end() && !blacklisted) restricted.erase(it);
    }
    KX_AudioExtension::PlayDefeatEnemy();
    StartCoroutine(CoroutineDefeatGroup(forceDelete));
}

Platform::Routine KX_EnemyGroup::CoroutineDefeatGroup(bool forceDelete) {
    Platform::Ref<Platform::StateMachineComponent> machine(GroupFSM());
    // A machine that uses this event decides the defeat itself: the routine ends here and the
    // group stays in play with no fame awarded. Such a script must call DefeatGroup with
    // forceDelete to complete the removal, or the same event would be sent again.
    if (machine && !forceDelete && Common::QRNFsmExtensions::UsesEvent(machine.Get(), kTryDefeatEvent)) {
        machine->Machine()->SendEvent(kTryDefeatEvent);
        co_return;
    }
    KX_Mission* mission = CurrentMission();
    // Removed before the defeated event goes out, so the group's script already finds the mission
    // without it. Every entry of the group is dropped, not just the first.
    if (mission) std::erase_if(mission->EnemiesInPlay, [this](const Platform::Ref<KX_EnemyGroup>& g) { return g.Get() == this; });
    if (KX_EnemyMenu* tracker = Tracker()) tracker->RemoveEnemyView(this);
    // Only a mission model that blocks the award withholds it; without a mission the fame is still
    // given.
    if (!(mission && mission->Model && mission->Model->BlockEnemyDefeatFameAward)) {
        const int fame = GroupFame();
        AddToGlobal(KX_Globals::FsmGlobalVariableFame, fame);
        AddToGlobal(KX_Globals::FsmGlobalVariableMissionFame, fame);
        if (KX_UI_Game* hub = KX_UI_Game::Existing()) hub->AnimateFameGained(fame);
    }
    if (machine && Common::QRNFsmExtensions::UsesEvent(machine.Get(), kDefeatedEvent)) {
        machine->Machine()->SendEvent(kDefeatedEvent);
        // Keeps the group alive until its script has come to rest, since destroying it below could
        // cut the script off.
        co_await Platform::WaitWhile{[machine] { return IsRunning(machine.Get()); }, machine};
    }
    // Only groups generated during play are destroyed; the others keep their object after leaving
    // the mission's list.
    if (WasGenerated) Platform::Destroy(ObjectPtr());
}

} // namespace QRN::KX
