/*
 * Runs a page where each seat's hero learns and drops skills under a shared level cap, and pages
 * through that hero's personal items. Taps change the ids in the player's EquippedSkills at once;
 * _currentSkills holds the same choice per seat as model pointers, rebuilt from the ids by
 * LoadSkills and used for drawing and validation. Show runs SyncWithGroup for the cap and the hero
 * views, then SelectHero, which loads skills and items. A toggle repeats that refresh, so
 * reminders and what can be learned next follow the new choice. Continue validates the seats and
 * writes the lists back before the page closes.
 */
#include "ingame/KX_SkillsPageController.h"

#include <algorithm>

#include "content/KX_GameData.h"
#include "content/KX_GameSerializer.h"
#include "content/KX_HeroModel.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_LevelLoader.h"
#include "engine/KX_Player.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/KX_UI_Game.h"
#include "ingame/ViewLooks.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

namespace {

constexpr Platform::Color kYellow{1.0f, 0.85f, 0.2f, 1.0f};

// Null without a player list or for an index outside it, so callers may pass the -1 that stands
// for no selected hero.
KX_Player* Seat(int index) {
    KX_GameData::PlayerList* players = KX_GameData::Players();
    if (!players || index < 0 || index >= static_cast<int>(players->size())) return nullptr;
    return (*players)[static_cast<size_t>(index)].get();
}

// Null passes through every step, so HeroOf(Seat(i)) needs a single test at the end.
KX_HeroModel* HeroOf(const KX_Player* player) { return player && player->Hero ? player->Hero->Model() : nullptr; }

// EquippedSkills is optional; an unset list counts as nothing equipped.
bool IsEquipped(const KX_Player* player, int skillId) {
    return player && player->EquippedSkills &&
           std::find(player->EquippedSkills->begin(), player->EquippedSkills->end(), skillId) != player->EquippedSkills->end();
}

void ClearPendingSkills() {
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    if (globals && globals->HasPendingSkills()) globals->SetHasPendingSkills(false);
}

} // namespace

// ---- the skill cell ----

void KX_SkillMiniView::Awake() {
    _miniViewSprite.Reset(GetComponent<Platform::SpriteWidget>());
    ViewLooks::BindClick(ObjectPtr(), this, [this] { OnMiniViewButtonClicked(); });
}

// IsLearned and CanLearn must be set before the model is loaded, because Refresh at the end draws
// from them.
void KX_SkillMiniView::LoadModel() {
    const KX_SkillModel* skill = Model();
    if (!skill) return;
    if (SkillName) SkillName->SetText(Platform::Localization::Get(skill->NameKey));
    ViewLooks::ShowObject(SpriteInfo.Get(), skill->IsReplacementSkill);
    Refresh();
}

// Three looks come out of two flags: learned is box 9 with a white name, learnable is box 10 with
// a white name and the highlight, and neither is box 10 with a grey name.
void KX_SkillMiniView::Refresh() {
    if (_miniViewSprite) _miniViewSprite->SetSpriteName(IsLearned ? "Border_box_9" : "Border_box_10");
    if (SkillName) SkillName->SetColor(IsLearned || CanLearn ? ViewLooks::kWhite : ViewLooks::kGrey);
    ViewLooks::SetActive(Highlight, !IsLearned && CanLearn);
}

// ---- counting ----

int KX_SkillsPageController::Cap() const {
    // Without the globals the cap is 0, which makes IsSkillEditable refuse every skill.
    GameFsmVariables* globals = KX_GameData::GlobalVariables();
    return globals ? globals->MaxSkillLevel() : 0;
}

// Counts equipped skills, not levels: both skills of level 1 and one of level 2 give 3. The range
// is clipped to 1..kLevels, and a level without a full pair of skills adds nothing.
int KX_SkillsPageController::LearnedOnLevels(int heroIndex, int from, int to) const {
    const KX_Player* player = Seat(heroIndex);
    const KX_HeroModel* hero = HeroOf(player);
    if (!hero) return 0;
    int learned = 0;
    for (int level = std::max(from, 1); level <= std::min(to, kLevels); ++level) {
        KX_SkillModel *a = nullptr, *b = nullptr;
        hero->GetSkillsAtLevel(level, a, b);
        if (!a || !b) continue;
        learned += (IsEquipped(player, a->Id()) ? 1 : 0) + (IsEquipped(player, b->Id()) ? 1 : 0);
    }
    return learned;
}

