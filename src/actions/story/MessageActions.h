#pragma once
// The story messages and questions a script shows the players, and the rule it puts on the rule
// bar. Each shows its dialog when its state is entered and finishes once the answer's fade-out
// has ended; a question then sends the answer's event (finish first, then the event). Leaving the
// state early does not close the dialog: an answer given later still logs and sends its event.

#include <string>
#include <tuple>
#include <vector>

#include "actions/ActionSupport.h"
#include "actions/story/DisplayMessageBase.h"
#include "content/ContentCodecs.h"
#include "content/KX_MissionRuleModel.h"
#include "ingame/KX_HeroMenu.h"
#include "platform/system/JsonRecord.h"
#include "ui/LocalizationPacket.h"

namespace QRN::KX::Actions {

// A message with a continue tap, optionally pointing at a board object.
class DisplayMessage : public DisplayMessageBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.DisplayMessage")
public:
    static constexpr const char* kNeedsSource = "Message with no MessageSource cannot be Porthole or OutsideIcon";

    Platform::FsmObject MessageSource;

    void OnReset() override;
    std::string Validate() override;
    void PerformAction() override;
    virtual void OnHideFinished() { Finish(); }

    static auto Fields() {
        return std::tuple_cat(DisplayMessageBase::Fields(), std::make_tuple(Platform::Field("MessageSource", &DisplayMessage::MessageSource)));
    }

protected:
    // The check every message with a source makes, before the text's own.
    std::string ValidateSource();
};

// A message that first reveals the board node it points at.
class DisplayMessageAndReveal : public DisplayMessageBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.DisplayMessageAndReveal")
public:
    static constexpr const char* kMissingNode = "Reveal Node With Message is missing a source node.";

    Platform::FsmObject MessageSource;

    void OnReset() override;
    void PerformAction() override;

    static auto Fields() {
        return std::tuple_cat(DisplayMessageBase::Fields(),
                              std::make_tuple(Platform::Field("MessageSource", &DisplayMessageAndReveal::MessageSource)));
    }
};

// A yes-or-no question: "CONFIRM" or "CANCEL".
class DisplayMessageCancelConfirm : public DisplayMessage {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.DisplayMessageCancelConfirm")
public:
    static constexpr const char* kConfirmEvent = "CONFIRM";
    static constexpr const char* kCancelEvent = "CANCEL";

    Common::LocalizationPacket ConfirmLabel{"UI_CONFIRM"};
    Common::LocalizationPacket CancelLabel{"UI_CANCEL"};

    std::string Validate() override;
    void PerformAction() override;

    static auto Fields() {
        using Platform::Field;
        using A = DisplayMessageCancelConfirm;
        return std::tuple_cat(DisplayMessage::Fields(), std::make_tuple(Field("ConfirmLabel", &A::ConfirmLabel), Field("CancelLabel", &A::CancelLabel)));
    }

private:
    void OnDecision(bool confirmed);
};

// A question with a button per answer, each sending its own event.
class DisplayMessageMultipleChoice : public DisplayMessage {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.DisplayMessageMultipleChoice")
public:
    std::vector<Common::MessageChoiceItem> Choices;
    bool HasCancelOption = true;
    Common::MessageChoiceItem CancelChoice;

    std::string Validate() override;
    void PerformAction() override;

    static auto Fields() {
        using Platform::Field;
        using A = DisplayMessageMultipleChoice;
        return std::tuple_cat(DisplayMessage::Fields(), std::make_tuple(Field("Choices", &A::Choices), Field("HasCancelOption", &A::HasCancelOption),
                                                                        Field("CancelChoice", &A::CancelChoice)));
    }

private:
    void OnChoice(const Common::MessageChoiceItem* item);
    const Common::MessageChoiceItem* _selectedChoice = nullptr;
};

