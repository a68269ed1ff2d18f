/*
 * Declares the save page, its slot views with their covers, and the dialogs it asks its questions
 * with. Slots know nothing of the page and only raise delegates, while dialogs hold a reference to
 * the page and call its handlers. The page alone keeps the pending slot index and raises
 * SelectionResult. The Fields functions list the references by name; the page references inside
 * the dialogs are not among them, because the page sets those itself when it wakes.
 */
#pragma once
// The page of the five save slots. Load mode: an occupied slot loads its game, its gear opens a
// cover with Delete and, with a backup, Reset mission. New-game mode: a slot is chosen for the new
// game, an occupied one after a confirmation; a campaign with a tutorial first asks whether this
// is the players' first game.

#include <memory>
#include <string>
#include <vector>

#include "content/SerializedGame.h"
#include "frontend/ISelectionMenu.h"
#include "ingame/KX_PageControllerBase.h"
#include "platform/base/Delegate.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/SpriteWidget.h"
#include "ui/UIDialogs.h"
#include "ui/UILocalize.h"
#include "ui/UITweenShowHide.h"

// The slot's sliding cover with Delete and Reset mission.
class KX_WhiteCover : public QRN::Common::UITweenShowHide {
    PLATFORM_TYPE_NAME("KX_WhiteCover")
public:
    Platform::Ref<Platform::SpriteWidget> SpriteGearBackground;
    Platform::Ref<Platform::SpriteWidget> SpriteResetButton;
    // Follows the tweened Show and Hide; the page reads it to decide whether a gear tap opens or
    // closes the cover.
    bool IsOpened = false;

    void Show(bool tween) override;
    void Hide(bool tween) override;
    // Also writes IsOpened as the opposite of its argument, so it is more than a display switch.
    void ShowGear(bool show);
    void ShowResetButton(bool show);

    static auto Fields() {
        using Platform::Field;
        // The base's fields are joined in, as Fields is static and a derived version hides the
        // base's.
        return std::tuple_cat(QRN::Common::UITweenShowHide::Fields(),
                              std::make_tuple(Field("SpriteGearBackground", &KX_WhiteCover::SpriteGearBackground),
                                              Field("SpriteResetButton", &KX_WhiteCover::SpriteResetButton)));
    }
};

namespace QRN::KX {

// The dialogs refer to the page and the page holds the dialogs, so the page is named ahead of
// both.
class KX_SavedGameController;
class KX_GameSetupController;

// Shows one save slot and forwards its taps. It never touches the disk: the page reads the record
// and hands it over through LoadModel, and the page decides what a tap leads to.
class KX_SaveSlot : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.KX_SaveSlot")
public:
    static constexpr const char* kDamagedKey = "UI_SAVESLOT_DAMAGED";
    // In seconds. Shared with Reset mission, so a quick double tap, even across two slots, counts
    // once.
    static constexpr double kTapInterval = 0.35;

    // The flag asks for the backup; the slot's own tap sends false.
    Platform::Delegate<KX_SaveSlot*, bool> Clicked;
    // Carries the cover rather than the slot, since the page only opens and closes covers. It is
    // null when the slot has none, which the page ignores.
    Platform::Delegate<KX_WhiteCover*> GearClicked;
    Platform::Delegate<KX_SaveSlot*> ResetClicked;
    Platform::Delegate<KX_SaveSlot*> DeleteClicked;
    Platform::Ref<Platform::SceneObject> SaveEmpty, SaveInformation;
    Platform::Ref<Platform::Label> LabelPartyName, LabelCampaignName;
    Platform::Ref<Platform::Table> HeroTable;
    Platform::Ref<Platform::Button> SlotButton, ButtonGear, ButtonDelete, ButtonResetMission;
    // One picture per seat in player order; pictures beyond the party's size are hidden.
    std::vector<Platform::Ref<Platform::SpriteWidget>> HeroImages;
    Platform::Ref<KX_WhiteCover> WhiteCover;
    Platform::Ref<Common::UILocalize> LabelDifficulty;
    // The slot's record as read (decoded unless damaged); none for an empty slot.
    std::shared_ptr<SerializedGame> Model;
    // Real time of the last slot or Reset-mission tap, shared by all slots.
    static inline double s_timeLastClicked = -1000.0;