// A hero's skill level is the number of skills learned, wherever they sit in the tree.
int KX_SkillsPageController::GetEquippedSkillLevel(int heroIndex) const { return LearnedOnLevels(heroIndex, 1, kLevels); }

int KX_SkillsPageController::GetEquippedSkillLevelBelowValue(int heroIndex, int skillValue) const {
    // The end of the range is one below the value, so 3 counts levels 1 and 2. A value of 1 gives
    // the empty range 1..0 and the result 0.
    return LearnedOnLevels(heroIndex, 1, std::clamp(skillValue, 1, kLevels) - 1);
}

bool KX_SkillsPageController::IsSkillEditable(int heroIndex, int skillId) const {
    const KX_Player* player = Seat(heroIndex);
    const KX_HeroModel* hero = HeroOf(player);
    const KX_SkillModel* skill = hero ? hero->GetSkill(skillId) : nullptr;
    if (!skill) return false;
    // Cost doubles as the skill's level, and Cost - 1 skills must already be learned below it. For
    // a Cost of 3, one skill below gives 1 + 1 < 3 and is refused, while two give 3 and pass.
    if (GetEquippedSkillLevelBelowValue(heroIndex, skill->Cost) + 1 < skill->Cost) return false;
    const int cap = Cap();
    // Two separate limits: the hero must have a skill point left under the cap, and the skill
    // itself may not lie above the cap.
    if (GetEquippedSkillLevel(heroIndex) >= cap || skill->Cost > cap) return false;
    // An equipped skill is not editable in this sense. Dropping it goes by the view's IsLearned
    // flag in ToggleSkill instead.
    return !IsEquipped(player, skillId);
}

bool KX_SkillsPageController::IsValidSkillTree(int heroIndex, std::string& errorKey) const {
    // Works from the cap stored by SyncWithGroup and from _currentSkills, so both have to be up to
    // date when this is called.
    const int cap = _maxSkillLevel;
    const std::vector<KX_SkillModel*>& skills = CurrentSkills(heroIndex);
    if (static_cast<int>(skills.size()) < cap) {
        errorKey = "UI_ERROR_TOO_FEW_SKILLS";
        return false;
    }
    const KX_HeroModel* hero = HeroOf(Seat(heroIndex));
    const auto learned = [&skills](const KX_SkillModel* s) { return s && std::find(skills.begin(), skills.end(), s) != skills.end(); };
    int sum = 0;
    for (int level = 1; hero && level <= kLevels; ++level) {
        KX_SkillModel *a = nullptr, *b = nullptr;
        hero->GetSkillsAtLevel(level, a, b);
        if (!a || !b) continue;
        const int atLevel = (learned(a) ? 1 : 0) + (learned(b) ? 1 : 0);
        sum += atLevel;
        // Together with the size test above, this holds the number of skills to the cap from both
        // sides.
        if (sum > cap) {
            errorKey = "UI_ERROR_TOO_MANY_SKILLS";
            return false;
        }
        // At the cap's level and beyond, only one skill of a pair may be taken. With a cap of 3,
        // one skill on level 1 and both on level 3 sum to 3, which passes the total, but level 3
        // fails here.
        if (level >= cap && atLevel == 2) {
            errorKey = "UI_ERROR_TOO_MANY_SKILLS_AT_LEVEL";
            return false;
        }
    }
    return true;
}

bool KX_SkillsPageController::IsValidSkillTree(std::string& errorKey) {
    for (int seat = 0; seat < KX_GameData::PlayerCount() && seat < kSeats; ++seat) {
        if (IsValidSkillTree(seat, errorKey)) continue;
        // Turns the page to the first seat that fails, so the error is shown over the hero it is
        // about. Later seats are not checked, and errorKey keeps that seat's message.
        if (seat != _selectedHeroIndex) SelectHero(seat);
        return false;
    }
    return true;
}

