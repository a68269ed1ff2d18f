#pragma once
// The training page: each hero learns class skills up to the campaign's skill cap, a level-L skill
// needing L - 1 learned skills below it; the page shows the party's heroes, the selected hero's
// skill tree, a dialog for replacement skills and the hero's personal items, and drives the HUD
// mark that a hero can still learn a skill. Taps change the equipped skills at once.

#include <array>
#include <string>
#include <vector>

#include "content/KX_InventoryItemModel.h"
#include "content/KX_SkillModel.h"
#include "ingame/KX_HeroMiniView.h"
#include "ingame/KX_InventoryItemMiniView.h"
#include "ingame/KX_PageControllerBase.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Tween.h"
#include "ui/MiniViewBase.h"
#include "ui/UIDialogs.h"

namespace QRN::KX {

// A class skill's cell: its name, whether it is learned or can be learned.
class KX_SkillMiniView : public Common::MiniViewBase<KX_SkillModel> {
    PLATFORM_TYPE_NAME("QRN.KX.KX_SkillMiniView")
public:
    Platform::Ref<Platform::Label> SkillName;
    // Marks a replacement skill.
    Platform::Ref<Platform::SpriteWidget> SpriteInfo;
    Platform::Ref<Platform::SceneObject> Highlight;
    bool IsLearned = false;
    bool CanLearn = false;

    void Refresh() override;

    static auto Fields() {
        using V = KX_SkillMiniView;
        using Platform::Field;
        return std::make_tuple(Field("SkillName", &V::SkillName), Field("SpriteInfo", &V::SpriteInfo), Field("Highlight", &V::Highlight));
    }

protected:
    void Awake() override;
    void LoadModel() override;

private:
    Platform::Ref<Platform::SpriteWidget> _miniViewSprite;
};

class KX_SkillsPageController : public KX_PageControllerBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_SkillsPageController")
public:
    static constexpr int kSeats = 4;
    static constexpr int kLevels = 4;

    std::vector<Platform::Ref<KX_HeroMiniView>> HeroMiniViews;
    std::vector<Platform::Ref<KX_SkillMiniView>> ClassSkillMiniViews;
    std::vector<Platform::Ref<KX_InventoryItemMiniView>> PersonalInventoryMiniViews;
    std::vector<Platform::Ref<Platform::Label>> LabelsSkillsLevels;
    Platform::Ref<Platform::Label> LabelClassName;
    Platform::Ref<Common::UICancelConfirmDialog> DialogResetConfirmation;
    Platform::Ref<Common::UICancelConfirmDialog> DialogUnsavedConfirmation;
    Platform::Ref<Common::UIErrorDialog> DialogError;
    Platform::Ref<Platform::SceneObject> ButtonPersonalInventoryUp;
    Platform::Ref<Platform::SceneObject> ButtonPersonalInventoryDown;
    Platform::Ref<Platform::Tween> ReplacementSkillDialog;
    Platform::Ref<Platform::Label> ReplacementSkillTitle;
    Platform::Ref<Platform::Label> ReplacementSkillDescription;
    Platform::Ref<Platform::Label> ReplacementSkillButtonLabel;
    Platform::Ref<Platform::SceneObject> ReplacementSkillButton;
    // The HUD mark that a skill waits for training, and the tween that makes it pulse.
    Platform::Ref<Platform::SceneObject> ButtonHighlight;
    Platform::Ref<Platform::Tween> ButtonHighlightParent;
    // The page's own buttons and the replacement dialog's close.
    Platform::Ref<Platform::SceneObject> ButtonContinue;
    Platform::Ref<Platform::SceneObject> ButtonCancel;
    Platform::Ref<Platform::SceneObject> ButtonReset;
    Platform::Ref<Platform::SceneObject> ReplacementSkillCloseButton;

    void SyncWithGroup() override;
    void Show(bool tween) override;
    void Hide(bool tween) override;
    void OnButtonCloseClicked() override;

    // Shows the mark while any seat has learned fewer skills than the campaign's cap.
    void UpdateTrainingHighlight();
    void SelectHero(int heroIndex);
    void LoadSkills(int heroIndex);
    void ToggleSkill(KX_SkillMiniView* view);
    void LoadPersonalInventory(int heroIndex);
    void ShowPersonalInventory(int startingIndex);
    // Forgets the seat's skills: none equipped, the saved record's reset used.
    void PerformSkillReset(int heroIndex);