    // A damaged slot may lack a model, so the flag is tested too; otherwise a new game would take
    // the slot without asking.
    bool IsEmpty() const { return !Model && !_isDamaged; }
    // The slot's files exist but cannot be read or decoded: shown as such, never loaded, deletable.
    bool IsDamaged() const { return _isDamaged; }
    // Unless isDamaged is set, a null model means an empty slot. The page assigns Model afterwards
    // for a damaged one, so calling this again clears it.
    void LoadModel(std::shared_ptr<SerializedGame> model, bool isNew, bool isDamaged = false);
    void SetResetButton(bool show);
    void OnButtonSlotClicked();
    void OnButtonGearClicked();
    // Needs no tap gate, as it only opens a confirmation.
    void OnButtonDeleteSlotClicked() { DeleteClicked.Invoke(this); }
    void OnButtonResetMissionClicked();

    static auto Fields() {
        using Platform::Field;
        using C = KX_SaveSlot;
        return std::make_tuple(Field("SaveEmpty", &C::SaveEmpty), Field("SaveInformation", &C::SaveInformation),
                               Field("LabelPartyName", &C::LabelPartyName), Field("LabelCampaignName", &C::LabelCampaignName),
                               Field("HeroTable", &C::HeroTable), Field("SlotButton", &C::SlotButton), Field("ButtonGear", &C::ButtonGear),
                               Field("ButtonDelete", &C::ButtonDelete), Field("ButtonResetMission", &C::ButtonResetMission),
                               Field("HeroImages", &C::HeroImages), Field("WhiteCover", &C::WhiteCover),
                               Field("LabelDifficulty", &C::LabelDifficulty));
    }

protected:
    void Awake() override;

private:
    // The tap gate of slot and Reset-mission taps: the stamp moves whether or not the tap counts.
    static bool PassTapGate();
    // Set only by LoadModel, together with the look of the slot.
    bool _isDamaged = false;
};

// A two-button dialog of the save page: the page it answers, its confirm and its cancel.
class KX_SaveDialogBase : public KX_PageControllerBase {
public:
    // Set by the page.
    Platform::Ref<KX_SavedGameController> SaveController;
    // Either may be listed under another name in Fields, as the Yes and No buttons are.
    Platform::Ref<Platform::Button> ButtonConfirm, ButtonCancel;

protected:
    void Awake() override;
    // Each answers only while the dialog shows, so one showing answers once.
    virtual void Confirm() = 0;
    // Ends with Hide, as Confirm does, so the visibility test in the button binding refuses the
    // next tap.
    virtual void Cancel() = 0;
    // Builds the field list for a dialog with one label and two buttons. The names are parameters
    // because dialogs share the members but not the names.
    template <class C>
    static auto DialogFields(Platform::Ref<Platform::Label> C::*label, const char* labelName, const char* confirmName = "ButtonConfirm",
                             const char* cancelName = "ButtonCancel") {
        using Platform::Field;
        // The buttons are members of this base, so their pointers have the base's type; the casts
        // make them members of C like the label's.
        return std::tuple_cat(KX_PageControllerBase::Fields(),
                              std::make_tuple(Field(labelName, label), Field(confirmName, static_cast<Platform::Ref<Platform::Button> C::*>(&C::ButtonConfirm)),
                                              Field(cancelName, static_cast<Platform::Ref<Platform::Button> C::*>(&C::ButtonCancel))));
    }
};

// Asks before a delete or an overwrite. It holds no slot, only which of the two questions is
// showing.
class KX_SaveDeleteDialog : public KX_SaveDialogBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_SaveDeleteDialog")
public:
    Platform::Ref<Platform::Label> ConfirmLabel;
    void LoadDialog(int slotNum, bool isOverwrite);
    // Calls the answer directly, without the visibility test that the button binding makes.
    void OnConfirmClicked() { Confirm(); }
    void OnCancelClicked() { Cancel(); }
    bool IsOverwrite() const { return _isOverwrite; }
    static auto Fields() { return DialogFields(&KX_SaveDeleteDialog::ConfirmLabel, "ConfirmLabel"); }

protected:
    void Confirm() override;
    void Cancel() override;

private:
    // Valid from LoadDialog until the next one; Confirm reads it to choose the page's handler.
    bool _isOverwrite = false;
};