const std::vector<KX_SkillModel*>& KX_SkillsPageController::CurrentSkills(int heroIndex) const {
    // The function returns a reference, so an index out of range needs an empty list that outlives
    // the call.
    static const std::vector<KX_SkillModel*> kNone;
    return heroIndex >= 0 && heroIndex < kSeats ? _currentSkills[static_cast<size_t>(heroIndex)] : kNone;
}

void KX_SkillsPageController::ReloadSeatSkills(int heroIndex) {
    if (heroIndex < 0 || heroIndex >= kSeats) return;
    auto& skills = _currentSkills[static_cast<size_t>(heroIndex)];
    // Cleared before the hero is looked up, so a seat without a hero or without equipped skills
    // ends with an empty list.
    skills.clear();
    skills.reserve(8);
    KX_Player* player = Seat(heroIndex);
    KX_HeroModel* hero = HeroOf(player);
    if (!hero || !player->EquippedSkills) return;
    // Ids the hero doesn't know and repeated ids are left out; the rest keep their order.
    for (int id : *player->EquippedSkills)
        if (KX_SkillModel* skill = hero->GetSkill(id); skill && std::find(skills.begin(), skills.end(), skill) == skills.end()) skills.push_back(skill);
}

// ---- showing ----

void KX_SkillsPageController::Awake() {
    KX_PageControllerBase::Awake();
    // Pairs each button object with its member function, so that one loop can bind them all.
    const std::pair<Platform::Ref<Platform::SceneObject>*, void (KX_SkillsPageController::*)()> buttons[] = {
        {&ButtonContinue, &KX_SkillsPageController::OnButtonContinueClicked},
        {&ButtonCancel, &KX_SkillsPageController::OnButtonCancelClicked},
        {&ButtonReset, &KX_SkillsPageController::OnButtonResetClicked},
        {&ButtonPersonalInventoryUp, &KX_SkillsPageController::OnButtonPersonalInventoryUpClicked},
        {&ButtonPersonalInventoryDown, &KX_SkillsPageController::OnButtonPersonalInventoryDownClicked},
        {&ReplacementSkillButton, &KX_SkillsPageController::OnContinueReplacementSkillDialogClicked},
        {&ReplacementSkillCloseButton, &KX_SkillsPageController::OnCloseReplacementSkillDialogClicked}};
    // The init-capture copies the member pointer into the lambda, which has to outlive this local
    // table.
    for (const auto& [object, handler] : buttons) ViewLooks::BindClick(object->Get(), this, [this, handler = handler] { (this->*handler)(); });
    // The dialogs' own buttons, found by name.
    for (const auto& dialog : {DialogResetConfirmation, DialogUnsavedConfirmation}) {
        if (!dialog) continue;
        // The lambdas hold their own reference to the dialog, not the loop's, and test it at each
        // tap.
        Platform::Ref<Common::UICancelConfirmDialog> target = dialog;
        ViewLooks::BindClick(dialog->Object().FindChild("ButtonConfirm"), this, [target] {
            if (target) target->OnConfirmButtonClicked();
        });
        ViewLooks::BindClick(dialog->Object().FindChild("ButtonCancel"), this, [target] {
            if (target) target->OnCancelButtonClicked();
        });
    }
    if (DialogError) ViewLooks::BindClick(DialogError->Object().FindChild("ButtonClose"), this, [this] {
            if (DialogError) DialogError->Hide(true);
        });
}

void KX_SkillsPageController::Show(bool tween) {
    KX_PageControllerBase::Show(tween);
    // The decision callbacks are set only while the page is shown; Hide takes them away again.
    if (DialogResetConfirmation) DialogResetConfirmation->CancelConfirmDecision = [this](bool confirm) { OnResetWarningDecision(confirm); };
    if (DialogUnsavedConfirmation) DialogUnsavedConfirmation->CancelConfirmDecision = [this](bool confirm) { OnUnsavedWarningDecision(confirm); };
    // Must come before SelectHero: it switches off every hero highlight and empties the item list,
    // and SelectHero then sets both for seat 0.
    SyncWithGroup();
    SelectHero(0);
    ViewLooks::SetActive(ButtonHighlight, false);
}