// The players count a result with + and -; the count picks the event of the first threshold that
// holds it.
class DisplayMessageChallenge : public DisplayMessage {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.DisplayMessageChallenge")
public:
    static constexpr const char* kNeedsPair = "At least 1 Result Pair is required.";
    static constexpr int kMaxSum = 99;

    struct ChallengeResultPairs {
        // The threshold: counts up to it give Event. An unset one makes the entry empty.
        Platform::FsmInt FsmSum;
        Platform::FsmEvent* Event = nullptr;
    };

    Platform::FsmInt Sum;
    std::vector<ChallengeResultPairs> ResultPairs;

    std::string Validate() override;
    void PerformAction() override;
    // The event of the first non-empty pair whose threshold is at least `sum`; with none, the last
    // non-empty pair's; null without one.
    Platform::FsmEvent* ResultEvent(int sum) const;

    static auto Fields() {
        using Platform::Field;
        using A = DisplayMessageChallenge;
        return std::tuple_cat(DisplayMessage::Fields(), std::make_tuple(Field("Sum", &A::Sum), Field("ResultPairs", &A::ResultPairs)));
    }

private:
    int CurrentSum() const { return Sum.IsNone() ? _sum : Sum.Value(); }
    void SetSum(int value);
    void OnStep(int delta);
    void OnConfirm();
    // The count of a Sum left unset.
    int _sum = 0;
};

// The players pick heroes on the hero tracker; the picks go into the output variables.
class DisplayMessageHeroChoice : public DisplayMessageBase {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.DisplayMessageHeroChoice")
public:
    Platform::FsmInt MultiSelectVariable;
    Platform::FsmInt MultiSelectCount;
    Platform::FsmBool CanSelectIncapacitatedPlayers;
    Platform::FsmInt InvalidIndex;
    bool GrayOutInvalidHero = false;
    bool IsSingleSelect = false;
    Platform::FsmInt SingleSelectVariable;

    void PerformAction() override;
    // Whether the picks so far let the players go on.
    bool CanProceed() const;

    static auto Fields() {
        using Platform::Field;
        using A = DisplayMessageHeroChoice;
        return std::tuple_cat(DisplayMessageBase::Fields(),
                              std::make_tuple(Field("MultiSelectVariable", &A::MultiSelectVariable), Field("MultiSelectCount", &A::MultiSelectCount),
                                              Field("CanSelectIncapacitatedPlayers", &A::CanSelectIncapacitatedPlayers),
                                              Field("InvalidIndex", &A::InvalidIndex), Field("GrayOutInvalidHero", &A::GrayOutInvalidHero),
                                              Field("IsSingleSelect", &A::IsSingleSelect), Field("SingleSelectVariable", &A::SingleSelectVariable)));
    }

private:
    int InvalidHero() const { return InvalidIndex.IsNone() ? -1 : InvalidIndex.Value(); }
    void SetAllyViewsValid(bool valid);
    void OnContinue();
    Platform::Ref<KX_HeroMenu> _heroMenu;
};

// Shows or hides a mission rule on the rule bar; finishes once the bar has been laid out anew.
class DisplayRule : public Platform::FsmStateAction {
    PLATFORM_TYPE_NAME("QRN.KX.Actions.DisplayRule")
public:
    static constexpr const char* kNeedsRule = "A valid Mission Rule Model is required.";

    KX_MissionRuleModel* RuleModel = nullptr;
    Platform::FsmBool Display = true;

    void OnReset() override { RuleModel = nullptr; }
    void OnEnter() override;
    std::string Validate() override { return RuleModel ? std::string() : kNeedsRule; }

    static auto Fields() {
        using Platform::Field;
        return std::make_tuple(Field("RuleModel", &DisplayRule::RuleModel), Field("Display", &DisplayRule::Display));
    }

private:
    EntryGuard _guard{*this};
};

PLATFORM_JSON_RECORD(DisplayMessageChallenge::ChallengeResultPairs, FsmSum, Event)

} // namespace QRN::KX::Actions