// Asks before a mission is restarted from the slot's backup, then sends the slot back through the
// page's normal load path.
class KX_ResetMissionDialog : public KX_SaveDialogBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_ResetMissionDialog")
public:
    Platform::Ref<Platform::Label> ConfirmLabel;
    void LoadDialog(KX_SaveSlot* slot, int slotNum);
    void OnConfirmClicked() { Confirm(); }
    void OnCancelClicked() { Cancel(); }
    static auto Fields() { return DialogFields(&KX_ResetMissionDialog::ConfirmLabel, "ConfirmLabel"); }

protected:
    void Confirm() override;
    void Cancel() override;

private:
    // The slot asked about, set by each LoadDialog before the dialog shows.
    Platform::Ref<KX_SaveSlot> _slot;
};

// The first question for a new game in a campaign with a tutorial. Confirm finishes the selection;
// Cancel goes on to the player amount.
class KX_FirstTimePlayingDialog : public KX_SaveDialogBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_FirstTimePlayingDialog")
public:
    Platform::Ref<Platform::Label> FirstTimeLabel;
    void LoadDialog();
    void OnYesClicked() { Confirm(); }
    void OnNoClicked() { Cancel(); }
    static auto Fields() { return DialogFields(&KX_FirstTimePlayingDialog::FirstTimeLabel, "FirstTimeLabel", "ButtonYes", "ButtonNo"); }

protected:
    void Confirm() override;
    void Cancel() override;
};

// Follows the choice of one player. Confirm selects an amount of 2, Cancel selects nothing.
class KX_OnePlayerNoticeDialog : public KX_SaveDialogBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_OnePlayerNoticeDialog")
public:
    Platform::Ref<Platform::Label> SoloNoticeLabel;
    void LoadDialog();
    void ConfirmClicked() { Confirm(); }
    void CancelClicked() { Cancel(); }
    static auto Fields() { return DialogFields(&KX_OnePlayerNoticeDialog::SoloNoticeLabel, "SoloNoticeLabel"); }

protected:
    void Confirm() override;
    void Cancel() override;
};

// Asks how many play. Two, three and four go to the page as they are, while one opens the solo
// notice instead.
class KX_NewPlayerTutorialDialog : public KX_PageControllerBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_NewPlayerTutorialDialog")
public:
    // Set by the page.
    Platform::Ref<KX_SavedGameController> SaveController;
    // Owned in the sense of flow only: this dialog opens it, and the page reaches it through here
    // to set its page reference.
    Platform::Ref<KX_OnePlayerNoticeDialog> OnePlayerNoticeDialog;
    Platform::Ref<Platform::Label> PlayerAmountLabel;
    Platform::Ref<Platform::Button> ButtonOne, ButtonTwo, ButtonThree, ButtonFour;
    void LoadDialog();
    void OnePlayerClicked();
    void TwoPlayersClicked() { Choose(2); }
    void ThreePlayersClicked() { Choose(3); }
    void FourPlayersClicked() { Choose(4); }
    static auto Fields() {
        using Platform::Field;
        using C = KX_NewPlayerTutorialDialog;
        return std::tuple_cat(KX_PageControllerBase::Fields(),
                              std::make_tuple(Field("OnePlayerNoticeDialog", &C::OnePlayerNoticeDialog),
                                              Field("PlayerAmountLabel", &C::PlayerAmountLabel), Field("ButtonOne", &C::ButtonOne),
                                              Field("ButtonTwo", &C::ButtonTwo), Field("ButtonThree", &C::ButtonThree),
                                              Field("ButtonFour", &C::ButtonFour)));
    }

protected:
    void Awake() override;

private:
    // Reports the amount and hides; ignored once the dialog is no longer visible.
    void Choose(int amount);
};

// The page itself. Whoever opens it sets IsNew, listens to SelectionResult and calls Show; the
// page then reports either a slot or a step back, and leaves loading or starting the game to the
// listener.
class KX_SavedGameController : public Platform::Component, public ISelectionMenu {
    PLATFORM_TYPE_NAME("QRN.KX.KX_SavedGameController")
public:
    // Closing the missing-products notice with more than five products names the rest by count.
    static constexpr const char* kMoreProductsKey = "UI_MISSING_PRODUCTS_MORE_FORMAT";
    static constexpr const char* kLoadErrorKey = "UI_SAVESLOT_LOAD_ERROR";
    // Limits the names, not the codes: unknown codes are skipped and counted in the closing line.
    static constexpr int kMaxListedProducts = 5;