void KX_SkillsPageController::Hide(bool tween) {
    KX_PageControllerBase::Hide(tween);
    // SelectHero ignores the index already selected. Without this reset, the next Show would skip
    // loading seat 0 if that was the last hero viewed.
    _selectedHeroIndex = -1;
    if (DialogResetConfirmation) DialogResetConfirmation->CancelConfirmDecision = nullptr;
    if (DialogUnsavedConfirmation) DialogUnsavedConfirmation->CancelConfirmDecision = nullptr;
    if (!tween) return;
    // Equipping or dropping skill 34 changes the armory's stock.
    KX_UI_Game* hub = KX_UI_Game::Existing();
    KX_OperationsPageController* armory = hub ? hub->OperationsPage.Get() : nullptr;
    for (int seat = 0; armory && seat < KX_GameData::PlayerCount(); ++seat)
        if (KX_Player* player = Seat(seat); player && player->Hero && player->Hero->IsTalaMerrow()) armory->FarwhistleSkill(player->HasFarwhistleEquipped());
}

void KX_SkillsPageController::OnButtonCloseClicked() {
    // Show switched the highlight off; closing brings it back if a hero still has skills to learn.
    UpdateTrainingHighlight();
    KX_PageControllerBase::OnButtonCloseClicked();
    if (KX_UI_Game* hub = KX_UI_Game::Existing()) hub->SetSkillsPageVisibility(false);
}

void KX_SkillsPageController::UpdateTrainingHighlight() {
    const int cap = Cap();
    bool waiting = false;
    // One seat below the cap is enough to set the mark.
    for (int seat = 0; seat < KX_GameData::PlayerCount() && seat < kSeats; ++seat)
        if (Seat(seat) && GetEquippedSkillLevel(seat) < cap) waiting = true;
    ViewLooks::SetActive(ButtonHighlight, waiting);
    if (waiting && ButtonHighlightParent) {
        // Rewound first, so the tween plays in full even if an earlier run has already reached its
        // end.
        ButtonHighlightParent->ResetToBeginning();
        ButtonHighlightParent->PlayForward();
    }
}

void KX_SkillsPageController::SyncWithGroup() {
    _maxSkillLevel = Cap();
    // Index k stands for level k + 1, so a cap of 3 colours the labels at 0, 1 and 2 yellow.
    for (size_t k = 0; k < LabelsSkillsLevels.size(); ++k)
        if (Platform::Label* label = LabelsSkillsLevels[k].Get()) label->SetColor(static_cast<int>(k) + 1 <= _maxSkillLevel ? kYellow : ViewLooks::kWhite);
    for (auto& view : HeroMiniViews) {
        if (!view) continue;
        // All views are hidden first and only those with a player are shown again below, so a view
        // without a seat doesn't stay on screen.
        view->Object().SetActive(false);
        view->ViewClicked.AddOnce(this, [this](Common::MiniViewBase<>* v) { OnHeroMiniViewSelected(v); });
    }
    for (int seat = 0; seat < KX_GameData::PlayerCount() && seat < static_cast<int>(HeroMiniViews.size()); ++seat) {
        KX_HeroMiniView* view = HeroMiniViews[static_cast<size_t>(seat)].Get();
        KX_Player* player = Seat(seat);
        if (!view || !player) continue;
        view->SetModel(player);
        view->SetActivationStatus(false, false);
        view->SetHeroStatus(KX_Hero::HeroStatus::Normal);
        // This drops the selected hero's highlight too; a caller that keeps the selection has to
        // set it again, as ToggleSkill does.
        view->SetHighlight(false);
        view->Object().SetActive(true);
        // Uses the cap stored above, so the reminder marks a hero who could still learn something.
        ViewLooks::SetActive(view->SkillReminder, GetEquippedSkillLevel(seat) < _maxSkillLevel);
    }
    // The item views are not touched here. LoadPersonalInventory has to follow to fill the list
    // again.
    _currentPersonalInventory.clear();
}