    void OnButtonContinueClicked();
    void OnButtonCancelClicked();
    void OnButtonResetClicked();
    void OnButtonPersonalInventoryUpClicked();
    void OnButtonPersonalInventoryDownClicked();
    void OnContinueReplacementSkillDialogClicked();
    void OnCloseReplacementSkillDialogClicked();

    // Learned skills over the levels on which the hero has both skills.
    int GetEquippedSkillLevel(int heroIndex) const;
    int GetEquippedSkillLevelBelowValue(int heroIndex, int skillValue) const;
    bool IsSkillEditable(int heroIndex, int skillId) const;
    bool IsValidSkillTree(std::string& errorKey);
    bool IsValidSkillTree(int heroIndex, std::string& errorKey) const;

    // The skills the page shows as learned for a seat.
    const std::vector<KX_SkillModel*>& CurrentSkills(int heroIndex) const;
    int SelectedHeroIndex() const { return _selectedHeroIndex; }
    const std::vector<KX_InventoryItemModel*>& CurrentPersonalInventory() const { return _currentPersonalInventory; }

    static auto Fields() {
        using P = KX_SkillsPageController;
        using Platform::Field;
        return std::tuple_cat(
            KX_PageControllerBase::Fields(),
            std::make_tuple(Field("HeroMiniViews", &P::HeroMiniViews), Field("ClassSkillMiniViews", &P::ClassSkillMiniViews),
                            Field("PersonalInventoryMiniViews", &P::PersonalInventoryMiniViews), Field("LabelsSkillsLevels", &P::LabelsSkillsLevels),
                            Field("LabelClassName", &P::LabelClassName), Field("DialogResetConfirmation", &P::DialogResetConfirmation),
                            Field("DialogUnsavedConfirmation", &P::DialogUnsavedConfirmation), Field("DialogError", &P::DialogError),
                            Field("ButtonPersonalInventoryUp", &P::ButtonPersonalInventoryUp),
                            Field("ButtonPersonalInventoryDown", &P::ButtonPersonalInventoryDown),
                            Field("ReplacementSkillDialog", &P::ReplacementSkillDialog), Field("ReplacementSkillTitle", &P::ReplacementSkillTitle),
                            Field("ReplacementSkillDescription", &P::ReplacementSkillDescription),
                            Field("ReplacementSkillButtonLabel", &P::ReplacementSkillButtonLabel),
                            Field("ReplacementSkillButton", &P::ReplacementSkillButton), Field("ButtonHighlight", &P::ButtonHighlight),
                            Field("ButtonHighlightParent", &P::ButtonHighlightParent), Field("ButtonContinue", &P::ButtonContinue),
                            Field("ButtonCancel", &P::ButtonCancel), Field("ButtonReset", &P::ButtonReset),
                            Field("ReplacementSkillCloseButton", &P::ReplacementSkillCloseButton)));
    }

protected:
    void Awake() override;
    bool RecordsTutorialClose() const override { return true; }

private:
    // The seat's learned skills from its equipped ids: the hero's own skills, each once.
    void ReloadSeatSkills(int heroIndex);
    void OnHeroMiniViewSelected(Common::MiniViewBase<>* view);
    void OnClassSkillSelected(Common::MiniViewBase<>* view);
    void ShowReplacementSkillDialog(KX_SkillMiniView* view);
    void OnResetWarningDecision(bool confirm);
    void OnUnsavedWarningDecision(bool confirm);
    Platform::Routine CoroutineReplacementSkillDialogTransition(bool show);
    Platform::Routine CoroutineCloseWindow();
    // Learned skills of the seat on complete levels from..to (inclusive).
    int LearnedOnLevels(int heroIndex, int from, int to) const;
    int Cap() const;

    std::array<std::vector<KX_SkillModel*>, kSeats> _currentSkills;
    std::vector<KX_InventoryItemModel*> _currentPersonalInventory;
    int _selectedHeroIndex = -1;
    int _maxSkillLevel = 1;
    int _selectedPersonalInventoryIndex = 0;
    Platform::Ref<KX_SkillMiniView> _replacementSelectedMiniview;
    bool _replacemenSkillInTransition = false;
};

} // namespace QRN::KX
