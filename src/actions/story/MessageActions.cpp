/*
 * Carries out the story messages and questions and puts a mission rule on the rule bar. A dialog
 * action's PerformAction calls BeginDisplayMessage first, then opens the dialog held in _popup
 * with callbacks wrapped in WhileAlive. The answer comes back through such a callback, which hides
 * the dialog with HideThen and calls Finish only once it is hidden. Questions send their event
 * after Finish, so the order is hide, finish, event.
 */
#include "actions/story/MessageActions.h"

#include <algorithm>

#include "content/KX_GameData.h"
#include "engine/KX_GameController.h"
#include "engine/KX_LevelLoader.h"
#include "engine/KX_Mission.h"
#include "framework/QRNDebug.h"
#include "ingame/KX_UI_Game.h"

namespace QRN::KX::Actions {

// ---- DisplayMessage ----

void DisplayMessage::OnReset() {
    if (!MessageSource.IsNone()) MessageSource.SetValue({});
    DisplayMessageBase::OnReset();
}

std::string DisplayMessage::ValidateSource() {
    using Pivot = Common::PopupOptions::PopupCenterOn;
    // Porthole and OutsideIcon take their place from an object, so they are refused without one;
    // this error is reported ahead of the base checks.
    if (!MessageSource.HoldsObject() && (MessageLocation == Pivot::Porthole || MessageLocation == Pivot::OutsideIcon)) return kNeedsSource;
    return DisplayMessageBase::Validate();
}

std::string DisplayMessage::Validate() { return ValidateSource(); }

// The end of the hide goes through the virtual OnHideFinished instead of straight to Finish, so a
// derived message can do something else at that point.
void DisplayMessage::PerformAction() {
    BeginDisplayMessage(&MessageSource);
    Message.ResolveArguments();
    _popup->ShowNormalMessage(Message, GetPopupOptions(), true, WhileAlive([this] {
                                  LogMessage();
                                  HideThen([this] { OnHideFinished(); });
                              }));
}

// ---- DisplayMessageAndReveal ----

void DisplayMessageAndReveal::OnReset() {
    if (!MessageSource.IsNone()) MessageSource.SetValue({});
    DisplayMessageBase::OnReset();
    // Set after the base reset, so nothing the base does there can replace Center.
    MessageLocation = Common::PopupOptions::PopupCenterOn::Center;
}

// Reveals the node before the dialog opens. A missing or unused node only logs an error; the
// message is still shown and answered as usual.
void DisplayMessageAndReveal::PerformAction() {
    BeginDisplayMessage(&MessageSource);
    if (KX_NodeBase* node = _nodeSource.Get(); node && node->IsUsed())
        node->Reveal(true);
    else
        Common::QRNDebug::LogError(kMissingNode);
    Message.ResolveArguments();
    _popup->ShowNormalMessage(Message, GetPopupOptions(), true, WhileAlive([this] {
                                  LogMessage();
                                  HideThen([this] { Finish(); });
                              }));
}

// ---- DisplayMessageCancelConfirm ----

std::string DisplayMessageCancelConfirm::Validate() {
    std::string error;
    // The || stops at the first bad label, so error holds that label's text and the cancel label
    // is not looked at when the confirm label fails.
    if (!ConfirmLabel.IsValid(error) || !CancelLabel.IsValid(error)) return error;
    return ValidateSource();
}

void DisplayMessageCancelConfirm::PerformAction() {
    BeginDisplayMessage(&MessageSource);
    Message.ResolveArguments();
    _popup->ShowConfirmCancelMessage(Message, ConfirmLabel, CancelLabel, GetPopupOptions(),
                                     WhileAlive([this](bool confirmed) { OnDecision(confirmed); }));
}

// The decision is captured by value because the inner lambda runs only after the fade. A cancel
// sends its event without logging anything.
void DisplayMessageCancelConfirm::OnDecision(bool confirmed) {
    HideThen([this, confirmed] {
        Finish();
        if (!confirmed) {
            SendEvent(kCancelEvent);
            return;
        }
        LogMessage();
        // Runs after LogMessage so that the log has the question before its answer. An unset
        // AddToLog counts as false, and a label without a key is skipped.
        if (!ConfirmLabel.Key.empty() && !AddToLog.IsNone() && AddToLog.Value()) LogKey(ConfirmLabel.Key);
        SendEvent(kConfirmEvent);
    });
}

// ---- DisplayMessageMultipleChoice ----

std::string DisplayMessageMultipleChoice::Validate() {
    std::string error;
    for (const Common::MessageChoiceItem& choice : Choices)
        if (!choice.IsValid(error)) return error;
    return ValidateSource();
}

void DisplayMessageMultipleChoice::PerformAction() {
    _selectedChoice = nullptr;
    BeginDisplayMessage(&MessageSource);
    Message.ResolveArguments();
    // The dialog receives pointers to Choices and CancelChoice; a null cancel entry tells it that
    // there is no cancel option.
    _popup->ShowMultipleChoiceMessage(Message, GetPopupOptions(), &Choices, HasCancelOption ? &CancelChoice : nullptr,
                                      WhileAlive([this](const Common::MessageChoiceItem* item) { OnChoice(item); }), nullptr);
}

// A null item means the question was cancelled. Otherwise the message is logged at once, while the
// chosen label and event wait until the dialog is hidden.
void DisplayMessageMultipleChoice::OnChoice(const Common::MessageChoiceItem* item) {
    if (!item) {
        // Cancelled: not logged.
        HideThen([this] {
            Finish();
            if (HasCancelOption) SendEvent(CancelChoice.Event);
        });
        return;
    }
    _selectedChoice = item;
    LogMessage();
    HideThen([this] {
        Finish();
        const Common::MessageChoiceItem* chosen = _selectedChoice;
        // A choice without an event ends the action here, so its label is not logged either.
        if (!chosen || !chosen->Event) return;
        if (!chosen->Localization.Key.empty()) LogKey(chosen->Localization.Key);
        SendEvent(chosen->Event);
    });
}

// ---- DisplayMessageChallenge ----

std::string DisplayMessageChallenge::Validate() {
    if (ResultPairs.empty()) return kNeedsPair;
    return ValidateSource();
}

// Walks the pairs in list order and does not sort them, so thresholds have to be listed in
// ascending order to form ranges. With thresholds 3, 6 and 10, a sum of 4 fails 3 and takes the
// event of 6; a sum of 12 passes them all and falls back to the event of 10.
Platform::FsmEvent* DisplayMessageChallenge::ResultEvent(int sum) const {
    const ChallengeResultPairs* last = nullptr;
    for (const ChallengeResultPairs& pair : ResultPairs) {
        if (pair.FsmSum.IsNone()) continue;
        if (pair.FsmSum.Value() >= sum) return pair.Event;
        last = &pair;
    }
    return last ? last->Event : nullptr;
}

// Writes to the same place CurrentSum reads from: the script's variable when there is one,
// otherwise _sum.
void DisplayMessageChallenge::SetSum(int value) {
    if (Sum.IsNone())
        _sum = value;
    else
        Sum.SetValue(value);
}

void DisplayMessageChallenge::PerformAction() {
    BeginDisplayMessage(&MessageSource);
    // The count goes on from the variable; the dialog shows the count that decides.
    SetSum(std::clamp(CurrentSum(), 0, kMaxSum));
    Message.ResolveArguments();
    _popup->ShowChallengeMessage(Message, GetPopupOptions(), WhileAlive([this] { OnConfirm(); }),
                                 WhileAlive([this](int delta) { OnStep(delta); }), CurrentSum());
}

void DisplayMessageChallenge::OnStep(int delta) {
    // Added as long long so that a large delta cannot overflow int before the clamp. From 98, a
    // delta of 5 gives 103 and is stored as 99; from 1, a delta of -3 is stored as 0.
    const long long next = static_cast<long long>(CurrentSum()) + delta;
    SetSum(static_cast<int>(std::clamp<long long>(next, 0, kMaxSum)));
}

void DisplayMessageChallenge::OnConfirm() {
    LogMessage();
    if (KX_GameData::GetCurrentMessageCache()) LogKey(std::to_string(CurrentSum()));
    // The sum is read again once the dialog is hidden. If no pair has a threshold, the action
    // finishes without an event.
    HideThen([this] {
        Finish();
        if (Platform::FsmEvent* result = ResultEvent(CurrentSum())) SendEvent(result);
    });
}

// ---- DisplayMessageHeroChoice ----

void DisplayMessageHeroChoice::PerformAction() {
    BeginDisplayMessage(nullptr);
    const Scene scene = KX_LevelLoader::CurrentScene();
    KX_UI_Game* hub = KX_UI_Game::Existing();
    _heroMenu.Reset();
    if ((scene == Scene::Game || scene == Scene::WorldMap) && KX_UI_Game::IsValid()) {
        _heroMenu.Reset(hub->HeroMenu.Get());
        if (scene == Scene::WorldMap) _heroMenu->Show();
    }
    KX_HeroMenu* menu = _heroMenu.Get();
    // Without a hero menu there is nothing to pick from, so the action finishes without opening
    // the dialog.
    if (!menu) {
        Finish();
        return;
    }
    menu->SetSelectionMode(IsSingleSelect, !CanSelectIncapacitatedPlayers.IsNone() && CanSelectIncapacitatedPlayers.Value());
    menu->ClearSelectHighlights();
    // InvalidHero gives -1 when no index is set, which skips this call. Graying out passes false
    // to disable the hero; OnContinue enables it again.
    if (InvalidHero() >= 0) menu->EnableInvalidHeroFromSelection(!GrayOutInvalidHero, InvalidHero());
    SetAllyViewsValid(false);
    _popup->ShowPlayerSelectMessage(Message, GetPopupOptions(), WhileAlive([this] { return CanProceed(); }),
                                    WhileAlive([this](bool) { OnContinue(); }), false);
}

// Multiple selection may go on even with nobody picked. Single selection needs a flagged hero
// other than the invalid one: with invalid index 1, picking only hero 1 gives false and picking
// hero 0 gives true.
bool DisplayMessageHeroChoice::CanProceed() const {
    const KX_HeroMenu* menu = _heroMenu.Get();
    const std::vector<bool>* flags = menu ? menu->GetSelectedFlags() : nullptr;
    if (!flags) return false;
    if (!IsSingleSelect) return true;
    for (size_t i = 0; i < flags->size(); ++i)
        if ((*flags)[i] && static_cast<int>(i) != InvalidHero()) return true;
    return false;
}

void DisplayMessageHeroChoice::SetAllyViewsValid(bool valid) {
    KX_UI_Game* hub = KX_UI_Game::Existing();
    KX_AllyMenu* allies = hub ? hub->AllyMenu.Get() : nullptr;
    if (!allies || !allies->Items) return;
    // Empty slots and inactive views are skipped, but i still counts them, so it stays the
    // position in Items.
    for (size_t i = 0; i < allies->Items->size(); ++i)
        if (Common::MiniViewBase<>* view = (*allies->Items)[i].Get(); view && view->Object().ActiveSelf())
            allies->EnableInvalidAllyFromSelection(valid, static_cast<int>(i));
}

void DisplayMessageHeroChoice::OnContinue() {
    if (KX_HeroMenu* menu = _heroMenu.Get()) {
        int count = 0, mask = 0, lowest = -1;
        if (const std::vector<bool>* flags = menu->GetSelectedFlags()) {
            // Builds one bit per picked hero: picks 0 and 2 give count 2, mask 1 + 4 = 5 and
            // lowest 0. The limit of 31 keeps the shift out of the sign bit of int.
            for (size_t i = 0; i < flags->size() && i < 31; ++i) {
                if (!(*flags)[i]) continue;
                ++count;
                mask |= 1 << i;
                if (lowest < 0) lowest = static_cast<int>(i);
            }
        }
        if (!MultiSelectCount.IsNone()) MultiSelectCount.SetValue(count);
        if (!MultiSelectVariable.IsNone()) MultiSelectVariable.SetValue(mask);
        // With no pick, lowest stays -1 and the variable keeps its old value, whereas the count
        // and the mask are written as 0.
        if (IsSingleSelect && !SingleSelectVariable.IsNone() && lowest >= 0) SingleSelectVariable.SetValue(lowest);
        LogMessage();
        menu->SetNormalMode();
        menu->ClearSelectHighlights();
        menu->Unselect();
        if (InvalidHero() >= 0) menu->EnableInvalidHeroFromSelection(true, InvalidHero());
    } else {
        LogMessage();
    }
    SetAllyViewsValid(true);
    HideThen([this] {
        Finish();
        // Takes back the Show that PerformAction does on the world map, once the dialog is hidden.
        if (KX_LevelLoader::CurrentScene() == Scene::WorldMap)
            if (KX_HeroMenu* menu = _heroMenu.Get()) menu->Hide();
    });
}

// ---- DisplayRule ----

void DisplayRule::OnEnter() {
    KX_GameController* controller = KX_GameController::Existing();
    KX_Mission* mission = controller ? controller->CurrentMission() : nullptr;
    KX_UI_Game* hub = KX_UI_Game::Existing();
    KX_RuleDisplayer* bar = hub ? hub->RuleDisplayer.Get() : nullptr;
    if (!RuleModel || !mission) {
        Finish();
        return;
    }
    // An unset Display counts as show. The mission gets the rule before the bar is checked, so it
    // is set even when there is no bar to draw it.
    mission->SetMissionRule(RuleModel, Display.IsNone() || Display.Value());
    if (!bar) {
        Finish();
        return;
    }
    bar->UpdateRules(_guard.Guard([this] { Finish(); }));
}

} // namespace QRN::KX::Actions