void KX_SkillsPageController::SelectHero(int heroIndex) {
    // Selecting the same hero again reloads nothing, which is why ToggleSkill calls the loaders
    // directly.
    if (heroIndex == _selectedHeroIndex) return;
    for (size_t k = 0; k < HeroMiniViews.size(); ++k)
        if (KX_HeroMiniView* view = HeroMiniViews[k].Get()) view->SetHighlight(static_cast<int>(k) == heroIndex);
    _selectedHeroIndex = heroIndex;
    LoadSkills(heroIndex);
    LoadPersonalInventory(heroIndex);
}

void KX_SkillsPageController::OnHeroMiniViewSelected(Common::MiniViewBase<>* view) {
    for (size_t k = 0; k < HeroMiniViews.size(); ++k) {
        // The view is matched by pointer to find its seat. A tap on the hero already selected is
        // skipped without a sound.
        if (HeroMiniViews[k].Get() != view || static_cast<int>(k) == _selectedHeroIndex) continue;
        KX_AudioExtension::PlayDefaultClickSound();
        SelectHero(static_cast<int>(k));
    }
}

void KX_SkillsPageController::LoadSkills(int heroIndex) {
    // Every seat is rebuilt, not just the one shown, because Continue validates and writes back
    // all of them from _currentSkills.
    for (int seat = 0; seat < KX_GameData::PlayerCount() && seat < kSeats; ++seat) ReloadSeatSkills(seat);
    const KX_HeroModel* hero = HeroOf(Seat(heroIndex));
    if (LabelClassName) LabelClassName->SetText(hero ? Platform::Localization::Get(hero->NameKey) : std::string());
    // Hides all cells first, so a hero with fewer skills than the last one leaves no old cells
    // behind. Without a hero the page stays that way.
    for (auto& view : ClassSkillMiniViews) ViewLooks::ShowObject(view.Get(), false);
    if (!hero) return;
    const std::vector<KX_SkillModel*>& learned = CurrentSkills(heroIndex);
    for (size_t k = 0; k < hero->Skills.size() && k < ClassSkillMiniViews.size(); ++k) {
        KX_SkillMiniView* view = ClassSkillMiniViews[k].Get();
        KX_SkillModel* skill = hero->Skills[k];
        if (!view || !skill) continue;
        // Both flags are set before SetModel, so the cell never draws the new skill with the old
        // skill's state.
        view->IsLearned = std::find(learned.begin(), learned.end(), skill) != learned.end();
        view->CanLearn = IsSkillEditable(heroIndex, skill->Id());
        view->SetModel(skill);
        view->Refresh();
        view->Object().SetActive(true);
    }
    for (auto& view : ClassSkillMiniViews) {
        if (!view) continue;
        // The cells are reused on every load. Removing this page's handler first keeps one tap
        // from being handled several times, and takes it off cells that may no longer be tapped.
        view->ViewClicked.RemoveOwnedBy(this);
        const KX_SkillModel* skill = view->Model();
        // A replacement skill stays tappable even when it can't be learned, since its tap opens a
        // dialog with its description.
        if (view->CanLearn || view->IsLearned || (skill && skill->IsReplacementSkill))
            view->ViewClicked.Add(this, [this](Common::MiniViewBase<>* v) { OnClassSkillSelected(v); });
    }
}

// ---- taps on skills ----

void KX_SkillsPageController::OnClassSkillSelected(Common::MiniViewBase<>* view) {
    const bool hasHeroView = _selectedHeroIndex >= 0 && _selectedHeroIndex < static_cast<int>(HeroMiniViews.size()) &&
                             HeroMiniViews[static_cast<size_t>(_selectedHeroIndex)];
    if (!hasHeroView) {
        Common::QRNDebug::LogError("No selected hero mini view");
        return;
    }
    auto* skillView = dynamic_cast<KX_SkillMiniView*>(view);
    if (!skillView || !skillView->Model()) {
        Common::QRNDebug::LogError("Unable to cast to KX_CampaignSkillMiniView");
        return;
    }
    // Nothing is toggled yet; the dialog's button does that later through
    // OnContinueReplacementSkillDialogClicked.
    if (skillView->Model()->IsReplacementSkill) {
        ShowReplacementSkillDialog(skillView);
        return;
    }
    if (!HeroMiniViews[static_cast<size_t>(_selectedHeroIndex)]->Model()) {
        Common::QRNDebug::LogError("No selected player");
        return;
    }
    // A skill above the cap is ignored without a sound or a message.
    if (skillView->Model()->Cost > Cap()) return;
    KX_AudioExtension::PlayDefaultClickSound();
    ToggleSkill(skillView);
}

