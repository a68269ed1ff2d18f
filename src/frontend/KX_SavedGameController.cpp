/*
 * Runs the save-slot page: it reads each slot's record from disk, shows it, and turns taps into
 * one selection result for the listener. Slots raise delegates that the page subscribes to in
 * LoadPage; dialogs call back through the page reference given to them in Awake. A tap either
 * raises the result at once or opens a dialog, and the slot index waits in _indexToDelete or
 * _indexSelected until the answer arrives. Files are removed only by OnDeleteConfirmed; an
 * overwrite merely notes the slot for the coordinator.
 */
#include "frontend/KX_SavedGameController.h"

#include "content/KX_GameData.h"
#include "content/KX_GameSerializer.h"
#include "content/KX_SaveLoader.h"
#include "content/KX_UserCollectionManager.h"
#include "engine/KX_Hero.h"
#include "engine/KX_LevelLoader.h"
#include "engine/KX_Player.h"
#include "framework/QRNDebug.h"
#include "framework/QRNTools.h"
#include "frontend/KX_CampaignSelectController.h"
#include "frontend/KX_GameSetupController.h"
#include "frontend/SetupPages.h"
#include "ingame/KX_AudioExtension.h"
#include "ingame/ViewLooks.h"
#include "platform/system/EnumNames.h"
#include "platform/time/Time.h"
#include "platform/widgets/Localization.h"
#include "platform/widgets/Markup.h"
#include "platform/widgets/Panel.h"
#include "ui/OrvelExtensions.h"

using Platform::Localization;
using QRN::KX::KX_AudioExtension;
namespace SetupPages = QRN::KX::SetupPages;

// ---- cover ----

void KX_WhiteCover::Show(bool tween) {
    // The base runs the sliding; ShowGear then updates the gear and the state. With a tween, Show
    // passes false on, so the gear background goes away and IsOpened becomes true.
    UITweenShowHide::Show(tween);
    ShowGear(!tween);
}

// The mirror of Show: a tweened hide brings the gear background back and sets IsOpened to false.
void KX_WhiteCover::Hide(bool tween) {
    UITweenShowHide::Hide(tween);
    ShowGear(tween);
}

// The one place that writes IsOpened, always as the opposite of the gear background, so the two
// cannot drift apart. The state changes even when no background sprite is set.
void KX_WhiteCover::ShowGear(bool show) {
    IsOpened = !show;
    if (SpriteGearBackground) SpriteGearBackground->Object().SetActive(show);
}

void KX_WhiteCover::ShowResetButton(bool show) {
    if (SpriteResetButton) SpriteResetButton->Object().SetActive(show);
}