    using SelectionResultDelegate = Platform::Delegate<bool, int, bool, bool, int>;
    // In order: whether a slot was chosen, its index, new-game mode, load from the backup, and the
    // player amount from the tutorial dialogs or 0. Several handlers do nothing at all while
    // nobody listens.
    SelectionResultDelegate SelectionResult;
    // Read while the slots are filled and again at each tap, so it must be set before Show and
    // stay the same until the page is hidden.
    bool IsNew = false;
    // The position in this list is the slot's number on disk, so reordering it would attach views
    // to other saves.
    std::vector<Platform::Ref<KX_SaveSlot>> SaveSlots;
    Platform::Ref<KX_SaveDeleteDialog> ConfirmDeleteDialog;
    Platform::Ref<KX_ResetMissionDialog> ConfirmResetDialog;
    Platform::Ref<KX_FirstTimePlayingDialog> FirstTimeDialog;
    Platform::Ref<KX_NewPlayerTutorialDialog> NewPlayerTutorialDialog;
    Platform::Ref<Platform::Label> PageTitle;
    Platform::Ref<Platform::SceneObject> MissingProductDialog;
    Platform::Ref<Platform::Label> LabelAllMissingProducts;
    Platform::Ref<Platform::Button> ButtonBack, ButtonCloseMissingProducts;
    // Tells the players that the chosen game cannot be loaded; the page stays.
    Platform::Ref<Common::UIErrorDialog> LoadErrorDialog;
    Platform::Ref<Platform::Button> ButtonCloseLoadError;

    KX_GameSetupController* SetupController() const;
    void Show() override;
    void Hide() override;
    // Show activates the object and starts this; it resets the pending indices, fills the slots
    // and then fades the page in.
    Platform::Routine CoroutineShow();
    Platform::Routine CoroutineHide();
    void LoadPage();
    int GetIndex(const KX_SaveSlot* slot) const;
    void OnSlotClicked(KX_SaveSlot* slot, bool isLoadingBackup);
    void OnGearClicked(KX_WhiteCover* cover);
    void OnResetClicked(KX_SaveSlot* slot);
    void OnSlotDeleteClicked(KX_SaveSlot* slot);
    void OnOverwriteConfirmed();
    void OnDeleteConfirmed();
    void OnDialogCancelled();
    void OnVeteranConfirmed();
    void OnNewPlayerConfirmed();
    void OnAmountOfPlayerSelected(int amount);
    void ShowMissingProductDialog(const std::vector<std::string>& codes);
    void OnButtonBackClicked();
    void OnMissingProductDialogClicked();
    // A slot's record, read and decoded; null (logged) when it cannot be used for a load.
    static std::shared_ptr<SerializedGame> ReadLoadableRecord(int index, bool isBackup);
    // The slot that a delete or overwrite question is about; -1 when there is none.
    int IndexToDelete() const { return _indexToDelete; }

    static auto Fields() {
        using Platform::Field;
        using C = KX_SavedGameController;
        return std::make_tuple(Field("SaveSlots", &C::SaveSlots), Field("ConfirmDeleteDialog", &C::ConfirmDeleteDialog),
                               Field("ConfirmResetDialog", &C::ConfirmResetDialog), Field("FirstTimeDialog", &C::FirstTimeDialog),
                               Field("NewPlayerTutorialDialog", &C::NewPlayerTutorialDialog), Field("PageTitle", &C::PageTitle),
                               Field("MissingProductDialog", &C::MissingProductDialog),
                               Field("LabelAllMissingProducts", &C::LabelAllMissingProducts), Field("ButtonBack", &C::ButtonBack),
                               Field("ButtonCloseMissingProducts", &C::ButtonCloseMissingProducts),
                               Field("LoadErrorDialog", &C::LoadErrorDialog), Field("ButtonCloseLoadError", &C::ButtonCloseLoadError));
    }

protected:
    void Awake() override;

private:
    // Sends nothing when nobody listens; a step back does not pass through here.
    void RaiseSelection(int index, bool isLoadingBackup, int automaticSelection);
    void ShowLoadError();
    bool SelectedCampaignHasTutorial() const;
    // Written when a delete or overwrite question opens; cancelling, showing and hiding set it
    // back to -1.
    int _indexToDelete = -1;
    // The slot that waits for the tutorial dialogs. It is kept apart from _indexToDelete because
    // an empty slot gets here without any overwrite question.
    int _indexSelected = -1;
};

} // namespace QRN::KX