void KX_SkillsPageController::ToggleSkill(KX_SkillMiniView* view) {
    KX_Player* player = Seat(_selectedHeroIndex);
    const KX_SkillModel* skill = view ? view->Model() : nullptr;
    if (!player || !skill) return;
    // Gives a player without a list an empty one, so that both branches below can work on it.
    if (!player->EquippedSkills) player->EquippedSkills.emplace();
    if (view->IsLearned) {
        // Skills can be learned during a mission but not dropped. The early return leaves the
        // list, the view and the pending flag as they were.
        if (KX_LevelLoader::CurrentScene() == Scene::Game) {
            Common::QRNDebug::LogWarning("Cannot unlearn skills during a mission!");
            return;
        }
        KX_AudioExtension::PlayDefaultClickSound();
        std::erase(*player->EquippedSkills, skill->Id());
        // The flag gives the tapped cell its new look at once; LoadSkills below works it out again
        // from the ids.
        view->IsLearned = false;
        view->Refresh();
    } else if (IsSkillEditable(_selectedHeroIndex, skill->Id())) {
        KX_AudioExtension::PlayDefaultClickSound();
        player->EquippedSkills->push_back(skill->Id());
        view->IsLearned = true;
        view->Refresh();
    }
    const int selected = _selectedHeroIndex;
    // One change can open or close other skills, so everything is drawn again. SyncWithGroup
    // clears the highlight and the item list, so both are restored after it.
    SyncWithGroup();
    LoadSkills(selected);
    if (selected >= 0 && selected < static_cast<int>(HeroMiniViews.size()) && HeroMiniViews[static_cast<size_t>(selected)])
        HeroMiniViews[static_cast<size_t>(selected)]->SetHighlight(true);
    LoadPersonalInventory(selected);
    ClearPendingSkills();
}

void KX_SkillsPageController::ShowReplacementSkillDialog(KX_SkillMiniView* view) {
    if (_replacemenSkillInTransition || !view || !view->Model()) return;
    const KX_SkillModel* skill = view->Model();
    if (ReplacementSkillTitle) ReplacementSkillTitle->SetText(Platform::Localization::Get(skill->NameKey));
    if (ReplacementSkillDescription) ReplacementSkillDescription->SetText(Platform::Localization::Get(skill->ReplacementSkillKey));
    const Scene scene = KX_LevelLoader::CurrentScene();
    // A learned skill can't be dropped during a mission, so there the button shows only for a
    // learnable one. On the world map it shows for both, and in any other scene not at all.
    const bool button = (scene == Scene::Game && view->CanLearn) || (scene == Scene::WorldMap && (view->CanLearn || view->IsLearned));
    ViewLooks::SetActive(ReplacementSkillButton, button);
    if (ReplacementSkillButtonLabel) ReplacementSkillButtonLabel->SetText(Platform::Localization::Get(view->IsLearned ? "UI_REPLACE" : "UI_GAIN"));
    // Remembers the cell for the dialog's continue button, which gets no view of its own.
    _replacementSelectedMiniview.Reset(view);
    StartCoroutine(CoroutineReplacementSkillDialogTransition(true));
}

void KX_SkillsPageController::OnContinueReplacementSkillDialogClicked() {
    if (_replacemenSkillInTransition) return;
    // The toggle comes first because closing the dialog forgets the remembered cell.
    if (KX_SkillMiniView* view = _replacementSelectedMiniview.Get()) ToggleSkill(view);
    OnCloseReplacementSkillDialogClicked();
}

void KX_SkillsPageController::OnCloseReplacementSkillDialogClicked() {
    if (_replacemenSkillInTransition) return;
    _replacementSelectedMiniview.Reset();
    StartCoroutine(CoroutineReplacementSkillDialogTransition(false));
}

