/*
 * Lets the player build a party by moving heroes between a scrolling strip of cells and a row of
 * party slots. Clicks on either side end in the page controller, which pairs cell and slot by
 * their hero model and keeps the count that enables Continue from two heroes up. The party slots
 * hold the actual selection; the glow on a cell only mirrors it. SetUpPage must build the strip
 * before the page is shown, and ResetSelectionSlots must clear it before it can be built again.
 * Continue writes the party into the coordinator's DataModel and then reports.
 */
#include "frontend/KX_HeroSelectController.h"

#include <algorithm>

#include "content/KX_UserCollectionManager.h"
#include "engine/KX_Player.h"
#include "frontend/KX_GameSetupController.h"
#include "frontend/SetupPages.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/ViewLooks.h"
#include "platform/object/Template.h"
#include "platform/widgets/Panel.h"
#include "ui/OrvelExtensions.h"

namespace QRN::KX {

// ---- strip cell ----

void KX_HeroSelectionSlot::Awake() { SetupPages::Bind(ObjectPtr(), this, [this] { OnClicked(); }); }

// A null model still activates the cell but leaves its portrait unchanged.
void KX_HeroSelectionSlot::LoadHeroModel(KX_HeroModel* model) {
    Object().SetActive(true);
    _model = model;
    if (HeroPortrait && model) HeroPortrait->SetTexture(model->Portrait.Asset());
}

// Releases the hero's assets while _model still points to them, then cuts both links to the page,
// so a later click no longer reaches it.
void KX_HeroSelectionSlot::Unload() {
    if (_model) {
        _model->Portrait.Unload();
        _model->Icon.Unload();
    }
    _model = nullptr;
    if (HeroPortrait) HeroPortrait->SetTexture(nullptr);
    Selected.Clear();
    HeroController.Reset(nullptr);
}

// Changes the look only; whether a hero is chosen is decided by the party slots.
void KX_HeroSelectionSlot::DisplaySelected() {
    if (TweenSelectedScale) TweenSelectedScale->PlayForward();
    SetupPages::SetActive(SelectedGlow, true);
}

void KX_HeroSelectionSlot::DisplayUnselected() {
    if (TweenSelectedScale) TweenSelectedScale->PlayReverse();
    SetupPages::SetActive(SelectedGlow, false);
}

void KX_HeroSelectionSlot::OnClicked() {
    if (SetupPages::InTransition()) return;
    KX_AudioExtension::PlayCustomSelectSound();
    // Goes through HeroController directly and does not raise Selected.
    if (KX_HeroSelectController* page = HeroController.Get()) page->OnSelectionSlotSelected(this);
}

// ---- party slot ----

void KX_HeroPartySlot::Awake() { SetupPages::Bind(MyButton ? MyButton->ObjectPtr() : ObjectPtr(), this, [this] { OnClicked(); }); }

void KX_HeroPartySlot::Start() {
    // A slot filled before Start runs keeps its button enabled.
    if (MyButton && !isSelected) MyButton->SetButtonEnabled(false);
}

// isSelected marks the slot as taken, even if the cell has no model.
void KX_HeroPartySlot::Load(KX_HeroSelectionSlot* cell) {
    if (!cell) return;
    if (MyButton) MyButton->SetButtonEnabled(true);
    isSelected = true;
    _model = cell->Model();
    ViewLooks::ShowSprite(HeroIcon.Get(), _model ? _model->Icon.Asset() : nullptr);
}

// Empties the slot but leaves the icon asset loaded, since the strip cell shares the same model.
void KX_HeroPartySlot::Unload() {
    if (MyButton) MyButton->SetButtonEnabled(false);
    _model = nullptr;
    isSelected = false;
    ViewLooks::ShowSprite(HeroIcon.Get(), nullptr);
}

void KX_HeroPartySlot::OnClicked() {
    if (SetupPages::InTransition()) return;
    KX_AudioExtension::PlayDefaultClickSound();
    if (KX_HeroSelectController* page = HeroController.Get()) page->OnPartySlotSelected(this);
}

// ---- page ----

KX_GameSetupController* KX_HeroSelectController::SetupController() const { return SetupPages::Coordinator(); }

void KX_HeroSelectController::Awake() {
    SetupPages::Bind(ButtonLeft, this, [this] { OnPageLeft(); });
    SetupPages::Bind(ButtonRight, this, [this] { OnPageRight(); });
    SetupPages::Bind(ButtonBack, this, [this] { OnButtonBack(); });
    SetupPages::Bind(ButtonContinue, this, [this] { OnButtonContinue(); });
    for (const auto& slot : PartyHeroes)
        if (slot) slot->HeroController.Reset(this);
}

void KX_HeroSelectController::OnEnable() {
    // SetUpPage only requests the centring; it starts here, when CoroutineShow activates the page.
    if (_recentering) StartCoroutine(CoroutineResetCenter());
}

void KX_HeroSelectController::SetContinue(bool enabled) {
    if (ButtonContinue) ButtonContinue->SetButtonEnabled(enabled);
}

// Builds one cell per hero with an empty party. A second call without ResetSelectionSlots between
// changes nothing, so the present choice survives.
void KX_HeroSelectController::SetUpPage() {
    if (_initialized) return;
    _curNumSelected = 0;
    _currentIndex = 0;
    HeroSelectionSlots.clear();
    _allHeroes = KX_UserCollectionManager::GetHeroes(true);
    _displayableHeroes = _allHeroes;
    for (const auto& slot : PartyHeroes)
        if (slot) slot->Unload();
    // Ends the previous subscription, so one centring is not handled twice after a rebuild.
    _centerSubscription.Reset();
    if (_HeroCenter) _centerSubscription = _HeroCenter->onCenter.Subscribe(this, [this](Platform::SceneObject* o) { OnCenter(o); });
    Platform::SceneObject* cellTemplate = SelectionSlotTemplate.Get();
    if (HeroGrid && cellTemplate) {
        for (KX_HeroModel* hero : _displayableHeroes) {
            Platform::InstantiateOptions options;
            options.parent = HeroGrid->ObjectPtr();
            options.name = "Hero_" + std::to_string(hero ? hero->Id() : 0);
            Platform::SceneObject* copy = Platform::Templates::Clone(*cellTemplate, options);
            auto* cell = copy ? copy->GetComponent<KX_HeroSelectionSlot>() : nullptr;
            // A clone without the cell component is left out, so the strip can be shorter than
            // _displayableHeroes.
            if (!cell) continue;
            HeroSelectionSlots.emplace_back(cell);
            cell->LoadHeroModel(hero);
            cell->HeroController.Reset(this);
            cell->Selected.AddOnce(this, [this](KX_HeroSelectionSlot* picked) { OnSelectionSlotSelected(picked); });
        }
    }
    if (HeroScrollView) HeroScrollView->ResetPosition();
    if (HeroGrid) HeroGrid->Reposition();
    SetContinue(false);
    _initialized = true;
    _recentering = true;
}

// True also releases the heroes' images, for leaving the set-up; false keeps them for an immediate
// rebuild. The party slots and the count are left to SetUpPage.
void KX_HeroSelectController::ResetSelectionSlots(bool unloadSlot) {
    if (!_initialized) return;
    for (const auto& cell : HeroSelectionSlots) {
        if (!cell) continue;
        if (unloadSlot) cell->Unload();
        Platform::Destroy(cell->ObjectPtr());
    }
    HeroSelectionSlots.clear();
    _displayableHeroes.clear();
    _allHeroes.clear();
    _initialized = false;
}

Platform::Routine KX_HeroSelectController::CoroutineResetCenter() {
    co_await Platform::WaitEndOfFrame{};
    // The strip opens on its third cell; a smaller party of owned heroes opens on its last.
    if (!HeroSelectionSlots.empty()) CenterOn(std::min<int>(2, static_cast<int>(HeroSelectionSlots.size()) - 1));
    // Cleared only after the centring, so a page disabled during the wait tries again at its next
    // OnEnable.
    _recentering = false;
}

void KX_HeroSelectController::CenterOn(int index) {
    if (index < 0 || index >= static_cast<int>(HeroSelectionSlots.size()) || !HeroSelectionSlots[index]) return;
    // With a centring component its onCenter event leads to OnCenter; without one OnCenter is
    // called directly, so the index and the arrows stay current either way.
    if (_HeroCenter)
        _HeroCenter->CenterOn(HeroSelectionSlots[index]->ObjectPtr());
    else
        OnCenter(HeroSelectionSlots[index]->ObjectPtr());
}

void KX_HeroSelectController::OnCenter(Platform::SceneObject* centered) {
    // Stays -1 if the object is no cell of the strip. Both arrows are then shown, unless the strip
    // is empty, where size - 1 is also -1 and the right one is hidden.
    _currentIndex = -1;
    for (size_t i = 0; i < HeroSelectionSlots.size(); ++i)
        if (HeroSelectionSlots[i] && HeroSelectionSlots[i]->ObjectPtr() == centered) _currentIndex = static_cast<int>(i);
    if (ButtonLeft) ButtonLeft->Object().SetActive(_currentIndex != 0);
    // The size is cast before subtracting; an unsigned 0 - 1 would wrap around. With 5 cells the
    // right arrow disappears at index 4.
    if (ButtonRight) ButtonRight->Object().SetActive(_currentIndex != static_cast<int>(HeroSelectionSlots.size()) - 1);
}

void KX_HeroSelectController::OnPageRight() {
    if (_currentIndex + 1 < static_cast<int>(_displayableHeroes.size())) {
        CenterOn(_currentIndex + 1);
        KX_AudioExtension::PlayDefaultClickSound();
    }
}

void KX_HeroSelectController::OnPageLeft() {
    // From index -1 this does nothing, whereas paging right goes to cell 0.
    if (_currentIndex - 1 >= 0) {
        CenterOn(_currentIndex - 1);
        KX_AudioExtension::PlayDefaultClickSound();
    }
}

// Empty slots are skipped, so a null hero cannot match their cleared model.
KX_HeroPartySlot* KX_HeroSelectController::SlotHolding(const KX_HeroModel* hero) const {
    for (const auto& slot : PartyHeroes)
        if (slot && slot->isSelected && slot->Model() == hero) return slot.Get();
    return nullptr;
}

// Works as a toggle: a hero already in the party is taken out, otherwise the first free slot takes
// it. With slots 0 and 2 taken the hero goes to slot 1. With no free slot the click has no effect.
void KX_HeroSelectController::OnSelectionSlotSelected(KX_HeroSelectionSlot* cell) {
    if (!cell) return;
    if (KX_HeroPartySlot* holding = SlotHolding(cell->Model())) {
        OnPartySlotSelected(holding);
        return;
    }
    for (const auto& slot : PartyHeroes) {
        if (!slot || slot->isSelected) continue;
        ++_curNumSelected;
        SetContinue(_curNumSelected >= 2);
        slot->Load(cell);
        cell->DisplaySelected();
        return;
    }
}

// Expects an occupied slot, because the count is lowered without a check.
void KX_HeroSelectController::OnPartySlotSelected(KX_HeroPartySlot* slot) {
    if (!slot) return;
    // The cell is looked up before the slot is unloaded, since unloading clears the model used for
    // the match.
    for (const auto& cell : HeroSelectionSlots)
        if (cell && cell->Model() == slot->Model()) {
            cell->DisplayUnselected();
            break;
        }
    slot->Unload();
    --_curNumSelected;
    // Going from 3 heroes to 2 leaves Continue enabled; from 2 to 1 disables it.
    if (_curNumSelected <= 1) SetContinue(false);
}

void KX_HeroSelectController::OnButtonContinue() {
    KX_GameSetupController* setup = SetupController();
    if (!setup || !setup->DataModel) return;
    // Replaces any earlier list, so returning to this page and continuing again does not add the
    // party twice. Seats follow slot order and gaps are closed up.
    setup->DataModel->Players.emplace();
    for (const auto& slot : PartyHeroes)
        if (slot && slot->isSelected && slot->Model()) setup->DataModel->Players->push_back(std::make_shared<KX_Player>(slot->Model()));
    // Comes after the list is complete, because the listener moves on to the overview.
    MenuNavResult.Invoke(true);
}

// True lights only the cells of party heroes, false darkens them all. The party is untouched, so
// the marks can be restored at the next show.
void KX_HeroSelectController::MarkSelectedCells(bool selected) {
    for (const auto& cell : HeroSelectionSlots) {
        if (!cell) continue;
        if (selected && SlotHolding(cell->Model()))
            cell->DisplaySelected();
        else if (!selected)
            cell->DisplayUnselected();
    }
}

void KX_HeroSelectController::Show() {
    Object().SetActive(true);
    StartCoroutine(CoroutineShow(false));
}

void KX_HeroSelectController::Hide() {
    // An inactive page is already hidden, so no routine is started.
    if (Object().ActiveInHierarchy()) StartCoroutine(CoroutineHide());
}

Platform::Routine KX_HeroSelectController::CoroutineShow(bool) {
    Object().SetActive(true);
    Platform::Ref<Platform::Panel> panel(GetComponent<Platform::Panel>());
    // The page has to be active for its routines, so it stays transparent until the edges have
    // moved and the marks are set.
    if (panel) panel->SetAlpha(0.0f);
    if (KX_UI_EdgesController::IsInitialized()) co_await KX_UI_EdgesController::Instance()->CoroutineHeroesSelection(true, true);
    MarkSelectedCells(true);
    if (panel) co_await Common::OrvelExtensions::FadeIn(panel.Get(), 0.25f);
    // Released last, so clicks count only once the page is fully visible.
    SetupPages::SetInTransition(false);
}

Platform::Routine KX_HeroSelectController::CoroutineHide() {
    // Locks input before the first wait; the page stays active until the fade and the edges are
    // done.
    SetupPages::SetInTransition(true);
    MarkSelectedCells(false);
    Platform::Ref<Platform::Panel> panel(GetComponent<Platform::Panel>());
    if (panel) co_await Common::OrvelExtensions::FadeOut(panel.Get(), 0.25f, true);
    if (KX_UI_EdgesController::IsInitialized()) co_await KX_UI_EdgesController::Instance()->CoroutineHeroesSelection(false, true);
    Object().SetActive(false);
}

} // namespace QRN::KX