namespace QRN::KX {

// ---- slot ----

void KX_SaveSlot::Awake() {
    SetupPages::Bind(SlotButton, this, [this] { OnButtonSlotClicked(); });
    SetupPages::Bind(ButtonGear, this, [this] { OnButtonGearClicked(); });
    SetupPages::Bind(ButtonDelete, this, [this] { OnButtonDeleteSlotClicked(); });
    SetupPages::Bind(ButtonResetMission, this, [this] { OnButtonResetMissionClicked(); });
}

bool KX_SaveSlot::PassTapGate() {
    // Test first, stamp second: the other way round each tap would be measured against itself.
    // Because refused taps stamp too, taps at 0.0, 0.3 and 0.6 seconds let only the first through,
    // the third being just 0.3 after the second.
    const bool passes = Common::QRNTools::HasDelayElapsed(s_timeLastClicked, kTapInterval);
    s_timeLastClicked = Platform::Time::RealtimeSinceStartup();
    return passes;
}

void KX_SaveSlot::OnButtonSlotClicked() {
    // False asks for the slot's main save; the backup is reached only through the reset dialog.
    if (PassTapGate()) Clicked.Invoke(this, false);
}

void KX_SaveSlot::OnButtonResetMissionClicked() {
    if (PassTapGate()) ResetClicked.Invoke(this);
}

// Not gated and leaves the cover's stamp alone: opening a cover is undone by a second tap.
void KX_SaveSlot::OnButtonGearClicked() { GearClicked.Invoke(WhiteCover.Get()); }

// Redraws the whole slot for one of three states: empty, occupied or damaged. For a damaged slot
// the record may be null and is not read here, so each use of the model below is reached only when
// it is present or isDamaged has been ruled out.
void KX_SaveSlot::LoadModel(std::shared_ptr<SerializedGame> model, bool isNew, bool isDamaged) {
    _isDamaged = isDamaged;
    const bool occupied = model || isDamaged;
    SetupPages::SetActive(SaveEmpty, !occupied);
    SetupPages::SetActive(SaveInformation, occupied);
    // A damaged game cannot be loaded (its tap says so) and can be replaced or deleted.
    if (SlotButton) SlotButton->SetButtonEnabled(isNew || occupied);
    // Delete and reset belong to load mode, so the gear is hidden while a slot is being picked for
    // a new game.
    if (ButtonGear) ButtonGear->Object().SetActive(occupied && !isNew);
    if (occupied) {
        // Zero for a damaged slot or a record without a player list, which hides all the hero
        // pictures below.
        const size_t seats = !isDamaged && model && model->Players ? model->Players->size() : 0;
        // The party name is free text, so its markup is escaped and the label shows it literally.
        SetupPages::SetText(LabelPartyName, isDamaged ? Localization::Get(kDamagedKey) : Platform::EscapeMarkup(model->PartyName));
        if (!isDamaged && model->Campaign)
            SetupPages::SetText(LabelCampaignName, Localization::Get(model->Campaign->Title.Key));
        else
            SetupPages::SetText(LabelCampaignName, std::string());
        for (size_t i = 0; i < HeroImages.size(); ++i) {
            Platform::SpriteWidget* image = HeroImages[i].Get();
            if (!image) continue;
            // The seat's frame is the picture's parent; a picture without a parent stands for its
            // own frame. With three players and four pictures, frames 0 to 2 show and frame 3 is
            // hidden.
            Platform::SceneObject* holder = image->Object().Parent() ? image->Object().Parent() : image->ObjectPtr();
            holder->SetActive(i < seats);
            if (i >= seats) continue;
            const auto& player = (*model->Players)[i];
            KX_HeroModel* hero = player && player->Hero ? player->Hero->Model() : nullptr;
            // A seat whose hero is not in the catalogue shows no picture.
            image->Object().SetActive(hero != nullptr);
            ViewLooks::ShowSprite(image, hero ? hero->Icon.Asset() : nullptr);
        }
        // After the loop, so the table lays out only the seats left active.
        if (HeroTable) HeroTable->Reposition();
        if (Common::UILocalize* difficulty = LabelDifficulty.Get()) {
            if (isDamaged)
                difficulty->Object().SetActive(false);
            else {
                difficulty->Object().SetActive(true);
                difficulty->SetKey(KX_GameData::GetCampaignDifficultyKey(static_cast<CampaignDifficulty>(model->CampaignDifficulty)));
            }
        }
    }
    // Last, because the move empties the parameter that the code above still reads. An empty slot
    // stores null here.
    Model = std::move(model);
}

// The button sits on the cover, so a slot without a cover has none to switch.
void KX_SaveSlot::SetResetButton(bool show) {
    if (KX_WhiteCover* cover = WhiteCover.Get()) cover->ShowResetButton(show);
}

// ---- dialogs ----

namespace {
// Slots are indexed from 0 and shown from 1: index 2 reads as slot 3.
std::string SlotText(const char* key, int slotNum) { return ViewLooks::FormatKey(key, {std::to_string(slotNum + 1)}); }
} // namespace

void KX_SaveDialogBase::Awake() {
    // The visibility test drops taps that arrive after an answer has begun to hide the dialog,
    // which would otherwise delete or select twice.
    SetupPages::Bind(ButtonConfirm, this, [this] {
        if (IsVisible()) Confirm();
    });
    SetupPages::Bind(ButtonCancel, this, [this] {
        if (IsVisible()) Cancel();
    });
}

// One dialog serves both questions. The flag kept here picks the text now and the page's handler
// in Confirm, so it must be set before the dialog shows.
void KX_SaveDeleteDialog::LoadDialog(int slotNum, bool isOverwrite) {
    _isOverwrite = isOverwrite;
    SetupPages::SetText(ConfirmLabel, SlotText(isOverwrite ? "UI_SAVESLOT_OVERWRITE" : "UI_SAVESLOT_DELETE", slotNum));
    Show(true);
}

void KX_SaveDeleteDialog::Confirm() {
    // The page acts on its own _indexToDelete; the dialog passes no slot, so the page must set
    // that index before it opens the dialog.
    if (KX_SavedGameController* page = SaveController.Get()) _isOverwrite ? page->OnOverwriteConfirmed() : page->OnDeleteConfirmed();
    Hide(true);
}

void KX_SaveDeleteDialog::Cancel() {
    // Lets the page forget the pending index, so a late confirmation finds -1 and does nothing.
    if (KX_SavedGameController* page = SaveController.Get()) page->OnDialogCancelled();
    Hide(true);
}

void KX_ResetMissionDialog::LoadDialog(KX_SaveSlot* slot, int slotNum) {
    // The slot is kept until the answer, since Confirm hands the slot itself, not its number, back
    // to the page.
    _slot.Reset(slot);
    SetupPages::SetText(ConfirmLabel, SlotText("UI_SAVESLOT_RESET", slotNum));
    Show(true);
}

void KX_ResetMissionDialog::Confirm() {
    // Joins the ordinary load path with the backup flag set. The missing-products and readability
    // checks therefore apply to a reset as well, and the tap gate is not passed a second time.
    if (KX_SavedGameController* page = SaveController.Get()) page->OnSlotClicked(_slot.Get(), true);
    Hide(true);
}

void KX_ResetMissionDialog::Cancel() {
    if (KX_SavedGameController* page = SaveController.Get()) page->OnDialogCancelled();
    Hide(true);
}

void KX_FirstTimePlayingDialog::LoadDialog() {
    SetupPages::SetText(FirstTimeLabel, Localization::Get("UI_FIRST_TIME_PLAYING"));
    Show(true);
}

void KX_FirstTimePlayingDialog::Confirm() {
    // Confirming goes straight to the selection with player amount 0; cancelling leads on to the
    // question of how many players there are.
    if (KX_SavedGameController* page = SaveController.Get()) page->OnVeteranConfirmed();
    Hide(true);
}

void KX_FirstTimePlayingDialog::Cancel() {
    if (KX_SavedGameController* page = SaveController.Get()) page->OnNewPlayerConfirmed();
    Hide(true);
}

void KX_OnePlayerNoticeDialog::LoadDialog() {
    SetupPages::SetText(SoloNoticeLabel, Localization::Get("UI_SOLO_NOTICE"));
    Show(true);
}

void KX_OnePlayerNoticeDialog::Confirm() {
    // A lone player who accepts the notice goes on with an amount of 2, the smallest amount that
    // the page is ever given by these dialogs.
    if (KX_SavedGameController* page = SaveController.Get()) page->OnAmountOfPlayerSelected(2);
    Hide(true);
}

void KX_OnePlayerNoticeDialog::Cancel() {
    // Declining raises no selection and leaves the page's chosen index as it was.
    KX_AudioExtension::PlayDefaultButtonSound(false);
    Hide(true);
}

// Four choices instead of a confirm and a cancel, so this dialog binds its own buttons; the
// visibility test sits in the handlers.
void KX_NewPlayerTutorialDialog::Awake() {
    SetupPages::Bind(ButtonOne, this, [this] { OnePlayerClicked(); });
    SetupPages::Bind(ButtonTwo, this, [this] { TwoPlayersClicked(); });
    SetupPages::Bind(ButtonThree, this, [this] { ThreePlayersClicked(); });
    SetupPages::Bind(ButtonFour, this, [this] { FourPlayersClicked(); });
}

void KX_NewPlayerTutorialDialog::LoadDialog() {
    SetupPages::SetText(PlayerAmountLabel, Localization::Get("UI_PLAYER_AMOUNT_TUTORIAL"));
    Show(true);
}

// One player is not passed to the page directly: the notice opens first and its confirmation
// answers for this dialog.
void KX_NewPlayerTutorialDialog::OnePlayerClicked() {
    if (!IsVisible()) return;
    if (KX_OnePlayerNoticeDialog* notice = OnePlayerNoticeDialog.Get()) notice->Show(true);
    KX_AudioExtension::PlayDefaultButtonSound(true);
    Hide(true);
}

// Two to four players end here. The test makes a second tap during the hide harmless, so only one
// amount is reported.
void KX_NewPlayerTutorialDialog::Choose(int amount) {
    if (!IsVisible()) return;
    if (KX_SavedGameController* page = SaveController.Get()) page->OnAmountOfPlayerSelected(amount);
    Hide(true);
}

// ---- page ----

KX_GameSetupController* KX_SavedGameController::SetupController() const { return SetupPages::Coordinator(); }

// Binds the page's buttons and gives the dialogs their way back to the page. Without that
// reference a dialog would hide on an answer and nothing else would happen.
void KX_SavedGameController::Awake() {
    SetupPages::Bind(ButtonBack, this, [this] { OnButtonBackClicked(); });
    SetupPages::Bind(ButtonCloseMissingProducts, this, [this] { OnMissingProductDialogClicked(); });
    SetupPages::Bind(ButtonCloseLoadError, this, [this] {
        if (LoadErrorDialog) LoadErrorDialog->Hide(true);
    });
    if (ConfirmDeleteDialog) ConfirmDeleteDialog->SaveController.Reset(this);
    if (ConfirmResetDialog) ConfirmResetDialog->SaveController.Reset(this);
    if (FirstTimeDialog) FirstTimeDialog->SaveController.Reset(this);
    if (NewPlayerTutorialDialog) {
        NewPlayerTutorialDialog->SaveController.Reset(this);
        // The solo notice is reachable only through the player-amount dialog, so it gets its page
        // reference inside that check.
        if (NewPlayerTutorialDialog->OnePlayerNoticeDialog) NewPlayerTutorialDialog->OnePlayerNoticeDialog->SaveController.Reset(this);
    }
}

void KX_SavedGameController::Show() {
    Object().SetActive(true);
    StartCoroutine(CoroutineShow());
}

void KX_SavedGameController::Hide() {
    // A page that is already inactive has nothing to fade, so the call is dropped.
    if (Object().ActiveInHierarchy()) StartCoroutine(CoroutineHide());
}

// Finds a slot by identity. Null or a slot that is not in the list gives -1, which the callers
// that act on a slot treat as no slot.
int KX_SavedGameController::GetIndex(const KX_SaveSlot* slot) const {
    for (size_t i = 0; i < SaveSlots.size(); ++i)
        if (slot && SaveSlots[i].Get() == slot) return static_cast<int>(i);
    return -1;
}

// Passes a record through four gates: the file exists, it reads, it decodes, and its scene is one
// a load can enter. The first failure gives null. Both the page fill and the backup check before a
// reset use it.
std::shared_ptr<SerializedGame> KX_SavedGameController::ReadLoadableRecord(int index, bool isBackup) {
    if (!KX_SaveLoader::SaveExists(index, isBackup)) return nullptr;
    std::shared_ptr<SerializedGame> record = KX_GameData::ReadFromDisk(index, isBackup);
    if (!record || !KX_GameSerializer::Decompress(*record)) return nullptr;
    // The scene is a stored number cast to the enum, so it can hold a value outside the two
    // accepted here.
    const auto scene = static_cast<Scene>(record->CurrentScene);
    if (scene != Scene::WorldMap && scene != Scene::Game) {
        Common::QRNDebug::LogError("Saved game current scene invalid: " + Platform::EnumName(scene));
        return nullptr;
    }
    return record;
}

void KX_SavedGameController::LoadPage() {
    // Bounded by both counts, so extra slot views stay untouched and missing ones are no error.
    for (size_t i = 0; i < SaveSlots.size() && i < static_cast<size_t>(KX_SaveLoader::kSlotCount); ++i) {
        KX_SaveSlot* slot = SaveSlots[i].Get();
        if (!slot) continue;
        // LoadPage runs at each showing of the page, hence AddOnce: the same slots are subscribed
        // again every time.
        slot->Clicked.AddOnce(this, [this](KX_SaveSlot* s, bool backup) { OnSlotClicked(s, backup); });
        slot->GearClicked.AddOnce(this, [this](KX_WhiteCover* cover) { OnGearClicked(cover); });
        slot->ResetClicked.AddOnce(this, [this](KX_SaveSlot* s) { OnResetClicked(s); });
        slot->DeleteClicked.AddOnce(this, [this](KX_SaveSlot* s) { OnSlotDeleteClicked(s); });
        const int index = static_cast<int>(i);
        std::shared_ptr<SerializedGame> record;
        bool damaged = false;
        // A missing file is simply an empty slot; only a file that exists and fails the checks
        // counts as damaged.
        if (KX_SaveLoader::SaveExists(index, false)) {
            record = ReadLoadableRecord(index, false);
            // Kept as read for its product codes, which the missing-products notice lists.
            if (!record) {
                damaged = true;
                record = KX_GameData::ReadFromDisk(index, false);
            }
        }
        // A damaged slot is drawn without its record, since that record may not be decoded.
        slot->LoadModel(damaged ? nullptr : record, IsNew, damaged);
        // Must follow LoadModel, which has just stored null. The second read may fail too; the
        // slot then has no model but still counts as damaged, not empty.
        if (damaged) slot->Model = record;
        // Depends on the backup file alone, whatever the state of the main save.
        slot->SetResetButton(KX_SaveLoader::SaveExists(index, true));
    }
}

// The one way a slot choice leaves the page. Three players on slot index 1 of a new game go out as
// true, 1, true, false, 3; an amount of 0 means none was asked for.
void KX_SavedGameController::RaiseSelection(int index, bool isLoadingBackup, int automaticSelection) {
    if (SelectionResult.HasListeners()) SelectionResult.Invoke(true, index, IsNew, isLoadingBackup, automaticSelection);
}

// False whenever the coordinator, its campaign page or a selected campaign is absent, so the
// tutorial questions are then skipped.
bool KX_SavedGameController::SelectedCampaignHasTutorial() const {
    KX_GameSetupController* setup = SetupController();
    KX_CampaignSelectController* campaigns = setup ? setup->CampaignSelectController.Get() : nullptr;
    return campaigns && campaigns->SelectedCampaign && campaigns->SelectedCampaign->HasTutorial;
}

void KX_SavedGameController::ShowLoadError() {
    if (Common::UIErrorDialog* dialog = LoadErrorDialog.Get()) {
        dialog->SetErrorMessage(kLoadErrorKey);
        dialog->Show(true);
    }
}

// Reached by a slot tap and by a confirmed reset. New-game mode goes to the overwrite question,
// the tutorial question or the result; load mode must pass the product and readability checks
// before it reaches the result.
void KX_SavedGameController::OnSlotClicked(KX_SaveSlot* slot, bool isLoadingBackup) {
    if (!slot) return;
    KX_AudioExtension::PlayCustomSelectSound();
    if (IsNew && !slot->IsEmpty()) {
        // Stored before the dialog opens, because its answer comes back without a slot.
        _indexToDelete = GetIndex(slot);
        if (ConfirmDeleteDialog) ConfirmDeleteDialog->LoadDialog(_indexToDelete, true);
        return;
    }
    const int index = GetIndex(slot);
    if (index < 0) return;
    if (!IsNew) {
        // Checked ahead of the damage test, so a damaged game whose product codes could still be
        // read gets the more exact notice.
        std::vector<std::string> missing;
        if (slot->Model && slot->Model->ProductIds)
            for (const std::string& code : *slot->Model->ProductIds)
                if (!KX_UserCollectionManager::GetProduct(code, true)) missing.push_back(code);
        if (!missing.empty()) {
            ShowMissingProductDialog(missing);
            return;
        }
        // Everything that could stop the load is found here, before the screen goes black: the
        // game (or the backup a reset restores) must read, decode and name a place to go.
        if (slot->IsDamaged() || !slot->Model || (isLoadingBackup && !ReadLoadableRecord(index, true))) {
            ShowLoadError();
            return;
        }
    } else if (SelectedCampaignHasTutorial()) {
        // Kept for the dialogs that follow; the result is raised only once one of them answers.
        _indexSelected = index;
        if (FirstTimeDialog) FirstTimeDialog->LoadDialog();
        return;
    }
    RaiseSelection(index, isLoadingBackup, 0);
}

// Lists up to five known products by name and folds the rest into one line. With seven codes of
// which two are unknown, five names appear and the last line counts 2.
void KX_SavedGameController::ShowMissingProductDialog(const std::vector<std::string>& codes) {
    std::string text;
    int listed = 0;
    for (size_t i = 0; i < codes.size() && listed < kMaxListedProducts; ++i) {
        KX_ProductModel* product = KX_UserCollectionManager::GetProduct(codes[i], false);
        // An unknown code has no name to show; it does not use up one of the five places.
        if (!product) continue;
        if (!text.empty()) text += "\n";
        text += Localization::Get(product->NameKey);
        ++listed;
    }
    // Every code not named counts, unknown ones included.
    const int notListed = static_cast<int>(codes.size()) - listed;
    if (notListed > 0) {
        if (!text.empty()) text += "\n";
        text += ViewLooks::FormatKey(kMoreProductsKey, {std::to_string(notListed)});
    }
    SetupPages::SetText(LabelAllMissingProducts, text);
    SetupPages::SetActive(MissingProductDialog, true);
}

void KX_SavedGameController::OnMissingProductDialogClicked() {
    SetupPages::SetActive(MissingProductDialog, false);
    KX_AudioExtension::PlayDefaultClickSound();
}

void KX_SavedGameController::OnGearClicked(KX_WhiteCover* cover) {
    if (!cover) return;
    // At most one cover stays open: the others close before the tapped one toggles.
    for (const auto& slot : SaveSlots)
        if (slot && slot->WhiteCover && slot->WhiteCover.Get() != cover && slot->WhiteCover->IsOpened) slot->WhiteCover->Hide(true);
    // Played before the toggle, because Show and Hide change IsOpened; the negated value is the
    // state the cover is about to take.
    KX_AudioExtension::PlaySpinningGear(!cover->IsOpened);
    if (cover->IsOpened)
        cover->Hide(true);
    else
        cover->Show(true);
}

void KX_SavedGameController::OnResetClicked(KX_SaveSlot* slot) {
    if (ConfirmResetDialog && slot) ConfirmResetDialog->LoadDialog(slot, GetIndex(slot));
}

void KX_SavedGameController::OnSlotDeleteClicked(KX_SaveSlot* slot) {
    // The same index serves delete and overwrite; the false passed next makes the dialog answer
    // with OnDeleteConfirmed.
    _indexToDelete = GetIndex(slot);
    if (ConfirmDeleteDialog) ConfirmDeleteDialog->LoadDialog(_indexToDelete, false);
    KX_AudioExtension::PlayDefaultClickSound();
}

void KX_SavedGameController::OnOverwriteConfirmed() {
    // A negative index means the question was cancelled or the page was shown or hidden again in
    // the meantime.
    if (!SelectionResult.HasListeners() || _indexToDelete < 0) return;
    KX_AudioExtension::PlayDefaultClickSound();
    // The old game stays on disk until the new one is first written to the slot: the
    // coordinator replaces it when the new game starts, so backing out keeps it.
    if (KX_GameSetupController* setup = SetupController()) setup->OverwriteSlot = _indexToDelete;
    if (!SelectedCampaignHasTutorial()) {
        RaiseSelection(_indexToDelete, false, 0);
        return;
    }
    // Only the view is emptied, so the slot now counts as free and a further tap does not ask
    // again. The file is untouched, and the next LoadPage shows the old game again if it is still
    // there.
    if (_indexToDelete < static_cast<int>(SaveSlots.size()) && SaveSlots[_indexToDelete]) SaveSlots[_indexToDelete]->LoadModel(nullptr, IsNew);
    // The tutorial dialogs answer with _indexSelected, so the index moves over before they open.
    _indexSelected = _indexToDelete;
    if (FirstTimeDialog) FirstTimeDialog->LoadDialog();
}

// Deletes the files first, then redraws the slot as empty. In load mode the redraw also disables
// the slot's button, as there is nothing left to load.
void KX_SavedGameController::OnDeleteConfirmed() {
    if (_indexToDelete < 0) return;
    KX_SaveLoader::Delete(_indexToDelete);
    if (_indexToDelete < static_cast<int>(SaveSlots.size()) && SaveSlots[_indexToDelete]) {
        SaveSlots[_indexToDelete]->LoadModel(nullptr, IsNew);
        SaveSlots[_indexToDelete]->SetResetButton(false);
    }
    KX_AudioExtension::PlayConfirmDeleteGame();
}

void KX_SavedGameController::OnDialogCancelled() {
    KX_AudioExtension::PlayDefaultClickSound();
    // Shared by the delete, overwrite and reset dialogs.
    _indexToDelete = -1;
}

void KX_SavedGameController::OnVeteranConfirmed() {
    if (!SelectionResult.HasListeners()) return;
    KX_AudioExtension::PlayDefaultButtonSound(true);
    RaiseSelection(_indexSelected, false, 0);
}

void KX_SavedGameController::OnNewPlayerConfirmed() {
    if (!SelectionResult.HasListeners()) return;
    KX_AudioExtension::PlayDefaultButtonSound(false);
    // No selection yet: the amount dialog, or the solo notice behind it, raises it.
    if (NewPlayerTutorialDialog) NewPlayerTutorialDialog->LoadDialog();
}

void KX_SavedGameController::OnAmountOfPlayerSelected(int amount) {
    if (!SelectionResult.HasListeners()) return;
    KX_AudioExtension::PlayDefaultButtonSound(true);
    RaiseSelection(_indexSelected, false, amount);
}

void KX_SavedGameController::OnButtonBackClicked() {
    // Leaving is reported on the same delegate, with false first and index -1, so a listener must
    // test the first value before using the index.
    if (SelectionResult.HasListeners()) SelectionResult.Invoke(false, -1, IsNew, false, 0);
}

Platform::Routine KX_SavedGameController::CoroutineShow() {
    // Choices left from an earlier showing are dropped, so a stale index cannot reach a handler.
    _indexToDelete = -1;
    _indexSelected = -1;
    Object().SetActive(true);
    // Fills the slots before the fade starts, so the page never appears with old contents. IsNew
    // must be set by then.
    LoadPage();
    // Hidden without a tween, so a dialog left open earlier is not seen sliding away over the new
    // page.
    for (KX_PageControllerBase* dialog : {static_cast<KX_PageControllerBase*>(ConfirmDeleteDialog.Get()),
                                          static_cast<KX_PageControllerBase*>(FirstTimeDialog.Get()),
                                          static_cast<KX_PageControllerBase*>(NewPlayerTutorialDialog.Get())})
        if (dialog) dialog->Hide(false);
    SetupPages::SetText(PageTitle, Localization::Get(IsNew ? "UI_SAVESLOT_SELECT" : "UI_SAVESLOT_LOAD"));
    co_await SetupPages::CoroutineFadePage(Platform::Ref<Platform::SceneObject>(ObjectPtr()), &KX_UI_EdgesController::CoroutineSaveLoadSelection, true);
}

Platform::Routine KX_SavedGameController::CoroutineHide() {
    _indexToDelete = -1;
    _indexSelected = -1;
    // Marked before the covers close and the fade is awaited, so the whole departure counts as a
    // transition.
    SetupPages::SetInTransition(true);
    for (const auto& slot : SaveSlots)
        if (slot && slot->WhiteCover && slot->WhiteCover->IsOpened) slot->WhiteCover->Hide(true);
    co_await SetupPages::CoroutineFadePage(Platform::Ref<Platform::SceneObject>(ObjectPtr()), &KX_UI_EdgesController::CoroutineSaveLoadSelection, false);
}

} // namespace QRN::KX