Platform::Routine KX_SkillsPageController::CoroutineReplacementSkillDialogTransition(bool show) {
    Platform::Ref<Platform::Tween> dialog = ReplacementSkillDialog;
    // Leaves before the transition flag is raised; otherwise a page without this dialog would keep
    // the flag set and refuse later taps.
    if (!dialog) co_return;
    _replacemenSkillInTransition = true;
    if (show) {
        dialog->Object().SetActive(true);
        co_await Common::QRNTools::CoroutinePlayForward(dialog, true);
    } else {
        co_await Common::QRNTools::CoroutinePlayReverse(dialog, true);
        // Switched off only after the reverse tween has ended, so the closing can be seen. The
        // reference is tested again because of the wait in between.
        if (dialog) dialog->Object().SetActive(false);
    }
    _replacemenSkillInTransition = false;
}

// ---- the page's buttons ----

void KX_SkillsPageController::OnButtonContinueClicked() {
    KX_AudioExtension::PlayDefaultClickSound();
    std::string errorKey;
    // One failing seat stops the whole step: nothing is written for any seat and the page stays
    // open.
    if (!IsValidSkillTree(errorKey)) {
        if (DialogError) {
            DialogError->SetErrorMessage(errorKey);
            DialogError->Show(true);
        }
        return;
    }
    for (int seat = 0; seat < KX_GameData::PlayerCount() && seat < kSeats; ++seat) {
        KX_Player* player = Seat(seat);
        if (!player) continue;
        // Starts a fresh list and fills it from the model pointers. Ids that ReloadSeatSkills left
        // out, unknown or repeated, are gone from the player's list after this.
        player->EquippedSkills.emplace();
        for (const KX_SkillModel* skill : CurrentSkills(seat)) player->EquippedSkills->push_back(skill->Id());
    }
    ClearPendingSkills();
    Close();
}

void KX_SkillsPageController::OnButtonCancelClicked() {
    const int selected = _selectedHeroIndex;
    ReloadSeatSkills(selected);
    LoadSkills(selected);
    SelectHero(selected);
    KX_AudioExtension::PlayDefaultClickSound();
}

void KX_SkillsPageController::OnButtonResetClicked() {
    KX_AudioExtension::PlayDefaultClickSound();
    KX_GameSerializer* game = KX_GameData::Game();
    const int difficulty = game && game->SerializedGame ? game->SerializedGame->CampaignDifficulty : 0;
    // On Normal the reset happens at once. Other difficulties ask first, and the answer arrives in
    // OnResetWarningDecision.
    if (difficulty == static_cast<int>(CampaignDifficulty::Normal)) {
        PerformSkillReset(_selectedHeroIndex);
        return;
    }
    if (!DialogResetConfirmation) return;
    DialogResetConfirmation->SetMessage("UI_WARNING_SKILL_RESET");
    DialogResetConfirmation->Show(true);
}

void KX_SkillsPageController::OnResetWarningDecision(bool confirm) {
    if (confirm) PerformSkillReset(_selectedHeroIndex);
}

void KX_SkillsPageController::OnUnsavedWarningDecision(bool confirm) {
    if (confirm) StartCoroutine(CoroutineCloseWindow());
}

Platform::Routine KX_SkillsPageController::CoroutineCloseWindow() {
    co_await Platform::WaitSeconds{0.1f};
    Platform::Ref<Common::UICancelConfirmDialog> dialog = DialogUnsavedConfirmation;
    // Holds the page open until the confirm dialog has gone inactive, then closes it.
    if (dialog) co_await Platform::WaitUntil{[dialog] { return !dialog->IsActiveAndEnabled(); }, dialog};
    // The base's close: the training mark is left as it is.
    KX_PageControllerBase::OnButtonCloseClicked();
    if (KX_UI_Game* hub = KX_UI_Game::Existing()) hub->SetSkillsPageVisibility(false);
}

void KX_SkillsPageController::PerformSkillReset(int heroIndex) {
    if (heroIndex < 0 || heroIndex >= kSeats) return;
    _currentSkills[static_cast<size_t>(heroIndex)].clear();
    // The ids have to go as well as the cached list, since LoadSkills below rebuilds the cache
    // from them and the skills would come back.
    if (KX_Player* player = Seat(heroIndex); player && player->EquippedSkills) player->EquippedSkills->clear();
    KX_GameSerializer* game = KX_GameData::Game();
    SerializedGame* record = game && game->SerializedGame ? game->SerializedGame.get() : nullptr;
    // The save may have no SkillsInfo, fewer entries than seats, or an empty entry; the reset of
    // the skills themselves doesn't depend on it.
    if (record && record->SkillsInfo && heroIndex < static_cast<int>(record->SkillsInfo->size())) {
        if (auto& info = (*record->SkillsInfo)[static_cast<size_t>(heroIndex)]) info->HasReset = false;
    }
    LoadSkills(heroIndex);
}

// ---- personal items ----

void KX_SkillsPageController::LoadPersonalInventory(int heroIndex) {
    _selectedPersonalInventoryIndex = 0;
    _currentPersonalInventory.clear();
    _currentPersonalInventory.reserve(8);
    const KX_Player* player = Seat(heroIndex);
    const KX_HeroModel* hero = HeroOf(player);
    // Skips null items and ones already listed, so each view on a page gets a real item and the
    // count used for the arrows is right.
    const auto add = [this](KX_InventoryItemModel* item) {
        if (item && std::find(_currentPersonalInventory.begin(), _currentPersonalInventory.end(), item) == _currentPersonalInventory.end())
            _currentPersonalInventory.push_back(item);
    };
    if (hero)
        for (KX_InventoryItemModel* item : hero->StartingItems) add(item);
    // The hero's starting items come first, then the items found for the ids in RewardSkills.
    if (player && player->RewardSkills)
        for (int id : *player->RewardSkills) add(KX_UserCollectionManager::GetItem(id, false));
    ShowPersonalInventory(0);
}

void KX_SkillsPageController::ShowPersonalInventory(int startingIndex) {
    const int n = static_cast<int>(PersonalInventoryMiniViews.size());
    const int count = static_cast<int>(_currentPersonalInventory.size());
    _selectedPersonalInventoryIndex = startingIndex;
    for (int k = 0; k < n; ++k) {
        KX_InventoryItemMiniView* view = PersonalInventoryMiniViews[static_cast<size_t>(k)].Get();
        if (!view) continue;
        const int index = startingIndex + k;
        // Views past the last item are switched off, so a short last page shows no items from the
        // page before.
        if (index < count) {
            view->Object().SetActive(true);
            view->SetModel(_currentPersonalInventory[static_cast<size_t>(index)]);
        } else {
            view->Object().SetActive(false);
        }
    }
    if (n > 0 && PersonalInventoryMiniViews[0])
        if (Platform::SceneObject* parent = PersonalInventoryMiniViews[0]->Object().Parent())
            if (auto* grid = parent->GetComponent<Platform::Grid>()) grid->Reposition();
    // An arrow shows only if a whole step of n stays in range. With 4 views and 6 items, start 0
    // gives 4 < 6 and shows only down; start 4 gives 8 < 6, which fails, and 0 >= 0, so only up
    // shows.
    ViewLooks::SetActive(ButtonPersonalInventoryDown, startingIndex + n < count);
    ViewLooks::SetActive(ButtonPersonalInventoryUp, startingIndex - n >= 0);
}

void KX_SkillsPageController::OnButtonPersonalInventoryUpClicked() {
    KX_AudioExtension::PlayDefaultClickSound();
    const int start = _selectedPersonalInventoryIndex - static_cast<int>(PersonalInventoryMiniViews.size());
    // The same test as for the up arrow, so a tap on the first page leaves it where it is.
    if (start >= 0) ShowPersonalInventory(start);
}

void KX_SkillsPageController::OnButtonPersonalInventoryDownClicked() {
    KX_AudioExtension::PlayDefaultClickSound();
    const int start = _selectedPersonalInventoryIndex + static_cast<int>(PersonalInventoryMiniViews.size());
    // The start has to hit an existing item: from 4 with 4 views and 6 items it would be 8, and
    // the page stays.
    if (start < static_cast<int>(_currentPersonalInventory.size())) ShowPersonalInventory(start);
}

} // namespace QRN::KX
